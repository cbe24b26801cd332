// One feed run over a feed cache that holds nothing, from the first request to the records, all
// answered by the demo backend: a Mastodon account's posts (two steps: the account looked up,
// then its statuses) against a Mastodon hashtag (one step), and the Pixelfed album (two steps,
// with its token). What the second step adds beyond one more exchange with the server is time
// spent on the cache between the steps.

#include "CoreBenchmarkMain.h"
#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/services/mastodon/MastodonService.h"
#include "model/services/pixelfed/PixelfedService.h"

#include "../tests/support/DemoBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QString demoBase()
{
    static QTemporaryDir work;
    // Made after the folder, so it is stopped at exit before the folder (and with it the pid
    // file its watch checks) is removed.
    static DemoBackend server(work.filePath(QStringLiteral("backend")),
                              QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
    static const bool started = server.start();
    if (!started)
        qFatal("demo backend: %s", qPrintable(server.error()));
    return QStringLiteral("http://") + QUrl(server.contentServer()).authority();
}

template<class Record>
void run(benchmark::State &state, const std::function<FeedServicePtr<Record>()> &make)
{
    const FeedServicePtr<Record> service = make();
    qsizetype records = 0;
    for (auto _ : state) {
        QTemporaryDir storage;
        DBProxy db(storage.path());
        // The file is set up before the clock starts.
        (void)db.get(QStringLiteral("warm"));
        FeedLoader feeds(&db, nullptr, 5000);
        QEventLoop loop;
        QObject context;
        QElapsedTimer clock;
        clock.start();
        feeds.run<Record>(service, &context, [&](FeedLoader::Outcome<Record> outcome) {
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            if (const auto *found = std::get_if<QList<Record>>(&outcome))
                records = found->size();
            else
                state.SkipWithError("the feed failed");
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        db.waitForWorker();
    }
    state.counters["records"] = double(records);
}

// Each case: five repetitions of a hundred feed loads, as aggregates.
void feedRuns(benchmark::internal::Benchmark *bench)
{
    bench->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

void BM_MastodonHashtag(benchmark::State &state)
{
    run<PostRecord>(state, [] {
        return std::make_shared<MastodonService>(demoBase(), MastodonService::Kind::Hashtag,
                                                 QStringLiteral("IslaVerrin"));
    });
}
BENCHMARK(BM_MastodonHashtag)->Apply(feedRuns);

void BM_MastodonAccount(benchmark::State &state)
{
    run<PostRecord>(state, [] {
        return std::make_shared<MastodonService>(demoBase(), MastodonService::Kind::Account,
                                                 QStringLiteral("islaverrin"));
    });
}
BENCHMARK(BM_MastodonAccount)->Apply(feedRuns);

void BM_PixelfedAlbum(benchmark::State &state)
{
    run<AlbumRecord>(state, [] {
        return std::make_shared<PixelfedService>(demoBase(), QStringLiteral("islaverrinphotos"),
                                                 QStringLiteral("demo-pixelfed-token"));
    });
}
BENCHMARK(BM_PixelfedAlbum)->Apply(feedRuns);

} // namespace

VELMORA_CORE_BENCHMARK_MAIN()
