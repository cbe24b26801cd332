#pragma once

// The frame loop of the scroll benchmarks, and the main() of the benchmarks that run offscreen.

#include "platform/Stage.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace ScrollFrames {

// Each iteration moves the scroll area to the next of 40 steps over travel and paints the stage
// the way the window paints: the view's own paint pass into an image.
template<typename ScrollArea>
void paint(benchmark::State &state, Stage &stage, ScrollArea *area, qreal travel)
{
    QImage image(stage.size(), QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        area->setY(-(frame++ % 40) * travel / 40);
        static_cast<QWidget &>(stage).render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Runs the registered benchmarks offscreen at the phone's screen size.
inline int runOffscreen(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResizeUtil::setScreenSize(QSize(480, 800));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ScrollFrames
