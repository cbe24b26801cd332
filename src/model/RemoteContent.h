#pragma once

#include <QString>

class LoaderItem;

// The content store as an asset's download reads it: where the content server has a content
// URL's file, and the queue that downloads it into storage.
class RemoteContent
{
public:
    // Empty when the app names no path on the server.
    [[nodiscard]] virtual QString remoteURL(const QString &contentUrl) const = 0;
    virtual void queueRemoteContent(LoaderItem *item) = 0;

protected:
    ~RemoteContent() = default;
};
