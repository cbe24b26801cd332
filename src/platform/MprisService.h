#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class MediaRemote;
class MprisPlayerAdaptor;

// The application as a media player on the desktop's session bus (MPRIS 2), so media keys, the
// lock screen and panels drive the music. It only forwards to the music remote and reports what
// the remote follows.
class MprisService : public QObject
{
    Q_OBJECT

public:
    static inline const QString SERVICE = QStringLiteral("org.mpris.MediaPlayer2.velmora");
    static inline const QString PATH = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString PLAYER_INTERFACE = QStringLiteral("org.mpris.MediaPlayer2.Player");

    // The MPRIS metadata of a track ("xesam:title", "mpris:length", ...); empty when unknown.
    using MetadataSource = std::function<QVariantMap(int trackID)>;

    MprisService(MediaRemote *remote, MetadataSource metadata, QString identity,
                 QObject *parent = nullptr);
    ~MprisService() override;

    // Publishes the player on the connection; false with the reason when there is no bus or the
    // name is held by another process.
    bool publish(const QDBusConnection &connection, QString *error);
    [[nodiscard]] bool isPublished() const { return m_published; }
    // The bus name taken: SERVICE, or its per-instance form when another copy holds it.
    [[nodiscard]] QString serviceName() const { return m_serviceName; }

    [[nodiscard]] MediaRemote *remote() const { return m_remote; }
    // "Playing", "Paused" or, before any track, "Stopped".
    [[nodiscard]] QString playbackStatus() const;
    [[nodiscard]] QVariantMap metadata() const;
    // The object path that names a track ("mpris:trackid"): path elements allow no minus
    // sign, so a negative id is written with an "n" before its digits.
    [[nodiscard]] static QDBusObjectPath trackPath(int trackID);
    // Microseconds into the playing track.
    [[nodiscard]] qlonglong position() const;
    // Moves the playing track by that many microseconds: not before its start; past its end,
    // on to the next track.
    void seek(qlonglong offset);
    // Moves the track named to that place; ignored for another track or a place outside it.
    void setPosition(const QDBusObjectPath &track, qlonglong position);

private:
    void announceChanges();
    // The playing track's length in microseconds; 0 when unknown.
    [[nodiscard]] qlonglong length() const;

    MediaRemote *m_remote = nullptr;
    MetadataSource m_metadata;
    MprisPlayerAdaptor *m_player = nullptr;
    QDBusConnection m_connection {QString()};
    QString m_serviceName;
    bool m_published = false;
};
