#include "display/TopTitleBar.h"

#include "display/BarFill.h"

#include "controller/Controller.h"
#include "events/GotoEvent.h"
#include "events/MusicEvent.h"
#include "events/PageChangeEvent.h"
#include "events/TransitionEvent.h"
#include "model/PageTypes.h"
#include "model/TextTable.h"
#include "pages/abstract/BasePage.h"
#include "platform/Accessibility.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "ui/ArrowButton.h"
#include "ui/PlayButton.h"
#include "utils/ResizeUtil.h"
#include "utils/TextUtils.h"

#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>

namespace {

constexpr qreal BACK_BUTTON_DROP = 9; // the back holder sits this much lower on page changes
constexpr qreal EDGE_MARGIN = 6; // between the screen's edges and the outer buttons
constexpr int TABS_WITHOUT_MORE = 5;
constexpr int FIRST_MORE_TAB = 4;

qreal screenScaleX()
{
    return ResizeUtil::getResizedWidthDimension(1);
}

qreal screenScaleY()
{
    return ResizeUtil::getResizedHeightDimension(1);
}

// Where a button's art must start for its face to sit centred in the bar, once its holder
// (shrunk to HOLDER_SCALE) is placed at (bar height - unshrunk height) / 2 + drop. extent is the
// button's full height at design size, its rim included.
ArtPlacement centredArt(qreal extent, qreal drop)
{
    const qreal sy = screenScaleY();
    const qreal top
        = (extent * sy / 2 - drop) / (TopTitleBar::HOLDER_SCALE * sy) - BarButtonArt::HEIGHT / 2;
    return {sy / screenScaleX(), top};
}

constexpr qreal RIMMED = BarButtonArt::HEIGHT + 2 * BarButtonArt::BORDER;

} // namespace

qreal TopTitleBar::currentStandardHeight()
{
    return ResizeUtil::getResizedHeightDimension(41);
}

TopTitleBar::TopTitleBar(Controller *controller, BarModules modules, View *parent)
    : View(parent),
      m_controller(controller),
      m_modules(std::move(modules)),
      m_barImage(new View(this)),
      m_barColor(new Shape(this)),
      m_btnBack(new View(this)),
      m_backButton(
          new ArrowButton(ArrowButton::Points::Back, centredArt(RIMMED, BACK_BUTTON_DROP))),
      m_titleGroup(new View(this)),
      m_btnPlayer(new View(this)),
      m_btnPlay(new View(m_btnPlayer)),
      m_btnCurrent(new View(m_btnPlayer))
{
    // Read before the page, though drawn over it.
    setAccessibleOrder(-1);
    m_barImage->setVisible(false);
    m_btnBack->addChild(m_backButton);
    m_btnBack->setVisible(false);
}

void TopTitleBar::hold(View *holder, View *button)
{
    button->setScaleX(screenScaleX());
    button->setScaleY(screenScaleY());
    holder->addChild(button);
    holder->setScaleX(HOLDER_SCALE);
    holder->setScaleY(HOLDER_SCALE);
}

void TopTitleBar::initTitleBar()
{
    const qreal h = currentStandardHeight();

    m_barImage->setVisible(false);
    // The light top edge keeps the bar crisp against the status bar.
    BarFill::paint(m_barColor, h, 0x666666, 0.18);

    const QVariantList playable
        = m_modules.module(PageTypes::MUSIC).value(QStringLiteral("playableTrackIDs")).toList();
    m_hasMusic = m_modules.app().value(QStringLiteral("musicPlayerNavBarButtonEnabled")).toBool()
        && !playable.isEmpty();

    m_playButton = new PlayButton(centredArt(BarButtonArt::HEIGHT, 0));
    m_playButton->setAccessibleName(TextTable(m_modules.app()).text(QStringLiteral("Play")));
    hold(m_btnPlay, m_playButton);
    m_btnPlay->setY((h - m_playButton->height()) / 2);

    m_nowPlayingButton = new ArrowButton(ArrowButton::Points::Forward, centredArt(RIMMED, 0));
    const TextTable texts(m_modules.app());
    m_nowPlayingButton->setLabel(texts.text(NOW_PLAYING));
    // It leads to the playing track: a toggle that is on.
    m_nowPlayingButton->setAccessibleChecked(true);
    hold(m_btnCurrent, m_nowPlayingButton);
    m_btnCurrent->setVisible(false);
    m_btnCurrent->setY((h - m_nowPlayingButton->height()) / 2);

    m_btnPlayer->setVisible(m_hasMusic);
    m_btnPlay->setVisible(true);
    layoutPlayer();
    connect(m_playButton, &View::tap, this, &TopTitleBar::playerAction);
    connect(m_nowPlayingButton, &View::tap, this, &TopTitleBar::playerAction);

    m_backButton->setLabel(texts.text(BACK));
    hold(m_btnBack, m_backButton);
    m_btnBack->setX(ResizeUtil::getResizedWidthDimension(EDGE_MARGIN));
    // The start page never has a back button; page changes show it where one belongs.
    m_btnBack->setVisible(false);
    connect(m_backButton, &View::tap, this, &TopTitleBar::onBackButonClick);

    setTitleBarContent();

    m_controller->listen<PageChangeEvent>(PageChangeEvent::PAGE_CHANGE, this,
                                          [this](PageChangeEvent &e) { onPageChange(e); });
    m_controller->listen(MusicEvent::AUDIO_PAUSE, this, [this](Event &) { setPlaying(false); });
    m_controller->listen(MusicEvent::AUDIO_PLAY, this, [this](Event &) { setPlaying(true); });
    m_controller->listen<GotoEvent>(GotoEvent::GOTO, this,
                                    [this](GotoEvent &e) { onGoto(e.page); });
    m_controller->listen(TransitionEvent::PAGE_START, this, [this](Event &) { setLocked(true); });
    m_controller->listen(TransitionEvent::PAGE_END, this, [this](Event &) {
        setLocked(false);
        focusTitle();
    });
}

Filter TopTitleBar::titleShadow()
{
    return Filter::dropShadow(1, -90, 0x000000, 0.7, 0, 0);
}

void TopTitleBar::setTitleBarContent()
{
    if (!m_txtPageTitle) {
        m_txtPageTitle = TextUtils::field(QString(),
                                          {{QStringLiteral("font"), QStringLiteral("arial")},
                                           {QStringLiteral("bold"), true},
                                           {QStringLiteral("color"), 0xEEEEEE},
                                           {QStringLiteral("size"), m_titleSize}});
        m_txtPageTitle->setFilters({titleShadow()});
        m_txtPageTitle->setAccessibleRole(QAccessible::Heading);
        m_titleGroup->addChild(m_txtPageTitle);
    }
    placeBackHolder(0);

    // The title area runs from just after the back button to the player button's left edge.
    m_titleGroup->setX(m_btnBack->x() + m_backButton->width() + 5);
    const qreal w = ResizeUtil::getScreenWidth();
    qreal rightLimit = w - 10 - m_playButton->width();
    if (m_nowPlayingButton->width() > 0)
        rightLimit = qMin(rightLimit, w - 10 - m_nowPlayingButton->width());
    m_titleAreaWidth = rightLimit - m_titleGroup->x();
    if (m_titleAreaWidth <= 0)
        m_titleAreaWidth = ResizeUtil::getResizedWidthDimension(200);

    // The label itself may run on to where the player button's visible (shrunk) picture starts,
    // or to the margin when there is no player.
    const qreal player = m_hasMusic
        ? qMax(m_btnPlay->width(), m_btnCurrent->width()) + ResizeUtil::getResizedWidthDimension(5)
        : 0;
    const qreal playerLeft = w - ResizeUtil::getResizedWidthDimension(EDGE_MARGIN) - player;
    m_titleRoom = qMax(m_titleAreaWidth, playerLeft - m_titleGroup->x());

    setTitle(m_modules.app().value(QStringLiteral("longName")).toString());
}

void TopTitleBar::placeBackHolder(qreal extraY)
{
    m_btnBack->setY(qMax<qreal>(0, (currentStandardHeight() - m_backButton->height()) / 2)
                    + extraY);
}

void TopTitleBar::setTitle(const QString &title)
{
    m_title = title;
    // The whole title, however much of it the label has room for.
    m_txtPageTitle->setAccessibleName(title);
    // A back button with a long label may reach into the title area: the label keeps clear.
    qreal left = 0;
    if (m_btnBack->isVisibleTo(this)) {
        const qreal backRight
            = m_btnBack->x() + m_btnBack->width() + ResizeUtil::getResizedWidthDimension(5);
        left = qMax<qreal>(0, backRight - m_titleGroup->x());
    }
    const qreal room = m_titleRoom - left;

    // The text size follows the screen's height, the room its width: on a tall, narrow screen a
    // title too wide for its room is made smaller, as far as the size the width gives, before it
    // loses letters at its end.
    QFont font = m_txtPageTitle->font();
    font.setPixelSize(m_titleSize);
    const qreal needed = QFontMetricsF(font).horizontalAdvance(title) + 2 * TextField::GUTTER;
    if (needed > room) {
        const int smallest = std::min(m_titleSize, qFloor(ResizeUtil::getResizedMinDimension(14)));
        int size = std::max(smallest, qFloor(m_titleSize * room / needed));
        // Widths do not shrink in proportion to the size: step down until the title fits.
        const auto fits = [&](int pixels) {
            font.setPixelSize(pixels);
            return QFontMetricsF(font).horizontalAdvance(title) + 2 * TextField::GUTTER <= room;
        };
        while (size > smallest && !fits(size))
            --size;
        font.setPixelSize(size);
    }
    m_txtPageTitle->setFont(font);
    TextUtils::setElidedText(m_txtPageTitle, title, room);
    // Centred on the bar where the room allows, as far as it allows otherwise.
    const qreal width = m_txtPageTitle->width();
    const qreal centred = ResizeUtil::getScreenWidth() / 2 - m_titleGroup->x() - width / 2;
    m_txtPageTitle->setX(qBound<qreal>(left, centred, qMax<qreal>(left, m_titleRoom - width)));
    m_txtPageTitle->setY((currentStandardHeight() - m_txtPageTitle->height()) / 2);
}

void TopTitleBar::onPageChange(const PageChangeEvent &event)
{
    if (!event.currentPage)
        return;

    const QString page = event.currentPage->pageName();
    const QStringList tabs = m_modules.tabBarButtons();
    const qsizetype position = tabs.indexOf(page);
    const bool withoutTab
        = position < 0 || (position >= FIRST_MORE_TAB && tabs.size() > TABS_WITHOUT_MORE);
    const bool show
        = withoutTab && event.lastPage && !event.history.isEmpty() && page != PageTypes::MORE;
    if (show) {
        const QString previous = event.history.first()->title();
        m_backButton->setLabel(previous);
        const TextTable texts(m_modules.app());
        m_backButton->setAccessibleName(previous.isEmpty()
                                            ? texts.text(BACK)
                                            : texts.text(QStringLiteral("Back to %1"), previous));
    }
    m_btnBack->setVisible(show);
    placeBackHolder(BACK_BUTTON_DROP);
    setTitle(event.currentPage->title());
}

void TopTitleBar::onBackButonClick()
{
    m_controller->back();
}

void TopTitleBar::onGoto(const QString &page)
{
    if (!m_hasMusic)
        return;
    m_btnPlayer->setVisible(page != PageTypes::SONG_DETAILS);
}

void TopTitleBar::setPlaying(bool playing)
{
    m_isMusicPlaying = playing;
    m_btnPlay->setVisible(!playing);
    m_btnCurrent->setVisible(playing);
    layoutPlayer();
}

void TopTitleBar::playerAction()
{
    if (m_isMusicPlaying)
        m_controller->gotoPage(PageTypes::SONG_DETAILS);
    else
        m_controller->playMusic();
}

void TopTitleBar::layoutPlayer()
{
    // A row against the right edge: hidden holders leave no gap.
    qreal right = ResizeUtil::getScreenWidth() - ResizeUtil::getResizedWidthDimension(EDGE_MARGIN);
    for (View *holder : {m_btnCurrent, m_btnPlay}) {
        if (!holder->isVisibleTo(m_btnPlayer))
            continue;
        holder->setX(right - holder->width());
        right = holder->x();
    }
}

void TopTitleBar::focusTitle()
{
    // The new page is read from its title on; the keyboard goes on from there.
    if (Stage *screen = stage()) {
        Accessibility::treeChanged(screen);
        screen->setFocusView(m_txtPageTitle);
    }
}

void TopTitleBar::setLocked(bool locked)
{
    for (View *button : QList<View *> {m_backButton, m_playButton, m_nowPlayingButton})
        button->setTouchTarget(!locked);
}

void TopTitleBar::showBar()
{
    Tween::killTweensOf(this);
    setVisible(true);
    Tween::to(this, 0.5, {{QStringLiteral("alpha"), 1.0}});
}

void TopTitleBar::hideBar()
{
    Tween::killTweensOf(this);
    Tween::to(this, 0.5, {{QStringLiteral("alpha"), 0.0}}, 0, [this] { setVisible(false); });
}
