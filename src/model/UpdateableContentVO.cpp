#include "model/UpdateableContentVO.h"

#include "model/Model.h"
#include "platform/LoaderItem.h"

#include <QFileInfo>

bool UpdateableContentVO::updated(const Model &store) const
{
    if (!oldMD5.isEmpty() && oldMD5 != newMD5)
        return true;
    if (path.isEmpty())
        return false;
    const QString file = store.localURL(path);
    return !file.isEmpty() && !QFileInfo::exists(file);
}

void UpdateableContentVO::queue(Model &store) const
{
    const QUrl url(store.remoteURL(path));
    auto *item = new LoaderItem(LoaderItem::Kind::Bytes, url, path);
    store.queueRemoteContent(item);
}
