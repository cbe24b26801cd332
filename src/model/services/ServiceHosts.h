#pragma once

#include <QString>

// Where each outside service is, and the application's keys: what the feeds' models take from
// the settings, which hold them under these names. A host may carry its scheme
// ("https://host", "http://127.0.0.1:8080"); without one the services the modules were first
// written for speak plain HTTP and the others HTTPS. A module entry may name another host of
// its service.
struct ServiceHosts
{
    QString twitterSearchHost;
    QString twitterWebHost;
    QString youtubeApiHost;
    QString youtubeVideoHost;
    QString flickrHost;
    QString flickrApiKey;
    QString picasaHost;
    QString mastodonHost;
    QString blueskyHost;
    QString peertubeHost;
    QString youtubeDataHost;
    QString youtubeDataApiKey;
    QString pixelfedHost;
    QString pixelfedAccessToken;
};
