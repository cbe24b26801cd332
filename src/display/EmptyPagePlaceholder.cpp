/*
 * Lays out a picture with two caption lines below it around the middle of the page. Everything is
 * placed once, in the constructor, from the page's current size and the measured size of each
 * text. The second line hangs from the first, so the first has to be filled and placed before it.
 */
#include "display/EmptyPagePlaceholder.h"

#include "display/Style.h"
#include "model/Model.h"
#include "pages/abstract/BasePage.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "utils/ColorUtils.h"
#include "utils/TextUtils.h"

namespace {
quint32 appColor(const Model *model, const QString &key)
{
    return model ? ColorUtils::fromModuleColor(model->app().value(key).toString()) : 0;
}
} // namespace

EmptyPagePlaceholder::EmptyPagePlaceholder(const Model *model, View *picture,
                                           const QString &firstLine, const QString &secondLine,
                                           View *parent)
    : View(parent), m_picture(picture)
{
    auto *area = new Shape;
    area->drawRect(QRectF(0, 0, BasePage::currentWidth(), BasePage::currentHeight()),
                   Shape::color(0, 0));
    addChild(area);
    const qreal w = BasePage::currentWidth();
    const qreal h = BasePage::currentHeight();

    if (m_picture) {
        // The picture's centre lies 50 above the middle of the page and the first line's centre 50
        // below it: at 150 and 250 on a page 400 high.
        m_picture->setPos(w / 2 - m_picture->width() / 2, h / 2 - m_picture->height() / 2 - 50);
        m_picture->setAlpha(0.8);
        addChild(m_picture);
    }

    // Sizes in pixels, not scaled to the screen.
    m_firstLine = TextUtils::field(
        firstLine,
        {{QStringLiteral("font"), Style::FONT},
         {QStringLiteral("size"), 16},
         {QStringLiteral("bold"), true},
         {QStringLiteral("embedFonts"), false},
         {QStringLiteral("color"), appColor(model, QStringLiteral("tableTitleTextColor"))}});
    m_firstLine->setPos(w / 2 - m_firstLine->width() / 2, h / 2 - m_firstLine->height() / 2 + 50);
    addChild(m_firstLine);

    // The second line explains the first; it wraps rather than running off a narrow screen.
    const qreal lineWidth = w - 40;
    m_secondLine = TextUtils::field(
        secondLine,
        {{QStringLiteral("font"), Style::FONT},
         {QStringLiteral("size"), 13},
         {QStringLiteral("embedFonts"), false},
         {QStringLiteral("multiline"), true},
         {QStringLiteral("width"), lineWidth},
         {QStringLiteral("align"), QStringLiteral("center")},
         {QStringLiteral("color"), appColor(model, QStringLiteral("subTextColor"))}});
    // Starts 4 pixels under the measured first line. The x of 20 and the width of w - 40 leave a
    // margin of 20 on both sides.
    m_secondLine->setPos(20, m_firstLine->y() + m_firstLine->height() + 4);
    m_secondLine->setVisible(!secondLine.isEmpty());
    addChild(m_secondLine);
}
