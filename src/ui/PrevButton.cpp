#include "ui/PrevButton.h"

#include "platform/Shape.h"
#include "platform/TextField.h"

namespace {
using End = BarButtonArt::End;
constexpr qreal LABEL_GAP = 4; // between the point and the label
constexpr qreal LABEL_PAD = 8; // after the label
} // namespace

PrevButton::PrevButton(const ArtPlacement &art, View *parent)
    : View(parent),
      m_art(art),
      m_mcMid(new Shape(this)),
      m_mcRight(new Shape(this)),
      m_mcContent(new View(this)),
      m_mcBg(new Shape(m_mcContent)),
      m_txtLabel(BarButtonArt::label(art)),
      m_innerRight(new Shape(m_mcContent))
{
    setAccessibleRole(QAccessible::Button); // owners name it by where it leads
    setTouchTarget(true);
    setMouseChildren(false);
    m_mcContent->addChild(m_txtLabel);
    m_txtLabel->setX((BarButtonArt::POINT + LABEL_GAP) * art.aspect);
    setLabel(QString());
}

QString PrevButton::label() const
{
    return m_txtLabel->text();
}

void PrevButton::setLabel(const QString &label, int keep)
{
    const QString shown
        = label.size() > MAX_LABEL ? label.left(keep) + QStringLiteral("...") : label;
    BarButtonArt::setLabelText(m_txtLabel, shown, m_art);

    // The face's middle ends 17 short of the label's end, where the right end takes over.
    const qreal span = m_txtLabel->width() - 17;
    m_mcBg->setX(0);
    const QPainterPath middle = BarButtonArt::face(0, span, End::Point, End::Flat, m_art);
    BarButtonArt::paintFace(m_mcBg, middle, BarButtonArt::Tone::Dark, m_art);
    m_innerRight->setX(m_mcBg->x() + m_mcBg->width());
    const qreal rightSpan = m_txtLabel->x() + 17 + LABEL_PAD * m_art.aspect;
    const QPainterPath end = BarButtonArt::face(-1.5, rightSpan, End::Flat, End::Round, m_art);
    BarButtonArt::paintFace(m_innerRight, end, BarButtonArt::Tone::Dark, m_art);

    // The rim lies one pixel around the face, so it is two wider than the middle.
    m_mcMid->setX(m_mcBg->x());
    BarButtonArt::paintRim(m_mcMid, BarButtonArt::rim(middle, m_mcMid->x()));
    m_mcRight->setX(m_innerRight->x() + 2);
    BarButtonArt::paintRim(m_mcRight,
                           BarButtonArt::rim(end.translated(m_innerRight->x(), 0), m_mcRight->x()));
}
