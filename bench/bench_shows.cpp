#include "BenchStore.h"
#include "ScrollFrames.h"
#include "controller/Controller.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "model/shows/Show.h"
#include "pages/ShowsPage.h"
#include "platform/Stage.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// The app module the rows take their colours and sizes from; no feed, so each page is built
// from the text the benchmark hands it.
Model *store()
{
    static QTemporaryDir install;
    static QTemporaryDir storage;
    static std::unique_ptr<Model> model = [] {
        BenchStore::writeAssets(
            install.path(),
            {{"QXPackage.json", R"J({"moduleTimeStamps":{"QXApp":1,"QXShows":1}})J"},
             {"QXApp.json", R"J({"backgroundColor":"(0,0,0,1)","tableSeparatorColor":"(60,60,60,1)",
            "tableTitleTextColor":"(255,255,255,1)","tableSubTextColor":"(180,180,180,1)",
            "tableLargeFontSize":16,"tableMediumFontSize":14,"tableSmallFontSize":12})J"},
             {"QXShows.json", R"J({"navigationBarTitle":"Shows"})J"}});
        Settings settings = BenchStore::settingsFor(install.path(), storage.path());
        settings.packageTimeoutMs = 1000;
        return BenchStore::loaded(settings);
    }();
    return model.get();
}

// A feed of upcoming shows in shuffled order, one a day from tomorrow.
QByteArray feed(int shows)
{
    const qint64 now = Show::systemTime() / 1000;
    QList<int> order(shows);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    QJsonObject file {{"isArray", 1}};
    for (int day : order) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(now + (day + 1) * 86400);
        file.insert(QStringLiteral("QXShow[%1]").arg(1000 + day),
                    QJsonObject {{"startDate", start.toSecsSinceEpoch()},
                                 {"startDateString", start.toString("yyyy-MM-dd HH:mm:ss")},
                                 {"latitude", 45.5231},
                                 {"longitude", -122.6765},
                                 {"purchaseTicketsLink", "http://tickets.test/1"},
                                 {"description", "<p>Support from <b>The Gannets</b>.</p>"},
                                 {"venue",
                                  QJsonObject {{"name", "The Boathouse"},
                                               {"city", "Portland"},
                                               {"state", "OR"},
                                               {"address", "412 Water Street"},
                                               {"zip", "97209"},
                                               {"url", "http://venue.test/"}}}});
    }
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

} // namespace

// Reading the feed's text, sorting its shows and building their rows; compare the per-show
// rate (items per second) across sizes.
static void BM_ListShows(benchmark::State &state)
{
    const int shows = int(state.range(0));
    const QByteArray text = feed(shows);
    Model *model = store();
    for (auto _ : state) {
        auto page
            = std::make_unique<ShowsPage>(model, Controller::instance(), QStringLiteral("shows"));
        page->showFeed(text);
        benchmark::DoNotOptimize(page->contentHeight());
        // Pages live as long as the application; taking one down is not part of listing.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * shows);
}
BENCHMARK(BM_ListShows)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

// One frame of the screen while the shows list moves under the finger.
static void BM_ScrollShows(benchmark::State &state)
{
    const int shows = int(state.range(0));
    Stage stage(QSize(480, 800));
    auto *page = new ShowsPage(store(), Controller::instance(), QStringLiteral("shows"));
    stage.root()->addChild(page);
    page->setVisible(true);
    page->showFeed(feed(shows));
    const qreal travel = qMin(page->contentHeight(), qreal(400));
    ScrollFrames::paint(state, stage, page->scrollArea(), travel);
}
BENCHMARK(BM_ScrollShows)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return ScrollFrames::runOffscreen(argc, argv);
}
