#include "pages/ShowsPage.h"

#include "display/EmptyPagePlaceholder.h"
#include "model/Model.h"
#include "platform/LoaderItem.h"
#include "ui/list/ShowsItem.h"
#include "utils/LibBitmap.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShows, "velmora.shows", QtInfoMsg)

ShowsPage::ShowsPage(Model *model, const QString &pageName, quint32 index, Show::Clock clock)
    : ScrollablePage(model, pageName, index),
      m_clock(clock ? std::move(clock) : Show::Clock(&Show::systemTime))
{
    m_placeholder = new EmptyPagePlaceholder(
        model, new LibBitmap(QStringLiteral("QXShowsLargeIcon.png")), QStringLiteral("No Shows"),
        QStringLiteral("No new shows have been posted."));
    m_placeholder->setVisible(false);
    addChild(m_placeholder);

    const QString feedPath
        = model ? model->shows().value(QStringLiteral("showsFeedPath")).toString() : QString();
    if (feedPath.isEmpty()) {
        listShows({});
        return;
    }
    const QString file = model->localURL(feedPath);
    if (file.isEmpty()) {
        // Refused by the store: the same as a feed that cannot be read.
        qCDebug(lcShows) << "no local file for" << feedPath;
        return;
    }
    auto *item = new LoaderItem(LoaderItem::Kind::Text, QUrl::fromLocalFile(file), feedPath);
    item->setDecoder(
        [](const QByteArray &text) { return QVariant::fromValue(ShowsFeed::decode(text)); });
    // Read and decoded beside the building of the other pages: when the store leaves the file as
    // it is, the load finds the work done.
    item->prefetch();
    connect(item, &LoaderItem::completed, this, &ShowsPage::onFeedLoaded);
    model->queueLocalContent(item);
}

void ShowsPage::onFeedLoaded(LoaderItem *item)
{
    disconnect(item, nullptr, this, nullptr);
    showDecoded(item->decoded().value<ShowsFeed::Decoded>());
}

void ShowsPage::showFeed(const QByteArray &text)
{
    showDecoded(ShowsFeed::decode(text));
}

void ShowsPage::showDecoded(const ShowsFeed::Decoded &feed)
{
    // Unlike the store's processJSONFile, the decoding tells text that is not JSON: such a feed
    // leaves the page blank rather than claiming there are no shows.
    if (!feed.ok) {
        qCDebug(lcShows) << "shows feed is not JSON";
        return;
    }
    m_show = feed.show;
    m_showArray = feed.showArray;
    listShows(feed.byStart);
}

void ShowsPage::listShows(const QList<Show> &byStart)
{
    const QList<Show> shows = ShowsFeed::listed(byStart, m_clock());
    if (!shows.isEmpty()) {
        // Rows draw as the list brings them near the screen.
        const auto looks = std::make_shared<ShowsItem::Looks>(model());
        QList<View *> rows;
        rows.reserve(shows.size());
        for (const Show &show : shows)
            rows << new ShowsItem(show, model(), looks);
        addToList(rows);
    }
    m_placeholder->setVisible(shows.isEmpty());
}
