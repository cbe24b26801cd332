#pragma once

#include <QString>

class LoaderItem;

// The content store as the pictures of the pages read it: where a content URL's file is, and
// the queue that reads the files once the store loads its content.
class LocalContent
{
public:
    // The file in the storage module directory; empty when there is none to name.
    [[nodiscard]] virtual QString localURL(const QString &contentUrl) const = 0;
    virtual void queueLocalContent(LoaderItem *item) = 0;

protected:
    ~LocalContent() = default;
};
