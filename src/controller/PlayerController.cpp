/*
 * Plays the track list in a loop and keeps two places in it: the entry the song page shows and the
 * entry that plays, which may differ. Bus events and direct calls choose an entry and end in
 * start(), which loads or resumes it, tells the player which source follows and announces the
 * track. When the player goes on by itself, onAdvanced() catches up without restarting it. Pausing
 * stops the player, so the place is kept here for a later resume. The play index and play track
 * must be set before start() or handNext() runs.
 */
#include "controller/PlayerController.h"

#include "controller/Controller.h"
#include "events/GotoEvent.h"
#include "events/MusicEvent.h"
#include "model/ContentUrl.h"
#include "model/LocalContent.h"
#include "model/PageTypes.h"
#include "model/RemoteContent.h"
#include "platform/Alert.h"
#include "platform/AudioPlayer.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// Stream links are played as they stand, but only from the network: a module must not point
// the player at local files or other handlers.
bool isStreamUrl(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

// A missing track list becomes an empty one, so m_tracks can be used without a null check. The
// player is used unchecked, so one must be passed. Without a bus the direct calls still work, but
// nothing is announced.
PlayerController::PlayerController(Context context, AudioPlayer *player, QObject *parent)
    : QObject(parent),
      m_bus(context.bus),
      m_tracks(context.tracks ? std::move(context.tracks) : std::make_shared<const TrackCatalog>()),
      m_sources(std::move(context.sources)),
      m_player(player),
      m_texts(std::move(context.texts))
{
    m_alertOpener = [](const QString &title, const QString &text, std::function<void()> onClosed) {
        Alert::open(title, text, std::move(onClosed));
    };
    connect(m_player, &AudioPlayer::finished, this, &PlayerController::onFinished);
    connect(m_player, &AudioPlayer::failed, this, &PlayerController::onFailed);
    connect(m_player, &AudioPlayer::advanced, this, &PlayerController::onAdvanced);
    connect(m_player, &AudioPlayer::bufferingChanged, this, &PlayerController::stateChanged);
    listen();
}

PlayerController::~PlayerController() = default;

PlayerController::SourceResolver
PlayerController::sourcesOf(const LocalContent *local, const RemoteContent *remote,
                            std::shared_ptr<const TrackCatalog> tracks)
{
    // Sources are tried in order: the track's own stream link, the stored file, then the remote
    // address. The resolver holds plain pointers to local and remote, so both must outlive it,
    // while it shares ownership of the tracks.
    return [local, remote, tracks = std::move(tracks)](int trackID) -> QUrl {
        const qsizetype index = tracks ? tracks->indexOf(trackID) : -1;
        if (index >= 0) {
            const QUrl link(tracks->entries().at(index).streamLink);
            if (isStreamUrl(link))
                return link;
        }
        const QString file = ContentUrl::PREFIX + QStringLiteral("tracks/")
            + QString::number(trackID) + QStringLiteral(".mp3");
        const QString stored = local ? local->localURL(file) : QString();
        // A path alone is not enough: unless a regular file is there, the remote address is used.
        if (!stored.isEmpty() && QFileInfo(stored).isFile())
            return QUrl::fromLocalFile(stored);
        return remote ? QUrl(remote->remoteURL(file)) : QUrl();
    };
}

QUrl PlayerController::sourceOf(int trackID) const
{
    return m_sources ? m_sources(trackID) : QUrl();
}

void PlayerController::listen()
{
    if (!m_bus)
        return;
    m_bus->listen<GotoEvent>(GotoEvent::GOTO, this, [this](GotoEvent &e) { onGoto(e); });
    m_bus->listen<MusicEvent>(MusicEvent::PLAY_TRACK, this, [this](MusicEvent &) { playAll(); });
    m_bus->listen<MusicEvent>(MusicEvent::PAUSE_TRACK, this, [this](MusicEvent &) { pause(); });
    m_bus->listen<MusicEvent>(MusicEvent::NEXT_TRACK, this, [this](MusicEvent &) { playNext(); });
    m_bus->listen<MusicEvent>(MusicEvent::PREVIOUS_TRACK, this,
                              [this](MusicEvent &) { playPrevious(); });
}

void PlayerController::warmUp()
{
    m_player->prepare();
}

void PlayerController::onGoto(const GotoEvent &event)
{
    if (event.page != PageTypes::SONG_DETAILS)
        return;
    // Without a track asked for ("Now Playing"), the playing one.
    const QVariantMap params = event.params.toMap();
    const bool none = !event.params.isValid() || event.params.isNull();
    bool ok = true;
    // A missing or non-numeric trackID clears ok, so the request is ignored rather than taken as
    // track 0. An id that is not in the list is ignored as well.
    const int id = none ? m_playTrack : params.value(QStringLiteral("trackID")).toInt(&ok);
    const qsizetype index = ok ? m_tracks->indexOf(id) : -1;
    if (index < 0)
        return;
    m_viewTrack = id;
    setView(index);
}

void PlayerController::setView(qsizetype index)
{
    m_viewIndex = index;
    Q_EMIT viewChanged(index);
    Q_EMIT stateChanged();
}

void PlayerController::moveView(qsizetype step)
{
    if (m_tracks->isEmpty())
        return;
    // Adding the size keeps the left side of % from going negative: with 5 tracks, a step of -1
    // from 0 gives (0 - 1 + 5) % 5 = 4.
    const qsizetype index = (m_viewIndex + step + m_tracks->size()) % m_tracks->size();
    m_viewTrack = m_tracks->entries().at(index).trackID;
    setView(index);
    // The page is already shown: this only becomes the request a return to the page replays.
    if (m_bus)
        m_bus->gotoPage(PageTypes::SONG_DETAILS, 0,
                        QVariantMap {{QStringLiteral("trackID"), m_viewTrack}});
}

void PlayerController::viewNext()
{
    moveView(1);
}

void PlayerController::viewPrevious()
{
    moveView(-1);
}

void PlayerController::play()
{
    if (m_tracks->isEmpty())
        return;
    // This must be worked out before the next line, which makes both indexes equal. After a
    // failure the track is loaded afresh instead of resumed.
    const bool resume = m_playIndex == m_viewIndex && m_isPause && !m_isIOError;
    m_playIndex = m_viewIndex;
    m_playTrack = m_tracks->entries().at(m_playIndex).trackID;
    start(resume);
}

void PlayerController::playAll()
{
    if (m_tracks->isEmpty())
        return;
    m_playTrack = m_tracks->entries().at(m_playIndex).trackID;
    // Only the entry shown resumes, or one moved to a place while paused: another one starts
    // again.
    const bool resume = (m_playIndex == m_viewIndex || m_placeSet) && m_isPause && !m_isIOError;
    start(resume);
}

void PlayerController::movePlaying(qsizetype step)
{
    if (m_tracks->isEmpty())
        return;
    // Only the playing entry moves; the song page keeps showing the entry it had.
    m_playIndex = (m_playIndex + step + m_tracks->size()) % m_tracks->size();
    m_playTrack = m_tracks->entries().at(m_playIndex).trackID;
    // A track moved to starts from its beginning, even where the one before was paused.
    m_isPause = false;
    m_player->stop();
    playAll();
}

void PlayerController::playNext()
{
    movePlaying(1);
}

void PlayerController::playPrevious()
{
    movePlaying(-1);
}

qsizetype PlayerController::following(qsizetype index) const
{
    // The list loops: the last entry is followed by the first.
    return (index + 1) % m_tracks->size();
}

void PlayerController::onFinished()
{
    if (m_tracks->isEmpty())
        return;
    // The player has stopped at the end without going on, so the next entry is started in full
    // through playAll().
    m_playIndex = following(m_playIndex);
    m_playTrack = m_tracks->entries().at(m_playIndex).trackID;
    m_player->stop();
    playAll();
}

void PlayerController::onAdvanced()
{
    // The player went on to the entry it was told follows, already playing it from its start.
    if (m_tracks->isEmpty())
        return;
    // start() is not used here, because its stop and load would interrupt the track that already
    // plays; the steps still needed are repeated instead.
    m_playIndex = following(m_playIndex);
    m_playTrack = m_tracks->entries().at(m_playIndex).trackID;
    m_isIOError = false;
    m_isPause = false;
    m_player->setVolume(VOLUME);
    // The source handed over earlier is now the playing one, so the player needs another: with 3
    // tracks, after advancing from 0 to 1 it is given entry 2.
    handNext();
    Q_EMIT stateChanged();
    if (m_bus)
        m_bus->audioPlay(m_playTrack);
}

void PlayerController::handNext()
{
    // In a list of one track the entry that follows is the track itself, so it repeats.
    m_player->setNext(sourceOf(m_tracks->entries().at(following(m_playIndex)).trackID));
}

bool PlayerController::isWaiting() const
{
    return !m_isPause && m_player->isBuffering();
}

qint64 PlayerController::position() const
{
    // While paused the player is stopped, so the place comes from the value saved by pause() or
    // setPosition().
    return m_isPause ? m_resumePosition : m_player->position();
}

void PlayerController::setPosition(qint64 positionMs)
{
    if (m_tracks->isEmpty() || m_player->source().isEmpty())
        return;
    // A negative place becomes 0; there is no upper bound here.
    const qint64 at = qMax<qint64>(0, positionMs);
    if (m_isPause) {
        m_resumePosition = at;
        // Lets playAll() resume at this place even when the song page shows another entry.
        m_placeSet = true;
    } else
        m_player->play(at);
    Q_EMIT seeked(at);
}

void PlayerController::start(bool resume)
{
    m_isIOError = false;
    // Callers work out resume before this call, so the mark can be cleared here; it holds for one
    // start only.
    m_placeSet = false;
    m_player->stop();
    m_player->setVolume(VOLUME);
    // A resume with no source loaded falls back to loading the track and playing it from 0.
    if (resume && !m_player->source().isEmpty())
        m_player->play(m_resumePosition);
    else {
        m_player->load(sourceOf(m_playTrack));
        m_player->play(0);
    }
    handNext();
    m_isPause = false;
    Q_EMIT stateChanged();
    if (m_bus)
        m_bus->audioPlay(m_playTrack);
}

void PlayerController::pause()
{
    // A pause while nothing plays keeps the place a resume would start from.
    if (!m_isPause)
        m_resumePosition = m_player->position();
    // The place has to be read before this flag is set and before the player stops. A second pause
    // at 42000 ms thus keeps 42000 instead of asking a stopped player.
    m_isPause = true;
    if (m_bus)
        m_bus->audioPause(m_playTrack);
    Q_EMIT stateChanged();
    m_player->stop();
}

void PlayerController::onFailed()
{
    m_isIOError = true;
    // The alert may be closed after this object is gone, so the callback holds a guarded pointer
    // and then does nothing.
    m_alertOpener(QString(), m_texts.text(ALERT_TEXT), [self = QPointer<PlayerController>(this)] {
        if (self)
            self->onAlertClosed();
    });
}

void PlayerController::onAlertClosed()
{
    if (m_bus)
        m_bus->audioPause(m_playTrack);
    // m_isIOError stays set until start() clears it, so although the state is now paused, the next
    // play loads the source again from the beginning.
    m_resumePosition = 0;
    m_player->stop();
    m_isPause = true;
    Q_EMIT stateChanged();
}
