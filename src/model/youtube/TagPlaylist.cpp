/*
 * Picks where a tag's videos come from and finds the tag entry behind a label. An entry that
 * ServiceEntry can read under "tag" goes to the service directory; otherwise its string goes to a
 * YouTubeJsonCService of kind Tag.
 */
#include "model/youtube/TagPlaylist.h"

#include "model/services/youtube/YouTubeJsonCService.h"

namespace {

const QStringList kTagKeys {QStringLiteral("tag")};

FeedServicePtr<VideoRecord> serviceOf(const ServiceDirectory &directory, const QVariant &entry)
{
    if (const auto named = ServiceEntry::read(entry, kTagKeys))
        return directory.taggedVideos(*named);
    return std::make_shared<YouTubeJsonCService>(directory.hosts().youtubeApiHost,
                                                 YouTubeJsonCService::Kind::Tag, entry.toString());
}

} // namespace

TagPlaylist::TagPlaylist(const PlaylistServices &services, const QVariant &entry, QObject *parent)
    : BaseYouTubePlaylist(services, TYPE, label(entry), serviceOf(services.directory, entry),
                          parent)
{
}

QString TagPlaylist::label(const QVariant &entry)
{
    return ServiceEntry::label(entry, kTagKeys);
}

QVariant TagPlaylist::entryFor(const QVariantList &tagEntries, const QString &label)
{
    // The first match wins. A plain tag entry is passed over, as the label itself already says all
    // of it.
    for (const QVariant &entry : tagEntries) {
        if (ServiceEntry::read(entry, kTagKeys) && TagPlaylist::label(entry) == label)
            return entry;
    }
    return label;
}
