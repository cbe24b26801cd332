#include "model/PageMetadata.h"

#include "model/PageTypes.h"

#include <QHash>

namespace {

// A default-constructed value is also the answer for a page the table does not list: an empty
// title and level 0.
struct Defaults
{
    QString title;
    int level = 0;
};

const QHash<QString, Defaults> &defaults()
{
    // Built at the first call and shared by the later ones.
    static const QHash<QString, Defaults> table {
        {PageTypes::HOME, {QStringLiteral("Home"), 0}},
        {PageTypes::MORE, {QStringLiteral("More"), 1}},
        {PageTypes::MUSIC, {QStringLiteral("Music"), 2}},
        {PageTypes::SONG_DETAILS, {QStringLiteral("Song Details"), 3}},
        {PageTypes::SONG_LYRICS, {QStringLiteral("Lyrics"), 4}},
        {PageTypes::SHOWS, {QStringLiteral("Shows"), 2}},
        {PageTypes::SHOW_DETAILS, {QStringLiteral("Show Details"), 3}},
        {PageTypes::PHOTOS, {QStringLiteral("Photos"), 2}},
        {PageTypes::PHOTO_ALBUM, {QStringLiteral("Photos"), 3}},
        {PageTypes::PHOTO_PREVIEW, {QStringLiteral("Photo Preview"), 4}},
        {PageTypes::VIDEOS, {QStringLiteral("Videos"), 2}},
        {PageTypes::VIDEO_DETAILS, {QStringLiteral("Video Details"), 5}},
        {PageTypes::OFFICIAL_VIDEOS, {QStringLiteral("Official Videos"), 3}},
        {PageTypes::FAN_VIDEOS, {QStringLiteral("Fan Videos"), 3}},
        {PageTypes::TAGGED_VIDEOS, {QStringLiteral("Tagged Videos"), 4}},
        {PageTypes::TWITTER, {QStringLiteral("Twitter"), 2}},
        {PageTypes::TWITTER_DETAILS, {QStringLiteral("Twitter"), 3}},
        {PageTypes::SITES, {QStringLiteral("Sites"), 2}},
        {PageTypes::BIOGRAPHY, {QStringLiteral("Biography"), 2}},
    };
    return table;
}

} // namespace

PageMetadata::PageMetadata(const QString &pageName, const QVariantList &tabBarButtons)
    : name(pageName), title(defaultTitle(pageName)), level(defaultLevel(pageName))
{
    // With five entries, a page at any position gets level 0. With six, only positions 0 to 3 do,
    // and a page at position 4 keeps its default, such as 2 for MUSIC. Blank entries count towards
    // the size and the positions.
    const bool allTabsShown = tabBarButtons.size() <= MAX_TABS_WITHOUT_MORE;
    for (qsizetype i = 0; i < tabBarButtons.size(); ++i) {
        if ((allTabsShown || i < MAX_TOP_LEVEL_TAB) && tabBarButtons.at(i).toString() == pageName) {
            level = 0;
            break;
        }
    }
}

QString PageMetadata::defaultTitle(const QString &pageName)
{
    return defaults().value(pageName).title;
}

int PageMetadata::defaultLevel(const QString &pageName)
{
    return defaults().value(pageName).level;
}
