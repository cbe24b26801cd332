#pragma once

#include "platform/View.h"

#include <QList>
#include <QMap>
#include <QTimer>

class BasePage;
class Controller;
class GotoEvent;
class Model;
class PlayerController;

// Holds every page and carries out navigation: resolves each request to a page, sends the link
// pages to the browser, runs the transition by depth, keeps its own page history and announces
// "pageChange" (and "GOBACK" after a backward move). Only the home page is built at once; every
// other page is built at its first visit, before its transition starts, or earlier in idle time.
class PageContainer : public View
{
    Q_OBJECT

public:
    // controller: what the pages navigate, open links and run their transitions through; its
    // requests are the ones this container carries out. The song page draws and drives the
    // player controller's music; without one it only draws.
    PageContainer(Model *model, Controller *controller, PlayerController *player = nullptr,
                  View *parent = nullptr);

    [[nodiscard]] BasePage *currentPage() const { return m_currentPage; }
    // Most recent first; its front is where the title bar's back button leads.
    [[nodiscard]] QList<BasePage *> pageHistory() const { return m_history; }
    // The page under that name, for "photoAlbum" the album page at that index, built now if it
    // was not yet; nullptr for a name without a page.
    [[nodiscard]] BasePage *page(const QString &name, quint32 index = 0);
    // Whether that page has been built.
    [[nodiscard]] bool isBuilt(const QString &name, quint32 index = 0) const;
    // Every page in the order of the page table, the album pages last, each built now if it was
    // not yet.
    [[nodiscard]] QList<BasePage *> pages();
    [[nodiscard]] QList<BasePage *> albumPages();
    // Builds every page not built yet, now.
    void buildAll();
    // Builds the pages not built yet one at a time, each in a turn of the event loop of its own,
    // so that what the window has to draw or answer comes in between.
    void buildInIdleTime();

Q_SIGNALS:
    // Every page has been built.
    void allPagesBuilt();

private:
    using Factory
        = BasePage *(*)(Model *, Controller *, const QString &, quint32, PlayerController *);
    struct Entry
    {
        QString name;
        quint32 index = 0;
        Factory factory = nullptr;
        BasePage *page = nullptr;
    };

    // The entry's place in m_entries; -1 for a name without a page.
    [[nodiscard]] qsizetype find(const QString &name, quint32 index) const;
    BasePage *build(Entry &entry);
    void buildNext();
    void onGoto(const GotoEvent &request);
    // Hides one page and shows the other as the direction says; a page seen for the first time,
    // or one whose pictures are not ready, is prepared first, without a frame of the slide
    // waiting for it.
    void slide(BasePage *from, BasePage *to, int direction, bool firstVisit);
    // The page name and index a request shows; false when the request was handled here and must
    // not show a page.
    bool redirect(const GotoEvent &request, QString *name, quint32 *index);
    void openLinkPage(const QVariantMap &module);
    void announceGoBack(const GotoEvent &request);
    // The tab that stands for a page name: its own, More for the pages the More page lists,
    // empty for a page without a tab.
    [[nodiscard]] QString tabFor(const QString &name) const;

    Model *m_model = nullptr;
    Controller *m_controller = nullptr;
    PlayerController *m_player = nullptr;
    // In the order the pages are stacked.
    QList<Entry> m_entries;
    QTimer m_idleBuild;
    BasePage *m_currentPage = nullptr;
    QList<BasePage *> m_history;
};
