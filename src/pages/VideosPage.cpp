/*
 * Lists featured videos first, then rows leading to other video pages, as the module's sections
 * configure them. load either finishes at once, when nothing is featured, or starts one of the two
 * loadFeatured variants; both fill m_featured and count m_outstanding down to zero.
 * onFeaturedEnded then builds the list in one go, and finishList ends either path by reporting the
 * page loaded. m_listed and m_missedSome gather, along the way, whether the placeholder is needed
 * and whether the next visit should load again.
 */
#include "pages/VideosPage.h"

#include "model/FeedLoader.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "model/services/ServiceDirectory.h"
#include "model/services/youtube/YouTubeJsonCService.h"
#include "model/youtube/YouTubeVideo.h"
#include "ui/list/Subheading.h"
#include "ui/list/TextItem.h"
#include "ui/list/VideoItem.h"

VideosPage::VideosPage(Model *model, Controller *controller, const QString &pageName, quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    setRemote(true);
}

QList<std::shared_ptr<YouTubeVideo>> VideosPage::featured() const
{
    QList<std::shared_ptr<YouTubeVideo>> videos;
    for (const auto &slot : m_featured) {
        // A slot can be without a value (no video entered), hold a null pointer (the request gave
        // no video) or hold a video; only the last counts.
        if (slot && *slot)
            videos.append(*slot);
    }
    return videos;
}

void VideosPage::load(const QVariant &)
{
    // A load again after one that missed videos builds the list afresh.
    clearList();
    m_listed = 0;
    m_missedSome = false;
    // Kept as a member because onFeaturedEnded reads the sections again after the answers have
    // arrived.
    m_module = model()->videos();
    const QVariant entry = m_module.value(QStringLiteral("featuredVideos"));
    // The entry is either a map with "ids" and the service to ask, or a plain list of ids. The
    // form also picks the loadFeatured variant below.
    const QStringList ids = entry.typeId() == QMetaType::QVariantMap
        ? entry.toMap().value(QStringLiteral("ids")).toStringList()
        : entry.toStringList();
    bool featured = false;
    for (const QVariant &section : m_module.value(QStringLiteral("sections")).toList()) {
        if (section.toMap().value(QStringLiteral("type")).toString() == FEATURED && !ids.isEmpty())
            featured = true;
    }
    // Without a featured section or without ids there is nothing to wait for, so the page finishes
    // within this call.
    if (!featured) {
        buildOtherVideos();
        finishList();
        return;
    }
    if (entry.typeId() == QMetaType::QVariantMap)
        loadFeatured(ids, entry.toMap());
    else
        loadFeatured(ids);
}

void VideosPage::loadFeatured(const QStringList &ids, const QVariantMap &entry)
{
    m_featured = QList<std::optional<std::shared_ptr<YouTubeVideo>>>(ids.size());
    m_outstanding = 1;
    const FeedServicePtr<VideoRecord> service
        = model()->serviceDirectory().videos(entry.value(QStringLiteral("service")).toString(),
                                             entry.value(QStringLiteral("host")).toString(), ids);
    const auto done = [this, ids](FeedLoader::Outcome<VideoRecord> outcome) {
        // In the configured order, whatever order the answer has.
        if (const auto *videos = std::get_if<QList<VideoRecord>>(&outcome)) {
            for (const VideoRecord &video : *videos) {
                // The slot comes from the id, not from the answer's order: for ids a, b, c and an
                // answer of c, a, slots 0 and 2 are filled, and featured() gives a, c. Videos that
                // were not asked for give -1 and are dropped.
                const qsizetype at = ids.indexOf(video.id);
                if (at >= 0 && !m_featured.at(at))
                    m_featured[at] = enter(video);
            }
        }
        noteMissed(std::get_if<FeedFailure>(&outcome));
        m_outstanding = 0;
        onFeaturedEnded();
    };
    // Without a service the same handler runs directly with a failure, so the page still gets its
    // other rows and its end of loading.
    if (service)
        model()->feeds()->run<VideoRecord>(service, this, done);
    else
        done(FeedFailure::Unsupported);
}

std::shared_ptr<YouTubeVideo> VideosPage::enter(const VideoRecord &record)
{
    // The video is registered with the model as well as shown here, because VideoDetailsPage asks
    // the model for a video by its id.
    auto video = std::make_shared<YouTubeVideo>(record);
    model()->addVideo(video);
    return video;
}

void VideosPage::loadFeatured(const QStringList &ids)
{
    FeedLoader *feeds = model()->feeds();
    m_featured = QList<std::optional<std::shared_ptr<YouTubeVideo>>>(ids.size());
    // One more than the videos until every request has been started, so that no answer ends
    // the count early.
    m_outstanding = int(ids.size()) + 1;
    const QString host = model()->settings().youtubeApiHost;
    // One request per video; a video that fails leaves only its own place empty.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        feeds->run<VideoRecord>(std::make_shared<YouTubeJsonCService>(
                                    host, YouTubeJsonCService::Kind::Video, ids.at(i)),
                                this, [this, i](FeedLoader::Outcome<VideoRecord> outcome) {
                                    const auto *videos = std::get_if<QList<VideoRecord>>(&outcome);
                                    m_featured[i] = videos && !videos->isEmpty()
                                        ? enter(videos->first())
                                        : std::shared_ptr<YouTubeVideo>();
                                    // The pointer is null when the outcome holds videos, and
                                    // noteMissed then changes nothing.
                                    noteMissed(std::get_if<FeedFailure>(&outcome));
                                    --m_outstanding;
                                    onFeaturedEnded();
                                });
    }
    // Takes back the extra count. With three ids the count starts at 4; if all three answer inside
    // the loop it stands at 1 here, and this step alone brings it to 0, so the list is built once.
    --m_outstanding;
    onFeaturedEnded();
}

void VideosPage::onFeaturedEnded()
{
    if (m_outstanding > 0)
        return;
    // Every featured section shows the same list, in the configured order whatever came from
    // the cache and whatever had to be fetched.
    for (const QVariant &section : m_module.value(QStringLiteral("sections")).toList()) {
        if (section.toMap().value(QStringLiteral("type")).toString() != FEATURED)
            continue;
        // A heading over nothing says nothing: none of the featured videos arrived.
        const QList<std::shared_ptr<YouTubeVideo>> videos = featured();
        if (videos.isEmpty())
            continue;
        addToList(new Subheading(texts().text(QStringLiteral("Featured Videos"))));
        for (const auto &video : videos)
            addToList(new VideoItem(video, model(), controller()));
        // Counted per section: two featured sections with three videos each add 6.
        m_listed += videos.size();
    }
    buildOtherVideos();
    finishList();
}

void VideosPage::noteMissed(const FeedFailure *failure)
{
    // Once set it stays set until the next load, so a later success cannot cancel the reload.
    // Failures that will not pass do not ask for one.
    m_missedSome = m_missedSome || (failure && mayPass(*failure));
}

void VideosPage::finishList()
{
    if (m_missedSome)
        loadAgainOnNextVisit();
    // Nothing arrived and nothing else is listed: the page says so.
    showEmptyPlaceholder(m_listed == 0, QStringLiteral("QXVideosLargeIcon.png"),
                         texts().text(QStringLiteral("No Videos")));
    loaded();
}

void VideosPage::buildOtherVideos()
{
    const bool official = m_module.contains(QStringLiteral("officialVideos"));
    const bool fan = m_module.contains(QStringLiteral("videoTags"));
    // Leaves before any heading is added when the module offers neither kind of video.
    if (!official && !fan)
        return;
    for (const QVariant &entry : m_module.value(QStringLiteral("sections")).toList()) {
        const QVariantMap section = entry.toMap();
        if (section.value(QStringLiteral("type")).toString() == FEATURED)
            continue;
        addToList(new Subheading(texts().text(QStringLiteral("Other Videos"))));
        for (const QVariant &rowEntry : section.value(QStringLiteral("rows")).toList()) {
            const QVariantMap row = rowEntry.toMap();
            const QString type = row.value(QStringLiteral("type")).toString();
            const QString title = row.value(QStringLiteral("title")).toString();
            // A row needs both its type and the matching module entry; others are skipped.
            // Headings are not counted in m_listed, so a heading without rows still brings the
            // placeholder.
            if (type == OFFICIAL && official) {
                addToList(new TextItem(model(), controller(), title, PageTypes::OFFICIAL_VIDEOS));
                ++m_listed;
            } else if (type == FAN && fan) {
                addToList(new TextItem(model(), controller(), title, PageTypes::FAN_VIDEOS));
                ++m_listed;
            }
        }
    }
}
