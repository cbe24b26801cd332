// Rendering one frame of a scrolling list: the cost should follow what is on screen, not how
// many rows the list holds.
#include "FrameClock.h"

#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "utils/TextUtils.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int ROW_HEIGHT = 60;
// The smallest list compared: one that just fills the 800-pixel screen.
constexpr int SCREENFUL_ROWS = (800 + ROW_HEIGHT - 1) / ROW_HEIGHT;

View *buildList(View *parent, int rows, bool filtered = false)
{
    auto *list = new View(parent);
    for (int i = 0; i < rows; ++i) {
        auto *row = new View(list);
        row->setY(i * ROW_HEIGHT);
        auto *bg = new Shape(row);
        bg->drawRect({0, 0, 480, ROW_HEIGHT - 1}, QColor(0x20, 0x20, 0x20));
        auto *line = new Shape(row);
        line->drawRect({0, ROW_HEIGHT - 1, 480, 1}, QColor(0x99, 0x99, 0x99));
        TextField *title
            = TextUtils::field(QStringLiteral("Row number %1").arg(i),
                               {{"font", "Droid Sans"}, {"size", 20}, {"color", 0xFFFFFF}});
        title->setPos(16, 8);
        row->addChild(title);
        if (filtered) {
            // Section headings carry a bevel and a shadowed title.
            bg->setFilters({Filter::bevel(2, 45, 0xFFFFFF, 0.4, 0x000000, 0.4, 2, 2, 0.5)});
            title->setFilters({Filter::dropShadow(2, 45, 0x000000, 0.8, 4, 4)});
        }
    }
    return list;
}

void renderScrollingList(benchmark::State &state)
{
    Stage stage(QSize(480, 800));
    View *list = buildList(stage.root(), int(state.range(0)));
    QImage frame(480, 800, QImage::Format_ARGB32_Premultiplied);
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 7) % (10 * ROW_HEIGHT);
        list->setY(-offset);
        // Through the viewport's paint event, the path every frame on screen takes.
        stage.viewport()->render(&frame);
    }
    state.counters["rows"] = double(state.range(0));
}

// The whole frame of a shown stage: the move, the scene works out what changed, then the window
// repaints and flushes.
void scrollShownList(benchmark::State &state)
{
    Stage stage(QSize(480, 800));
    View *list = buildList(stage.root(), int(state.range(0)), state.range(1) != 0);
    stage.show();
    QCoreApplication::processEvents();
    int offset = 0;
    FrameClock::Samples samples;
    for (auto _ : state) {
        samples.add(state, FrameClock::run([&] {
                        offset = (offset + 7) % (10 * ROW_HEIGHT);
                        list->setY(-offset);
                    }));
    }
    samples.report(state);
}

} // namespace

BENCHMARK(renderScrollingList)
    ->Arg(SCREENFUL_ROWS)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(scrollShownList)
    ->ArgsProduct({{SCREENFUL_ROWS, 100, 1000}, {0, 1}})
    ->ArgNames({"rows", "filtered"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    FrameClock::choosePlatform(QSize(480, 800));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
