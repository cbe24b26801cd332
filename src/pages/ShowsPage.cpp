#include "pages/ShowsPage.h"

#include "display/EmptyPagePlaceholder.h"
#include "model/Model.h"
#include "model/shows/ShowsFeedAhead.h"
#include "platform/LoaderItem.h"
#include "ui/list/ShowsItem.h"
#include "utils/LibBitmap.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShows, "velmora.shows", QtInfoMsg)

ShowsPage::ShowsPage(Model *model, Controller *controller, const QString &pageName, quint32 index,
                     Show::Clock clock)
    : ScrollablePage(model, controller, pageName, index),
      m_clock(clock ? std::move(clock) : Show::Clock(&Show::systemTime))
{
    m_placeholder
        = new EmptyPagePlaceholder(model, new LibBitmap(QStringLiteral("QXShowsLargeIcon.png")),
                                   texts().text(QStringLiteral("No Shows")),
                                   texts().text(QStringLiteral("No new shows have been posted.")));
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
    const QUrl url = QUrl::fromLocalFile(file);
    // Read and decoded beside the loading of the modules and the building of the pages: when
    // the store leaves the file as it is, the load finds the work done.
    std::unique_ptr<LoaderItem> loader = model->showsFeedAhead().take(url, feedPath);
    if (!loader) {
        loader = ShowsFeedAhead::loader(url, feedPath);
        loader->prefetch();
    }
    LoaderItem *item = loader.release();
    connect(item, &LoaderItem::completed, this, &ShowsPage::onFeedLoaded);
    model->queueLocalContent(item);
}

void ShowsPage::onFeedLoaded(LoaderItem *item)
{
    disconnect(item, nullptr, this, nullptr);
    // Taken and let go, so that this copy is the feed's only one and its shows can move.
    QVariant decoded = item->takeDecoded();
    ShowsFeed::Decoded feed = decoded.value<ShowsFeed::Decoded>();
    decoded.clear();
    showDecoded(std::move(feed));
}

void ShowsPage::showFeed(const QByteArray &text)
{
    showDecoded(ShowsFeed::decode(text));
}

void ShowsPage::showDecoded(ShowsFeed::Decoded &&feed)
{
    // Unlike the store's processJSONFile, the decoding tells text that is not JSON: such a feed
    // leaves the page blank rather than claiming there are no shows.
    if (!feed.ok) {
        qCDebug(lcShows) << "shows feed is not JSON";
        return;
    }
    m_show = std::move(feed.show);
    m_showArray = std::move(feed.showArray);
    listShows(std::move(feed.byStart));
}

void ShowsPage::listShows(QList<Show> &&byStart)
{
    const qsizetype first = ShowsFeed::firstListed(byStart, m_clock());
    if (first < byStart.size()) {
        // Rows draw as the list brings them near the screen.
        const auto looks = std::make_shared<ShowsItem::Looks>(model());
        QList<View *> rows;
        rows.reserve(byStart.size() - first);
        for (qsizetype i = first; i < byStart.size(); ++i)
            rows << new ShowsItem(std::move(byStart[i]), model(), controller(), looks);
        addToList(rows);
    }
    m_placeholder->setVisible(first == byStart.size());
}
