#include "pages/SongDetailPage.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "events/GotoEvent.h"
#include "events/MusicEvent.h"
#include "model/Model.h"
#include "pages/abstract/PageTypes.h"
#include "platform/Alert.h"
#include "platform/AudioPlayer.h"
#include "platform/MediaAudioPlayer.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/GradientButton.h"
#include "ui/GraphicButton.h"
#include "ui/list/DisclosureTextItem.h"
#include "utils/ColorUtils.h"
#include "utils/DynamicImage.h"
#include "utils/LibBitmap.h"
#include "utils/Reflection.h"
#include "utils/ResizeUtil.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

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

// Stream links are played as they stand, but only from the network: a module must not point
// the player at local files or other handlers.
bool isStreamUrl(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

SongDetailPage::SongDetailPage(Model *model, const QString &pageName, quint32 index,
                               std::unique_ptr<AudioPlayer> player)
    : BasePage(model, pageName, index),
      m_songs(model ? model->trackCatalog() : std::make_shared<const TrackCatalog>()),
      m_player(player ? std::move(player) : std::make_unique<MediaAudioPlayer>())
{
    // The tracks of an album show its one cover, and only one track shows at a time: one view
    // of each cover serves them all.
    QHash<QString, DynamicImage *> coverViews;
    m_covers.reserve(m_songs->size());
    for (const TrackCatalog::Entry &entry : m_songs->entries()) {
        DynamicImage *cover = nullptr;
        if (!entry.artworkURL.isEmpty()) {
            DynamicImage *&view = coverViews[entry.artworkURL];
            if (!view)
                view = new DynamicImage(model, entry.artworkURL);
            cover = view;
        }
        m_covers << cover;
    }
    m_alertOpener = [](const QString &title, const QString &text, std::function<void()> onClosed) {
        Alert::open(title, text, std::move(onClosed));
    };
    connect(m_player.get(), &AudioPlayer::finished, this, &SongDetailPage::onFinished);
    connect(m_player.get(), &AudioPlayer::failed, this, &SongDetailPage::onFailed);
    buildLayout();
    listen();
}

SongDetailPage::~SongDetailPage()
{
    // Covers that are not shown have no parent to delete them.
    const QSet<DynamicImage *> covers(m_covers.cbegin(), m_covers.cend());
    for (DynamicImage *cover : covers) {
        if (cover && !cover->parentItem())
            delete cover;
    }
}

Controller *SongDetailPage::controller() const
{
    return model() ? model()->controller() : nullptr;
}

void SongDetailPage::buildLayout()
{
    const qreal w = currentWidth();
    const qreal h = currentHeight();
    const QVariantMap app = model() ? model()->app() : QVariantMap();
    const Style style(model());

    buildPanel(w, h);

    m_coverHolder = new View;
    m_coverHolder->setAccessibleRole(QAccessible::Graphic);
    m_coverHolder->setAccessibleName(QStringLiteral("Album cover"));
    m_coverHolder->setPos(sw(7), sh(14));
    addChild(m_coverHolder);

    QVariantMap titleOptions {
        {QStringLiteral("color"),
         ColorUtils::fromIPhoneRGBA(app.value(QStringLiteral("tableTitleTextColor")).toString())},
        {QStringLiteral("size"), sh(app.value(QStringLiteral("tableLargeFontSize")).toReal())},
        {QStringLiteral("width"), sw(185)}};
    m_trackTitle = style.field({}, Style::FIELD_TITLE, &titleOptions);
    m_trackTitle->setPos(sw(127), sh(18));
    addChild(m_trackTitle);

    QVariantMap bodyOptions {
        {QStringLiteral("color"),
         ColorUtils::fromIPhoneRGBA(app.value(QStringLiteral("tableSubTextColor")).toString())},
        {QStringLiteral("size"), sh(app.value(QStringLiteral("tableSmallFontSize")).toReal())},
        {QStringLiteral("width"), sw(185)}};
    m_albumTitle = style.field({}, Style::FIELD_BODY, &bodyOptions);
    m_albumTitle->setX(sw(127));
    addChild(m_albumTitle);

    m_lyricsRow = new DisclosureTextItem(model(), QStringLiteral("Lyrics"));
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
    for (qsizetype i = 0; i < colors.size() && i < locations.size(); ++i) {
        // Ratios on a 0..255 scale that ends at 225: the last colour fills the panel below it.
        const qreal ratio = qRound(locations.at(i).toReal() * 225) / 255.0;
        stops.append({ratio, Shape::color(ColorUtils::fromIPhoneRGBA(colors.at(i).toString()), 1)});
    }
    const qreal panelHeight = sh(170);
    m_panel = new Shape;
    m_panel->drawRoundRect(
        QRectF(0, 0, width, panelHeight), 5, 5,
        stops.isEmpty() ? QBrush(Qt::NoBrush)
                        : Shape::linearGradient(QPointF(0, 0), QPointF(0, panelHeight), stops));
    m_panel->setY(height - panelHeight + MARGIN_TOP);
    addChild(m_panel);
}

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
    const auto enlarge = [](View *button) {
        button->setScaleX(BUTTON_SCALE);
        button->setScaleY(BUTTON_SCALE);
    };
    // Each formula takes the sizes of the moment: a button already enlarged counts as such.
    const qreal m = qMax(m_play->width(), m_pause->width());
    m_next->setPos(m_previous->width() + m + half
                       - (m_next->width() + m_previous->width() + m + a) / 2 + a,
                   lyricsTop - m_next->height() - c + 2);
    enlarge(m_next);
    m_previous->setPos(half - (m_next->width() + m_previous->width() + m + a) / 2,
                       lyricsTop - m_previous->height() - c);
    enlarge(m_previous);
    m_play->setPos(m_previous->width() + half - (m_next->width() + m_previous->width() + m + a) / 2
                       + b,
                   lyricsTop - m_play->height() - c + 5);
    enlarge(m_play);
    m_pause->setPos(
        m_previous->width() + half
            - (m_next->width() + m_previous->width() + qMax(m_play->width(), m_pause->width()) + a)
                / 2
            + b,
        lyricsTop - m_pause->height() - c + 5);
    enlarge(m_pause);
    m_pause->setVisible(false);

    m_buyAlbum = new GradientButton(sw(100), sh(30), QStringLiteral("Buy Album"));
    m_buySong = new GradientButton(sw(100), sh(30), QStringLiteral("Buy Song"));
    const qreal gap = sw(10);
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
    m_previous->setAccessibleName(QStringLiteral("Previous track"));
    m_previous->setAccessibleOrder(3);
    m_play->setAccessibleName(QStringLiteral("Play"));
    m_play->setAccessibleOrder(4);
    m_pause->setAccessibleName(QStringLiteral("Pause"));
    m_pause->setAccessibleOrder(4);
    m_next->setAccessibleName(QStringLiteral("Next track"));
    m_next->setAccessibleOrder(5);
    m_lyricsRow->setAccessibleOrder(6);
}

void SongDetailPage::listen()
{
    Controller *bus = controller();
    if (!bus)
        return;
    bus->listen<GotoEvent>(GotoEvent::GOTO, this, [this](GotoEvent &e) { onGoto(e); });
    bus->listen<MusicEvent>(MusicEvent::PLAY_TRACK, this, [this](MusicEvent &) { playAllList(); });
    bus->listen<MusicEvent>(MusicEvent::PAUSE_TRACK, this, [this](MusicEvent &) { pause(); });
    bus->listen<MusicEvent>(MusicEvent::NEXT_TRACK, this, [this](MusicEvent &) { movePlaying(1); });
    bus->listen<MusicEvent>(MusicEvent::PREVIOUS_TRACK, this,
                            [this](MusicEvent &) { movePlaying(-1); });
}

void SongDetailPage::onGoto(const GotoEvent &event)
{
    if (event.page == PageTypes::SONG_DETAILS) {
        const QVariantMap params = event.params.toMap();
        const bool none = !event.params.isValid() || event.params.isNull();
        bool ok = true;
        const int id = none ? m_playTrack : params.value(QStringLiteral("trackID")).toInt(&ok);
        const qsizetype index = ok ? m_songs->indexOf(id) : -1;
        if (index >= 0) {
            m_viewIndex = index;
            m_viewTrack = id;
            drawTrack(index);
        }
    }
    refreshControls();
}

void SongDetailPage::drawTrack(qsizetype index)
{
    const TrackCatalog::Entry &entry = m_songs->entries().at(index);
    const QList<View *> shown = m_coverHolder->children();
    for (View *cover : shown)
        m_coverHolder->removeChild(cover);
    if (DynamicImage *cover = m_covers.at(index))
        m_coverHolder->addChild(cover);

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
        m_reflection->setWidth(111);
        addChildAt(m_reflection, childIndex(m_coverHolder));
    }

    m_trackTitle->setText(entry.trackName);
    m_albumTitle->setText(entry.albumName);
    // The title's place is already in screen units: only the gap is scaled.
    m_albumTitle->setY(m_trackTitle->y() + m_trackTitle->height() + sh(10));
    m_lyricsRow->setVisible(!entry.lyricsURL.isEmpty());
}

void SongDetailPage::refreshControls()
{
    showPlaying(m_viewIndex == m_playIndex && !m_isPause);
    m_buyAlbum->setVisible(true);
    m_buySong->setVisible(true);
    const qsizetype index = m_songs->indexOf(m_viewTrack);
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
        if (playing && screen->focusView() == m_play)
            screen->setFocusView(m_pause);
        else if (!playing && screen->focusView() == m_pause)
            screen->setFocusView(m_play);
    }
}

void SongDetailPage::moveView(qsizetype step)
{
    if (m_songs->isEmpty())
        return;
    m_viewIndex = (m_viewIndex + step + m_songs->size()) % m_songs->size();
    m_viewTrack = m_songs->entries().at(m_viewIndex).trackID;
    drawTrack(m_viewIndex);
    refreshControls();
    // The page is already shown: this only becomes the request a return to the page replays.
    if (Controller *bus = controller())
        bus->gotoPage(PageTypes::SONG_DETAILS, 0,
                      QVariantMap {{QStringLiteral("trackID"), m_viewTrack}});
}

void SongDetailPage::next()
{
    moveView(1);
}

void SongDetailPage::previous()
{
    moveView(-1);
}

void SongDetailPage::play()
{
    if (m_songs->isEmpty())
        return;
    showPlaying(true);
    const bool resume = m_playIndex == m_viewIndex && m_isPause && !m_isIOError;
    m_playIndex = m_viewIndex;
    m_playTrack = m_songs->entries().at(m_playIndex).trackID;
    start(resume);
}

void SongDetailPage::playAllList()
{
    if (m_songs->isEmpty())
        return;
    m_playTrack = m_songs->entries().at(m_playIndex).trackID;
    bool resume = false;
    if (m_playIndex == m_viewIndex) {
        showPlaying(true);
        resume = m_isPause && !m_isIOError;
    } else {
        showPlaying(false);
    }
    start(resume);
}

void SongDetailPage::movePlaying(qsizetype step)
{
    if (m_songs->isEmpty())
        return;
    m_playIndex = (m_playIndex + step + m_songs->size()) % m_songs->size();
    m_playTrack = m_songs->entries().at(m_playIndex).trackID;
    // A track moved to starts from its beginning, even where the one before was paused.
    m_isPause = false;
    m_player->stop();
    playAllList();
}

void SongDetailPage::onFinished()
{
    if (m_songs->isEmpty())
        return;
    m_playIndex = (m_playIndex + 1) % m_songs->size();
    m_playTrack = m_songs->entries().at(m_playIndex).trackID;
    m_player->stop();
    playAllList();
}

void SongDetailPage::start(bool resume)
{
    m_isIOError = false;
    m_player->stop();
    m_player->setVolume(VOLUME);
    if (resume && !m_player->source().isEmpty())
        m_player->play(m_resumePosition);
    else {
        m_player->load(sourceOf(m_playTrack));
        m_player->play(0);
    }
    m_isPause = false;
    if (Controller *bus = controller())
        bus->audioPlay(m_playTrack);
}

QUrl SongDetailPage::sourceOf(int trackID) const
{
    const qsizetype index = m_songs->indexOf(trackID);
    if (index >= 0) {
        const QUrl link(m_songs->entries().at(index).streamLink);
        if (isStreamUrl(link))
            return link;
    }
    if (!model())
        return {};
    const QString file = Model::CONTENT_PREFIX + QStringLiteral("tracks/")
        + QString::number(trackID) + QStringLiteral(".mp3");
    const QString local = model()->localURL(file);
    if (!local.isEmpty() && QFileInfo(local).isFile())
        return QUrl::fromLocalFile(local);
    return QUrl(model()->remoteURL(file));
}

void SongDetailPage::pause()
{
    // A pause while nothing plays keeps the place a resume would start from.
    if (!m_isPause)
        m_resumePosition = m_player->position();
    m_isPause = true;
    if (Controller *bus = controller())
        bus->audioPause(m_playTrack);
    showPlaying(false);
    m_player->stop();
}

void SongDetailPage::onFailed()
{
    m_isIOError = true;
    m_alertOpener(QString(), ALERT_TEXT, [page = QPointer<SongDetailPage>(this)] {
        if (page)
            page->onAlertClosed();
    });
}

void SongDetailPage::onAlertClosed()
{
    if (Controller *bus = controller())
        bus->audioPause(m_playTrack);
    showPlaying(false);
    m_resumePosition = 0;
    m_player->stop();
    m_isPause = true;
}

void SongDetailPage::buySong()
{
    const qsizetype index = m_songs->indexOf(m_viewTrack);
    if (index >= 0 && controller())
        controller()->link(m_songs->entries().at(index).trackPurchase);
}

void SongDetailPage::buyAlbum()
{
    const qsizetype index = m_songs->indexOf(m_viewTrack);
    if (index >= 0 && controller())
        controller()->link(m_songs->entries().at(index).albumPurchase);
}

void SongDetailPage::openLyrics()
{
    if (Controller *bus = controller())
        bus->gotoPage(PageTypes::SONG_LYRICS, 0,
                      QVariantMap {{QStringLiteral("trackID"), m_viewTrack}});
}
