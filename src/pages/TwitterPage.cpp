/*
 * Builds a menu of timelines from the model's twitter settings, once, in the constructor. Each row
 * opens the Twitter details page and passes a map whose "type" entry selects the timeline there.
 * Titles come from the configured sections, with the app's name filled in.
 */
#include "pages/TwitterPage.h"

#include "model/Model.h"
#include "model/PageTypes.h"
#include "model/twitter/TimelineCollection.h"
#include "ui/list/DisclosureTextItem.h"
#include "ui/list/Subheading.h"

namespace {
QVariantMap typeParams(const QString &type)
{
    return {{QStringLiteral("type"), type}};
}

QString titleAt(const QVariantList &list, int index)
{
    // An index past the end gives an invalid value and so an empty title, not an error.
    return list.value(index).toMap().value(QStringLiteral("title")).toString();
}
} // namespace

TwitterPage::TwitterPage(Model *model, Controller *controller, const QString &pageName,
                         quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    build();
}

QString TwitterPage::fillName(QString title, const QString &name)
{
    // "Tweets by %@" with the name "Ann" is found at 10, and two characters are replaced: "Tweets
    // by Ann". A title without the mark comes back unchanged.
    const qsizetype at = title.indexOf(QLatin1String("%@"));
    return at < 0 ? title : title.replace(at, 2, name);
}

void TwitterPage::build()
{
    const QVariantMap twitter = model()->twitter();
    const bool status = !twitter.value(QStringLiteral("statusAccounts")).toList().isEmpty();
    const bool mentions = !twitter.value(QStringLiteral("mentionAccounts")).toList().isEmpty();
    // Hashtags do not count here: without status or mention accounts the page stays empty.
    if (!status && !mentions)
        return;
    const QString name = model()->app().value(QStringLiteral("name")).toString();
    const QVariantList sections = twitter.value(QStringLiteral("sections")).toList();
    const QVariantList rows = sections.value(0).toMap().value(QStringLiteral("rows")).toList();

    addToList(new Subheading(titleAt(sections, 0)));
    // Rows go by position, whatever their own type says.
    if (status)
        addToList(new DisclosureTextItem(model(), controller(), fillName(titleAt(rows, 0), name),
                                         PageTypes::TWITTER_DETAILS, 0,
                                         typeParams(QStringLiteral("statusAccounts"))));
    // With mentions alone the title still comes from the second configured row, since the position
    // is fixed.
    if (mentions)
        addToList(new DisclosureTextItem(model(), controller(), fillName(titleAt(rows, 1), name),
                                         PageTypes::TWITTER_DETAILS, 0,
                                         typeParams(QStringLiteral("mentionAccounts"))));
    const QVariantList hashtags = twitter.value(QStringLiteral("hashtags")).toList();
    if (hashtags.isEmpty())
        return;
    addToList(new Subheading(titleAt(sections, 1)));
    for (const QVariant &tag : hashtags) {
        // The label is both the row's text and the type by which the details page asks for the
        // timeline.
        const QString label = TimelineCollection::hashtagLabel(tag);
        addToList(new DisclosureTextItem(model(), controller(), label, PageTypes::TWITTER_DETAILS,
                                         0, typeParams(label)));
    }
}
