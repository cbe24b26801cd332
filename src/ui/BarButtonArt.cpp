/*
 * Builds the vector art for title-bar buttons out of stateless helpers. A caller gets an outline
 * from face(), passes that outline to rim() for the larger dark backing, and fills the two shapes
 * with paintFace() and paintRim(). The ArtPlacement handed to these calls has to be the same one
 * throughout a button, because it fixes both the sideways stretch and the y range that outlines,
 * gradient and label share.
 */
#include "ui/BarButtonArt.h"

#include "platform/Shape.h"
#include "platform/TextField.h"
#include "utils/TextUtils.h"

#include <QPainterPathStroker>

namespace {

QBrush faceBrush(BarButtonArt::Tone tone, const ArtPlacement &art)
{
    // A glass face: a lighter upper half with a hard edge at the middle.
    const bool blue = tone == BarButtonArt::Tone::Blue;
    const qreal top = art.top;
    const qreal bottom = art.top + BarButtonArt::HEIGHT;
    // The gradient runs from the placement's top, not from a piece's own bounds, so pieces drawn
    // side by side match in shade. Over the height of 36 the stops at 0.49 and 0.51 lie 0.72
    // apart, which gives the hard edge.
    return Shape::linearGradient(QPointF(0, top), QPointF(0, bottom),
                                 {{0, Shape::color(blue ? 0x86B4EE : 0x8A8A8A)},
                                  {0.49, Shape::color(blue ? 0x4A82D4 : 0x4E4E4E)},
                                  {0.51, Shape::color(blue ? 0x2F66C0 : 0x333333)},
                                  {1, Shape::color(blue ? 0x2458B0 : 0x222222)}});
}

} // namespace

QPainterPath BarButtonArt::face(qreal x0, qreal x1, End left, End right, const ArtPlacement &art)
{
    const qreal top = art.top;
    const qreal bottom = art.top + HEIGHT;
    const qreal mid = art.top + HEIGHT / 2;
    // Only x measures take the aspect, so a round end is an ellipse here and turns circular under
    // the owner's scaling.
    const qreal rx = RADIUS * art.aspect;
    const qreal point = POINT * art.aspect;
    // At aspect 1 a round left end takes 6 and a pointed right end 12, so a span of 10 is widened
    // to 18.
    const qreal leftInset = left == End::Round ? rx : left == End::Point ? point : 0;
    const qreal rightInset = right == End::Round ? rx : right == End::Point ? point : 0;
    // Too short a span still draws both ends whole.
    x1 = qMax(x1, x0 + leftInset + rightInset);

    QPainterPath path;
    // The path runs clockwise from the top left; the arcs sweep by -90 to keep that direction.
    path.moveTo(x0 + leftInset, top);
    path.lineTo(x1 - rightInset, top);
    if (right == End::Round) {
        path.arcTo(QRectF(x1 - 2 * rx, top, 2 * rx, 2 * RADIUS), 90, -90);
        path.lineTo(x1, bottom - RADIUS);
        path.arcTo(QRectF(x1 - 2 * rx, bottom - 2 * RADIUS, 2 * rx, 2 * RADIUS), 0, -90);
    } else if (right == End::Point) {
        path.lineTo(x1, mid);
        path.lineTo(x1 - rightInset, bottom);
    } else {
        path.lineTo(x1, top);
        path.lineTo(x1, bottom);
    }
    path.lineTo(x0 + leftInset, bottom);
    if (left == End::Round) {
        path.arcTo(QRectF(x0, bottom - 2 * RADIUS, 2 * rx, 2 * RADIUS), 270, -90);
        path.lineTo(x0, top + RADIUS);
        path.arcTo(QRectF(x0, top, 2 * rx, 2 * RADIUS), 180, -90);
    } else if (left == End::Point) {
        path.lineTo(x0, mid);
        path.lineTo(x0 + leftInset, top);
    } else {
        path.lineTo(x0, bottom);
        path.lineTo(x0, top);
    }
    path.closeSubpath();
    return path;
}

QPainterPath BarButtonArt::rim(const QPainterPath &face, qreal originX)
{
    QPainterPathStroker stroker;
    // The stroke is centred on the outline, so a width of 2 adds 1 outside; the union fills the
    // inside again.
    stroker.setWidth(2 * BORDER);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(face).united(face).translated(-originX, 0).simplified();
}

void BarButtonArt::paintFace(Shape *piece, const QPainterPath &outline, Tone tone,
                             const ArtPlacement &art)
{
    piece->clear();
    piece->drawPath(outline, faceBrush(tone, art));
}

void BarButtonArt::paintRim(Shape *piece, const QPainterPath &outline)
{
    // The rim colour is translucent, so drawing over an old rim would darken it.
    piece->clear();
    piece->drawPath(outline, Shape::color(0x050505, 0.85));
}

TextField *BarButtonArt::label(const ArtPlacement &art)
{
    TextField *field = TextUtils::field(QString(),
                                        {{QStringLiteral("font"), QStringLiteral("arial")},
                                         {QStringLiteral("size"), LABEL_SIZE},
                                         {QStringLiteral("color"), 0xFFFFFF},
                                         {QStringLiteral("bold"), true}});
    field->setScaleX(art.aspect);
    // An engraved look: a dark shadow just above the letters.
    field->setFilters({Filter::dropShadow(1, -90, 0x000000, 0.6, 0, 0)});
    return field;
}

void BarButtonArt::setLabelText(TextField *field, const QString &text, const ArtPlacement &art)
{
    // The text goes in before the height is read. A field 16 high with top 4 lands at y = 4 + (36
    // - 16) / 2 = 14.
    field->setText(text);
    field->setY(art.top + (HEIGHT - field->height()) / 2);
}
