#pragma once

#include <QString>
#include <QStringList>

// The navigation vocabulary: every page type, and the conversions to and from module names.
class PageTypes
{
public:
    PageTypes() = delete;

    static inline const QString HOME = QStringLiteral("home");
    static inline const QString MORE = QStringLiteral("more");
    static inline const QString MUSIC = QStringLiteral("music");
    static inline const QString SONG_DETAILS = QStringLiteral("songDetails");
    static inline const QString SONG_LYRICS = QStringLiteral("songLyrics");
    static inline const QString SHOWS = QStringLiteral("shows");
    static inline const QString SHOW_DETAILS = QStringLiteral("showDetails");
    static inline const QString PHOTOS = QStringLiteral("photos");
    static inline const QString PHOTO_ALBUM = QStringLiteral("photoAlbum");
    static inline const QString PHOTO_PREVIEW = QStringLiteral("photoPreview");
    static inline const QString VIDEOS = QStringLiteral("videos");
    static inline const QString VIDEO_DETAILS = QStringLiteral("videoDetails");
    static inline const QString OFFICIAL_VIDEOS = QStringLiteral("officialVideos");
    static inline const QString FAN_VIDEOS = QStringLiteral("fanVideos");
    static inline const QString TAGGED_VIDEOS = QStringLiteral("taggedVideos");
    static inline const QString TWITTER = QStringLiteral("twitter");
    static inline const QString TWITTER_DETAILS = QStringLiteral("twitterDetails");
    static inline const QString SITES = QStringLiteral("sites");
    static inline const QString BROWSER = QStringLiteral("browser");
    static inline const QString BIOGRAPHY = QStringLiteral("biography");
    static inline const QString STORE = QStringLiteral("store");
    static inline const QString DISCOGRAPHY = QStringLiteral("discography");
    static inline const QString NEWS = QStringLiteral("news");
    static inline const QString BLOG = QStringLiteral("blog");

    // The only page types that may stand in the tab bar or on the home page.
    static const QStringList &mainPageTypes();
    [[nodiscard]] static bool isMainPageType(const QString &pageName);

    // "QXHome" -> "home": the first "QX" anywhere is removed, then the first letter lower-cased.
    [[nodiscard]] static QString pageName(const QString &moduleName);
    // "home" -> "QXHome".
    [[nodiscard]] static QString moduleName(const QString &pageName);
};
