/*
 * Runs the music page on a stage against a store filled from literal data, and separately checks
 * the cache that makes track catalogues ahead of time. Each test and data row gets a fresh fixture
 * from init. The page tests then call build, which writes the data, loads the store and only then
 * makes the page, so the data has to be complete beforehand. Store content, which brings the
 * covers, loads as a separate step, so rows can be looked at before and after it. The catalogue
 * tests pass maps straight to TrackCatalogCache and use no page.
 */
#include "MusicFixture.h"
#include "TestSupport.h"
#include "TouchDriver.h"

#include "events/GotoEvent.h"
#include "model/music/TrackCatalogCache.h"
#include "pages/MusicPage.h"
#include "platform/Bitmap.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/list/MusicItem.h"
#include "utils/DynamicImage.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

class TestMusic : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application object, while the platform can
    // still be chosen. It has to stay public and static to be found.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<MusicFixture> m_store;
    // Set by build and not cleared in cleanup, so it may be read only after build has run in the
    // same test.
    MusicPage *m_page = nullptr;

    // ids is a QVariant rather than a list so that an invalid value can stand for a list that is
    // missing altogether.
    void build(const QVariant &ids, const QVariantMap &albums, const QVariantMap &tracks,
               bool content = false)
    {
        m_store->write(ids, albums, tracks);
        m_store->loadStore();
        m_page = new MusicPage(m_store->store.get(), &m_store->bus, QStringLiteral("music"));
        m_store->stage.root()->addChild(m_page);
        // Content comes after the page is on the stage, so the rows already exist when their
        // covers arrive.
        if (content)
            m_store->loadStoreContent();
    }

    // Forty tracks, "Track 11" to "Track 50", of one album with a cover: more than a screen.
    void buildOneAlbum(bool content)
    {
        const QString cover = m_store->writeImage("albums/1.png", QSize(40, 30));
        QVariantList ids;
        QVariantList listed;
        QVariantMap tracks;
        for (int id = 11; id < 51; ++id) {
            // The page's list holds the ids as numbers but the album holds them as text. Albums
            // are matched by text, so numbers in listed would leave all forty rows without album
            // and cover.
            ids << id;
            listed << QString::number(id);
            tracks.insert(QStringLiteral("QXTrack[%1]").arg(id),
                          MusicFixture::track(QStringLiteral("Track %1").arg(id)));
        }
        build(ids, {{"QXAlbum[1]", MusicFixture::album("Album", listed, {}, cover)}}, tracks,
              content);
    }

    // Gives one row as id|track name|album name, with an empty part where a record is missing,
    // such as "99||". Both names go into one arg call, which fills them in a single pass, so a
    // name that itself contains %3 is not expanded again.
    static QString describe(const MusicItem *item)
    {
        const TrackCatalog::Entry &e = item->entry();
        return QStringLiteral("%1|%2|%3").arg(e.trackID).arg(e.trackName, e.albumName);
    }

private Q_SLOTS:
    void init()
    {
        // The screen size is set through a static call and rowLayout changes it, so it is put back
        // before every test and data row.
        ResizeUtil::setScreenSize(QSize(480, 800));
        m_store = std::make_unique<MusicFixture>();
    }
    void cleanup() { m_store.reset(); }

    void rows_data()
    {
        QTest::addColumn<QVariant>("ids");
        QTest::addColumn<QVariantMap>("albums");
        QTest::addColumn<QVariantMap>("tracks");
        QTest::addColumn<QStringList>("expected"); // id|track name|album name, top to bottom

        using F = MusicFixture;
        // Track 12 stands in both albums, which is what lets the rows below show that the first
        // one wins.
        const QVariantMap albums {{"QXAlbum[1]", F::album("First", {"11", "12"})},
                                  {"QXAlbum[2]", F::album("Second", {"12", "13"})}};
        const QVariantMap tracks {{"QXTrack[11]", F::track("Eleven")},
                                  {"QXTrack[12]", F::track("Twelve")},
                                  {"QXTrack[13]", F::track("Thirteen")}};

        // An invalid QVariant means there is no list, which is different input from the empty list
        // in the next row. Both must give no rows.
        QTest::addRow("missing list") << QVariant() << albums << tracks << QStringList();
        QTest::addRow("empty list")
            << QVariant(QVariantList()) << albums << tracks << QStringList();
        QTest::addRow("list order, not album order")
            << QVariant(QVariantList {13, 11, 12}) << albums << tracks
            << QStringList {"13|Thirteen|Second", "11|Eleven|First", "12|Twelve|First"};
        QTest::addRow("id listed twice gives two rows")
            << QVariant(QVariantList {11, 11}) << albums << tracks
            << QStringList {"11|Eleven|First", "11|Eleven|First"};
        QTest::addRow("first album of two that list the track")
            << QVariant(QVariantList {12}) << albums << tracks << QStringList {"12|Twelve|First"};
        QTest::addRow("album listing ids as numbers matches none")
            << QVariant(QVariantList {21})
            << QVariantMap {{"QXAlbum[1]", F::album("Numbers", {21})}}
            << QVariantMap {{"QXTrack[21]", F::track("Twenty-one")}}
            << QStringList {"21|Twenty-one|"};
        // Read as numbers, "011", "+12", " 13" and "-05" would all equal a listed id, yet only the
        // exact text "-5" matches. That id has an album but no track record, so its name stays
        // empty while its album is shown.
        QTest::addRow("album text other than the id's own matches none")
            << QVariant(QVariantList {11, 12, 13, -5})
            << QVariantMap {{"QXAlbum[1]", F::album("Padded", {"011", "+12", " 13", "-05"})},
                            {"QXAlbum[2]", F::album("Negative", {"-5"})}}
            << tracks << QStringList {"11|Eleven|", "12|Twelve|", "13|Thirteen|", "-5||Negative"};
        QTest::addRow("no track record, no album")
            << QVariant(QVariantList {11, 99}) << albums << tracks
            << QStringList {"11|Eleven|First", "99||"};
    }
    void rows()
    {
        QFETCH(QVariant, ids);
        QFETCH(QVariantMap, albums);
        QFETCH(QVariantMap, tracks);
        QFETCH(QStringList, expected);
        build(ids, albums, tracks);

        QStringList shown;
        // Starting at -1 lets the first row stand at y 0. After that each row has to be strictly
        // lower than the one before.
        qreal lastY = -1;
        for (const MusicItem *item : m_page->items()) {
            shown << describe(item);
            QVERIFY2(item->y() > lastY, "rows stand one below the other");
            lastY = item->y();
        }
        QCOMPARE(shown, expected);
    }

    void rowLayout_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("thumb");
        QTest::addColumn<qreal>("titleX");
        // Both expected values scale with the screen width over 360 and ignore the height: 75
        // becomes 100 at 480 and about 66.7 at 320, while 82 becomes about 109.3 and 72.9.
        QTest::addRow("480 x 800") << QSize(480, 800) << 100.0 << 82 * 480 / 360.0;
        QTest::addRow("320 x 480") << QSize(320, 480) << 75 * 320 / 360.0 << 82 * 320 / 360.0;
    }
    void rowLayout()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, thumb);
        QFETCH(qreal, titleX);
        // Replaces the size from init and has to come before the sizes are read and the rows are
        // made.
        ResizeUtil::setScreenSize(screen);
        QCOMPARE(MusicPage::THUMB_SIZE(), thumb);
        QCOMPARE(MusicItem::titleX(), titleX);

        const QString cover = m_store->writeImage("albums/1.png", QSize(40, 30));
        // Only the first album's image is written to disk. This path names none, so the second
        // row's cover stays unloaded.
        const QString missing = QStringLiteral("qxconfig:///albums/missing.png");
        build(QVariantList {11, 12},
              {{"QXAlbum[1]", MusicFixture::album("Album", {"11"}, {}, cover)},
               {"QXAlbum[2]", MusicFixture::album("Gone", {"12"}, {}, missing)}},
              {{"QXTrack[11]", MusicFixture::track("Track")},
               {"QXTrack[12]", MusicFixture::track("Other")}},
              true);

        const MusicItem *loaded = m_page->items().at(0);
        // Nothing waits here: loadStoreContent must have finished the cover by the time build
        // returns.
        QVERIFY(loaded->albumCover()->isLoaded());
        // The picture is stretched to the square, whatever its own size.
        QCOMPARE(loaded->albumCover()->width(), thumb);
        QCOMPARE(loaded->albumCover()->height(), thumb);
        QCOMPARE(loaded->albumCover()->y(), BaseListItem::MARGIN_Y());
        QCOMPARE(loaded->trackField()->pos(), QPointF(titleX, BaseListItem::MARGIN_Y() + 2));
        // The album line hangs below the measured height of the title, not at a fixed offset.
        QCOMPARE(loaded->albumField()->y(),
                 loaded->trackField()->y() + loaded->trackField()->textHeight() + 2);
        QVERIFY(loaded->arrow());

        // A cover that never loads leaves the row its height.
        const MusicItem *broken = m_page->items().at(1);
        QVERIFY(!broken->albumCover()->isLoaded());
        // The bound shows that the cover's space is kept, and the equality with the loaded row
        // shows that a failed load changes nothing else in the height.
        QVERIFY(broken->height() >= thumb + BaseListItem::MARGIN_Y());
        QCOMPARE(broken->height(), loaded->height());
    }

    // A row far down the list draws only once scrolled to, and shows the artwork it queued on
    // the store when it was made.
    void farRowDrawsWithItsArtwork()
    {
        buildOneAlbum(true);
        m_page->setVisible(true);
        MusicItem *last = m_page->items().last();
        QVERIFY(!last->isDrawn());
        // Moving the area up by the row's own y brings that row to the top of the view. Drawing
        // has to happen within this call, as the next check follows at once.
        m_page->scrollArea()->setY(-last->y());
        QVERIFY(last->isDrawn());
        QVERIFY(last->albumCover()->isLoaded());
        QCOMPARE(last->albumCover()->height(), MusicPage::THUMB_SIZE());
        QCOMPARE(last->trackField()->text(), QStringLiteral("Track 50"));
    }

    // Rows of one album drawn before the content loads get the cover when it arrives, and all
    // of them show the one picture the store loaded.
    void albumRowsShareTheirCover()
    {
        buildOneAlbum(false);
        m_page->setVisible(true);
        MusicItem *first = m_page->items().first();
        QVERIFY(first->isDrawn());
        QVERIFY(!first->albumCover()->isLoaded());

        m_store->loadStoreContent();
        QVERIFY(first->albumCover()->isLoaded());
        QCOMPARE(first->albumCover()->width(), MusicPage::THUMB_SIZE());
        MusicItem *last = m_page->items().last();
        // The first row was drawn before the content came and the last one is scrolled to after
        // it, so both orders must lead to the same picture.
        m_page->scrollArea()->setY(-last->y());
        QVERIFY(last->albumCover()->isLoaded());
        // Without this check two null sources would compare equal and the next line would pass
        // with no picture at all.
        QVERIFY(first->albumCover()->bitmap()->source());
        QCOMPARE(last->albumCover()->bitmap()->source(), first->albumCover()->bitmap()->source());
    }

    void tapOpensSong()
    {
        build(QVariantList {11, 12}, {{"QXAlbum[1]", MusicFixture::album("A", {"11", "12"})}},
              {{"QXTrack[11]", MusicFixture::track("One")},
               {"QXTrack[12]", MusicFixture::track("Two")}});
        m_page->setVisible(true);
        QVariant params;
        QString page;
        m_store->bus.listen<GotoEvent>(GotoEvent::GOTO, m_page, [&](GotoEvent &e) {
            page = e.page;
            params = e.params;
        });
        const MusicItem *second = m_page->items().at(1);
        // The touch driver works on the stage, so the point is mapped from the row to the scene.
        // At 480 wide the title begins near 109, which puts x 150 on the text side of the row.
        const QPointF at = second->mapToScene(QPointF(150, second->height() / 2));
        TouchDriver touch(&m_store->stage);
        touch.press(at);
        // Releasing at the very point of the press keeps this a tap and not a drag.
        touch.release(at);
        QCOMPARE(page, QStringLiteral("songDetails"));
        QCOMPARE(params.toMap().value("trackID").toInt(), 12);
        QCOMPARE(params.toMap().value("trackName").toString(), QStringLiteral("Two"));
    }

    // A catalogue made ahead is handed out only while the modules it read are still the ones
    // asked about; one made from modules that changed since is not.
    void catalogueMadeAhead()
    {
        const QVariantMap music {{"playableTrackIDs", QVariantList {11}}};
        const auto tracksNamed = [](const QString &name) {
            const QVariantMap record {{"id", "11"}, {"name", name}};
            // The same record goes in under its id and in the array, so the name is the same
            // whichever of the two is read.
            return QVariantMap {{"track", QVariantMap {{"11", record}}},
                                {"trackArray", QVariantList {record}}};
        };
        const QVariantMap tracks = tracksNamed(QStringLiteral("Eleven"));

        TrackCatalogCache cache;
        cache.prepare(music, {}, tracks);
        const std::shared_ptr<const TrackCatalog> made = cache.get(music, {}, tracks);
        QCOMPARE(made->entries().at(0).trackName, QStringLiteral("Eleven"));
        cache.prepare(music, {}, tracks);
        // Comparing the shared pointers checks for the same object: preparing again from unchanged
        // modules must not replace the catalogue already made.
        QCOMPARE(cache.get(music, {}, tracks), made);

        // The prepared catalogue says "Stale" but the one asked for is "Renamed", so get has to
        // make a new one. Asking for the first modules again must then give "Eleven", not the
        // latest result.
        cache.prepare(music, {}, tracksNamed(QStringLiteral("Stale")));
        const QVariantMap renamed = tracksNamed(QStringLiteral("Renamed"));
        QCOMPARE(cache.get(music, {}, renamed)->entries().at(0).trackName,
                 QStringLiteral("Renamed"));
        QCOMPARE(cache.get(music, {}, tracks)->entries().at(0).trackName, QStringLiteral("Eleven"));
    }

    // The catalogue handed out while a worker still makes it reads the same as one made on the
    // spot, also when every pool thread is held and its first reader has to make it.
    void catalogueReadWhileInTheMaking_data()
    {
        QTest::addColumn<bool>("poolHeld");
        QTest::addRow("pool free") << false;
        QTest::addRow("pool held") << true;
    }
    void catalogueReadWhileInTheMaking()
    {
        QFETCH(bool, poolHeld);
        QVariantList ids;
        QVariantMap byId;
        QVariantList records;
        for (int id = 1; id <= 300; ++id) {
            ids.append(id);
            const QVariantMap record {{"id", QString::number(id)}, {"name", QString::number(id)}};
            byId.insert(QString::number(id), record);
            records.append(record);
        }
        const QVariantMap music {{"playableTrackIDs", ids}};
        const QVariantMap tracks {{"track", byId}, {"trackArray", records}};
        QThreadPool *pool = QThreadPool::globalInstance();
        // Starts with no permits, so each acquire below blocks until the release at the end.
        QSemaphore gate;
        if (poolHeld) {
            // One blocked task per thread fills the pool, so work queued by prepare cannot start
            // and get has to make the catalogue itself instead of waiting for it.
            for (int i = 0; i < pool->maxThreadCount(); ++i)
                pool->start([&gate] { gate.acquire(); });
        }
        TrackCatalogCache cache;
        cache.prepare(music, {}, tracks);
        const std::shared_ptr<const TrackCatalog> ahead = cache.get(music, {}, tracks);
        const TrackCatalog now(music, {}, tracks);
        QCOMPARE(ahead->size(), now.size());
        // The ids start at 1, so id 300 stands at index 299.
        QCOMPARE(ahead->indexOf(300), 299);
        QCOMPARE(ahead->entries().at(41).trackName, now.entries().at(41).trackName);
        // The release must come before waitForDone, which would otherwise wait forever on the held
        // threads. The wait in turn keeps gate alive until the tasks that refer to it have ended.
        // With the pool free the permits simply go unused.
        gate.release(pool->maxThreadCount());
        pool->waitForDone();
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included after its
// definition.
QTEST_MAIN(TestMusic)
#include "tst_music.moc"
