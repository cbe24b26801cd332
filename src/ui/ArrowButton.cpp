/*
 * Lays out a title-bar button from two face pieces, a rim piece under each, and a label. The
 * constructor creates the pieces; every later change of text goes through setLabel, which redraws
 * them all. The text goes in first because its measured width sets the middle's span, the middle's
 * width then places the end piece, and the rims follow the finished faces.
 */
#include "ui/ArrowButton.h"

#include "platform/Shape.h"
#include "platform/TextField.h"

using End = BarButtonArt::End;

ArrowButton::Form ArrowButton::form(Points points)
{
    // The values are positional and must keep the order of Form's fields.
    switch (points) {
    case Points::Back:
        // The rim lies one pixel around the face, so it is two wider than the middle.
        return {End::Point,
                BarButtonArt::Tone::Dark,
                BarButtonArt::POINT + 4,
                17,
                0,
                -1.5,
                17,
                8,
                End::Round,
                0,
                2};
    case Points::Forward:
        // The rim starts two pixels in and follows the face to its point.
        return {End::Round, BarButtonArt::Tone::Blue, 9,          18, 1, 0,
                19,         3 + BarButtonArt::POINT,  End::Point, 2,  4};
    }
    Q_UNREACHABLE();
}

ArrowButton::ArrowButton(Points points, const ArtPlacement &art, View *parent)
    : View(parent),
      m_points(points),
      m_art(art),
      m_rim(new Shape(this)),
      m_mcRight(new Shape(this)),
      m_mcContent(new View(this)),
      m_mcBg(new Shape(m_mcContent)),
      m_label(BarButtonArt::label(art)),
      m_end(new Shape(m_mcContent))
{
    // Named by its label, or by its owner by where it leads.
    setAccessibleRole(QAccessible::Button);
    setTouchTarget(true);
    setMouseChildren(false);
    m_mcContent->addChild(m_label);
    // Must precede setLabel, which reads the label's x to size the end piece.
    m_label->setX(form(points).labelX * art.aspect);
    setLabel(QString());
}

QString ArrowButton::label() const
{
    return m_label->text();
}

void ArrowButton::setLabel(const QString &label, int keep)
{
    const Form f = form(m_points);
    // Eleven characters stay whole; twelve become seven plus the dots, and label() then returns
    // that cut text.
    const bool cut = m_points == Points::Back && label.size() > MAX_LABEL;
    BarButtonArt::setLabelText(m_label, cut ? label.left(keep) + QStringLiteral("...") : label,
                               m_art);

    const qreal span = m_label->width() - f.middleShort;
    m_mcBg->setX(0);
    const QPainterPath middle = BarButtonArt::face(0, span, f.middleStart, End::Flat, m_art);
    BarButtonArt::paintFace(m_mcBg, middle, f.tone, m_art);
    m_end->setX(m_mcBg->x() + m_mcBg->width() - f.endOverlap);
    // The reach makes up for the middle's shortfall and the overlap (17 = 17 + 0, 19 = 18 + 1), so
    // the face ends endPad past the label. At aspect 1 a back label 60 wide gives a middle of 43
    // and an end span of 16 + 17 + 8 = 41: the face ends at 84, the label at 76.
    const qreal endSpan = m_label->x() + f.endReach + f.endPad * m_art.aspect;
    const QPainterPath end = BarButtonArt::face(f.endStart, endSpan, End::Flat, f.endFinish, m_art);
    BarButtonArt::paintFace(m_end, end, f.tone, m_art);

    m_rim->setX(m_mcBg->x() + f.rimInset);
    BarButtonArt::paintRim(m_rim, BarButtonArt::rim(middle, m_rim->x()));
    m_mcRight->setX(m_end->x() + f.endRimInset);
    // The end's outline is moved into the content's frame first; rim then takes off the rim
    // piece's own x, so both line up.
    BarButtonArt::paintRim(m_mcRight,
                           BarButtonArt::rim(end.translated(m_end->x(), 0), m_mcRight->x()));
}
