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
    // Whether the service rates its videos: only then do the details show a rating line (a
    // missing number in it as 0), since 0 stars would be false of a service without ratings.
    bool rated = false;
    std::optional<double> rating;
    std::optional<double> ratingCount;
    std::optional<double> views;
    // The page that plays the video; empty for the services whose player page the application
    // builds from the id and the video host.
    QString watchUrl;
};
