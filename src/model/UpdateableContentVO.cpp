#include "model/UpdateableContentVO.h"

#include "model/DigestManifest.h"
#include "model/RemoteContent.h"
#include "platform/LoaderItem.h"

bool UpdateableContentVO::updated(const QString &file, DigestManifest &onDisk) const
{
    if (path.isEmpty() || file.isEmpty())
        return false;
    // One look at the file answers whether it exists and whether the digest on record holds.
    const DigestManifest::FileState state = DigestManifest::look(file);
    if (!state.exists)
        return true;
    return !newMD5.isEmpty()
        && onDisk.digestOf(file, state).compare(newMD5, Qt::CaseInsensitive) != 0;
}

void UpdateableContentVO::queue(RemoteContent &store) const
{
    const QUrl url(store.remoteURL(path));
    auto *item = new LoaderItem(LoaderItem::Kind::Bytes, url, path);
    store.queueRemoteContent(item);
}
