/*
 * Turns a module entry into a feed service object: the service name picks the class, the entry's
 * host or the configured one gives the base URL, and the value says what to ask for. The public
 * makers compare names in turn, and a name they do not support goes through refuse() to a log line
 * and a null pointer, which callers must check for. YouTube Data has a helper of its own because
 * it also takes a key and a video host. A new service object is built on each successful call.
 */
#include "model/services/ServiceDirectory.h"

#include "model/services/ServiceNames.h"
#include "model/services/ServiceUrl.h"
#include "model/services/bluesky/BlueskyService.h"
#include "model/services/mastodon/MastodonService.h"
#include "model/services/peertube/PeerTubeService.h"
#include "model/services/youtubedata/YouTubeDataService.h"

ServiceDirectory::ServiceDirectory(ServiceHosts hosts, Log log)
    : m_hosts(std::move(hosts)), m_log(std::move(log))
{
}

QString ServiceDirectory::base(const ServiceEntry &entry, const QString &setting) const
{
    return ServiceUrl::base(entry.host.isEmpty() ? setting : entry.host, QStringLiteral("https"));
}

void ServiceDirectory::refuse(const ServiceEntry &entry, const QString &why) const
{
    // The logger is optional, and calling an empty std::function would throw.
    if (m_log)
        m_log(QStringLiteral("Entry ") + entry.value + QStringLiteral(" of service ")
              + entry.service + QStringLiteral(" refused: ") + why);
}

FeedServicePtr<PostRecord> ServiceDirectory::accountPosts(const ServiceEntry &entry) const
{
    if (entry.service == ServiceNames::MASTODON)
        return std::make_shared<MastodonService>(base(entry, m_hosts.mastodonHost),
                                                 MastodonService::Kind::Account, entry.value);
    if (entry.service == ServiceNames::BLUESKY)
        return std::make_shared<BlueskyService>(base(entry, m_hosts.blueskyHost),
                                                BlueskyService::Kind::Author, entry.value);
    refuse(entry, QStringLiteral("no timeline of accounts"));
    return nullptr;
}

FeedServicePtr<PostRecord> ServiceDirectory::hashtagPosts(const ServiceEntry &entry) const
{
    if (entry.service == ServiceNames::MASTODON)
        return std::make_shared<MastodonService>(base(entry, m_hosts.mastodonHost),
                                                 MastodonService::Kind::Hashtag, entry.value);
    // Bluesky gets its own branch only for the log, which then gives the real reason instead of
    // the general one.
    if (entry.service == ServiceNames::BLUESKY)
        refuse(entry, QStringLiteral("hashtag search needs an account"));
    else
        refuse(entry, QStringLiteral("no hashtag timeline"));
    return nullptr;
}

// The kind travels as an int, so the header need not name YouTubeDataService::Kind; it is cast
// back below, so pass only values taken from that enum.
FeedServicePtr<VideoRecord> ServiceDirectory::youtubeData(const QString &host, int kind,
                                                          const QStringList &what) const
{
    const QString api = ServiceUrl::base(host.isEmpty() ? m_hosts.youtubeDataHost : host,
                                         QStringLiteral("https"));
    // This check only adds a log line; the service is still made, with the same base URL and key.
    if (!ServiceUrl::mayCarryKey(api) && m_log)
        m_log(QStringLiteral("The YouTube Data key is not sent over plain HTTP to ") + api);
    return std::make_shared<YouTubeDataService>(
        api, m_hosts.youtubeDataApiKey,
        ServiceUrl::base(m_hosts.youtubeVideoHost, QStringLiteral("https")),
        YouTubeDataService::Kind(kind), what);
}

FeedServicePtr<VideoRecord> ServiceDirectory::channelVideos(const ServiceEntry &entry) const
{
    if (entry.service == ServiceNames::PEERTUBE)
        return std::make_shared<PeerTubeService>(base(entry, m_hosts.peertubeHost),
                                                 PeerTubeService::Kind::Channel, entry.value);
    // The host is passed on as written, even when empty, since youtubeData() falls back to the
    // setting and adds the scheme itself.
    if (entry.service == ServiceNames::YOUTUBE_DATA)
        return youtubeData(entry.host, int(YouTubeDataService::Kind::Channel), {entry.value});
    refuse(entry, QStringLiteral("no channel videos"));
    return nullptr;
}

FeedServicePtr<VideoRecord> ServiceDirectory::taggedVideos(const ServiceEntry &entry) const
{
    if (entry.service == ServiceNames::PEERTUBE)
        return std::make_shared<PeerTubeService>(base(entry, m_hosts.peertubeHost),
                                                 PeerTubeService::Kind::Tag, entry.value);
    if (entry.service == ServiceNames::YOUTUBE_DATA)
        return youtubeData(entry.host, int(YouTubeDataService::Kind::Tag), {entry.value});
    refuse(entry, QStringLiteral("no tag search"));
    return nullptr;
}

FeedServicePtr<VideoRecord> ServiceDirectory::videos(const QString &service, const QString &host,
                                                     const QStringList &ids) const
{
    if (service == ServiceNames::YOUTUBE_DATA)
        return youtubeData(host, int(YouTubeDataService::Kind::Videos), ids);
    // refuse() wants an entry, so one is put together in field order: service, host, value, title.
    // The ids "a" and "b" are logged as "a,b".
    refuse({service, host, ids.join(u','), {}}, QStringLiteral("no videos by id"));
    return nullptr;
}
