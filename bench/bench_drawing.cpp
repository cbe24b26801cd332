#include "ScrollFrames.h"

#include "display/Style.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/View.h"
#include "utils/DrawShape.h"
#include "utils/LibBitmap.h"
#include "utils/Reflection.h"

#include <QPainter>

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

namespace {

// The three kinds of field rows and pages make: a one-line title, a wrapped body, HTML.
TextField *makeField(int kind)
{
    switch (kind) {
    case 0:
        return Style::field(QStringLiteral("Lantern Season"), Style::FIELD_TITLE, nullptr);
    case 1:
        return Style::field(
            QStringLiteral("Recorded live to tape over six November nights with the band that "
                           "has toured with her ever since."),
            Style::FIELD_BODY, nullptr);
    default: {
        QVariantMap options {{QStringLiteral("html"), true}};
        return Style::field(
            QStringLiteral("<p>Her debut, <b>Lantern Season</b>, was recorded live.</p>"
                           "<p>Say hello at <a href=\"http://fans.test/\">the fan club</a>.</p>"),
            Style::FIELD_BODY, &options);
    }
    }
}

} // namespace

// A text field made from a style and measured, as a list row builds its title: 0 one line,
// 1 wrapped, 2 HTML.
static void BM_MakeField(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<TextField> field(makeField(int(state.range(0))));
        benchmark::DoNotOptimize(field->height());
    }
}
BENCHMARK(BM_MakeField)->DenseRange(0, 2);

// New text in a field already laid out and measured again, as a clock or a title does.
static void BM_SetFieldText(benchmark::State &state)
{
    std::unique_ptr<TextField> field(makeField(int(state.range(0))));
    benchmark::DoNotOptimize(field->height());
    const QStringList texts {QStringLiteral("1:02 of 3:45"), QStringLiteral("1:03 of 3:45")};
    int i = 0;
    for (auto _ : state) {
        field->setText(texts.at(i++ % 2));
        benchmark::DoNotOptimize(field->height());
    }
}
BENCHMARK(BM_SetFieldText)->DenseRange(0, 1);

// A laid out field painted again, as every frame that shows it does.
static void BM_PaintField(benchmark::State &state)
{
    Stage stage(QSize(480, 800));
    TextField *field = makeField(int(state.range(0)));
    stage.root()->addChild(field);
    QImage target(480, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    for (auto _ : state)
        stage.scene()->render(&painter);
}
BENCHMARK(BM_PaintField)->DenseRange(0, 2);

int main(int argc, char **argv)
{
    return ScrollFrames::runOffscreen(argc, argv);
}
