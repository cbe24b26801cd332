#pragma once

#include <QHash>
#include <QString>

#include <memory>

class YouTubeVideo;

// Every video a playlist or the videos page made, by id, so that the details page finds one by
// its id. Entries are never removed; a later one replaces an earlier one of the same id.
class VideoRegistry
{
public:
    [[nodiscard]] std::shared_ptr<YouTubeVideo> get(const QString &id) const;
    void add(std::shared_ptr<YouTubeVideo> video);

private:
    QHash<QString, std::shared_ptr<YouTubeVideo>> m_videos;
};
