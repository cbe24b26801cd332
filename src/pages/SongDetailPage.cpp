/*
 * Lays out one track's cover, titles, transport and purchase buttons once, in the constructor,
 * then fills them in when the player controller signals. viewChanged leads to drawTrack, which
 * swaps cover, reflection and texts; stateChanged leads to refreshControls, which settles the
 * buttons that show. Taps go to the player, whose signals bring the result back, or to the
 * controller for links and the lyrics page. Catalogue entries and m_covers share one index, and
 * that pairing must hold. The player may be absent or go away first, so its uses are guarded.
 */
#include "pages/SongDetailPage.h"

#include "controller/Controller.h"
#include "controller/PlayerController.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/GradientButton.h"
#include "ui/GraphicButton.h"
#include "ui/Spinner.h"
#include "ui/list/DisclosureTextItem.h"
#include "utils/ColorUtils.h"
#include "utils/DynamicImage.h"
#include "utils/LibBitmap.h"
#include "utils/Reflection.h"
#include "utils/ResizeUtil.h"

#include <QHash>
#include <QSet>

namespace {

// Constants pass through sw or sh once, on their way into a position or size. The width() and
// height() of pieces already built are on the screen's scale and must not be passed again.
qreal sw(qreal x)
{
    return ResizeUtil::getResizedWidthDimension(x);
}

qreal sh(qreal y)
{
    return ResizeUtil::getResizedHeightDimension(y);
}

GraphicButton *pictureButton(const QString &name)
{
    return new GraphicButton(new LibBitmap(name));
}

} // namespace

// The catalogue is the player's, else the model's, else an empty one, so the page can be built
// with neither.
SongDetailPage::SongDetailPage(Model *model, Controller *controller, const QString &pageName,
                               quint32 index, PlayerController *player)
    : BasePage(model, controller, pageName, index),
      m_player(player),
      m_songs(player      ? player->catalog()
                  : model ? model->trackCatalog()
                          : std::make_shared<const TrackCatalog>())
{
    // The tracks of an album show its one cover, and only one track shows at a time: one view
    // of each cover serves them all.
    QHash<QString, DynamicImage *> coverViews;
    m_covers.reserve(m_songs->size());
    // One cover is appended for every entry, null where there is no artwork, so that
    // m_covers.at(i) belongs to entry i.
    for (const TrackCatalog::Entry &entry : m_songs->entries()) {
        DynamicImage *cover = nullptr;
        if (!entry.artworkURL.isEmpty()) {
            // The reference points into the hash, where a new key starts as null; assigning to it
            // records the view for later tracks. Artwork A, A, B gives two views and the list A,
            // A, B.
            DynamicImage *&view = coverViews[entry.artworkURL];
            if (!view)
                view = new DynamicImage(model, entry.artworkURL);
            cover = view;
        }
        m_covers << cover;
    }
    buildLayout();
    // Connected after the layout is built, because both slots use its views without testing them.
    if (m_player) {
        connect(m_player, &PlayerController::viewChanged, this, &SongDetailPage::drawTrack);
        connect(m_player, &PlayerController::stateChanged, this, &SongDetailPage::refreshControls);
    }
}

SongDetailPage::~SongDetailPage()
{
    // Covers that are not shown have no parent to delete them.
    const QSet<DynamicImage *> covers(m_covers.cbegin(), m_covers.cend());
    // The set holds a shared cover once, however many tracks list it, so none is deleted twice.
    for (DynamicImage *cover : covers) {
        if (cover && !cover->parentItem())
            delete cover;
    }
}

// The id of the track on view, not an index: callers look it up with indexOf() and must allow for
// a negative result. It is 0 when there is no player.
int SongDetailPage::viewTrack() const
{
    return m_player ? m_player->viewTrack() : 0;
}

// The order matters. The panel is added first, beneath the rest, and the lyrics row comes before
// the transport, which is placed upward from that row's top and also sets the row's reading order.
void SongDetailPage::buildLayout()
{
    const qreal w = currentWidth();
    const qreal h = currentHeight();
    const QVariantMap app = model() ? model()->app() : QVariantMap();
    const Style style(model());

    buildPanel(w, h);

    m_coverHolder = new View;
    m_coverHolder->setAccessibleRole(QAccessible::Graphic);
    m_coverHolder->setAccessibleName(texts().text(QStringLiteral("Album cover")));
    m_coverHolder->setPos(sw(7), sh(14));
    // The cover's place and the title beside it scale with the screen's width: so does the
    // cover, or it is lost on a large screen and runs into the title on a small one.
    m_coverHolder->setScaleX(sw(1));
    m_coverHolder->setScaleY(sw(1));
    addChild(m_coverHolder);

    QVariantMap titleOptions {
        {QStringLiteral("color"),
         ColorUtils::fromModuleColor(app.value(QStringLiteral("tableTitleTextColor")).toString())},
        {QStringLiteral("size"), sh(app.value(QStringLiteral("tableLargeFontSize")).toReal())},
        {QStringLiteral("width"), sw(185)}};
    m_trackTitle = style.field({}, Style::FIELD_TITLE, &titleOptions);
    m_trackTitle->setPos(sw(127), sh(18));
    addChild(m_trackTitle);

    QVariantMap bodyOptions {
        {QStringLiteral("color"),
         ColorUtils::fromModuleColor(app.value(QStringLiteral("tableSubTextColor")).toString())},
        {QStringLiteral("size"), sh(app.value(QStringLiteral("tableSmallFontSize")).toReal())},
        {QStringLiteral("width"), sw(185)}};
    m_albumTitle = style.field({}, Style::FIELD_BODY, &bodyOptions);
    m_albumTitle->setX(sw(127));
    addChild(m_albumTitle);

    // Built before it is placed, since its own height decides its top. It stays hidden until
    // drawTrack meets an entry with lyrics.
    m_lyricsRow
        = new DisclosureTextItem(model(), controller(), texts().text(QStringLiteral("Lyrics")));
    const qreal lyricsTop = h - m_lyricsRow->height();
    m_lyricsRow->setPos(0, lyricsTop);
    m_lyricsRow->setVisible(false);
    connect(m_lyricsRow, &DisclosureTextItem::clicked, this, &SongDetailPage::openLyrics);
    addChild(m_lyricsRow);

    placeTransport(w, lyricsTop);
}

void SongDetailPage::buildPanel(qreal width, qreal height)
{
    const QVariantMap app = model() ? model()->app() : QVariantMap();
    const QVariantList colors = app.value(QStringLiteral("gradientColors")).toList();
    const QVariantList locations = app.value(QStringLiteral("gradientLocations")).toList();
    QList<QPair<qreal, QColor>> stops;
    // Colours and locations pair up by position; whatever the longer list has left over is
    // ignored. A location of 0.5 becomes 113 / 255, about 0.44, and 1 becomes 225 / 255, about
    // 0.88.
    for (qsizetype i = 0; i < colors.size() && i < locations.size(); ++i) {
        // Ratios on a 0..255 scale that ends at 225: the last colour fills the panel below it.
        const qreal ratio = qRound(locations.at(i).toReal() * 225) / 255.0;
        stops.append(
            {ratio, Shape::color(ColorUtils::fromModuleColor(colors.at(i).toString()), 1)});
    }
    const qreal panelHeight = sh(170);
    // Without a single colour stop, as when there is no model, the panel is drawn with no fill.
    m_panel = new Shape;
    m_panel->drawRoundRect(
        QRectF(0, 0, width, panelHeight), 5, 5,
        stops.isEmpty() ? QBrush(Qt::NoBrush)
                        : Shape::linearGradient(QPointF(0, 0), QPointF(0, panelHeight), stops));
    m_panel->setY(height - panelHeight + MARGIN_TOP);
    addChild(m_panel);
}

// Places the row of buttons just above lyricsTop, then the purchase buttons above the row.
// Positions depend on the sizes of buttons handled earlier, so moving a setPos or enlarge call
// shifts the others.
void SongDetailPage::placeTransport(qreal width, qreal lyricsTop)
{
    m_next = pictureButton(QStringLiteral("QXNextButton.png"));
    m_previous = pictureButton(QStringLiteral("QXPreviousButton.png"));
    m_play = pictureButton(QStringLiteral("QXPlayButton.png"));
    m_pause = pictureButton(QStringLiteral("QXPauseButton.png"));
    const qreal a = sw(40);
    const qreal b = sw(20);
    const qreal c = sh(40);
    const qreal half = width / 2;
    // The gaps between the buttons scale with the screen's width; the pictures follow it, so
    // that the row keeps its look from a small phone to a tablet.
    for (View *button : {static_cast<View *>(m_next), static_cast<View *>(m_previous),
                         static_cast<View *>(m_play), static_cast<View *>(m_pause)}) {
        button->setScaleX(sw(1));
        button->setScaleY(sw(1));
    }
    const auto enlarge = [](View *button) {
        button->setScaleX(BUTTON_SCALE * sw(1));
        button->setScaleY(BUTTON_SCALE * sw(1));
    };
    // Each formula takes the sizes of the moment: a button already enlarged counts as such.
    const qreal m = qMax(m_play->width(), m_pause->width());
    // With pictures 40 wide, a page 320 wide and sw(x) equal to x, next goes to 80 + 160 - 80 + 40
    // = 200. It is then enlarged to 50, which puts previous at 160 - 85 = 75.
    m_next->setPos(m_previous->width() + m + half
                       - (m_next->width() + m_previous->width() + m + a) / 2 + a,
                   lyricsTop - m_next->height() - c + 2);
    enlarge(m_next);
    m_previous->setPos(half - (m_next->width() + m_previous->width() + m + a) / 2,
                       lyricsTop - m_previous->height() - c);
    enlarge(m_previous);
    // Both neighbours are now 50 wide in that example, while m still holds the unenlarged 40: 50 +
    // 160 - 90 + 20 = 140.
    m_play->setPos(m_previous->width() + half - (m_next->width() + m_previous->width() + m + a) / 2
                       + b,
                   lyricsTop - m_play->height() - c + 5);
    enlarge(m_play);
    // The maximum is taken anew here, with play already enlarged: 50 + 160 - 95 + 20 = 135.
    m_pause->setPos(
        m_previous->width() + half
            - (m_next->width() + m_previous->width() + qMax(m_play->width(), m_pause->width()) + a)
                / 2
            + b,
        lyricsTop - m_pause->height() - c + 5);
    enlarge(m_pause);
    m_pause->setVisible(false);

    m_buyAlbum = new GradientButton(sw(100), sh(30), texts().text(QStringLiteral("Buy Album")));
    m_buySong = new GradientButton(sw(100), sh(30), texts().text(QStringLiteral("Buy Song")));
    const qreal gap = sw(10);
    // The pair is centred as one block: two buttons 100 wide with a gap of 10 start at 55 and 165
    // on a page 320 wide. The height is taken from the play button, which must have its place by
    // now.
    m_buyAlbum->setPos(half - (m_buyAlbum->width() + m_buySong->width() + gap) / 2,
                       m_play->y() - m_buyAlbum->height() - sh(30));
    m_buySong->setPos(m_buyAlbum->x() + m_buyAlbum->width() + gap, m_buyAlbum->y());

    for (View *button : {static_cast<View *>(m_next), static_cast<View *>(m_previous),
                         static_cast<View *>(m_play), static_cast<View *>(m_pause),
                         static_cast<View *>(m_buyAlbum), static_cast<View *>(m_buySong)})
        addChild(button);
    connect(m_next, &View::tap, this, &SongDetailPage::next);
    connect(m_previous, &View::tap, this, &SongDetailPage::previous);
    connect(m_play, &View::tap, this, &SongDetailPage::play);
    connect(m_pause, &View::tap, this, &SongDetailPage::pause);
    connect(m_buyAlbum, &View::tap, this, &SongDetailPage::buyAlbum);
    connect(m_buySong, &View::tap, this, &SongDetailPage::buySong);

    // Read after the track's texts: the purchase links, then the transport from left to right.
    m_buyAlbum->setAccessibleOrder(1);
    m_buySong->setAccessibleOrder(2);
    m_previous->setAccessibleName(texts().text(QStringLiteral("Previous track")));
    m_previous->setAccessibleOrder(3);
    m_play->setAccessibleName(texts().text(QStringLiteral("Play")));
    m_play->setAccessibleOrder(4);
    // Pause shares play's place in the reading order, because showPlaying shows just one of the
    // two.
    m_pause->setAccessibleName(texts().text(QStringLiteral("Pause")));
    m_pause->setAccessibleOrder(4);
    m_next->setAccessibleName(texts().text(QStringLiteral("Next track")));
    m_next->setAccessibleOrder(5);
    m_lyricsRow->setAccessibleOrder(6);
}

// Redraws the page for the catalogue entry at index, which must be in range: neither the entries
// nor the covers are checked here.
void SongDetailPage::drawTrack(qsizetype index)
{
    const TrackCatalog::Entry &entry = m_songs->entries().at(index);
    // A copy of the child list, since removing a child while walking the live list would upset the
    // loop. The covers are only detached, not deleted: m_covers keeps them for the next visit to
    // their track.
    const QList<View *> shown = m_coverHolder->children();
    for (View *cover : shown)
        m_coverHolder->removeChild(cover);
    if (DynamicImage *cover = m_covers.at(index))
        m_coverHolder->addChild(cover);

    // The reflection is made from the holder with its present cover, so a new track needs a new
    // one. The old one is stopped and taken off the page at once, and deleted later.
    if (m_reflection) {
        m_reflection->kill();
        removeChild(m_reflection);
        m_reflection->deleteLater();
        m_reflection = nullptr;
    }
    // A cover that has not loaded has no size, and so no reflection.
    if (m_coverHolder->width() > 0 && m_coverHolder->height() > 0) {
        m_reflection = new Reflection(m_coverHolder, 200, 0.8, 0);
        m_reflection->setX(m_reflection->x() - 1);
        m_reflection->setWidth(sw(111));
        // Inserted at the holder's own index, which puts the reflection directly beneath the
        // holder.
        addChildAt(m_reflection, childIndex(m_coverHolder));
    }

    // The texts are set before the album line is placed, because a title that wraps is taller.
    // With a title at 18 that is 40 high and an unscaled gap of 10, the album name goes to 68.
    m_trackTitle->setText(entry.trackName);
    m_albumTitle->setText(entry.albumName);
    // The title's place is already in screen units: only the gap is scaled.
    m_albumTitle->setY(m_trackTitle->y() + m_trackTitle->height() + sh(10));
    m_lyricsRow->setVisible(!entry.lyricsURL.isEmpty());
}

// Brings the buttons in line with the player's state and the viewed track's links. It can run any
// number of times, as each step sets a state rather than toggling it.
void SongDetailPage::refreshControls()
{
    const bool playing = m_player && m_player->isViewPlaying();
    showPlaying(playing);
    // The test of playing comes first and also guards the pointer: playing is false whenever there
    // is no player.
    showWaiting(playing && m_player->isWaiting());
    // Both purchase buttons show for a track the catalogue does not know; taps on them then do
    // nothing, since buySong and buyAlbum look the track up again.
    m_buyAlbum->setVisible(true);
    m_buySong->setVisible(true);
    const qsizetype index = m_songs->indexOf(viewTrack());
    if (index < 0)
        return;
    const TrackCatalog::Entry &entry = m_songs->entries().at(index);
    m_buyAlbum->setVisible(!entry.albumPurchase.isEmpty());
    m_buySong->setVisible(!entry.trackPurchase.isEmpty());
}

void SongDetailPage::showPlaying(bool playing)
{
    m_pause->setVisible(playing);
    m_play->setVisible(!playing);
    // The focus stays on the transport's middle button, whichever of the two shows.
    if (Stage *screen = stage()) {
        // Only focus resting on the button being hidden is moved; focus anywhere else on the page
        // is left alone.
        if (playing && screen->focusView() == m_play)
            screen->setFocusView(m_pause);
        else if (!playing && screen->focusView() == m_pause)
            screen->setFocusView(m_play);
    }
}

// The spinner's existence is the waiting state itself: m_waiting is null exactly when no spinner
// is on the page.
void SongDetailPage::showWaiting(bool waiting)
{
    // Nothing to do when the state already matches, so repeated signals do not stack spinners, and
    // the removal below has one to remove.
    if (waiting == (m_waiting != nullptr))
        return;
    if (!waiting) {
        removeChild(m_waiting);
        m_waiting->deleteLater();
        m_waiting = nullptr;
        return;
    }
    // Centred on the pause control, above it; taps still reach the control.
    m_waiting = new Spinner;
    m_waiting->setPos(m_pause->x() + m_pause->width() / 2, m_pause->y() + m_pause->height() / 2);
    addChild(m_waiting);
}

// Only asks the player to move. The page is redrawn when viewChanged comes back, so it never runs
// ahead of the player.
void SongDetailPage::next()
{
    if (m_player)
        m_player->viewNext();
}

void SongDetailPage::previous()
{
    if (m_player)
        m_player->viewPrevious();
}

void SongDetailPage::play()
{
    if (m_player)
        m_player->play();
}

void SongDetailPage::pause()
{
    if (m_player)
        m_player->pause();
}

// Opens the viewed track's link. An empty link is not tested for here, because refreshControls
// hides the button of an entry without one.
void SongDetailPage::buySong()
{
    const qsizetype index = m_songs->indexOf(viewTrack());
    if (index >= 0 && controller())
        controller()->link(m_songs->entries().at(index).trackPurchase);
}

void SongDetailPage::buyAlbum()
{
    const qsizetype index = m_songs->indexOf(viewTrack());
    if (index >= 0 && controller())
        controller()->link(m_songs->entries().at(index).albumPurchase);
}

// The key and the id are what SongLyricsPage reads back from the request, so both pages must agree
// on "trackID".
void SongDetailPage::openLyrics()
{
    if (Controller *bus = controller())
        bus->gotoPage(PageTypes::SONG_LYRICS, 0,
                      QVariantMap {{QStringLiteral("trackID"), viewTrack()}});
}
