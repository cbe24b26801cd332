#include "platform/Shape.h"
#include "platform/View.h"
#include "utils/DrawShape.h"
#include "utils/LibBitmap.h"
#include "utils/Reflection.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

// Rendering a built-in picture afresh: the iterations cycle through more sizes near the base
// size than the image cache holds, so every one misses it.
static void BM_RenderUncached(benchmark::State &state, const char *name, QSize base)
{
    const QString picture = QString::fromLatin1(name);
    int i = 0;
    for (auto _ : state) {
        const QImage image = LibBitmap::image(picture, base + QSize(i % 50, (i / 50) % 40));
        benchmark::DoNotOptimize(image.constBits());
        ++i;
    }
}
BENCHMARK_CAPTURE(BM_RenderUncached, tabIcon40, "QXHomeTabBarIcon.png", QSize(40, 40));
BENCHMARK_CAPTURE(BM_RenderUncached, launch480x550, "QXDefault", QSize(480, 550));

// The same picture again, as list rows ask for it: served from the cache.
static void BM_RenderCached(benchmark::State &state)
{
    const QString picture = QStringLiteral("QXDisclosureAccessory.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(LibBitmap::image(picture, QSize(13, 20)).constBits());
}
BENCHMARK(BM_RenderCached);

// One reflection of an album cover, built on every change of track.
static void BM_Reflection(benchmark::State &state)
{
    const int side = int(state.range(0));
    View parent;
    View *cover = new View(&parent);
    cover->addChild(DrawShape::rect(side, side, 0x336699));
    for (auto _ : state) {
        Reflection reflection(cover, 200, 0.8, 0);
        benchmark::DoNotOptimize(reflection.numChildren());
    }
}
BENCHMARK(BM_Reflection)->Arg(100)->Arg(150);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
