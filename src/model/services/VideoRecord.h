#pragma once

#include <QString>

#include <optional>

// One video of a list, whatever service wrote it.
struct VideoRecord
{
    // What one page of a video list holds: no answer builds more rows than that.
    static constexpr qsizetype MAX_PER_ANSWER = 50;

    // As the service wrote it.
    QString id;
    QString title;
    QString user;
    // ISO 8601.
    QString uploaded;
    QString thumbnailUrl;
    // The figures the service gives; the details show a line only for those given, since
    // "0 stars" or "0 views" would be false of a service that does not count them.
    std::optional<double> rating;
    std::optional<double> ratingCount;
    std::optional<double> views;
    // The page that plays the video; empty for the services whose player page the application
    // builds from the id and the video host.
    QString watchUrl;
};
