#include "ui/NextButton.h"

#include "platform/Shape.h"
#include "platform/TextField.h"

namespace {
using End = BarButtonArt::End;
constexpr qreal LABEL_INDENT = 9; // from the round end to the label
constexpr qreal LABEL_PAD = 3; // between the label and the point
} // namespace

NextButton::NextButton(const ArtPlacement &art, View *parent)
    : View(parent),
      m_art(art),
      m_mcMid(new Shape(this)),
      m_mcRight(new Shape(this)),
      m_mcContent(new View(this)),
      m_mcBg(new Shape(m_mcContent)),
      m_txtLabel(BarButtonArt::label(art)),
      m_mcPeak(new Shape(m_mcContent))
{
    setAccessibleRole(QAccessible::Button); // named by its label
    setTouchTarget(true);
    setMouseChildren(false);
    m_mcContent->addChild(m_txtLabel);
    m_txtLabel->setX(LABEL_INDENT * art.aspect);
    setLabel(QString());
}

QString NextButton::label() const
{
    return m_txtLabel->text();
}

void NextButton::setLabel(const QString &label)
{
    BarButtonArt::setLabelText(m_txtLabel, label, m_art);

    // The middle ends 18 short of the label's end; the peak overlaps it by one.
    const qreal span = m_txtLabel->width() - 18;
    m_mcBg->setX(0);
    const QPainterPath middle = BarButtonArt::face(0, span, End::Round, End::Flat, m_art);
    BarButtonArt::paintFace(m_mcBg, middle, BarButtonArt::Tone::Blue, m_art);
    m_mcPeak->setX(m_mcBg->x() + m_mcBg->width() - 1);
    const qreal peakSpan = m_txtLabel->x() + 19 + (LABEL_PAD + BarButtonArt::POINT) * m_art.aspect;
    const QPainterPath peak = BarButtonArt::face(0, peakSpan, End::Flat, End::Point, m_art);
    BarButtonArt::paintFace(m_mcPeak, peak, BarButtonArt::Tone::Blue, m_art);

    // The rim starts two pixels in and follows the face to its point.
    m_mcMid->setX(m_mcBg->x() + 2);
    BarButtonArt::paintRim(m_mcMid, BarButtonArt::rim(middle, m_mcMid->x()));
    m_mcRight->setX(m_mcPeak->x() + 4);
    BarButtonArt::paintRim(m_mcRight,
                           BarButtonArt::rim(peak.translated(m_mcPeak->x(), 0), m_mcRight->x()));
}
