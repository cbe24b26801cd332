/*
 * Drives the Twitter pages on a test stage against a local server: the page that lists the
 * timelines, and the details page that shows one timeline's tweets. init() sets an answer for
 * three search targets, loadStore() writes the modules and points the service at that server, and
 * the tests then inject timeline types into the page or tap its rows. The rows, loading screen and
 * placeholder are checked along with the server's request counts, which show whether a timeline
 * was asked for again or reused.
 */
#include "FaultServer.h"
#include "PageFixture.h"
#include "TestSupport.h"

#include "display/EmptyPagePlaceholder.h"
#include "model/twitter/Tweet.h"
#include "pages/TwitterDetailsPage.h"
#include "pages/TwitterPage.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/list/Subheading.h"
#include "ui/list/TextItem.h"
#include "ui/list/TweetThumbnail.h"
#include "ui/list/TwitterItem.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

namespace {

// The ids count up from 100 in the order of the users, so {"a", "b"} gives tweet 100 by a and 101
// by b; tweetRow() relies on the 100. No users gives an empty but valid list.
QByteArray answer(const QStringList &users)
{
    QStringList results;
    for (qsizetype i = 0; i < users.size(); ++i)
        results << QStringLiteral("{\"created_at\":\"Wed, 23 Dec 2026 10:00:00 +0000\","
                                  "\"from_user\":\"%1\",\"id\":%2,\"text\":\"hello\"}")
                       .arg(users.at(i))
                       .arg(100 + i);
    return "{\"results\":[" + results.join(u',').toUtf8() + "]}";
}

// Faults are set for whole targets, query included, so each timeline gets its own answer. The
// accounts and hashtags a test writes must encode to exactly these strings: "a" and "b" as status
// accounts become from:a OR from:b.
const QString kStatus = QStringLiteral("/search.json?q=from%3Aa%20OR%20from%3Ab");
const QString kMentions = QStringLiteral("/search.json?q=%40a");
const QString kTag = QStringLiteral("/search.json?q=%23x");

QVariantMap type(const QString &type)
{
    return {{QStringLiteral("type"), type}};
}

} // namespace

class TestTwitterPages : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<PageFixture> m_fx;
    std::unique_ptr<FaultServer> m_server;

    // The server must be running before this, because its port becomes part of the service host.
    // The modules and the host are set before load(), and the app module is the same for all
    // tests.
    void loadStore(const QVariantMap &twitter)
    {
        m_fx->store.writeModule(QStringLiteral("QXApp"),
                                {{"name", "Band"},
                                 {"backgroundColor", "(0,0,0,1)"},
                                 {"tableTitleTextColor", "(255,255,255,1)"},
                                 {"tableSubTextColor", "(200,200,200,1)"},
                                 {"tableLargeFontSize", 16},
                                 {"tableMediumFontSize", 13},
                                 {"tableSmallFontSize", 11}});
        m_fx->store.writeModule(QStringLiteral("QXTwitter"), twitter);
        m_fx->store.setServiceHost(QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort()));
        QVERIFY(m_fx->load());
    }
    // Looks only at the scroll area's direct children and keeps their order, so first() is the
    // topmost row of that type.
    template<typename Row>
    static QList<Row *> rows(const ScrollablePage *page)
    {
        QList<Row *> found;
        for (View *child : page->scrollArea()->children()) {
            if (auto *row = qobject_cast<Row *>(child))
                found << row;
        }
        return found;
    }
    static QStringList users(const TwitterDetailsPage *page)
    {
        QStringList names;
        for (const TwitterItem *row : rows<TwitterItem>(page))
            names << row->tweet()->user();
        return names;
    }
    TwitterDetailsPage *detailsPage()
    {
        auto *page = new TwitterDetailsPage(m_fx->store.model(), m_fx->store.controller(),
                                            QStringLiteral("twitterDetails"));
        m_fx->stage.root()->addChild(page);
        page->setVisible(true);
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<PageFixture>();
        m_server = std::make_unique<FaultServer>();
        m_server->setFault(kStatus, FaultServer::Fault::None, answer({"a", "b"}));
        m_server->setFault(kMentions, FaultServer::Fault::None, answer({"fan"}));
        m_server->setFault(kTag, FaultServer::Fault::None, answer({}));
    }
    void cleanup()
    {
        m_fx.reset();
        m_server.reset();
    }

    void twitterPageRows_data()
    {
        QTest::addColumn<QVariantMap>("twitter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("types");
        // Only the first %@ is replaced by the app's name. A row's place decides what it opens,
        // first the status and then the mentions timeline: the first row's type says mentions, yet
        // it is expected to open statusAccounts. The Hashtags section lists no rows; they come
        // from the module's hashtags.
        const QVariantList sections {
            QVariantMap {{"title", "Timelines"},
                         {"rows",
                          QVariantList {QVariantMap {{"title", "What %@ says, %@"},
                                                     {"type", "QXTwitterMentions"}},
                                        QVariantMap {{"title", "About %@"}}}}},
            QVariantMap {{"title", "Hashtags"}}};
        QTest::addRow("everything")
            << QVariantMap {{"statusAccounts", QVariantList {"a"}},
                            {"mentionAccounts", QVariantList {"a"}},
                            {"hashtags", QVariantList {"#x", "#y"}},
                            {"sections", sections}}
            << QStringList {"Timelines", "What Band says, %@", "About Band", "Hashtags", "#x", "#y"}
            << QStringList {"statusAccounts", "mentionAccounts", "#x", "#y"};
        // Without status accounts the first row is left out, and the second keeps its title and
        // target. Without hashtags their heading goes as well.
        QTest::addRow("mentions only")
            << QVariantMap {{"mentionAccounts", QVariantList {"a"}}, {"sections", sections}}
            << QStringList {"Timelines", "About Band"} << QStringList {"mentionAccounts"};
        // With no accounts at all, neither headings nor rows are expected, not even for the
        // hashtag that is listed.
        QTest::addRow("hashtags only") << QVariantMap {{"statusAccounts", QVariantList {}},
                                                       {"hashtags", QVariantList {"#x"}},
                                                       {"sections", sections}}
                                       << QStringList {} << QStringList {};
    }
    void twitterPageRows()
    {
        QFETCH(QVariantMap, twitter);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, types);
        loadStore(twitter);
        QStringList gotos;
        // Records where each tap leads. Going back sends the event too, with isBack set, and those
        // must not be counted as taps.
        m_fx->store.controller()->listen<GotoEvent>(
            GotoEvent::GOTO, &m_fx->stage, [&](GotoEvent &e) {
                if (e.isBack)
                    return;
                QCOMPARE(e.page, QStringLiteral("twitterDetails"));
                gotos << e.params.toMap().value(QStringLiteral("type")).toString();
            });
        auto *page = new TwitterPage(m_fx->store.model(), m_fx->store.controller(),
                                     QStringLiteral("twitter"));
        m_fx->stage.root()->addChild(page);
        page->setVisible(true);
        QStringList titles;
        QList<TextItem *> links;
        for (View *child : page->scrollArea()->children()) {
            if (auto *heading = qobject_cast<Subheading *>(child))
                titles << heading->titleField()->text();
            if (auto *row = qobject_cast<TextItem *>(child)) {
                titles << row->titleField()->text();
                links << row;
            }
        }
        QCOMPARE(titles, shown);
        for (TextItem *row : links) {
            // The point is 100, 10 inside the row, turned into stage coordinates. back() after
            // each tap leaves the details page, so that the next tap is a new move there.
            const QPoint at = m_fx->stage.mapFromScene(row->mapToScene(QPointF(100, 10)));
            m_fx->touch.press(at);
            m_fx->touch.release(at);
            m_fx->store.controller()->back();
        }
        QCOMPARE(gotos, types);
    }

    // Back and forth between timelines: each shows its own tweets once, a timeline seen before
    // without the loading screen and without a request.
    void detailsRevisits()
    {
        loadStore(
            {{"statusAccounts", QVariantList {"a", "b"}}, {"mentionAccounts", QVariantList {"a"}}});
        TwitterDetailsPage *page = detailsPage();
        page->inject(type(TwitterDetailsPage::STATUS));
        QVERIFY(PageFixture::showsLoadingScreen(page));
        QTRY_COMPARE(users(page), QStringList({"a", "b"}));
        // The loading screen leaves with an animation, which the test has to run before it checks
        // that the screen is gone.
        m_fx->animation.run(600);
        QVERIFY(!PageFixture::showsLoadingScreen(page));
        // Injecting the type already shown must change nothing. The checks follow without a wait,
        // so a loading screen or a second set of rows, four in place of two, would be seen.
        page->inject(type(TwitterDetailsPage::STATUS));
        QVERIFY(!PageFixture::showsLoadingScreen(page));
        QCOMPARE(users(page), QStringList({"a", "b"}));

        page->inject(type(TwitterDetailsPage::MENTIONS));
        QTRY_COMPARE(users(page), QStringList {"fan"});
        m_fx->animation.run(600);
        // The status tweets are still held, so they have to be there as soon as inject() returns;
        // a retrying check here would hide a reload.
        page->inject(type(TwitterDetailsPage::STATUS));
        QCOMPARE(users(page), QStringList({"a", "b"}));
        QVERIFY(page->isLoaded());
        m_fx->animation.run(600);
        QVERIFY(!PageFixture::showsLoadingScreen(page));
        QCOMPARE(m_server->requests(kStatus), 1);
        QCOMPARE(m_server->requests(kMentions), 1);
    }

    // A timeline without tweets shows "No Tweets" on top; one with tweets takes it away.
    void placeholder()
    {
        loadStore({{"statusAccounts", QVariantList {"a", "b"}}, {"hashtags", QVariantList {"#x"}}});
        TwitterDetailsPage *page = detailsPage();
        QVERIFY(!page->showsPlaceholder());
        page->inject(type(QStringLiteral("#x")));
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(page->showsPlaceholder());
        // The last child is drawn on top, so the placeholder must come after all the others on the
        // page.
        QCOMPARE(page->childAt(page->numChildren() - 1), page->placeholder());
        QCOMPARE(page->placeholder()->firstLine()->text(), QStringLiteral("No Tweets"));
        page->inject(type(TwitterDetailsPage::STATUS));
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(!page->showsPlaceholder());
        QCOMPARE(users(page).size(), 2);
    }

    // A timeline that came back empty because the service could not be reached or was busy is
    // asked for again on the next entry, and shows its tweets once they come; one the service
    // refused stays as it was.
    void failedTimelineOnTheNextEntry_data()
    {
        // The fault is a label that the test turns into a state of the server; for "404" it clears
        // the faults, so the target has no answer set.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("askedAgain");
        QTest::addRow("service down") << "down" << true;
        QTest::addRow("server error") << "500" << true;
        QTest::addRow("refused") << "404" << false;
    }
    void failedTimelineOnTheNextEntry()
    {
        QFETCH(QString, fault);
        QFETCH(bool, askedAgain);
        loadStore({{"statusAccounts", QVariantList {"a", "b"}}});
        // The store was given this port, so the server has to come back on the same one after
        // close().
        const quint16 port = m_server->serverPort();
        if (fault == "down")
            m_server->close();
        else if (fault == "500")
            m_server->setFault(kStatus, FaultServer::Fault::ServerError);
        else
            m_server->clearFaults();
        TwitterDetailsPage *page = detailsPage();
        page->inject(type(TwitterDetailsPage::STATUS));
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(page->showsPlaceholder());
        // Ends the first entry's loading screen; otherwise the check after the second inject()
        // could see the old one.
        m_fx->animation.run(600);

        if (fault == "down")
            QVERIFY(m_server->listen(QHostAddress::LocalHost, port));
        // From here the server has a good answer ready in each case, so an empty page after the
        // second entry means that nothing was asked.
        m_server->setFault(kStatus, FaultServer::Fault::None, answer({"a", "b"}));
        page->inject(type(TwitterDetailsPage::STATUS));
        QCOMPARE(PageFixture::showsLoadingScreen(page), askedAgain);
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(users(page), askedAgain ? QStringList({"a", "b"}) : QStringList());
        QCOMPARE(page->showsPlaceholder(), !askedAgain);
        // Service down: the first request never reached the server, so 0 + 1 = 1. Server error: 1
        // + 1 = 2. Refused: 1 + 0 = 1.
        QCOMPARE(m_server->requests(kStatus), (fault == "down" ? 0 : 1) + (askedAgain ? 1 : 0));
    }

    // The page ends up with the timeline asked for last, whatever order the answers come in.
    void slowAnswerLosesTheRace_data()
    {
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("bothSlow");
        QTest::addRow("slow one left")
            << QStringList {"statusAccounts", "mentionAccounts"} << QStringList {"fan"} << false;
        // The first answer arrives while the list waits for the second.
        QTest::addRow("both slow")
            << QStringList {"statusAccounts", "mentionAccounts"} << QStringList {"fan"} << true;
        // The status answer is still on its way when it is asked for again; the page must take it
        // up then, although it had been left in between.
        QTest::addRow("slow one asked again")
            << QStringList {"statusAccounts", "mentionAccounts", "statusAccounts"}
            << QStringList {"a", "b"} << false;
    }
    void slowAnswerLosesTheRace()
    {
        QFETCH(QStringList, asked);
        QFETCH(QStringList, shown);
        QFETCH(bool, bothSlow);
        m_server->setFault(kStatus, FaultServer::Fault::Slow, answer({"a", "b"}));
        if (bothSlow)
            m_server->setFault(kMentions, FaultServer::Fault::Slow, answer({"fan"}));
        loadStore(
            {{"statusAccounts", QVariantList {"a", "b"}}, {"mentionAccounts", QVariantList {"a"}}});
        TwitterDetailsPage *page = detailsPage();
        for (const QString &each : asked) {
            page->inject(type(each));
            // A short turn of the event loop lets each request go out before the next type is
            // injected.
            QTest::qWait(20);
        }
        QCOMPARE(page->currentType(), asked.last());
        QTRY_COMPARE(m_server->requests(kStatus), 1);
        // Well past the slow answer's arrival.
        QTest::qWait(FaultServer::SLOW_MS + 200);
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(users(page), shown);
        QVERIFY(!page->showsPlaceholder());
        // Still one request, also where the status timeline was asked for twice: the second time
        // joins the load that is pending.
        QCOMPARE(m_server->requests(kStatus), 1);
    }

    // Row layout, and a tap that opens the tweet's page.
    void tweetRow()
    {
        loadStore({{"statusAccounts", QVariantList {"a", "b"}}});
        TwitterDetailsPage *page = detailsPage();
        page->inject(type(TwitterDetailsPage::STATUS));
        QTRY_COMPARE(users(page).size(), 2);
        m_fx->animation.run(600);
        TwitterItem *row = rows<TwitterItem>(page).first();
        QCOMPARE(row->thumbnail()->x(), BaseListItem::MARGIN_X());
        // One margin lies before the picture and two after it, so with the default picture of 50
        // the column starts at 50 plus three margins, the number checked further down.
        QCOMPARE(row->textColumn()->x(),
                 row->thumbnail()->x() + row->thumbnail()->width() + 2 * BaseListItem::MARGIN_X());
        QCOMPARE(row->dateField()->y(), row->userField()->textHeight() + 4);
        QCOMPARE(row->bodyField()->y(), row->dateField()->y() + row->dateField()->textHeight() + 4);
        QCOMPARE(row->bodyField()->text(), QStringLiteral("hello"));
        QCOMPARE(row->dateField()->text(), row->tweet()->date());
        // Colours and sizes from the app module.
        QCOMPARE(row->userField()->color(), quint32(0xFFFFFF));
        QCOMPARE(row->dateField()->color(), quint32(0xC8C8C8));
        QCOMPARE(row->bodyField()->font().pixelSize(), qRound(ResizeUtil::getResizedFontSize(13)));
        // The picture fails here: the column stays where it was put.
        QCOMPARE(row->textColumn()->x(), 50 + 3 * BaseListItem::MARGIN_X());

        const QPoint at = m_fx->stage.mapFromScene(row->mapToScene(QPointF(200, 20)));
        m_fx->touch.press(at);
        m_fx->touch.release(at);
        // The address is made of the web host, the user and the id; a and 100 come from the first
        // tweet of answer(). Comparing the whole list shows that one tap opens one page.
        QCOMPARE(
            m_fx->opened,
            QList<QUrl> {QUrl(
                QStringLiteral("http://127.0.0.1:%1/a/status/100").arg(m_server->serverPort()))});
    }
};

QTEST_MAIN(TestTwitterPages)
#include "tst_twitterpages.moc"
