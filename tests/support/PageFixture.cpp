/*
 * Puts up the screen size and shown stage that page tests lay out against, builds the shared list
 * look, and, after a successful load, collects the pages and links the controller is asked for.
 */
#include "PageFixture.h"

#include "events/GotoEvent.h"
#include "pages/abstract/BasePage.h"
#include "utils/ResizeUtil.h"

PageFixture::PageFixture()
{
    ResizeUtil::setScreenSize(QSize(480, 800));
    stage.show();
}

QVariantMap PageFixture::listLook(const QVariantMap &extra)
{
    QVariantMap app {{QStringLiteral("tabBarButtons"),
                      QVariantList {QStringLiteral("QXHome"), QStringLiteral("QXMusic")}},
                     {QStringLiteral("backgroundColor"), QStringLiteral("(0,0,0,1)")},
                     {QStringLiteral("tableSeparatorColor"), QStringLiteral("(60,60,60,1)")},
                     {QStringLiteral("tableTitleTextColor"), QStringLiteral("(255,255,255,1)")},
                     {QStringLiteral("subTextColor"), QStringLiteral("(128,128,128,1)")},
                     {QStringLiteral("tableLargeFontSize"), 16}};
    // Must come after the defaults are in place: for a key in both maps the inserted value wins.
    app.insert(extra);
    return app;
}

bool PageFixture::load()
{
    // A failed load attaches no listeners, so gotos and opened stay empty. Requests made while
    // loading are not recorded either.
    if (!store.load())
        return false;
    Controller *controller = store.controller();
    controller->setUrlOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    controller->listen<GotoEvent>(GotoEvent::GOTO, this,
                                  [this](GotoEvent &event) { gotos.append(event.page); });
    return true;
}

bool PageFixture::showsLoadingScreen(const BasePage *page)
{
    // The loading screen may not exist yet, so its pointer is tested first.
    return BasePage::loadingScreen() && BasePage::loadingScreen()->parentView() == page;
}
