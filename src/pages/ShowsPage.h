#pragma once

#include "model/shows/ShowsFeed.h"
#include "pages/abstract/ScrollablePage.h"

#include <QVariantList>
#include <QVariantMap>

class EmptyPagePlaceholder;
class LoaderItem;

// The upcoming shows, one row each; a row opens its details. The list is built once, when the
// content store has loaded the shows feed.
class ShowsPage : public ScrollablePage
{
    Q_OBJECT

public:
    // clock decides which shows are still listed; the system clock when empty.
    ShowsPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0,
              Show::Clock clock = {});

    [[nodiscard]] EmptyPagePlaceholder *placeholder() const { return m_placeholder; }
    // The decoded feed: shows by id and in file order.
    [[nodiscard]] QVariantMap showsById() const { return m_show; }
    [[nodiscard]] QVariantList showArray() const { return m_showArray; }

    // Lists the shows of a feed file's text, once; text that is not JSON leaves the page blank.
    void showFeed(const QByteArray &text);

private:
    void onFeedLoaded(LoaderItem *item);
    void showDecoded(ShowsFeed::Decoded &&feed);
    // The shows move into their rows.
    void listShows(QList<Show> &&byStart);

    Show::Clock m_clock;
    EmptyPagePlaceholder *m_placeholder = nullptr;
    QVariantMap m_show;
    QVariantList m_showArray;
};
