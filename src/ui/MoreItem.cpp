/*
 * Builds a list row in two stages. The constructor settles the title, the accessible name and the
 * icon's source and adds the highlight; drawRow() adds the divider, icon and title field once the
 * model reports its content loaded. Touch begin arms the row, leaving it disarms it, and a touch
 * end on a row still armed opens its page through the controller.
 */
#include "ui/MoreItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "ui/MoreIcon.h"
#include "utils/ColorUtils.h"
#include "utils/DynamicImage.h"
#include "utils/LibBitmap.h"
#include "utils/ResizeUtil.h"
#include "utils/TextUtils.h"

#include <QHash>

namespace {
const QString MORE_ICON = QStringLiteral("QXMoreTabBarIcon.png");
}

qreal MoreItem::currentRowHeight()
{
    // Never lower than a touch area: the rows stand edge to edge.
    return std::max(ResizeUtil::getResizedHeightDimension(40), View::MIN_TOUCH_SIDE);
}

QString MoreItem::builtInIcon(const QString &pageType)
{
    // Built on the first call and shared by later ones. An unlisted type yields an empty string,
    // which the constructor takes as not known.
    static const QHash<QString, QString> icons {
        {QStringLiteral("biography"), QStringLiteral("QXBiographyTabBarIcon.png")},
        {QStringLiteral("store"), QStringLiteral("QXStoreTabBarIcon.png")},
        {QStringLiteral("browser"), QStringLiteral("QXBrowserTabBarIcon.png")},
        {QStringLiteral("music"), QStringLiteral("QXMusicTabBarIcon.png")},
        {QStringLiteral("videos"), QStringLiteral("QXVideosTabBarIcon.png")},
        {QStringLiteral("photos"), QStringLiteral("QXPhotosTabBarIcon.png")},
        {QStringLiteral("shows"), QStringLiteral("QXShowsTabBarIcon.png")},
        {QStringLiteral("twitter"), QStringLiteral("QXTwitterTabBarIcon.png")},
        {QStringLiteral("sites"), QStringLiteral("QXSitesTabBarIcon.png")}};
    return icons.value(pageType);
}

MoreItem::MoreItem(const QString &pageType, Model *model, Controller *controller, View *parent)
    : View(parent), m_pageType(pageType), m_model(model), m_controller(controller)
{
    setAccessibleRole(QAccessible::ListItem);
    setTouchTarget(true);
    setMouseChildren(false);

    // The module is looked up only for a type that has a built-in icon and that the model holds.
    // For the others the map stays empty, so the title falls back to the page type.
    const bool known
        = !builtInIcon(pageType).isEmpty() && m_model && m_model->holdsModule(pageType);
    const QVariantMap module = known ? m_model->moduleForPage(pageType) : QVariantMap();
    // Entries without a module of their own (home, a blank place, a module that failed to
    // load) still show what they are, under the generic More icon.
    m_title = module.value(QStringLiteral("navigationBarTitle")).toString();
    if (m_title.isEmpty())
        m_title = pageType;
    setAccessibleName(m_title);
    if (known)
        prepareIcon(module);
    else
        m_iconImage = LibBitmap::image(MORE_ICON, QSize(ICON_SIDE, ICON_SIDE));

    m_highlight = new Shape;
    m_highlight->drawRect(QRectF(0, 0, ResizeUtil::getScreenWidth(), currentRowHeight()),
                          Shape::color(0x0099FF));
    // Present but invisible until press() raises the alpha to 1.
    m_highlight->setAlpha(0);
    addChild(m_highlight);

    connect(this, &View::touchBegin, this, &MoreItem::press);
    connect(this, &View::touchOut, this, &MoreItem::cancel);
    connect(this, &View::touchEnd, this, &MoreItem::release);

    if (m_model)
        m_model->whenContentLoaded(this, [this] { drawRow(); });
}

MoreItem::~MoreItem()
{
    // Still set only when the row goes before drawRow() has run. The picture was never added as a
    // child, so the row has to free it itself.
    delete m_icon;
}

void MoreItem::prepareIcon(const QVariantMap &module)
{
    const QString url = module.value(QStringLiteral("tabBarImageURL")).toString();
    if (!url.isEmpty()) {
        // Loads with the rest of the content; flattened once it is there.
        m_icon = new DynamicImage(m_model, url);
        // m_iconImage stays null on this path; drawRow() looks at m_icon first.
        return;
    }
    // Drawn at the size it is shown at, so it stays crisp on every screen.
    m_iconImage = LibBitmap::image(builtInIcon(m_pageType), QSize(ICON_SIDE, ICON_SIDE));
}

void MoreItem::drawRow()
{
    const QVariantMap app = m_model ? m_model->app() : QVariantMap();
    const qreal rowHeight = currentRowHeight();

    auto *divider = new Shape;
    divider->drawLine(QPointF(0, rowHeight), QPointF(ResizeUtil::getScreenWidth(), rowHeight),
                      Shape::color(ColorUtils::fromModuleColor(
                          app.value(QStringLiteral("tableSeparatorColor")).toString())));
    addChild(divider);

    m_iconHolder = new View;
    MoreIcon *icon
        = m_icon ? new MoreIcon(m_icon, ICON_COLOR) : new MoreIcon(m_iconImage, ICON_COLOR);
    // MoreIcon has captured the picture by now, so the loaded view can go. Setting the pointer to
    // null keeps the destructor from deleting it a second time.
    delete m_icon;
    m_icon = nullptr;
    m_iconHolder->addChild(icon);
    m_iconHolder->setWidth(ICON_SIDE);
    m_iconHolder->setHeight(ICON_SIDE);
    // Centred in the height: in a row 60 high the icon's top is at (60 - 30) / 2 = 15.
    m_iconHolder->setPos(7, (rowHeight - ICON_SIDE) / 2);
    addChild(m_iconHolder);

    QVariantMap options {
        {QStringLiteral("size"),
         ResizeUtil::getResizedHeightDimension(
             app.value(QStringLiteral("tableLargeFontSize")).toReal() - 1)},
        {QStringLiteral("color"),
         ColorUtils::fromModuleColor(app.value(QStringLiteral("tableTitleTextColor")).toString())}};
    m_titleField = Style::field(TextUtils::ucWords(m_title), Style::FIELD_HEADING, &options);
    m_titleField->setPos(50, (rowHeight - m_titleField->height()) / 2);
    addChild(m_titleField);
}

void MoreItem::press()
{
    m_armed = true;
    m_highlight->setAlpha(1);
}

void MoreItem::cancel()
{
    m_armed = false;
    m_highlight->setAlpha(0);
}

void MoreItem::release()
{
    // A touch that has left the row stays disarmed even if it comes back, since only a new
    // touchBegin arms it.
    if (!m_armed)
        return;
    cancel();
    // A row with an empty page type lights up under a press but leads nowhere.
    if (!m_pageType.isEmpty() && m_controller)
        m_controller->gotoPage(m_pageType);
}
