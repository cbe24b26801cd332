/*
 * Puts the video pages on a stage and checks what they list, request and keep when a local server
 * answers well, late, with an error or not at all. A loading test typically sets the server's
 * answers, calls store() to write the configuration and load the model, makes a page with page()
 * and starts it with inject(). The event loop then carries the requests while the test waits on
 * isLoaded(), and titles() turns the list into strings to compare. Fixture and server are replaced
 * for each run, so request counts start afresh. The details tests look at a video's text, layout
 * and tap instead.
 */
#include "FaultServer.h"
#include "PageFixture.h"
#include "TestSupport.h"

#include "controller/WindowController.h"
#include "display/EmptyPagePlaceholder.h"
#include "display/VideoDetailsPageItem.h"
#include "events/MusicEvent.h"
#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/services/peertube/PeerTubeService.h"
#include "model/services/youtube/YouTubeJsonCService.h"
#include "model/services/youtubedata/YouTubeDataService.h"
#include "model/youtube/YouTubeVideo.h"
#include "pages/FanVideosPage.h"
#include "pages/OfficialVideosPage.h"
#include "pages/TaggedVideosPage.h"
#include "pages/VideoDetailsPage.h"
#include "pages/VideosPage.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/FancyThumbnail.h"
#include "ui/GenericButton.h"
#include "ui/list/Subheading.h"
#include "ui/list/TextItem.h"
#include "ui/list/VideoItem.h"
#include "utils/Reflection.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

namespace {

// Id and picture go into the JSON unescaped, so they must hold no quote or backslash. The default
// picture address lies outside the test server, so thumbnail loading adds nothing to the targets
// that server records.
QByteArray item(const QByteArray &id, const QByteArray &picture = "http://127.0.0.1:9/none.png")
{
    return "{\"id\":\"" + id + "\",\"title\":\"video " + id
        + "\",\"uploaded\":\"2022-06-14T14:05:00.000Z\",\"uploader\":\"up\",\"rating\":4.5,"
          "\"ratingCount\":12,\"thumbnail\":{\"sqDefault\":\""
        + picture + "\"}}";
}

// Wraps the items under data.items, with a comma before each one but the first. An empty list
// still gives a complete answer, {"data":{"items":[]}}, which is how a tag without videos is
// played.
QByteArray list(const QList<QByteArray> &items)
{
    QByteArray body = "{\"data\":{\"items\":[";
    for (qsizetype i = 0; i < items.size(); ++i)
        body += (i ? "," : "") + items.at(i);
    return body + "]}}";
}

// The video stands directly under data here, not in an items array. The same text serves as the
// server's answer and as the cached value that the featured tests put into the database.
QByteArray single(const QByteArray &id)
{
    return "{\"apiVersion\":\"2.0\",\"data\":" + item(id) + "}";
}

// The titles Featured and More are not what the tests expect as headings; those read Featured
// Videos and Other Videos, while the row titles Official and Fans do show up as written. The Odd
// row is in no expected list, so a page that showed it would fail the comparison.
const QVariantList kSections {
    QVariantMap {{"title", "Featured"}, {"type", "QXVideosFeatured"}},
    QVariantMap {{"title", "More"},
                 {"type", "QXVideosOther"},
                 {"rows",
                  QVariantList {QVariantMap {{"title", "Official"}, {"type", "QXVideosOfficial"}},
                                QVariantMap {{"title", "Fans"}, {"type", "QXVideosFan"}},
                                QVariantMap {{"title", "Odd"}, {"type", "QXOther"}}}}}};

} // namespace

// Lets detailsBody_data() use VideoRecord as a column type, since test data is stored by meta
// type. The macro has to stand in the global namespace, outside the unnamed one above.
Q_DECLARE_METATYPE(VideoRecord)

class TestVideoPages : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before the application object exists, while the platform can still be
    // chosen.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<PageFixture> m_fx;
    std::unique_ptr<FaultServer> m_server;

    // Writes the modules and the service host first and loads last. Returns null when loading
    // fails, which is why callers wrap the call in QVERIFY; afterwards they reach the same model
    // through m_fx->store.model().
    Model *store(const QVariantMap &videos)
    {
        m_fx->store.writeModule(QStringLiteral("QXApp"),
                                {{"backgroundColor", "(0,0,0,1)"},
                                 {"tableTitleTextColor", "(255,255,255,1)"},
                                 {"tableSubTextColor", "(200,200,200,1)"},
                                 {"tableLargeFontSize", 16},
                                 {"tableSmallFontSize", 11},
                                 {"largeFontSize", 18},
                                 {"mediumFontSize", 14}});
        m_fx->store.writeModule(QStringLiteral("QXVideos"), videos);
        // The host is fixed to the port the server has now; a server that is closed and reopened
        // has to take the same port again to be found.
        m_fx->store.setServiceHost(QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort()));
        return m_fx->load() ? m_fx->store.model() : nullptr;
    }
    // Needs a successful store() before it, as the page is built on that model and controller. The
    // page is only added and shown; inject() is left to the caller.
    template<typename Page>
    Page *page(const QString &name)
    {
        auto *made = new Page(m_fx->store.model(), m_fx->store.controller(), name);
        m_fx->stage.root()->addChild(made);
        made->setVisible(true);
        return made;
    }
    // Headings and row titles, top to bottom.
    static QStringList titles(const ScrollablePage *page)
    {
        QStringList found;
        for (View *child : page->scrollArea()->children()) {
            // A child counts as the first type that fits and so adds at most one entry; children
            // of other types are passed over. A video gives its id rather than its title, so the
            // expected lists read f1 and not "video f1".
            if (auto *heading = qobject_cast<Subheading *>(child))
                found << heading->titleField()->text();
            else if (auto *video = qobject_cast<VideoItem *>(child))
                found << video->video()->id();
            else if (auto *row = qobject_cast<TextItem *>(child))
                found << row->titleField()->text();
        }
        return found;
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<PageFixture>();
        m_server = std::make_unique<FaultServer>();
    }
    // Also runs after a failed check. The fixture goes first, so the model and its pages are gone
    // before the server they talk to.
    void cleanup()
    {
        m_fx.reset();
        m_server.reset();
    }

    // Featured videos show in the configured order, however many were cached; a failed one is
    // left out. The request is the single-video one.
    void featuredOrder_data()
    {
        QTest::addColumn<QStringList>("cached");
        QTest::addColumn<QStringList>("requested");
        QTest::addRow("nothing cached") << QStringList {}
                                        << QStringList {"/feeds/api/videos/f1?alt=jsonc&v=2",
                                                        "/feeds/api/videos/c1?alt=jsonc&v=2",
                                                        "/feeds/api/videos/f2?alt=jsonc&v=2"};
        QTest::addRow("middle one cached") << QStringList {"c1"}
                                           << QStringList {"/feeds/api/videos/f1?alt=jsonc&v=2",
                                                           "/feeds/api/videos/f2?alt=jsonc&v=2"};
        QTest::addRow("all cached") << QStringList {"f1", "c1", "f2"} << QStringList {};
    }
    void featuredOrder()
    {
        QFETCH(QStringList, cached);
        QFETCH(QStringList, requested);
        // Even cached videos get a good answer on the server, so a needless request shows up in
        // the list of targets instead of hiding behind a failure.
        for (const char *id : {"f1", "c1", "f2"})
            m_server->setFault(QStringLiteral("/feeds/api/videos/") + QLatin1String(id),
                               FaultServer::Fault::None, single(id));
        // The failing video sits between c1 and f2 in the configuration, so f2 has to move up
        // behind c1 without a gap.
        m_server->setFault(QStringLiteral("/feeds/api/videos/gone"),
                           FaultServer::Fault::ServerError);
        QVERIFY(store({{"featuredVideos", QVariantList {"f1", "c1", "gone", "f2"}},
                       {"officialVideos", QVariantList {"u"}},
                       {"sections", kSections}}));
        // The cache is filled after store(), which provides the database, and before the page is
        // made. With c1 cached, only f1 and f2 are to reach the server, in that order.
        for (const QString &id : cached)
            m_fx->store.model()->db()->set(QStringLiteral("youtube_featured_") + id,
                                           QString::fromLatin1(single(id.toLatin1())));
        auto *videos = page<VideosPage>(QStringLiteral("videos"));
        videos->inject({});
        QTRY_VERIFY(videos->isLoaded());
        QCOMPARE(titles(videos),
                 QStringList({"Featured Videos", "f1", "c1", "f2", "Other Videos", "Official"}));
        QStringList sent;
        for (const QByteArray &target : m_server->targets()) {
            if (!target.contains("gone"))
                sent << QString::fromLatin1(target);
        }
        QCOMPARE(sent, requested);
        QVERIFY(m_fx->store.model()->getVideo(QStringLiteral("c1")));
        QVERIFY(!m_fx->store.model()->db()->get(QStringLiteral("youtube_featured_f2")).isNull());
        QVERIFY(m_fx->store.model()->db()->get(QStringLiteral("youtube_featured_gone")).isNull());
    }

    void sections_data()
    {
        QTest::addColumn<QVariantMap>("videos");
        QTest::addColumn<QStringList>("shown");
        // Without officialVideos and videoTags the second section has no row to show, so its
        // heading stays away too.
        QTest::addRow("featured only")
            << QVariantMap {{"featuredVideos", QVariantList {"c1"}}, {"sections", kSections}}
            << QStringList {"Featured Videos", "c1"};
        // videoTags is present but empty, and the Fans row is still expected: having the key is
        // enough.
        QTest::addRow("empty tag list")
            << QVariantMap {{"videoTags", QVariantList {}}, {"sections", kSections}}
            << QStringList {"Other Videos", "Fans"};
        // An error answer of the service is no video, and is not kept: no heading over nothing,
        // and the page says it has no videos.
        QTest::addRow("featured error answer")
            << QVariantMap {{"featuredVideos", QVariantList {"bad"}}, {"sections", kSections}}
            << QStringList {};
    }
    void sections()
    {
        QFETCH(QVariantMap, videos);
        QFETCH(QStringList, shown);
        // No fault is set here: the request itself succeeds, and only the error object in the body
        // says that there is no video.
        m_server->setFault(QStringLiteral("/feeds/api/videos/bad"), FaultServer::Fault::None,
                           "{\"error\":{\"code\":404}}");
        QVERIFY(store(videos));
        m_fx->store.model()->db()->set(QStringLiteral("youtube_featured_c1"),
                                       QString::fromLatin1(single("c1")));
        // this-> is needed because the new variable, already in scope in its own initializer,
        // hides the member template of the same name.
        auto *page = this->page<VideosPage>(QStringLiteral("videos"));
        page->inject({});
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(titles(page), shown);
        QCOMPARE(page->showsEmptyPlaceholder(), shown.isEmpty());
        QVERIFY(m_fx->store.model()->db()->get(QStringLiteral("youtube_featured_bad")).isNull());
    }

    void fanVideos_data()
    {
        QTest::addColumn<QVariantList>("tags");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("tags") << QVariantList {"t1", "t2"}
                              << QStringList {"Tagged By Fans", "t1", "t2"};
        QTest::addRow("none") << QVariantList {} << QStringList {};
    }
    void fanVideos()
    {
        QFETCH(QVariantList, tags);
        QFETCH(QStringList, shown);
        QVERIFY(store({{"videoTags", tags}}));
        auto *page = this->page<FanVideosPage>(QStringLiteral("fanVideos"));
        // The tags come straight from the configuration, so the list is compared at once, with no
        // inject() and no waiting.
        QCOMPARE(titles(page), shown);
        QCOMPARE(page->placeholder() != nullptr, tags.isEmpty());
        if (page->placeholder())
            QCOMPARE(page->placeholder()->firstLine()->text(), QStringLiteral("No Videos"));
    }

    // Uploads listed; no channel or a failed playlist says "No Videos" and leaves the loading
    // screen.
    void officialVideos_data()
    {
        QTest::addColumn<QVariantList>("users");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("shown");
        // Only u is given uploads on the server, and a and b are exactly those: the second channel
        // adds nothing to the list.
        QTest::addRow("uploads") << QVariantList {"u", "other"} << int(FaultServer::Fault::None)
                                 << QStringList {"a", "b"};
        QTest::addRow("failed") << QVariantList {"u"} << int(FaultServer::Fault::ServerError)
                                << QStringList {};
        QTest::addRow("no channel")
            << QVariantList {} << int(FaultServer::Fault::None) << QStringList {};
    }
    void officialVideos()
    {
        QFETCH(QVariantList, users);
        QFETCH(int, fault);
        QFETCH(QStringList, shown);
        m_server->setFault(QStringLiteral("/feeds/api/users/u/uploads"), FaultServer::Fault(fault),
                           list({item("a"), item("b")}));
        QVERIFY(store({{"officialVideos", users}}));
        auto *page = this->page<OfficialVideosPage>(QStringLiteral("officialVideos"));
        page->inject({});
        // Read before the test waits for anything, so the loading screen has to be up as soon as
        // inject() returns, even without a channel to load.
        QVERIFY(PageFixture::showsLoadingScreen(page));
        QTRY_VERIFY(page->isLoaded());
        m_fx->animation.run(600);
        QVERIFY(!PageFixture::showsLoadingScreen(page));
        QCOMPARE(titles(page), shown);
        QCOMPARE(page->showsPlaceholder(), shown.isEmpty());
    }

    // Videos missed because the service could not be reached or was busy are asked for again on
    // the next visit and listed once they come; videos the service refused are not.
    void videosMissedForNowOnTheNextVisit_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("shownAfter");
        const QStringList featured {"Featured Videos", "f1"};
        QTest::addRow("featured, service down") << "videos"
                                                << "down" << featured;
        QTest::addRow("featured, server error") << "videos"
                                                << "500" << featured;
        QTest::addRow("featured, refused") << "videos"
                                           << "404" << QStringList {};
        QTest::addRow("official, service down") << "officialVideos"
                                                << "down" << QStringList {"a"};
        QTest::addRow("official, refused") << "officialVideos"
                                           << "404" << QStringList {};
    }
    void videosMissedForNowOnTheNextVisit()
    {
        QFETCH(QString, page);
        QFETCH(QString, fault);
        QFETCH(QStringList, shownAfter);
        const bool featured = page == "videos";
        const QString path = featured ? QStringLiteral("/feeds/api/videos/f1")
                                      : QStringLiteral("/feeds/api/users/u/uploads");
        QVERIFY(store(featured ? QVariantMap {{"featuredVideos", QVariantList {"f1"}},
                                              {"sections", kSections}}
                               : QVariantMap {{"officialVideos", QVariantList {"u"}}}));
        // Taken while the server still listens: the model keeps the host given in store(), so the
        // server must return to this port.
        const quint16 port = m_server->serverPort();
        // The 404 rows need no branch: the path has no answer set yet, and the server refuses it
        // by itself.
        if (fault == "down")
            m_server->close();
        else if (fault == "500")
            m_server->setFault(path, FaultServer::Fault::ServerError);
        // The cast makes the other branch convert to ScrollablePage as well; pointers to two
        // sibling page classes would not compile here.
        ScrollablePage *shown = featured
            ? static_cast<ScrollablePage *>(this->page<VideosPage>(page))
            : this->page<OfficialVideosPage>(page);
        shown->inject({});
        QTRY_VERIFY(shown->isLoaded());
        QCOMPARE(titles(shown), QStringList());
        m_fx->animation.run(600);

        if (fault == "down")
            QVERIFY(m_server->listen(QHostAddress::LocalHost, port));
        // The good answer is set in the refused rows as well, so their list staying empty is the
        // page's doing and not the server's.
        m_server->setFault(path, FaultServer::Fault::None,
                           featured ? single("f1") : list({item("a")}));
        shown->inject({});
        QTRY_VERIFY(shown->isLoaded());
        QCOMPARE(titles(shown), shownAfter);
    }

    // A tag seen before shows at once, without loading screen or request; a failed tag says
    // "No Videos" and is asked for again on the next entry.
    void taggedVideos()
    {
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/t"), FaultServer::Fault::None,
                           list({item("a"), item("b")}));
        m_server->setFaultOnce(QStringLiteral("/feeds/api/videos/-/s"),
                               FaultServer::Fault::ServerError);
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/e"), FaultServer::Fault::None,
                           list({}));
        QVERIFY(store({{"videoTags", QVariantList {"t", "s", "e"}}}));
        auto *page = this->page<TaggedVideosPage>(QStringLiteral("taggedVideos"));
        page->inject(QStringLiteral("t"));
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(titles(page), QStringList({"a", "b"}));
        m_fx->animation.run(600);

        page->inject(QStringLiteral("s"));
        // The macro tests once before it waits, so inject() must drop the loaded state at once for
        // a tag that still has to be fetched; otherwise the checks below would run on the state
        // left by t.
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(page->showsPlaceholder());
        QVERIFY(titles(page).isEmpty());
        m_fx->animation.run(600);

        page->inject(QStringLiteral("t"));
        // Nothing is waited for here: the rows of t have to be back by the time inject() returns,
        // and the placeholder shown for s has to be gone.
        QVERIFY(!PageFixture::showsLoadingScreen(page));
        QCOMPARE(titles(page), QStringList({"a", "b"}));
        QVERIFY(!page->showsPlaceholder());
        QCOMPARE(m_server->requests(QStringLiteral("/feeds/api/videos/-/t")), 1);

        // The failed tag again: this time its list comes, though empty.
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/s"), FaultServer::Fault::None,
                           list({item("c")}));
        page->inject(QStringLiteral("s"));
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(titles(page), QStringList {"c"});
        QCOMPARE(m_server->requests(QStringLiteral("/feeds/api/videos/-/s")), 2);
        page->inject(QStringLiteral("e"));
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(page->showsPlaceholder());
        QCOMPARE(page->childAt(page->numChildren() - 1), page->placeholder());
    }

    // A slow tag that arrives after another tag was asked for does not take the list, also
    // while the list still waits for the other.
    void taggedVideosRace_data()
    {
        QTest::addColumn<bool>("bothSlow");
        QTest::addRow("other one fast") << false;
        QTest::addRow("both slow") << true;
    }
    void taggedVideosRace()
    {
        QFETCH(bool, bothSlow);
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/slow"), FaultServer::Fault::Slow,
                           list({item("s")}));
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/fast"),
                           bothSlow ? FaultServer::Fault::Slow : FaultServer::Fault::None,
                           list({item("f")}));
        QVERIFY(store({{"videoTags", QVariantList {"slow", "fast"}}}));
        auto *page = this->page<TaggedVideosPage>(QStringLiteral("taggedVideos"));
        // With a slow answer taking SLOW_MS, the one for slow lands at 1.0 of that time. The other
        // tag is asked for at 0.5, so its answer lands soon after 0.5 when fast and at about 1.5
        // when slow too; in that case the wrong answer arrives while the page still waits.
        page->inject(QStringLiteral("slow"));
        // Well apart, so that the first answer lands alone.
        QTest::qWait(FaultServer::SLOW_MS / 2);
        page->inject(QStringLiteral("fast"));
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(titles(page), QStringList {"f"});
        QVERIFY(!page->showsPlaceholder());
        // The late answer is not thrown away but kept under its own tag, and its arrival must
        // leave the shown list as it is. That is why slow can be shown below without a wait or a
        // second request.
        QTRY_COMPARE(page->rows(QStringLiteral("slow")).size(), 1);
        QCOMPARE(titles(page), QStringList {"f"});
        page->inject(QStringLiteral("slow"));
        QCOMPARE(titles(page), QStringList {"s"});
        QCOMPARE(m_server->requests(QStringLiteral("/feeds/api/videos/-/slow")), 1);
    }

    // One item per id, built once; its figures; the reflection once the picture is there; a tap
    // opens the video page and pauses the music.
    void detailsBody_data()
    {
        QTest::addColumn<VideoRecord>("record");
        QTest::addColumn<QString>("figures");
        QTest::addRow("old feed, rated") << YouTubeJsonCService::record(QVariantMap {
            {"uploader", "up"}, {"rating", 4.5}, {"ratingCount", 12}, {"viewCount", 3}})
                                         << "3 views\nup\n4.5 stars 12 ratings";
        QTest::addRow("old feed, no rating given")
            << YouTubeJsonCService::record(QVariantMap {{"uploader", "up"}})
            << "0 views\nup\n0 stars 0 ratings";
        // The live services rate nothing, and count views only at times: no line claims 0 of
        // what they leave out.
        QTest::addRow("peertube") << PeerTubeService::videos(
                                         QStringLiteral("https://p.example"),
                                         "{\"data\":[{\"uuid\":\"u\",\"thumbnailPath\":\"/t.jpg\","
                                         "\"views\":7,\"channel\":{\"displayName\":\"C\"}}]}")
                                         .value()
                                         .value(0)
                                  << "7 views\nC";
        // The view count comes as a string in this answer and still has to give 9 views.
        QTest::addRow("youtube data")
            << YouTubeDataService::videos(
                   "{\"items\":[{\"id\":\"a\",\"snippet\":{\"title\":\"T\",\"channelTitle\":"
                   "\"Ch\",\"thumbnails\":{\"default\":{\"url\":\"https://i/t.jpg\"}}},"
                   "\"statistics\":{\"viewCount\":\"9\"}}]}",
                   QStringLiteral("https://w.example"))
                   .value()
                   .value(0)
            << "9 views\nCh";
        // In a search answer the id is an object holding videoId, and there are no statistics, so
        // only the channel line remains.
        QTest::addRow("youtube data search, uncounted")
            << YouTubeDataService::videos(
                   "{\"items\":[{\"id\":{\"videoId\":\"b\"},\"snippet\":{\"title\":\"T\","
                   "\"channelTitle\":\"Ch\",\"thumbnails\":{\"default\":{\"url\":"
                   "\"https://i/t.jpg\"}}}}]}",
                   QStringLiteral("https://w.example"))
                   .value()
                   .value(0)
            << "Ch";
    }
    void detailsBody()
    {
        QFETCH(VideoRecord, record);
        QFETCH(QString, figures);
        const YouTubeVideo video(record);
        // The date line is taken from the video itself, so the rows need not know how a date is
        // written.
        QCOMPARE(VideoDetailsPageItem::bodyText(video), video.date() + u'\n' + figures);
    }

    // Follows two videos through one page: first visit, change to the other, return, tap. v1 has a
    // picture that loads and v2 has none, so only v1 may get a reflection.
    void details()
    {
        QImage picture(120, 90, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        QTemporaryDir pictures;
        QVERIFY(picture.save(pictures.filePath(QStringLiteral("p.png"))));
        // A server of its own for the picture keeps its request count apart from the video
        // service. It is declared after the directory it serves from, so it is destroyed first.
        FaultServer media(pictures.path());
        QVERIFY(store({}));
        Model *model = m_fx->store.model();
        auto video = std::make_shared<YouTubeVideo>(YouTubeJsonCService::record(QVariantMap {
            {"id", "v1"},
            {"title", "First"},
            {"uploader", "up"},
            {"rating", 4.5},
            {"ratingCount", 12},
            {"uploaded", "2022-06-14T14:05:00Z"},
            {"thumbnail", QVariantMap {{"sqDefault", QString(media.baseUrl() + "p.png")}}}}));
        model->addVideo(video);
        model->addVideo(std::make_shared<YouTubeVideo>(YouTubeJsonCService::record(
            QVariantMap {{"id", "v2"}, {"thumbnail", QVariantMap {{"sqDefault", "x"}}}})));

        auto *details = page<VideoDetailsPage>(QStringLiteral("videoDetails"));
        details->inject(QStringLiteral("v1"));
        VideoDetailsPageItem *item = details->currentItem();
        QVERIFY(item);
        QCOMPARE(item->bodyField()->text(),
                 video->date() + QStringLiteral("\n0 views\nup\n4.5 stars 12 ratings"));
        // Read with no wait after inject(), so the size is due before the picture arrives. It is
        // 12 more than the picture each way: 120 by 90 gives 132 by 102.
        QCOMPARE(item->thumbnail()->width(), 132.0);
        QCOMPARE(item->thumbnail()->height(), 102.0);
        QVERIFY(item->thumbnail()->hasPlayButton());
        // Centred, and as large as the screen's width allows below the title's place.
        const qreal scale = ResizeUtil::getResizedMinDimension(1);
        QCOMPARE(item->button()->width(), 132 * scale);
        QCOMPARE(item->button()->x(), (BasePage::currentWidth() - 132 * scale) / 2);
        QCOMPARE(item->titleField()->y(), ResizeUtil::getResizedHeightDimension(180));
        QTRY_VERIFY(item->reflection());
        QCOMPARE(item->reflection()->y(), item->button()->y() + item->button()->height());

        details->inject(QStringLiteral("v2"));
        QVERIFY(details->currentItem() != item);
        QVERIFY(!item->visible());
        // A reflection that must not come cannot be waited for, so a fixed time gives a wrong one
        // the chance to appear.
        QTest::qWait(50);
        QVERIFY(!details->currentItem()->reflection()); // its picture never came
        details->inject(QStringLiteral("v1"));
        QCOMPARE(details->currentItem(), item);
        QVERIFY(item->reflection());
        QCOMPARE(media.requests(QStringLiteral("/p.png")), 1);

        QList<QUrl> opened;
        QStringList music;
        Controller *controller = m_fx->store.controller();
        // Takes the place of opening a real address and reports success. This and the music
        // listener write to local variables by reference, so neither may be called after the test
        // returns.
        controller->setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        controller->listen<MusicEvent>(MusicEvent::PAUSE_TRACK, &m_fx->stage,
                                       [&](MusicEvent &) { music << QStringLiteral("pause"); });
        WindowController windows(controller, QStringLiteral("videos.test:81"));
        m_fx->stage.show();
        // (66, 51) is half of 132 by 102, the middle of the button in its own coordinates; mapping
        // through the scene turns it into the point on the stage to touch.
        const QPoint at = m_fx->stage.mapFromScene(item->button()->mapToScene(QPointF(66, 51)));
        m_fx->touch.press(at);
        m_fx->touch.release(at);
        QCOMPARE(opened,
                 QList<QUrl> {QUrl(QStringLiteral("http://videos.test:81/v/v1?version=3&fs=1"))});
        QCOMPARE(music, QStringList {"pause"});
    }
};

QTEST_MAIN(TestVideoPages)
#include "tst_videopages.moc"
