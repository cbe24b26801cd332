/*
 * Puts a music remote on the session bus as a media player. The constructor hangs the adaptors on
 * the service, publish() exports the object and takes a bus name, and only then are the remote's
 * changes sent out. Requests arrive through the player adaptor in microseconds and reach the
 * remote in milliseconds; positions go back the other way.
 */
#include "platform/MprisService.h"

#include "platform/MediaRemote.h"
#include "platform/MprisPlayerAdaptor.h"
#include "platform/MprisRootAdaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>

MprisService::MprisService(MediaRemote *remote, MetadataSource metadata, QString identity,
                           QObject *parent)
    : QObject(parent), m_remote(remote), m_metadata(std::move(metadata))
{
    // Exporting with ExportAdaptors looks for adaptors among this object's children, so they are
    // made here, before publish() can run. As children they are also deleted with the service.
    new MprisRootAdaptor(this, std::move(identity));
    m_player = new MprisPlayerAdaptor(this);
    connect(m_remote, &MediaRemote::changed, this, &MprisService::announceChanges);
    connect(m_remote, &MediaRemote::seeked, m_player,
            [this](qint64 positionMs) { Q_EMIT m_player->Seeked(qlonglong(positionMs) * 1000); });
}

MprisService::~MprisService()
{
    // The flag is set only at the end of a successful publish(), which withdraws the object itself
    // when no name can be had.
    if (!m_published)
        return;
    m_connection.unregisterObject(PATH);
    m_connection.unregisterService(m_serviceName);
}

bool MprisService::publish(const QDBusConnection &connection, QString *error)
{
    if (!connection.isConnected()) {
        *error = QStringLiteral("no session bus: ") + connection.lastError().message();
        return false;
    }
    m_connection = connection;
    // The object is exported before the name is taken, so a client that sees the name appear
    // already finds the player there.
    if (!m_connection.registerObject(PATH, this, QDBusConnection::ExportAdaptors)) {
        *error = QStringLiteral("cannot export ") + PATH;
        return false;
    }
    // A second running copy takes the per-instance name the interface defines.
    const QString instance = SERVICE + QStringLiteral(".instance")
        + QString::number(QCoreApplication::applicationPid());
    for (const QString &name : {SERVICE, instance}) {
        if (m_connection.registerService(name)) {
            m_serviceName = name;
            break;
        }
    }
    if (m_serviceName.isEmpty()) {
        m_connection.unregisterObject(PATH);
        *error = QStringLiteral("cannot take the name ") + instance + QStringLiteral(": ")
            + m_connection.lastError().message();
        return false;
    }
    m_published = true;
    return true;
}

QString MprisService::playbackStatus() const
{
    if (m_remote->isPlaying())
        return QStringLiteral("Playing");
    return m_remote->trackID() ? QStringLiteral("Paused") : QStringLiteral("Stopped");
}

QVariantMap MprisService::metadata() const
{
    const int track = m_remote->trackID();
    if (!track || !m_metadata)
        return {};
    QVariantMap data = m_metadata(track);
    // An unknown track stays an empty map instead of one holding only an id. The id is inserted
    // last, so it replaces any the source gave.
    if (!data.isEmpty())
        data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackPath(track)));
    return data;
}

QDBusObjectPath MprisService::trackPath(int trackID)
{
    // Widened before the sign is turned, since the lowest int has no positive counterpart in 32
    // bits. Track -5 becomes /org/velmora/track/n5.
    const qint64 id = trackID;
    return QDBusObjectPath(
        QStringLiteral("/org/velmora/track/")
        + (id < 0 ? QStringLiteral("n") + QString::number(-id) : QString::number(id)));
}

qlonglong MprisService::position() const
{
    return qlonglong(m_remote->position()) * 1000;
}

qlonglong MprisService::length() const
{
    return metadata().value(QStringLiteral("mpris:length")).toLongLong();
}

void MprisService::seek(qlonglong offset)
{
    if (!m_remote->trackID())
        return;
    // At 10 s, an offset of -15 s gives 0, not -5 s. The end is checked only when the length is
    // known; landing exactly on it still seeks.
    const qlonglong target = qMax<qlonglong>(0, position() + offset);
    const qlonglong end = length();
    if (end > 0 && target > end) {
        m_remote->next();
        return;
    }
    m_remote->setPosition(target / 1000);
}

void MprisService::setPosition(const QDBusObjectPath &track, qlonglong position)
{
    const int current = m_remote->trackID();
    const qlonglong end = length();
    // Unlike seek(), a place past the end is ignored here and does not skip to the next track.
    if (!current || track != trackPath(current) || position < 0 || (end > 0 && position > end))
        return;
    m_remote->setPosition(position / 1000);
}

void MprisService::announceChanges()
{
    if (!m_published)
        return;
    QDBusMessage signal
        = QDBusMessage::createSignal(PATH, QStringLiteral("org.freedesktop.DBus.Properties"),
                                     QStringLiteral("PropertiesChanged"));
    // The position is left out: clients read it when they need it, and jumps are told by the
    // Seeked signal. Qt does not send PropertiesChanged for adaptor properties by itself, so the
    // message is built by hand.
    const QVariantMap changed {{QStringLiteral("PlaybackStatus"), playbackStatus()},
                               {QStringLiteral("Metadata"), metadata()}};
    signal << PLAYER_INTERFACE << changed << QStringList();
    m_connection.send(signal);
}
