/*
 * Builds a tab whose two icon looks lie on the same spot, one shown at a time. The constructor
 * prepares the parts in the default look; initButton() then supplies the icon and label, connects
 * the touches and places everything through layout(). showLit() swaps the look, and m_active
 * decides whether touches may do so: an active tab stays lit until removeActive().
 */
#include "ui/TabBarButton.h"

#include "display/Style.h"
#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "utils/ResizeUtil.h"
#include "utils/TextUtils.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

namespace {

// The default look's counterpart to litFill(): a plain square that the icon's alpha later cuts to
// shape.
QImage flatFill(int side, quint32 rgb)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Shape::color(rgb));
    return image;
}

} // namespace

TabBarButton::TabBarButton(qreal width, qreal height, View *parent)
    : View(parent),
      m_width(width),
      m_height(height),
      m_iconWidth(iconSide()),
      m_iconHeight(iconSide()),
      m_glow(new Shape(this)),
      m_btnDefault(new Bitmap({}, this)),
      m_btnActive(new Bitmap({}, this))
{
    // The whole share takes touches, not only the icon's pixels.
    auto *hitArea = new Shape;
    hitArea->drawRect(QRectF(0, 0, width, height), Shape::color(0, 0));
    // Index 0 puts the area behind the glow and the icons, which were created before it.
    addChildAt(hitArea, 0);

    const qreal inset = ResizeUtil::getResizedMinDimension(2);
    // The inset comes off both sides: with an inset of 2, a tab of 64 by 49 gets a glow of 60 by
    // 45.
    const QRectF glowRect(inset, inset, width - 2 * inset, height - 2 * inset);
    const qreal corner = ResizeUtil::getResizedMinDimension(12);
    m_glow->drawRoundRect(glowRect, corner, corner,
                          Shape::linearGradient(glowRect.topLeft(), glowRect.bottomLeft(),
                                                {{0, Shape::color(0xFFFFFF, 0.22)},
                                                 {1, Shape::color(0xFFFFFF, 0.07)}}));

    m_btnLabel = TextUtils::field(QString(),
                                  {{QStringLiteral("font"), Style::FONT},
                                   {QStringLiteral("size"), ResizeUtil::getResizedFontSize(10)},
                                   {QStringLiteral("bold"), true},
                                   {QStringLiteral("color"), DEFAULT_COLOR},
                                   {QStringLiteral("embedFonts"), false}});
    addChild(m_btnLabel);

    for (Bitmap *look : {m_btnDefault, m_btnActive}) {
        look->setSmoothing(true);
        look->setPixelSnapping(true);
    }
    showLit(false);
}

qreal TabBarButton::iconSide()
{
    return ResizeUtil::getResizedMinDimension(30);
}

QImage TabBarButton::litFill(int side)
{
    // A gradient box turned 60 degrees clockwise: the gradient runs along that direction over
    // the square's width, centred on it; past the last stop the cyan carries on.
    const QPointF centre(side / 2.0, side / 2.0);
    const qreal angle = qDegreesToRadians(60.0);
    // For a side of 60 this is about (15, 26), so the gradient runs from (15, 4) to (45, 56), a
    // length of 60.
    const QPointF half(side / 2.0 * qCos(angle), side / 2.0 * qSin(angle));
    QLinearGradient gradient(centre - half, centre + half);
    gradient.setColorAt(0, Shape::color(0xFFFFFF));
    // White reaches blue at about 0.44 of the way and cyan at about 0.88.
    gradient.setColorAt(112.0 / 255, Shape::color(0x0099FF));
    gradient.setColorAt(225.0 / 255, Shape::color(0x00FFFF));
    gradient.setColorAt(1, Shape::color(0x00FFFF));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    return image;
}

void TabBarButton::initButton(const QImage &icon, const QString &label)
{
    setAccessibleRole(QAccessible::PageTab);
    // The whole label, however much of it the tab has room for.
    setAccessibleName(label);
    setTouchTarget(true);
    setMouseChildren(false);
    // Touches change only the look, never m_active, so rolling over the active tab and off again
    // leaves it lit.
    connect(this, &View::touchOver, this, [this] {
        if (!m_active)
            showLit(true);
    });
    connect(this, &View::touchOut, this, [this] {
        if (!m_active)
            showLit(false);
    });

    // Rendered at the screen's pixel density, drawn at the icon's size: crisp on dense screens.
    const int side = qCeil(m_iconWidth * qApp->devicePixelRatio());
    // A picture that is not square is stretched, so that the mask has the same pixel size as the
    // fills.
    const QImage mask = icon.isNull()
        ? QImage()
        : icon.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QSizeF drawSize(m_iconWidth, m_iconHeight);
    const QList<QPair<Bitmap *, QImage>> looks
        = {{m_btnDefault, flatFill(side, DEFAULT_COLOR)}, {m_btnActive, litFill(side)}};
    for (const auto &[look, fill] : looks) {
        // An icon that failed to load leaves the square empty rather than a solid block.
        look->setImage(mask.isNull() ? QImage() : fill);
        look->setAlphaMask(mask);
        look->setDrawSize(drawSize);
    }

    m_label = label;
    // A label wider than its tab loses letters at its end.
    TextUtils::setElidedText(m_btnLabel, label, m_width - ResizeUtil::getResizedWidthDimension(4));
    // Comes last because it centres the label by the size of the text just set.
    layout();
}

void TabBarButton::layout()
{
    const qreal gap = ResizeUtil::getResizedHeightDimension(1);
    const qreal labelHeight = m_btnLabel->height();
    // With a height of 49, an icon of 30, a gap of 1 and a label of 12, top is (49 - 43) / 2 = 3.
    // When the parts are taller than the tab it stops at 0, so they run over the bottom edge and
    // not the top.
    const qreal top = qMax<qreal>(0, (m_height - m_iconHeight - gap - labelHeight) / 2);
    const qreal iconX = qRound((m_width - m_iconWidth) / 2);
    for (Bitmap *look : {m_btnDefault, m_btnActive})
        look->setPos(iconX, qRound(top));
    m_btnLabel->setPos((m_width - m_btnLabel->width()) / 2, top + m_iconHeight + gap);
}

void TabBarButton::setActive()
{
    m_active = true;
    setAccessibleSelected(true);
    showLit(true);
}

void TabBarButton::removeActive()
{
    m_active = false;
    setAccessibleSelected(false);
    // Goes back to the default look even if a touch is still on the tab.
    showLit(false);
}

bool TabBarButton::isLit() const
{
    // There is no separate lit flag: the answer is the visibility that showLit() last set.
    return m_btnActive->isVisibleTo(this);
}

void TabBarButton::showLit(bool lit)
{
    m_btnDefault->setVisible(!lit);
    m_btnActive->setVisible(lit);
    m_glow->setVisible(lit);
    m_btnLabel->setColor(lit ? LABEL_LIT_COLOR : DEFAULT_COLOR);
}
