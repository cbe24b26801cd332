#pragma once

#include "display/BarModules.h"
#include "events/EventDispatcher.h"
#include "platform/View.h"
#include "utils/ResizeUtil.h"

#include <QList>
#include <QtMath>

class ArrowButton;
class Controller;
class PageChangeEvent;
class PlayButton;
class Shape;
class TextField;

// The bar across the top: the page title, a back button on pages without a tab of their own,
// and a shortcut to the music player (play while nothing plays, "Now Playing" while music
// plays). It follows the controller's events and takes no touches while a page comes in.
class TopTitleBar : public View
{
    Q_OBJECT

public:
    static constexpr qreal HOLDER_SCALE = 0.7;
    static inline const QString NOW_PLAYING = QStringLiteral("Now Playing");
    static inline const QString BACK = QStringLiteral("Back");

    [[nodiscard]] static qreal currentStandardHeight();
    // The page title's shadow, a sharp dark copy one pixel above it.
    [[nodiscard]] static Filter titleShadow();

    TopTitleBar(Controller *controller, BarModules modules, View *parent = nullptr);

    void initTitleBar();
    void setTitleBarContent();
    void onBackButonClick();
    void showBar();
    void hideBar();
    // Gives the page's title the focus, so that the page is read from its title on; what
    // follows a page's arrival.
    void focusTitle();

    [[nodiscard]] bool hasMusic() const { return m_hasMusic; }
    [[nodiscard]] bool isMusicPlaying() const { return m_isMusicPlaying; }
    // The full title; the label may show it shortened to fit.
    [[nodiscard]] QString title() const { return m_title; }

    [[nodiscard]] View *barImage() const { return m_barImage; }
    [[nodiscard]] Shape *barColor() const { return m_barColor; }
    [[nodiscard]] View *btnBack() const { return m_btnBack; }
    [[nodiscard]] ArrowButton *backButton() const { return m_backButton; }
    [[nodiscard]] View *titleGroup() const { return m_titleGroup; }
    [[nodiscard]] TextField *txtPageTitle() const { return m_txtPageTitle; }
    [[nodiscard]] View *btnPlayer() const { return m_btnPlayer; }
    [[nodiscard]] View *btnPlay() const { return m_btnPlay; }
    [[nodiscard]] View *btnCurrent() const { return m_btnCurrent; }
    [[nodiscard]] PlayButton *playButton() const { return m_playButton; }
    [[nodiscard]] ArrowButton *nowPlayingButton() const { return m_nowPlayingButton; }
    // The title area's extent across the bar, from its set-up.
    [[nodiscard]] qreal titleAreaWidth() const { return m_titleAreaWidth; }
    // The widest the title label may be: up to the player button's visible left edge.
    [[nodiscard]] qreal titleRoom() const { return m_titleRoom; }

private:
    void onPageChange(const PageChangeEvent &event);
    void onGoto(const QString &page);
    void setPlaying(bool playing);
    void setLocked(bool locked);
    void playerAction();
    void layoutPlayer();
    void setTitle(const QString &title);
    void placeBackHolder(qreal extraY);
    // Puts a button into its holder at the bar's scale and shrinks the holder.
    void hold(View *holder, View *button);

    Controller *m_controller = nullptr;
    BarModules m_modules;

    bool m_hasMusic = false;
    bool m_isMusicPlaying = false;
    QString m_title;
    qreal m_titleAreaWidth = 0;
    qreal m_titleRoom = 0; // how wide the label may be, from the title area's left edge

    View *m_barImage = nullptr;
    Shape *m_barColor = nullptr;
    View *m_btnBack = nullptr;
    ArrowButton *m_backButton = nullptr;
    View *m_titleGroup = nullptr;
    TextField *m_txtPageTitle = nullptr;
    // The title's text size, before it is made smaller to fit.
    int m_titleSize = qFloor(ResizeUtil::getResizedFontSize(14));
    View *m_btnPlayer = nullptr;
    View *m_btnPlay = nullptr;
    View *m_btnCurrent = nullptr;
    PlayButton *m_playButton = nullptr;
    ArrowButton *m_nowPlayingButton = nullptr;
};
