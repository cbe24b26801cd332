// From entering a page to its rows shown, for each service that can feed it, all answered by the
// one demo backend: every visit is a first visit (a new store over empty storage, so no feed
// cache), timed from the page's inject to its dataLoaded. The live services are compared with the
// service the page was first written for; the table at the end gives min / median / max and the
// ratio of medians. Counters: the rows shown and the requests sent.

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
    QJsonObject twitter;
    QJsonObject videos;
    QJsonObject photos;
    std::function<BasePage *(Model *)> page;
    QVariant params;
};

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
    return settings;
}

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
        const std::unique_ptr<Model> model
            = BenchStore::loaded(settingsFor(install.path(), storage.path()), &controller);
        std::unique_ptr<BasePage> page(v.page(model.get()));
        QEventLoop loop;
        QObject::connect(page.get(), &BasePage::dataLoaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        page->inject(v.params);
        if (!page->isLoaded())
            loop.exec();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.append(seconds * 1000);
        rows = rowsOf(page.get());
        requests = model->feeds()->requestsSent();
        if (!page->isLoaded())
            state.SkipWithError("the page did not load");
    }
    state.counters["rows"] = rows;
    state.counters["requests"] = requests;
}

template<class Page>
std::function<BasePage *(Model *)> page(const char *name)
{
    return [name](Model *model) { return new Page(model, QLatin1String(name)); };
}

const QVariant kStatus = QVariantMap {{QStringLiteral("type"), TwitterDetailsPage::STATUS}};

// The artist's posts.
void BM_Posts_TwitterSearch(benchmark::State &state)
{
    visit(state, __func__,
          {entry({{"statusAccounts", QJsonArray {"islaverrin", "tidewaterband"}}}),
           {},
           {},
           page<TwitterDetailsPage>("twitterDetails"),
           kStatus});
}
void BM_Posts_Mastodon(benchmark::State &state)
{
    visit(state, __func__,
          {entry({{"statusAccounts",
                   QJsonArray {entry({{"service", "mastodon"}, {"account", "islaverrin"}})}}}),
           {},
           {},
           page<TwitterDetailsPage>("twitterDetails"),
           kStatus});
}
void BM_Posts_Bluesky(benchmark::State &state)
{
    visit(state, __func__,
          {entry({{"statusAccounts",
                   QJsonArray {
                       entry({{"service", "bluesky"}, {"account", "islaverrin.bsky.social"}})}}}),
           {},
           {},
           page<TwitterDetailsPage>("twitterDetails"),
           kStatus});
}

// A hashtag's posts.
void BM_Hashtag_TwitterSearch(benchmark::State &state)
{
    visit(state, __func__,
          {entry({{"statusAccounts", QJsonArray {}}, {"hashtags", QJsonArray {"#islaverrin"}}}),
           {},
           {},
           page<TwitterDetailsPage>("twitterDetails"),
           QVariantMap {{QStringLiteral("type"), QStringLiteral("#islaverrin")}}});
}
void BM_Hashtag_Mastodon(benchmark::State &state)
{
    visit(state, __func__,
          {entry({{"statusAccounts", QJsonArray {}},
                  {"hashtags",
                   QJsonArray {entry({{"service", "mastodon"}, {"tag", "IslaVerrin"}})}}}),
           {},
           {},
           page<TwitterDetailsPage>("twitterDetails"),
           QVariantMap {{QStringLiteral("type"), QStringLiteral("#IslaVerrin")}}});
}

// The official channel's uploads.
void BM_Channel_YouTubeJsonC(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           entry({{"officialVideos", QJsonArray {"islaverrinmusic"}}}),
           {},
           page<OfficialVideosPage>("officialVideos"),
           {}});
}
void BM_Channel_PeerTube(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           entry({{"officialVideos",
                   QJsonArray {
                       entry({{"service", "peertube"}, {"channel", "islaverrin_channel"}})}}}),
           {},
           page<OfficialVideosPage>("officialVideos"),
           {}});
}
void BM_Channel_YouTubeData(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           entry({{"officialVideos",
                   QJsonArray {
                       entry({{"service", "youtube-data"}, {"channel", "@islaverrinmusic"}})}}}),
           {},
           page<OfficialVideosPage>("officialVideos"),
           {}});
}

// A fan tag's videos.
void BM_VideoTag_YouTubeJsonC(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           entry({{"videoTags", QJsonArray {"tidewatertour"}}}),
           {},
           page<TaggedVideosPage>("taggedVideos"),
           QStringLiteral("tidewatertour")});
}
void BM_VideoTag_PeerTube(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           entry({{"videoTags",
                   QJsonArray {entry({{"service", "peertube"}, {"tag", "lanternseason"}})}}}),
           {},
           page<TaggedVideosPage>("taggedVideos"),
           QStringLiteral("lanternseason")});
}
void BM_VideoTag_YouTubeData(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           entry({{"videoTags",
                   QJsonArray {entry({{"service", "youtube-data"}, {"tag", "islaverrin live"}})}}}),
           {},
           page<TaggedVideosPage>("taggedVideos"),
           QStringLiteral("islaverrin live")});
}

// The featured videos: one request per id before, all the ids in one request now.
const QJsonArray kFeaturedSections {
    QJsonObject {{QStringLiteral("title"), QStringLiteral("Featured")},
                 {QStringLiteral("type"), VideosPage::FEATURED}}};
void BM_Featured_YouTubeJsonC(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           entry({{"featuredVideos", QJsonArray {"LnT9sEa2Xqb", "tDw4tr8Lm0a"}},
                  {"sections", kFeaturedSections}}),
           {},
           page<VideosPage>("videos"),
           {}});
}
void BM_Featured_YouTubeData(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           entry({{"featuredVideos",
                   entry({{"service", "youtube-data"},
                          {"ids", QJsonArray {"LnT9sEa2Xqb", "cPm6mOn1p4h"}}})},
                  {"sections", kFeaturedSections}}),
           {},
           page<VideosPage>("videos"),
           {}});
}

// The photo albums.
void BM_Album_Flickr(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           {},
           entry({{"photoAlbums",
                   QJsonArray {entry({{"service", "flickr"}, {"id", "72157711000000101"}})}}}),
           page<PhotosPage>("photos"),
           {}});
}
void BM_Album_Picasa(benchmark::State &state)
{
    visit(state, __func__,
          {{},
           {},
           entry({{"photoAlbums",
                   QJsonArray {
                       entry({{"service", "picasa"}, {"id", "islaverrin/5901234567890123401"}})}}}),
           page<PhotosPage>("photos"),
           {}});
}
void BM_Album_Pixelfed(benchmark::State &state)
{
    visit(
        state, __func__,
        {{},
         {},
         entry({{"photoAlbums",
                 QJsonArray {entry({{"service", "pixelfed"}, {"account", "islaverrinphotos"}})}}}),
         page<PhotosPage>("photos"),
         {}});
}

constexpr int kVisits = 40;
BENCHMARK(BM_Posts_TwitterSearch)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posts_Mastodon)->Iterations(kVisits)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posts_Bluesky)->Iterations(kVisits)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hashtag_TwitterSearch)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hashtag_Mastodon)->Iterations(kVisits)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Channel_YouTubeJsonC)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Channel_PeerTube)->Iterations(kVisits)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Channel_YouTubeData)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoTag_YouTubeJsonC)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoTag_PeerTube)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoTag_YouTubeData)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Featured_YouTubeJsonC)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Featured_YouTubeData)
    ->Iterations(kVisits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Album_Flickr)->Iterations(kVisits)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Album_Picasa)->Iterations(kVisits)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Album_Pixelfed)->Iterations(kVisits)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each live service's case and the case of the service its page was first written for.
const QList<std::pair<const char *, const char *>> kCompared {
    {"BM_Posts_Mastodon", "BM_Posts_TwitterSearch"},
    {"BM_Posts_Bluesky", "BM_Posts_TwitterSearch"},
    {"BM_Hashtag_Mastodon", "BM_Hashtag_TwitterSearch"},
    {"BM_Channel_PeerTube", "BM_Channel_YouTubeJsonC"},
    {"BM_Channel_YouTubeData", "BM_Channel_YouTubeJsonC"},
    {"BM_VideoTag_PeerTube", "BM_VideoTag_YouTubeJsonC"},
    {"BM_VideoTag_YouTubeData", "BM_VideoTag_YouTubeJsonC"},
    {"BM_Featured_YouTubeData", "BM_Featured_YouTubeJsonC"},
    {"BM_Album_Pixelfed", "BM_Album_Flickr"},
    {"BM_Album_Picasa", "BM_Album_Flickr"},
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
}

void printTable()
{
    std::printf("\n%-26s %8s %8s %8s   %-26s %8s %7s\n", "case", "min ms", "median", "max",
                "against", "median", "ratio");
    for (const auto &[live, old] : kCompared) {
        const QList<double> a = samples().value(QLatin1String(live));
        const QList<double> b = samples().value(QLatin1String(old));
        if (a.isEmpty() || b.isEmpty())
            continue;
        std::printf("%-26s %8.2f %8.2f %8.2f   %-26s %8.2f %7.2f\n", live,
                    *std::min_element(a.begin(), a.end()), median(a),
                    *std::max_element(a.begin(), a.end()), old, median(b), median(a) / median(b));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each store's start finds no content server; its alert says so on every visit.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.alert=false"));
    ResizeUtil::setScreenSize({480, 800});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    backend()->server->stop();
    return 0;
}
