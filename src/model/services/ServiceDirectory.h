#pragma once

#include "model/services/AlbumRecord.h"
#include "model/services/FeedService.h"
#include "model/services/PostRecord.h"
#include "model/services/ServiceEntry.h"
#include "model/services/ServiceHosts.h"
#include "model/services/VideoRecord.h"

#include <functional>

// Makes the service a module entry names, on the entry's host or the service's host setting. An
// entry whose service cannot give what it asks for gets none, with one log line.
class ServiceDirectory
{
public:
    using Log = std::function<void(const QString &)>;

    explicit ServiceDirectory(ServiceHosts hosts, Log log = {});

    [[nodiscard]] const ServiceHosts &hosts() const { return m_hosts; }

    [[nodiscard]] FeedServicePtr<PostRecord> accountPosts(const ServiceEntry &entry) const;
    [[nodiscard]] FeedServicePtr<PostRecord> hashtagPosts(const ServiceEntry &entry) const;
    [[nodiscard]] FeedServicePtr<VideoRecord> channelVideos(const ServiceEntry &entry) const;
    [[nodiscard]] FeedServicePtr<VideoRecord> taggedVideos(const ServiceEntry &entry) const;
    // Several videos by id in one request.
    [[nodiscard]] FeedServicePtr<VideoRecord> videos(const QString &service, const QString &host,
                                                     const QStringList &ids) const;

private:
    [[nodiscard]] QString base(const ServiceEntry &entry, const QString &setting) const;
    [[nodiscard]] FeedServicePtr<VideoRecord> youtubeData(const QString &host, int kind,
                                                          const QStringList &what) const;
    void refuse(const ServiceEntry &entry, const QString &why) const;

    ServiceHosts m_hosts;
    Log m_log;
};
