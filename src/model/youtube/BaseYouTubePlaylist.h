#pragma once

#include "model/services/FeedService.h"
#include "model/services/VideoRecord.h"
#include "model/youtube/PlaylistServices.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class YouTubeVideo;

// A list of videos from its service, through the feed cache; every video becomes one in the
// registry. Each playlist is loaded once.
class BaseYouTubePlaylist : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] QString type() const { return m_type; }
    [[nodiscard]] QString id() const { return m_id; }
    [[nodiscard]] const QList<std::shared_ptr<YouTubeVideo>> &videos() const { return m_videos; }
    // Why the last load gave no list.
    [[nodiscard]] std::optional<FeedFailure> failure() const { return m_failure; }

    // Fills videos() and announces metadataLoaded(), or announces metadataError(); always later
    // from the event loop, from the feed cache too.
    void load();

Q_SIGNALS:
    void metadataLoaded();
    // The request failed or the service answered with an error; nothing was stored.
    void metadataError();

protected:
    BaseYouTubePlaylist(const PlaylistServices &services, QString type, QString id,
                        FeedServicePtr<VideoRecord> service, QObject *parent = nullptr);

private:
    void enter(const QList<VideoRecord> &records);

    FeedLoader *m_feeds = nullptr;
    VideoRegistry *m_registry = nullptr;
    QString m_type;
    QString m_id;
    FeedServicePtr<VideoRecord> m_service;
    QList<std::shared_ptr<YouTubeVideo>> m_videos;
    std::optional<FeedFailure> m_failure;
};
