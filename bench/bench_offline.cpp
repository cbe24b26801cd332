// Pictures of a photo album seen before, at a new start: every thumbnail loaded through the
// picture network over the same storage, with the demo backend up, then with it stopped (the
// network gone). Counters: pictures shown of those asked for.

#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureNetwork.h"

#include "../tests/support/DemoBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Album
{
    QTemporaryDir work;
    std::unique_ptr<DemoBackend> backend;
    QList<QUrl> thumbnails;
    QString storage;
};

Album *album()
{
    static Album *shared = [] {
        auto *a = new Album;
        a->storage = a->work.filePath(QStringLiteral("storage"));
        a->backend
            = std::make_unique<DemoBackend>(a->work.filePath(QStringLiteral("backend")),
                                            QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        if (!a->backend->start())
            qFatal("demo backend: %s", qPrintable(a->backend->error()));
        const QUrl server(a->backend->contentServer());
        const QStringList files
            = QDir(QStringLiteral(VELMORA_SOURCE_DIR "/server/www/media/flickr"))
                  .entryList({QStringLiteral("*_sq.jpg")}, QDir::Files);
        for (const QString &file : files)
            a->thumbnails.append(server.resolved(QUrl(QStringLiteral("/media/flickr/") + file)));
        return a;
    }();
    return shared;
}

// One start's loads of every thumbnail; the number shown.
int loadAlbum(const Album &a, const QString &storage)
{
    PictureNetwork network(storage);
    LoaderQueue queue(QStringLiteral("pictureQueue"), LoaderQueue::CONNECTIONS_PER_MANAGER,
                      &network);
    for (const QUrl &url : a.thumbnails)
        queue.append(new LoaderItem(LoaderItem::Kind::Image, url, url.toString()));
    QEventLoop loop;
    QObject::connect(&queue, &LoaderQueue::completed, &loop, &QEventLoop::quit);
    queue.start();
    loop.exec();
    int shown = 0;
    for (const LoaderItem *item : queue.items())
        shown += item->isLoaded() ? 1 : 0;
    return shown;
}

void run(benchmark::State &state, bool online, bool seen = true)
{
    Album *a = album();
    // Seen before: one start with the network up has filled the cache.
    static const bool warmed = loadAlbum(*a, a->storage) > 0;
    if (!warmed)
        state.SkipWithError("no thumbnail loaded while online");
    if (!online)
        a->backend->stop();
    const QString storage = seen ? a->storage : a->work.filePath(QStringLiteral("empty"));
    int shown = 0;
    for (auto _ : state)
        shown = loadAlbum(*a, storage);
    state.counters["shown"] = shown;
    state.counters["asked"] = double(a->thumbnails.size());
}

// Online first: the offline case stops the backend for good.
void BM_AlbumSeenBefore_NetworkUp(benchmark::State &state)
{
    run(state, true);
}
void BM_AlbumSeenBefore_NetworkGone(benchmark::State &state)
{
    run(state, false);
}
// What the same start shows without the cache: nothing.
void BM_AlbumNeverSeen_NetworkGone(benchmark::State &state)
{
    run(state, false, false);
}
BENCHMARK(BM_AlbumSeenBefore_NetworkUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlbumSeenBefore_NetworkGone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlbumNeverSeen_NetworkGone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    album()->backend->stop();
    return 0;
}
