#include "BenchStore.h"
#include "FrameClock.h"
#include "ScrollFrames.h"

#include "app/Settings.h"
#include "controller/Controller.h"
#include "model/Model.h"
#include "pages/abstract/BasePage.h"
#include "pages/abstract/ScrollablePage.h"
#include "platform/Stage.h"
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
        "tableLargeFontSize":16})J"}});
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
        page.addToList(
            new TextItem(page.model(), QStringLiteral("Track number %1").arg(i), "songDetails"));
}

// Rows of the list that just fills the page area: the smallest list worth comparing against.
int screenfulRows()
{
    TextItem row(store(), QStringLiteral("Track"), "songDetails");
    return int(std::ceil(BasePage::currentHeight() / row.height()));
}

} // namespace

// Building a list of text rows; items per second is the per-row rate to compare across sizes.
static void BM_BuildList(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Model *model = store();
    for (auto _ : state) {
        ScrollablePage page(model, QStringLiteral("music"));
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
    auto *page = new ScrollablePage(store(), QStringLiteral("music"));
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
    auto *page = new ScrollablePage(store(), QStringLiteral("music"));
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
