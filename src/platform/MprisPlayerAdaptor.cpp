/*
 * Carries what clients ask of the player interface on D-Bus to the service. Transport calls go
 * straight to the service's remote, while status, metadata, position and seeking pass through the
 * service, which converts units and checks tracks and ranges. No state is copied here, so a
 * property read asks the service afresh.
 */
#include "platform/MprisPlayerAdaptor.h"

#include "platform/MediaRemote.h"
#include "platform/MprisService.h"

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service), m_service(service)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_service->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_service->metadata();
}

void MprisPlayerAdaptor::Play()
{
    m_service->remote()->play();
}

void MprisPlayerAdaptor::Pause()
{
    m_service->remote()->pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_service->remote()->playPause();
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_service->position();
}

void MprisPlayerAdaptor::Seek(qlonglong Offset)
{
    m_service->seek(Offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &TrackId, qlonglong Position)
{
    // The track goes along with the position so that the service can drop a request meant for a
    // track that is no longer current.
    m_service->setPosition(TrackId, Position);
}

// A track cannot be unloaded from outside; stopping pauses it.
void MprisPlayerAdaptor::Stop()
{
    m_service->remote()->pause();
}

void MprisPlayerAdaptor::Next()
{
    m_service->remote()->next();
}

void MprisPlayerAdaptor::Previous()
{
    m_service->remote()->previous();
}
