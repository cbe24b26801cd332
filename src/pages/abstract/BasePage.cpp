/*
 * Gives pages their background, size, loading cycle and transitions. For a remote page, inject
 * puts up the shared loading screen and calls load, unless a load is running or done; the subclass
 * answers with loaded(), which fades the screen out. m_loading, m_loaded and m_loadAgain carry
 * that state between visits. show and hide move or fade the page with tweens, and text fields are
 * drawn from cached pictures until the movement ends.
 */
#include "pages/abstract/BasePage.h"

#include "controller/Controller.h"
#include "display/PageLoadingScreen.h"
#include "model/Model.h"
#include "model/TextTable.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "utils/ColorUtils.h"
#include "utils/DynamicImage.h"
#include "utils/ResizeUtil.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Bar heights and status bar allowance, in units of the 360 x 480 reference screen.
constexpr qreal TAB_BAR_UNITS = 52;
constexpr qreal TITLE_BAR_UNITS = 41;
constexpr qreal STATUS_BAR_UNITS = 25;

} // namespace

BasePage::BasePage(Model *model, Controller *controller, const QString &pageName, quint32 index)
    : m_model(model),
      m_controller(controller),
      m_index(index),
      m_metadata(pageName, model->app().value(QStringLiteral("tabBarButtons")).toList())
{
    setAccessibleRole(QAccessible::Pane);
    // The built-in title in the maker's words, until the page's module names one.
    m_metadata.title = texts().text(m_metadata.title);
    sharedLoadingScreen();
    buildBackground();
    setVisible(false);
}

BasePage::~BasePage() = default;

TextTable BasePage::texts() const
{
    return m_model ? TextTable(m_model->app()) : TextTable();
}

qreal BasePage::currentWidth()
{
    return ResizeUtil::getScreenWidth();
}

qreal BasePage::currentHeight()
{
    // On a 720 x 960 screen the bars take 104 and 82 and the status bar 720 * 25 / 360 = 50, which
    // leaves 724.
    const qreal screen = ResizeUtil::getScreenHeight();
    return screen - screen * TAB_BAR_UNITS / ResizeUtil::HEIGHT
        - screen * TITLE_BAR_UNITS / ResizeUtil::HEIGHT - getStatusBarHeight();
}

qreal BasePage::getStatusBarHeight()
{
    // Scales with the width, unlike the two bars, which scale with the height.
    return currentWidth() * STATUS_BAR_UNITS / ResizeUtil::WIDTH;
}

qreal BasePage::designScale()
{
    // The smaller ratio lets the whole design area fit in both directions.
    return std::min(currentWidth() / OWIDTH, currentHeight() / OHEIGHT);
}

PageLoadingScreen *BasePage::sharedLoadingScreen()
{
    if (!s_loadingScreen)
        s_loadingScreen = new PageLoadingScreen(m_model);
    return s_loadingScreen;
}

void BasePage::buildBackground()
{
    // Not cached as a whole: a view's cache holds only its own drawing, which for this holder is
    // nothing, in a page-sized pixmap. Its picture keeps a copy at the device scale of its own.
    m_background = new View;
    addChild(m_background);
    auto *fill = new Shape;
    fill->drawRect(QRectF(0, 0, currentWidth(), currentHeight()),
                   ColorUtils::toQColor(ColorUtils::fromModuleColor(
                       m_model->app().value(QStringLiteral("backgroundColor")).toString())));
    m_background->addChild(fill);

    // A page without a module keeps the plain fill and its built-in title.
    if (!m_model->holdsModule(pageName()))
        return;
    const QVariantMap module = m_model->moduleForPage(pageName());
    const QString imageUrl = module.value(QStringLiteral("backgroundImageURL")).toString();
    if (!imageUrl.isEmpty()) {
        auto *image = new DynamicImage(m_model, imageUrl);
        m_background->addChild(image);
        // Placement needs the picture's height, so it waits until the picture is complete.
        connect(image, &DynamicImage::complete, this,
                [this, image] { placeBackgroundImage(image); });
    }
    const QString title = module.value(QStringLiteral("navigationBarTitle")).toString();
    if (!title.isEmpty())
        m_metadata.title = title;
}

void BasePage::placeBackgroundImage(View *image)
{
    const qreal scale = designScale();
    image->setScaleX(scale);
    image->setScaleY(scale);
    image->setPos(0, (currentHeight() - image->height()) / 2);
}

View *BasePage::activeArea()
{
    if (!m_activeArea) {
        auto *area = new Shape;
        // The fully transparent rectangle gives the area the page's size without showing anything.
        area->drawRect(QRectF(0, 0, currentWidth(), currentHeight()), QColor(0, 0, 0, 0));
        m_activeArea = area;
        addChild(m_activeArea);
    }
    return m_activeArea;
}

void BasePage::inject(const QVariant &params)
{
    if (!m_remote)
        return;
    // The reload request is taken only on a visit that finds the page loaded, and it is used up
    // there, so it causes one reload.
    if (m_loaded && std::exchange(m_loadAgain, false))
        m_loaded = false;
    if (!m_loaded) {
        PageLoadingScreen *screen = sharedLoadingScreen();
        // A fade-out begun for another page must not leave the screen half transparent here.
        Tween::killTweensOf(screen);
        screen->setAlpha(1);
        addChild(screen);
    }
    if (!m_loading && !m_loaded) {
        // Set before load, which may call loaded() before it returns, as VideosPage does when
        // nothing is featured. Set afterwards, the flag would stay on and block later loads.
        m_loading = true;
        m_loadAgain = false;
        load(params);
    }
}

void BasePage::show(int dir)
{
    m_controller->startPageTransition();
    // Stops a hide still under way, which would end by making this page invisible.
    Tween::killTweensOf(this);
    setVisible(true);
    setX(0);
    setAlpha(1);
    drawTextsFromPictures(true);
    const auto done = [this] {
        drawTextsFromPictures(false);
        m_controller->endPageTransition();
    };
    if (dir != TRANSITION_FADE) {
        // With dir 1 and a width of 720 the page slides from 720 to 0, while hide with the same
        // dir slides its page from 0 to -720, so both move the same way.
        setX(currentWidth() * dir);
        Tween::to(this, TRANSITION_TIME, {{QStringLiteral("x"), 0.0}}, 0, done);
    } else {
        setAlpha(0);
        Tween::to(this, TRANSITION_TIME, {{QStringLiteral("alpha"), 1.0}}, 0, done);
    }
}

void BasePage::hide(int dir)
{
    drawTextsFromPictures(true);
    if (dir != TRANSITION_FADE) {
        Tween::to(this, TRANSITION_TIME, {{QStringLiteral("x"), -currentWidth() * dir}}, 0, [this] {
            drawTextsFromPictures(false);
            setVisible(false);
            // Back to the resting position once the page is out of sight.
            setX(0);
        });
    } else {
        Tween::to(this, TRANSITION_TIME, {{QStringLiteral("alpha"), 0.0}}, 0, [this] {
            drawTextsFromPictures(false);
            setVisible(false);
            setAlpha(1);
        });
    }
}

void BasePage::drawTextsFromPictures(bool moving)
{
    if (!moving) {
        // The list is emptied as it is taken, and entries are null for fields deleted during the
        // movement.
        for (const QPointer<TextField> &text : std::exchange(m_textsFromPictures, {})) {
            if (text)
                text->setCacheStatic(false);
        }
        return;
    }
    std::function<void(const View *)> collect = [&](const View *view) {
        for (View *child : view->children()) {
            auto *text = qobject_cast<TextField *>(child);
            // Texts that take typing or selection draw their cursor live; cached ones stay so.
            if (text && !text->isSelectable() && !text->isEditable()
                && text->cacheMode() == NoCache) {
                text->setCacheStatic(true);
                m_textsFromPictures.append(text);
            }
            collect(child);
        }
    };
    collect(this);
}

// Does nothing by default. A remote page's override must lead to loaded() in the end, or m_loading
// stays set and inject starts no further load.
void BasePage::load(const QVariant &params)
{
    Q_UNUSED(params);
}

void BasePage::loaded()
{
    // Both flags change before the signal, so its receivers find the page already loaded.
    m_loading = false;
    m_loaded = true;
    Q_EMIT dataLoaded();
    QPointer<PageLoadingScreen> screen = s_loadingScreen;
    // Another page may have taken the shared screen in the meantime; it is then not this page's to
    // fade.
    if (!screen || screen->parentView() != this)
        return;
    Tween::to(screen, LOADING_FADE_TIME, {{QStringLiteral("alpha"), 0.0}}, 0, [this, screen] {
        if (!screen)
            return;
        // Checked again at the end of the fade, since the screen can change pages or be deleted
        // while it runs.
        if (screen->parentView() == this)
            removeChild(screen);
        screen->setAlpha(1);
    });
}
