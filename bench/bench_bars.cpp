#include "controller/Controller.h"
#include "display/BottomTabBar.h"
#include "display/TopTitleBar.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "ui/PlayButton.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

BarModules sampleModules()
{
    static const QHash<QString, QVariantMap> modules = {
        {QStringLiteral("app"),
         {{QStringLiteral("tabBarButtons"),
           QVariantList {"home", "music", "videos", "twitter", "photos", "shows"}},
          {QStringLiteral("longName"), QStringLiteral("Velmora")},
          {QStringLiteral("musicPlayerNavBarButtonEnabled"), true}}},
        {QStringLiteral("music"),
         {{QStringLiteral("playableTrackIDs"), QVariantList {1, 2}},
          {QStringLiteral("tabBarTitle"), QStringLiteral("Music")}}},
        {QStringLiteral("home"), {{QStringLiteral("tabBarTitle"), QStringLiteral("Home")}}},
        {QStringLiteral("videos"), {{QStringLiteral("tabBarTitle"), QStringLiteral("Videos")}}},
        {QStringLiteral("twitter"), {{QStringLiteral("tabBarTitle"), QStringLiteral("Twitter")}}}};
    return BarModules([](const QString &page) { return modules.value(page); });
}

// Made and destroyed by main() inside the application's lifetime.
Stage *g_stage = nullptr;

Stage &stage()
{
    return *g_stage;
}

} // namespace

// Building the tab bar once content has loaded: five tabs, icons rendered and masked.
static void BM_TabBarBuild(benchmark::State &state)
{
    ResizeUtil::setScreenSize(QSize(480, 800));
    Controller controller;
    for (auto _ : state) {
        BottomTabBar bar(&controller, sampleModules());
        bar.requestUpdate();
        bar.initTabBar();
        benchmark::DoNotOptimize(bar.controllers().size());
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_TabBarBuild)->Unit(benchmark::kMicrosecond);

// Painting the title bar's screen area through the view, with the embossed play symbol as it is
// (0) or also kept in a device-pixel cache (1). The filter effect keeps its own output, so the
// extra cache should buy nothing.
static void BM_TitleBarPaint(benchmark::State &state)
{
    ResizeUtil::setScreenSize(QSize(480, 800));
    Controller controller;
    auto *bar = new TopTitleBar(&controller, sampleModules());
    stage().root()->addChild(bar);
    bar->initTitleBar();
    bar->playButton()->picture()->setCacheStatic(state.range(0) == 1);
    const QRect area(0, 0, 480, int(TopTitleBar::currentStandardHeight()));
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        stage().viewport()->render(&painter, QPoint(), QRegion(area));
    }
    delete bar;
}
BENCHMARK(BM_TitleBarPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Stage shown(QSize(480, 800));
    g_stage = &shown;
    shown.show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
