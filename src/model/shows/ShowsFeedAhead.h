#pragma once

#include <QString>
#include <QUrl>

#include <memory>

#include <QVariantMap>

class LoaderItem;
class LocalContent;

// The shows feed as stored, read and decoded on a worker from the first local load on, long
// before the shows page is built; the page takes it when it loads that same file.
class ShowsFeedAhead
{
public:
    ShowsFeedAhead();
    ~ShowsFeedAhead();
    ShowsFeedAhead(const ShowsFeedAhead &) = delete;
    ShowsFeedAhead &operator=(const ShowsFeedAhead &) = delete;

    // The first time only: starts reading the feed the shows module names, from its file in
    // storage.
    void start(const QVariantMap &shows, const LocalContent &content);
    // The early read's load item when it loads this file under this name, else null; the early
    // read is given up either way.
    [[nodiscard]] std::unique_ptr<LoaderItem> take(const QUrl &file, const QString &name);

    // A load of the feed file whose content decodes to a ShowsFeed::Decoded.
    [[nodiscard]] static std::unique_ptr<LoaderItem> loader(const QUrl &file, const QString &name);

private:
    bool m_started = false;
    std::unique_ptr<LoaderItem> m_item;
};
