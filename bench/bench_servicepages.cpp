// From entering a page to its rows shown, for each service that can feed it, all answered by the
// one demo backend: every visit is a first visit (a new store over empty storage, so no feed
// cache), timed from the page's inject to its dataLoaded. The live services are compared with the
// service the page was first written for; the table at the end gives min / median / max and the
// ratios of mins and of medians. Counters: the rows shown and the requests sent (the services'
// demo answers hold different numbers of rows).

#include "BenchStore.h"

#include "controller/Controller.h"
#include "model/FeedLoader.h"
#include "model/Model.h"
#include "pages/OfficialVideosPage.h"
#include "pages/PhotosPage.h"
#include "pages/TaggedVideosPage.h"
#include "pages/TwitterDetailsPage.h"
#include "pages/VideosPage.h"
#include "platform/View.h"
#include "ui/list/PhotoAlbumItem.h"
#include "ui/list/TwitterItem.h"
#include "ui/list/VideoItem.h"
#include "utils/ResizeUtil.h"

#include "../tests/support/DemoBackend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

struct Backend
{
    QTemporaryDir work;
    std::unique_ptr<DemoBackend> server;
    QString host;
};

// The first caller starts the server and later callers get the same object. In practice that is
// settingsFor(), called while a visit is set up, so the start falls outside the timed part. The
// object is never deleted, so the server ends by the explicit stop() in main(). A failed start
// ends the program through qFatal.
Backend *backend()
{
    static Backend *shared = [] {
        auto *b = new Backend;
        b->server = std::make_unique<DemoBackend>(b->work.filePath(QStringLiteral("backend")),
                                                  QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        if (!b->server->start())
            qFatal("demo backend: %s", qPrintable(b->server->error()));
        b->host = QUrl(b->server->contentServer()).authority();
        return b;
    }();
    return shared;
}

// The visit times of each case, in milliseconds, for the table.
QMap<QString, QList<double>> &samples()
{
    // Keyed by case name: visit() appends here and printTable() reads after the run. With
    // repetitions asked for on the command line, the times of all of them gather in the same list.
    static QMap<QString, QList<double>> all;
    return all;
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject entry(std::initializer_list<std::pair<const char *, QJsonValue>> keys)
{
    QJsonObject object;
    for (const auto &[key, value] : keys)
        object.insert(QLatin1String(key), value);
    return object;
}

// One page and the module content that names its service.
struct Visit
{
    // A module left empty is still written, as "{}", so the three module files that QXPackage.json
    // lists beside QXApp exist for each case.
    QJsonObject twitter;
    QJsonObject videos;
    QJsonObject photos;
    // Makes a new page that the caller owns; visit() puts it straight into a unique_ptr.
    std::function<BasePage *(Model *, Controller *)> page;
    QVariant params;
};

// Points the host of each service at the demo backend. The two loops differ only in form: the
// first group takes the bare authority, the second a base address with its scheme. A host added to
// the wrong group gets the wrong form.
Settings settingsFor(const QString &install, const QString &storage)
{
    Settings settings = BenchStore::settingsFor(install, storage);
    const QString host = backend()->host;
    for (QString *old :
         {&settings.twitterSearchHost, &settings.twitterWebHost, &settings.youtubeApiHost,
          &settings.youtubeVideoHost, &settings.flickrHost, &settings.picasaHost})
        *old = host;
    for (QString *live : {&settings.mastodonHost, &settings.blueskyHost, &settings.peertubeHost,
                          &settings.youtubeDataHost, &settings.pixelfedHost})
        *live = QStringLiteral("http://") + host;
    settings.flickrApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    settings.youtubeDataApiKey = QStringLiteral("demo-key");
    settings.pixelfedAccessToken = QStringLiteral("demo-pixelfed-token");
    return settings;
}

// The page must be a ScrollablePage, since the cast's result is used unchecked. Only direct
// children of the scroll area are counted, and only the three item types; a page with another kind
// of row needs its type added here, or its counter stays at 0.
int rowsOf(const BasePage *page)
{
    const auto *list = qobject_cast<const ScrollablePage *>(page);
    int rows = 0;
    for (View *child : list->scrollArea()->children()) {
        if (qobject_cast<TwitterItem *>(child) || qobject_cast<VideoItem *>(child)
            || qobject_cast<PhotoAlbumItem *>(child))
            ++rows;
    }
    return rows;
}

void visit(benchmark::State &state, const char *name, const Visit &v)
{
    // The module files are written once and shared by all the iterations. Only the storage inside
    // the loop is new each time, which is what makes each visit a first one.
    QTemporaryDir install;
    BenchStore::writeAssets(
        install.path(),
        {{"QXPackage.json",
          R"J({"moduleTimeStamps":{"QXApp":1,"QXTwitter":1,"QXVideos":1,"QXPhotos":1}})J"},
         {"QXApp.json", R"J({"backgroundColor":"(0,0,0,1)","tableSeparatorColor":"(60,60,60,1)",
        "tableTitleTextColor":"(255,255,255,1)","tableSubTextColor":"(200,200,200,1)",
        "tableLargeFontSize":16,"tableMediumFontSize":13,"tableSmallFontSize":11})J"},
         {"QXTwitter.json", json(v.twitter)},
         {"QXVideos.json", json(v.videos)},
         {"QXPhotos.json", json(v.photos)}});
    QList<double> &times = samples()[QLatin1String(name)];
    int rows = 0;
    int requests = 0;
    for (auto _ : state) {
        QTemporaryDir storage;
        Controller controller;
        // Loading the store and building the page happen before the clock starts, so neither
        // counts. The order of declaration matters too: locals are destroyed in reverse, so the
        // page goes before the model, and the model before the controller and the storage.
        const std::unique_ptr<Model> model
            = BenchStore::loaded(settingsFor(install.path(), storage.path()), &controller);
        std::unique_ptr<BasePage> page(v.page(model.get(), &controller));
        QEventLoop loop;
        QObject::connect(page.get(), &BasePage::dataLoaded, &loop, &QEventLoop::quit);
        // Bounds the wait at 10 seconds, so a page that never reports cannot hang the run. The
        // loop is the timer's receiver, so a timer still pending when the iteration ends is
        // dropped with it.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        page->inject(v.params);
        // A page may load within inject() itself. Its signal would then call quit() on a loop that
        // is not running yet, which has no effect, and exec() would sit until the timeout.
        if (!page->isLoaded())
            loop.exec();
        // The library takes seconds and the table milliseconds: 12,500,000 ns is 0.0125 for
        // SetIterationTime and 12.5 in the samples.
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.append(seconds * 1000);
        // Read after the clock, so counting costs the visit nothing. Each pass overwrites both
        // numbers, so the counters report the last visit.
        rows = rowsOf(page.get());
        requests = model->feeds()->requestsSent();
        if (!page->isLoaded())
            state.SkipWithError("the page did not load");
    }
    state.counters["rows"] = rows;
    state.counters["requests"] = requests;
}

// The returned function keeps the pointer, not a copy of the text, so the name must outlive it;
// the callers pass string literals.
template<class Page>
std::function<BasePage *(Model *, Controller *)> page(const char *name)
{
    return [name](Model *model, Controller *controller) {
        return new Page(model, controller, QLatin1String(name));
    };
}

// One visit of a page fed by one service, and the case it is compared with (none: the service
// the page was first written for).
struct Case
{
    // Also the benchmark's name and the key into samples(), so it must be unique: two cases with
    // one name would mix their times.
    const char *name;
    // Must match the name of another case exactly. Otherwise no samples are found under it and the
    // row is left out of the table.
    const char *against;
    Visit visit;
};

// Wraps a single entry in an array under the key, and adds an empty "statusAccounts" when the key
// is another one, so the module has that list in either case. The search case with two accounts
// builds its module directly, as this makes lists of one.
QJsonObject twitter(const char *key, const QJsonValue &entries)
{
    QJsonObject module {{QLatin1String(key), QJsonArray {entries}}};
    if (!module.contains(QStringLiteral("statusAccounts")))
        module.insert(QStringLiteral("statusAccounts"), QJsonArray {});
    return module;
}

// The small builders below take the service's entry as a JSON value: a plain string or array for
// the service the page was first written for, an object with a "service" key for the others. Only
// the albums name their service in the reference case too.
QList<Case> cases()
{
    const QVariant status = QVariantMap {{QStringLiteral("type"), TwitterDetailsPage::STATUS}};
    const auto posts = [&status](const QJsonValue &account) {
        return Visit {twitter("statusAccounts", account),
                      {},
                      {},
                      page<TwitterDetailsPage>("twitterDetails"),
                      status};
    };
    // The page's "type" parameter carries the hashtag itself here, with its leading #, where
    // posts() passes the STATUS constant.
    const auto hashtag = [](const QJsonValue &tag, const QString &type) {
        return Visit {twitter("hashtags", tag),
                      {},
                      {},
                      page<TwitterDetailsPage>("twitterDetails"),
                      QVariantMap {{QStringLiteral("type"), type}}};
    };
    const auto channel = [](const QJsonValue &named) {
        return Visit {{},
                      entry({{"officialVideos", QJsonArray {named}}}),
                      {},
                      page<OfficialVideosPage>("officialVideos"),
                      {}};
    };
    // The tag is given twice, in the module's entry and as the bare parameter of the page; each
    // call below keeps the two the same.
    const auto videoTag = [](const QJsonValue &named, const QString &tag) {
        return Visit {{},
                      entry({{"videoTags", QJsonArray {named}}}),
                      {},
                      page<TaggedVideosPage>("taggedVideos"),
                      tag};
    };
    // The value goes in unwrapped, unlike in the other builders, because it is already either an
    // array of ids or an object that holds one under "ids".
    const auto featured = [](const QJsonValue &named) {
        const QJsonArray sections {
            QJsonObject {{QStringLiteral("title"), QStringLiteral("Featured")},
                         {QStringLiteral("type"), VideosPage::FEATURED}}};
        return Visit {{},
                      entry({{"featuredVideos", named}, {"sections", sections}}),
                      {},
                      page<VideosPage>("videos"),
                      {}};
    };
    const auto album = [](const QJsonValue &named) {
        return Visit {
            {}, {}, entry({{"photoAlbums", QJsonArray {named}}}), page<PhotosPage>("photos"), {}};
    };
    return {
        // Two accounts in one search before; one account of each live service now.
        {"Posts/TwitterSearch",
         nullptr,
         {entry({{"statusAccounts", QJsonArray {"islaverrin", "tidewaterband"}}}),
          {},
          {},
          page<TwitterDetailsPage>("twitterDetails"),
          status}},
        {"Posts/Mastodon", "Posts/TwitterSearch",
         posts(entry({{"service", "mastodon"}, {"account", "islaverrin"}}))},
        {"Posts/Bluesky", "Posts/TwitterSearch",
         posts(entry({{"service", "bluesky"}, {"account", "islaverrin.bsky.social"}}))},
        {"Hashtag/TwitterSearch", nullptr, hashtag("#islaverrin", QStringLiteral("#islaverrin"))},
        {"Hashtag/Mastodon", "Hashtag/TwitterSearch",
         hashtag(entry({{"service", "mastodon"}, {"tag", "IslaVerrin"}}),
                 QStringLiteral("#IslaVerrin"))},
        {"Channel/YouTubeJsonC", nullptr, channel("islaverrinmusic")},
        {"Channel/PeerTube", "Channel/YouTubeJsonC",
         channel(entry({{"service", "peertube"}, {"channel", "islaverrin_channel"}}))},
        {"Channel/YouTubeData", "Channel/YouTubeJsonC",
         channel(entry({{"service", "youtube-data"}, {"channel", "@islaverrinmusic"}}))},
        {"VideoTag/YouTubeJsonC", nullptr,
         videoTag("tidewatertour", QStringLiteral("tidewatertour"))},
        {"VideoTag/PeerTube", "VideoTag/YouTubeJsonC",
         videoTag(entry({{"service", "peertube"}, {"tag", "lanternseason"}}),
                  QStringLiteral("lanternseason"))},
        {"VideoTag/YouTubeData", "VideoTag/YouTubeJsonC",
         videoTag(entry({{"service", "youtube-data"}, {"tag", "islaverrin live"}}),
                  QStringLiteral("islaverrin live"))},
        // One request per id before, all the ids in one request now.
        {"Featured/YouTubeJsonC", nullptr, featured(QJsonArray {"LnT9sEa2Xqb", "tDw4tr8Lm0a"})},
        {"Featured/YouTubeData", "Featured/YouTubeJsonC",
         featured(entry(
             {{"service", "youtube-data"}, {"ids", QJsonArray {"LnT9sEa2Xqb", "cPm6mOn1p4h"}}}))},
        {"Album/Flickr", nullptr,
         album(entry({{"service", "flickr"}, {"id", "72157711000000101"}}))},
        {"Album/Picasa", "Album/Flickr",
         album(entry({{"service", "picasa"}, {"id", "islaverrin/5901234567890123401"}}))},
        {"Album/Pixelfed", "Album/Flickr",
         album(entry({{"service", "pixelfed"}, {"account", "islaverrinphotos"}}))},
    };
}

// Takes a copy, so sorting leaves the recorded order alone. An empty list gives 0. An even count
// averages the middle two: 1, 3, 10, 20 gives (3 + 10) / 2 = 6.5.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
}

// The least disturbed visits (min) and the typical ones (median), each against its reference.
void printTable(const QList<Case> &all)
{
    std::printf("\n%-22s %8s %8s %8s   %-22s %8s %8s %9s %9s\n", "case", "min ms", "median", "max",
                "against", "min", "median", "min ratio", "med ratio");
    for (const Case &c : all) {
        // value() gives an empty list for an unknown name and adds nothing to the map. That covers
        // the null reference as well, whose name becomes an empty string.
        const QList<double> a = samples().value(QLatin1String(c.name));
        const QList<double> b = samples().value(QLatin1String(c.against));
        // Reference cases get no row of their own and appear only in the right-hand columns. A
        // case left out by a filter has no samples, and its rows must be skipped before
        // min_element is dereferenced.
        if (!c.against || a.isEmpty() || b.isEmpty())
            continue;
        const double aMin = *std::min_element(a.begin(), a.end());
        const double bMin = *std::min_element(b.begin(), b.end());
        // The case is divided by its reference, so 30 ms against 20 ms prints 1.50, and a value
        // below 1 means the case is faster. The widths match those of the heading.
        std::printf("%-22s %8.2f %8.2f %8.2f   %-22s %8.2f %8.2f %9.2f %9.2f\n", c.name, aMin,
                    median(a), *std::max_element(a.begin(), a.end()), c.against, bMin, median(b),
                    aMin / bMin, median(a) / median(b));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each store's start finds no content server; its alert says so on every visit.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.alert=false"));
    ResizeUtil::setScreenSize({480, 800});
    // The registered lambdas hold references to this list's elements and run later, so it must
    // stay alive and unchanged until the benchmarks have run.
    const QList<Case> all = cases();
    for (const Case &c : all) {
        benchmark::RegisterBenchmark(
            c.name, [&c](benchmark::State &state) { visit(state, c.name, c.visit); })
            ->Iterations(40)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable(all);
    backend()->server->stop();
    return 0;
}
