#pragma once

#include "model/TextTable.h"
#include "model/services/VideoRecord.h"

#include <QString>
#include <QTimeZone>

#include <optional>

// One video of a list or a single-video answer, as the rows and the details page show it.
class YouTubeVideo
{
public:
    explicit YouTubeVideo(VideoRecord record) : m_record(std::move(record)) { }

    [[nodiscard]] QString id() const { return m_record.id; }
    [[nodiscard]] QString title() const { return m_record.title; }
    [[nodiscard]] QString user() const { return m_record.user; }
    // The upload time in local time, as "Tue, Jun 14 2:05PM"; empty when unreadable.
    [[nodiscard]] QString date(const TextTable &texts = {},
                               const QTimeZone &zone = QTimeZone::systemTimeZone()) const;
    [[nodiscard]] std::optional<double> rating() const { return m_record.rating; }
    [[nodiscard]] std::optional<double> ratingCount() const { return m_record.ratingCount; }
    [[nodiscard]] std::optional<double> views() const { return m_record.views; }
    [[nodiscard]] QString thumbnailUrl() const { return m_record.thumbnailUrl; }
    // The page that plays it; empty when the video host's player page is meant.
    [[nodiscard]] QString watchUrl() const { return m_record.watchUrl; }
    [[nodiscard]] const VideoRecord &record() const { return m_record; }

private:
    VideoRecord m_record;
};
