#pragma once

#include <QString>

// Where each outside service is, and the application's keys: what the feeds' models take from
// the settings. A host may carry its scheme ("https://host", "http://127.0.0.1:8080"); without
// one the services the modules were first written for speak plain HTTP and the others HTTPS. A
// module entry may name another host of its service.
struct ServiceHosts
{
    QString twitterSearch;
    QString twitterWeb;
    QString youtubeApi;
    QString youtubeVideo;
    QString flickr;
    QString flickrApiKey;
    QString picasa;
    QString mastodon;
    QString bluesky;
    QString peertube;
    QString youtubeData;
    QString youtubeDataApiKey;
    QString pixelfed;
};
