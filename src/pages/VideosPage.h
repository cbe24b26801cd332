#pragma once

#include "model/services/FeedService.h"
#include "model/services/VideoRecord.h"
#include "pages/abstract/ScrollablePage.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

class YouTubeVideo;

// The featured videos and the rows that lead to the official and fan videos.
class VideosPage : public ScrollablePage
{
    Q_OBJECT

public:
    static inline const QString FEATURED = QStringLiteral("QXVideosFeatured");
    static inline const QString OFFICIAL = QStringLiteral("QXVideosOfficial");
    static inline const QString FAN = QStringLiteral("QXVideosFan");

    VideosPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);

    void load(const QVariant &params) override;

    // The featured videos shown, in the order of the module's featuredVideos.
    [[nodiscard]] QList<std::shared_ptr<YouTubeVideo>> featured() const;

private:
    // Takes every featured video from the feed cache or the service, then fills the section.
    void loadFeatured(const QStringList &ids);
    // All in one request of the service the entry names.
    void loadFeatured(const QStringList &ids, const QVariantMap &entry);
    void onFeaturedEnded();
    // A featured video the service could not give for now: the next visit loads again.
    void noteMissed(const FeedFailure *failure);
    void buildOtherVideos();
    // Shows the placeholder when nothing is listed, then reports the page loaded.
    void finishList();
    std::shared_ptr<YouTubeVideo> enter(const VideoRecord &record);

    QVariantMap m_module;
    // One slot per configured id: the video once there, empty when it could not be had.
    QList<std::optional<std::shared_ptr<YouTubeVideo>>> m_featured;
    int m_outstanding = 0;
    qsizetype m_listed = 0; // rows listed under the headings
    bool m_missedSome = false;
};
