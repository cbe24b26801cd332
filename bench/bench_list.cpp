#include "BenchStore.h"
#include "FrameClock.h"
#include "ScrollFrames.h"

#include "controller/Controller.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "model/shows/Show.h"
#include "pages/abstract/BasePage.h"
#include "pages/abstract/ScrollablePage.h"
#include "platform/Stage.h"
#include "ui/list/MusicItem.h"
#include "ui/list/ShowsItem.h"
#include "ui/list/TextItem.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A content store holding just the app module the rows read their colours and sizes from.
std::unique_ptr<Model> makeStore(const QTemporaryDir &install, const QTemporaryDir &storage)
{
    BenchStore::writeAssets(
        install.path(),
        {{"QXPackage.json", R"J({"moduleTimeStamps":{"QXApp":1}})J"},
         {"QXApp.json", R"J({"tabBarButtons":["QXHome","QXMusic"],"backgroundColor":"(0,0,0,1)",
        "tableSeparatorColor":"(60,60,60,1)","tableTitleTextColor":"(255,255,255,1)",
        "tableSubTextColor":"(180,180,180,1)","tableLargeFontSize":16,"tableMediumFontSize":14,
        "tableSmallFontSize":12})J"}});
    return BenchStore::loaded(BenchStore::settingsFor(install.path(), storage.path()));
}

Model *store()
{
    static QTemporaryDir install;
    static QTemporaryDir storage;
    static std::unique_ptr<Model> model = makeStore(install, storage);
    return model.get();
}

void fill(ScrollablePage &page, int rows)
{
    for (int i = 0; i < rows; ++i)
        page.addToList(new TextItem(page.model(), page.controller(),
                                    QStringLiteral("Track number %1").arg(i), "songDetails"));
}

// Rows of the list that just fills the page area: the smallest list worth comparing against.
int screenfulRows()
{
    TextItem row(store(), Controller::instance(), QStringLiteral("Track"), "songDetails");
    return int(std::ceil(BasePage::currentHeight() / row.height()));
}

// Rows of the music (kind 0) or the shows list (kind 1), made the way their pages make them:
// waiting to be drawn, sharing their looks.
QList<View *> longListRows(Model *model, int kind, int rows)
{
    QList<View *> made;
    made.reserve(rows);
    if (kind == 0) {
        const auto looks = std::make_shared<MusicItem::Looks>(model);
        for (int i = 0; i < rows; ++i) {
            TrackCatalog::Entry entry;
            entry.trackID = i;
            entry.trackName = QStringLiteral("Track number %1").arg(i);
            entry.albumName = QStringLiteral("Album %1").arg(i / 10);
            made << new MusicItem(entry, model, Controller::instance(), looks);
        }
        return made;
    }
    const auto looks = std::make_shared<ShowsItem::Looks>(model);
    for (int i = 0; i < rows; ++i) {
        const Show show({{"id", QString::number(i)},
                         {"startDate", 2000000000 + i * 86400},
                         {"startDateString", "2033-05-18 20:30:00"},
                         {"venue",
                          QVariantMap {{"name", QStringLiteral("Venue %1").arg(i)},
                                       {"city", "Portland"},
                                       {"state", "OR"}}}});
        made << new ShowsItem(show, model, Controller::instance(), looks);
    }
    return made;
}

} // namespace

// Making the rows of a long list and adding them to a page on the stage; per row, the cost
// that grows with the list.
static void BM_BuildLongList(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const int rows = int(state.range(1));
    Stage stage(QSize(480, 800));
    for (auto _ : state) {
        auto *page = new ScrollablePage(store(), Controller::instance(), QStringLiteral("music"));
        stage.root()->addChild(page);
        page->setVisible(true);
        page->addToList(longListRows(store(), kind, rows));
        benchmark::DoNotOptimize(page->contentHeight());
        state.PauseTiming();
        delete page;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// Frames of a flick through a long list seen for the first time: every frame moves on by 40
// pixels and draws the rows that come into view.
static void BM_FirstScrollFrame(benchmark::State &state)
{
    const int kind = int(state.range(0));
    Stage stage(QSize(480, 800));
    auto *page = new ScrollablePage(store(), Controller::instance(), QStringLiteral("music"));
    stage.root()->addChild(page);
    page->setVisible(true);
    page->addToList(longListRows(store(), kind, 5000));
    QImage image(stage.size(), QImage::Format_ARGB32_Premultiplied);
    const qreal end = page->bottomLimit();
    qreal y = 0;
    for (auto _ : state) {
        y = y - 40 < end ? 0 : y - 40;
        page->scrollArea()->setY(y);
        static_cast<QWidget &>(stage).render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Building a list of text rows; items per second is the per-row rate to compare across sizes.
static void BM_BuildList(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Model *model = store();
    for (auto _ : state) {
        ScrollablePage page(model, Controller::instance(), QStringLiteral("music"));
        fill(page, rows);
        benchmark::DoNotOptimize(page.contentHeight());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// One frame of the screen while the list moves under the finger.
static void BM_ScrollFrame(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Stage stage(QSize(480, 800));
    auto *page = new ScrollablePage(store(), Controller::instance(), QStringLiteral("music"));
    stage.root()->addChild(page);
    page->setVisible(true);
    fill(*page, rows);
    const qreal travel = qMin(page->contentHeight(), qreal(400));
    ScrollFrames::paint(state, stage, page->scrollArea(), travel);
}

// The same through the window's own pipeline: the move, the scene's dirty-item pass and the
// repaint of the shown stage with its flush, as the event loop runs them for each frame. Run
// with QT_QPA_PLATFORM=xcb under Xvfb for a real window.
static void BM_ScrollFrameShown(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Stage stage(QSize(480, 800));
    auto *page = new ScrollablePage(store(), Controller::instance(), QStringLiteral("music"));
    stage.root()->addChild(page);
    page->setVisible(true);
    fill(*page, rows);
    stage.show();
    QCoreApplication::processEvents();
    const qreal travel = qMin(page->contentHeight(), qreal(400));
    int frame = 0;
    FrameClock::Samples samples;
    for (auto _ : state) {
        samples.add(state, FrameClock::run([&] {
                        page->scrollArea()->setY(-(frame++ % 40) * travel / 40);
                    }));
    }
    samples.report(state);
}

int main(int argc, char **argv)
{
    FrameClock::choosePlatform(QSize(480, 800));
    QApplication app(argc, argv);
    ResizeUtil::setScreenSize(QSize(480, 800));
    const int screenful = screenfulRows();
    benchmark::RegisterBenchmark("BM_BuildList", BM_BuildList)
        ->Arg(0)
        ->Arg(screenful)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond);
    for (int kind : {0, 1}) {
        benchmark::RegisterBenchmark(kind ? "BM_BuildLongList/shows" : "BM_BuildLongList/music",
                                     BM_BuildLongList)
            ->Args({kind, screenful})
            ->Args({kind, 5000})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            kind ? "BM_FirstScrollFrame/shows" : "BM_FirstScrollFrame/music", BM_FirstScrollFrame)
            ->Arg(kind)
            ->Iterations(3000)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_ScrollFrame", BM_ScrollFrame)
        ->Arg(screenful)
        ->Arg(100)
        ->Arg(1000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ScrollFrameShown", BM_ScrollFrameShown)
        ->Arg(screenful)
        ->Arg(100)
        ->Arg(1000)
        ->UseManualTime()
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
