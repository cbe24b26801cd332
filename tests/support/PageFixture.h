#pragma once

#include "ModuleFixture.h"
#include "TestSupport.h"
#include "TouchDriver.h"

#include "platform/Stage.h"

class BasePage;

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// What suites of pages, rows and buttons share: the test animation driver, a content store over
// hand-written modules, a shown 480 x 800 stage (the screen the layout is computed for) with a
// touch driver and, once the store has loaded, the pages its controller was asked for and the
// links it opened. Views added to the stage go with it, before the store they read.
class PageFixture : public QObject
{
public:
    PageFixture();

    // The app module of a list page's look (tabs, colours, font size); extra adds or replaces keys.
    [[nodiscard]] static QVariantMap listLook(const QVariantMap &extra = {});

    // Whether the shared loading screen stands on page.
    [[nodiscard]] static bool showsLoadingScreen(const BasePage *page);

    // Loads the store, then records requests and links; false if "dataLoaded" did not come.
    bool load();

    ManualAnimationDriver animation;
    ModuleFixture store;
    Stage stage {QSize(480, 800)};
    TouchDriver touch {&stage};
    QStringList gotos;
    QList<QUrl> opened;
};
