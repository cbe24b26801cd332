/*
 * Loads a playlist's videos through the feed loader and shares each with the registry. load() ends
 * either in metadataError(), with the reason set beforehand so that a handler can read failure(),
 * or in enter(), which fills the list before metadataLoaded().
 */
#include "model/youtube/BaseYouTubePlaylist.h"

#include "model/FeedLoader.h"
#include "model/youtube/VideoRegistry.h"
#include "model/youtube/YouTubeVideo.h"

BaseYouTubePlaylist::BaseYouTubePlaylist(const PlaylistServices &services, QString type, QString id,
                                         FeedServicePtr<VideoRecord> service, QObject *parent)
    : QObject(parent),
      m_feeds(services.feeds),
      m_registry(services.registry),
      m_type(std::move(type)),
      m_id(std::move(id)),
      m_service(std::move(service))
{
}

void BaseYouTubePlaylist::load()
{
    if (!m_service) {
        m_failure = FeedFailure::Unsupported;
        Q_EMIT metadataError();
        return;
    }
    m_feeds->run<VideoRecord>(m_service, this, [this](FeedLoader::Outcome<VideoRecord> outcome) {
        if (const auto *failure = std::get_if<FeedFailure>(&outcome)) {
            m_failure = *failure;
            Q_EMIT metadataError();
            return;
        }
        m_failure.reset();
        enter(std::get<QList<VideoRecord>>(outcome));
    });
}

void BaseYouTubePlaylist::enter(const QList<VideoRecord> &records)
{
    // Videos are appended without clearing, so a second load would list them twice.
    for (const VideoRecord &record : records) {
        auto video = std::make_shared<YouTubeVideo>(record);
        // Registered before the move below, which leaves the pointer null; list and registry are
        // given the same object.
        m_registry->add(video);
        m_videos.append(std::move(video));
    }
    Q_EMIT metadataLoaded();
}
