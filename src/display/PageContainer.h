#pragma once

#include "platform/View.h"

#include <QList>
#include <QMap>

class BasePage;
class GotoEvent;
class Model;
class PlayerController;

// Holds every page and carries out navigation: resolves each request to a page, sends the link
// pages to the browser, runs the transition by depth, keeps its own page history and announces
// "pageChange" (and "GOBACK" after a backward move).
class PageContainer : public View
{
    Q_OBJECT

public:
    // The song page draws and drives the player controller's music; without one it only draws.
    explicit PageContainer(Model *model, PlayerController *player = nullptr,
                           View *parent = nullptr);

    [[nodiscard]] BasePage *currentPage() const { return m_currentPage; }
    // Most recent first; its front is where the title bar's back button leads.
    [[nodiscard]] QList<BasePage *> pageHistory() const { return m_history; }
    // The page under that name; for "photoAlbum" the album page at that index.
    [[nodiscard]] BasePage *page(const QString &name, quint32 index = 0) const;
    // Every page in the order built.
    [[nodiscard]] QList<BasePage *> pages() const;
    [[nodiscard]] QList<BasePage *> albumPages() const { return m_albums; }

private:
    void buildPages(PlayerController *player);
    void addPages();
    void onGoto(const GotoEvent &request);
    // The page name and index a request shows; false when the request was handled here and must
    // not show a page.
    bool redirect(const GotoEvent &request, QString *name, quint32 *index);
    void openLinkPage(const QVariantMap &module);
    void announceGoBack(const GotoEvent &request);
    // The tab that stands for a page name: its own, More for the pages the More page lists,
    // empty for a page without a tab.
    [[nodiscard]] QString tabFor(const QString &name) const;

    Model *m_model = nullptr;
    QList<QPair<QString, BasePage *>> m_pages;
    QList<BasePage *> m_albums;
    BasePage *m_currentPage = nullptr;
    QList<BasePage *> m_history;
};
