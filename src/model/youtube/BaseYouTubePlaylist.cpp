/*
 * Loads a playlist's videos from a cached answer or a request and registers them with the model.
 * The subclass supplies the request through generateURL(), while type and id make the cache key.
 * Both ways end in generateVideos(), which emits metadataLoaded().
 */
#include "model/youtube/BaseYouTubePlaylist.h"

#include "model/FeedLoader.h"
#include "model/Model.h"
#include "model/youtube/YouTubeReader.h"
#include "model/youtube/YouTubeRequest.h"
#include "model/youtube/YouTubeVideo.h"

BaseYouTubePlaylist::BaseYouTubePlaylist(Model *model, QString type, QString id, QObject *parent)
    : QObject(parent), m_model(model), m_type(std::move(type)), m_id(std::move(id))
{
}

QString BaseYouTubePlaylist::generateURL() const
{
    return {};
}

QString BaseYouTubePlaylist::cacheKey() const
{
    return YouTubeRequest::playlistKey(m_type, m_id);
}

void BaseYouTubePlaylist::load()
{
    FeedLoader *feeds = m_model->feeds();
    // A cached body without an item list is passed over and requested anew.
    if (const auto body = feeds->cached(cacheKey()); body && YouTubeReader::items(*body)) {
        generateVideos(*body);
        return;
    }
    feeds->fetch(
        QUrl::fromEncoded(generateURL().toUtf8(), QUrl::StrictMode), cacheKey(),
        [](const QByteArray &answer) { return YouTubeReader::items(answer).has_value(); }, this,
        [this](std::optional<QByteArray> answer) {
            if (answer)
                generateVideos(*answer);
            else
                Q_EMIT metadataError();
        });
}

void BaseYouTubePlaylist::generateVideos(const QByteArray &body)
{
    // Adds to m_videos without clearing it, so a second load would list the videos twice.
    for (const QVariant &element : YouTubeReader::items(body).value_or(QVariantList())) {
        const QVariantMap item = element.toMap();
        // Items skipped here stay out of the registry too, so videos() can be shorter than the
        // answer's list.
        if (!YouTubeVideo::hasThumbnail(item))
            continue;
        auto video = std::make_shared<YouTubeVideo>(item);
        m_model->addVideo(video);
        m_videos.append(std::move(video));
    }
    // Goes out even if no item was usable, so listeners must cope with an empty list.
    Q_EMIT metadataLoaded();
}
