/*
 * Drives the album list, the photo grid and the viewer against a real Model and checks positions,
 * texts and indexes. One demo backend serves the whole run, while makeModel builds a new fixture,
 * controller and model for a test and cleanup drops them afterwards. A test that needs pictures
 * under its control calls seedAlbum after makeModel and before the albums are loaded, so the
 * services find their answers in the feed cache. Pages are then loaded through open(), or the
 * albums through loadAlbums() when the viewer is tested alone. Touch tests put the pages on a
 * Stage and send presses through a TouchDriver.
 */
#include "DemoBackend.h"
#include "FaultServer.h"
#include "ModuleFixture.h"
#include "TestSupport.h"
#include "TouchDriver.h"
#include "ViewSearch.h"

#include "controller/WindowController.h"
#include "model/DBProxy.h"
#include "model/PageTypes.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/Photo.h"
#include "model/photos/PhotoAlbum.h"
#include "model/services/flickr/FlickrAlbumService.h"
#include "pages/PhotoAlbumPage.h"
#include "pages/PhotoPreviewPage.h"
#include "pages/PhotosPage.h"
#include "platform/Bitmap.h"
#include "platform/LoaderQueue.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/GraphicButton.h"
#include "ui/list/PhotoAlbumItem.h"
#include "ui/photos/AlbumCover.h"
#include "ui/photos/PhotoThumb.h"
#include "ui/photos/SlideControls.h"
#include "utils/LibBitmap.h"
#include "utils/ResizeUtil.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <algorithm>

// The album list, the grid and the viewer over the content store, with album answers from the
// demo backend or put into the feed cache beforehand.
namespace {

// One element of the photoAlbums list. Its position in that list becomes the album's index, which
// tests pass to the pages.
QJsonObject entry(const QString &service, const QString &id)
{
    return {{QStringLiteral("service"), service}, {QStringLiteral("id"), id}};
}

// The same application module serves every model built here; between tests just the album list and
// the Flickr host differ.
QJsonObject appModule()
{
    return {{QStringLiteral("name"), QStringLiteral("Nova")},
            {QStringLiteral("identifier"), 42},
            {QStringLiteral("backgroundColor"), QStringLiteral("(10,20,30,1)")},
            {QStringLiteral("tableTitleTextColor"), QStringLiteral("(255,255,255,1)")},
            {QStringLiteral("tableSubTextColor"), QStringLiteral("(200,200,200,1)")},
            {QStringLiteral("tableLargeFontSize"), 16},
            {QStringLiteral("tableMediumFontSize"), 13},
            {QStringLiteral("tableSmallFontSize"), 11},
            {QStringLiteral("tabBarButtons"), QJsonArray {QStringLiteral("photos")}}};
}

} // namespace

class TestPhotoPages : public QObject
{
    Q_OBJECT

private:
    // Handed to the backend as its state folder. Being declared before m_backend, it also outlives
    // it on destruction.
    QTemporaryDir m_state;
    // Kept for the whole run, so a test that seeds an id used earlier overwrites the files of the
    // same name.
    QTemporaryDir m_pictures;
    std::unique_ptr<DemoBackend> m_backend;
    // Host and port without a scheme, the form in which both service hosts are put into the
    // settings.
    QString m_host;
    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<Controller> m_controller;
    // Holds a plain pointer to m_controller, so it has to be destroyed before it.
    std::unique_ptr<Model> m_model;

    // flickrHost: the Flickr service's host, the demo backend's unless given.
    Model *makeModel(const QJsonArray &albums, const QString &flickrHost = {})
    {
        // The fixture is built first because the settings used below come from it.
        m_fixture = std::make_unique<ModuleFixture>(QMap<QString, QJsonObject> {
            {QStringLiteral("QXApp"), appModule()},
            {QStringLiteral("QXPhotos"), QJsonObject {{QStringLiteral("photoAlbums"), albums}}}});
        Settings settings = m_fixture->settings();
        // An empty host means the demo backend, so a test can pass a default QString when it wants
        // the service reachable.
        settings.flickrHost = flickrHost.isEmpty() ? m_host : flickrHost;
        settings.picasaHost = m_host;
        settings.flickrApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
        m_controller = std::make_unique<Controller>();
        m_model = std::make_unique<Model>(settings, m_controller.get());
        // loadData is passed as a callback and not called beforehand, so DATA_LOADED cannot fire
        // before waitFor has been entered.
        ModuleFixture::waitFor(m_controller.get(), Model::DATA_LOADED,
                               [this] { m_model->loadData(); });
        // The pointer is borrowed: m_model keeps ownership, and it is valid until cleanup or the
        // next makeModel call.
        return m_model.get();
    }

    // A Flickr album in the feed cache whose pictures are local files of the given sizes, named
    // by their file or, with server, by their address on that server of the pictures folder.
    void seedAlbum(Model *model, const QString &id, const QString &title, const QList<QSize> &sizes,
                   const QString &server = {})
    {
        QJsonArray photos;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            // Names are made of id and position: the third picture of album 2 is 2_2.png.
            // thumbnailOpensTheViewer relies on this to delete one file.
            const QString name = id + u'_' + QString::number(i) + ".png";
            const QString file = m_pictures.filePath(name);
            QImage picture(sizes.at(i), QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            // QVERIFY leaves the function with a plain return on failure, which is why this helper
            // returns void.
            QVERIFY(picture.save(file));
            // The name is appended with nothing between, so the server address must already end
            // with its slash.
            const QString url
                = server.isEmpty() ? QUrl::fromLocalFile(file).toString() : server + name;
            // Both address fields name the same file, so the grid and the viewer draw on the same
            // picture whichever of the two they read.
            photos.append(QJsonObject {{"url_sq", url}, {"url_m", url}});
        }
        // The album's description and its photo list are two separate answers, each cached under
        // its own key. The count given here always agrees with the list because both come from
        // sizes.
        const QJsonObject info {
            {"photoset",
             QJsonObject {{"photos", sizes.size()}, {"title", QJsonObject {{"_content", title}}}}}};
        const QJsonObject list {{"photoset", QJsonObject {{"photo", photos}}}};
        // The cache takes text, so each answer is serialised to JSON as it would arrive from the
        // service.
        const auto text = [](const QJsonObject &o) {
            return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        };
        QVERIFY(model->db()->set(FlickrAlbumService::META_KEY + id, text(info)));
        QVERIFY(model->db()->set(FlickrAlbumService::LIST_KEY + id, text(list)));
    }

    // The albums' data, as the album page loads it before any photo is shown.
    static bool loadAlbums(Model *model)
    {
        // The spy must exist before loadMeta is called. With cached answers the signal may come
        // during the call itself, and then wait() would miss it; the size check covers that case.
        QSignalSpy done(model->albumCollection(), &AlbumCollection::metadataLoaded);
        model->albumCollection()->loadMeta();
        return done.size() == 1 || done.wait(10000);
    }

    // Brings the page in as the container does and waits for its data.
    static bool open(BasePage *page, const QVariant &params = {})
    {
        // The state is polled instead of waiting for a signal, so a page that is finished by the
        // time inject returns passes as well.
        page->inject(params);
        return QTest::qWaitFor([page] { return page->isLoaded(); }, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The coordinates expected below, such as grid columns at 3, 121, 239 and 357, hold for
        // this screen size, so it is set before any page is built.
        ResizeUtil::setScreenSize({480, 800});
        m_backend = std::make_unique<DemoBackend>(m_state.path(),
                                                  QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        QVERIFY2(m_backend->start(), qPrintable(m_backend->error()));
        // Just the authority part is kept, because the settings take a host and not a full
        // address.
        m_host = QUrl(m_backend->contentServer()).authority();
    }
    // Ends the backend while its state folder still exists; the folder goes later, with the test
    // object.
    void cleanupTestCase() { m_backend.reset(); }

    void cleanup()
    {
        // The model goes first as it points to the controller. Dropping the controller after each
        // test also drops the GOTO listeners, whose lambdas refer to local variables of the
        // finished test.
        m_model.reset();
        m_controller.reset();
        m_fixture.reset();
    }

    void albumListShowsAlbumsWithPhotos()
    {
        // The middle album, 99, cannot be had from the backend, so the list has to skip it without
        // renumbering the ones after it.
        Model *model = makeModel({entry("flickr", "72157711000000101"), entry("flickr", "99"),
                                  entry("picasa", "islaverrin/5901234567890123401")});
        PhotosPage page(model, m_controller.get(), PageTypes::PHOTOS);
        QVERIFY(page.isRemote());
        QVERIFY(open(&page));
        QVERIFY(!page.showsEmptyPlaceholder());
        const QList<PhotoAlbumItem *> rows = viewsOf<PhotoAlbumItem>(page.scrollArea());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->album()->index(), 0u);
        // The second row carries index 2, its place in the configured list, and not 1, its place
        // among the rows.
        QCOMPARE(rows.at(1)->album()->index(), 2u);

        const PhotoAlbumItem *row = rows.at(0);
        QCOMPARE(row->titleField()->text(), QStringLiteral("Tidewater Tour: Portland"));
        QCOMPARE(row->countField()->text(), QStringLiteral("(8 photos)"));
        QVERIFY(row->descriptionField()->isHtml());
        QCOMPARE(row->descriptionField()->text(),
                 QStringLiteral("Opening night at the Boathouse. Photos by Priya Castell."));
        // Thumbnail, then the three fields stacked beside it.
        const View *thumbnail = row->thumbnail();
        QCOMPARE(thumbnail->pos(), QPointF(BaseListItem::MARGIN_X(), BaseListItem::MARGIN_Y()));
        QCOMPARE(thumbnail->width(), 115.0);
        // One margin left of the thumbnail, its 115 width and one margin right of it.
        QCOMPARE(row->titleField()->x(), 2 * BaseListItem::MARGIN_X() + 115);
        QCOMPARE(row->titleField()->y(), BaseListItem::MARGIN_Y() + 2);
        // Each field starts where the measured text of the one above ends, so the expected
        // positions follow the font in use.
        QCOMPARE(row->countField()->y(), row->titleField()->y() + row->titleField()->textHeight());
        QCOMPARE(row->descriptionField()->y(),
                 row->countField()->y() + row->countField()->textHeight() + 4);
        // 210 units of a 360 wide layout, scaled to the 480 wide screen: 280.
        QCOMPARE(row->titleField()->fieldWidth(), 210.0 * 480 / 360);
        QVERIFY(row->arrow());
        // Rows may overlap by at most one unit, which leaves room for a shared border line.
        QVERIFY(rows.at(1)->y() >= row->y() + row->height() - 1);

        // A tap opens the album's grid by its index.
        Stage stage(QSize(480, 800));
        // The page is a local object, so it is taken off the stage again at the end of the test,
        // before either is destroyed.
        stage.root()->addChild(&page);
        page.setVisible(true);
        QString gone;
        quint32 index = 0;
        m_controller->listen<GotoEvent>(GotoEvent::GOTO, this, [&](GotoEvent &e) {
            gone = e.page;
            index = e.id;
        });
        TouchDriver touch(&stage);
        // The point is given in the row's own coordinates and converted, so the tap hits the
        // second row wherever the layout has put it.
        const QPointF at = rows.at(1)->mapToScene(QPointF(200, 20));
        touch.press(at);
        touch.release(at);
        QCOMPARE(gone, PageTypes::PHOTO_ALBUM);
        // The event must carry the album's index; the row number would be 1 and would open the
        // failed album.
        QCOMPARE(index, 2u);
        stage.root()->removeChild(&page);
    }

    void albumsThatAllFailedShowThePlaceholder()
    {
        Model *model = makeModel({entry("flickr", "99"), entry("picasa", "nobody/1")});
        PhotosPage page(model, m_controller.get(), PageTypes::PHOTOS);
        QVERIFY(open(&page));
        QVERIFY(viewsOf<PhotoAlbumItem>(page.scrollArea()).isEmpty());
        // An album that failed still counts as answered. Otherwise the page would wait without end
        // and the placeholder would not appear.
        QVERIFY(model->albumCollection()->isDataLoaded());
        QVERIFY(page.showsEmptyPlaceholder());
    }
    // Albums missed because the service could not be reached are asked for again on the next
    // visit, and listed once they come; an album the service refused is not.
    void albumsMissedForNowComeOnTheNextVisit_data()
    {
        // reachable chooses the kind of failure on the first visit, askedAgain says whether the
        // second visit should find the album.
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("askedAgain");
        QTest::addRow("service unreachable") << false << true;
        QTest::addRow("album refused") << true << false;
    }
    void albumsMissedForNowComeOnTheNextVisit()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, askedAgain);
        QString host;
        // The system picks a free port, and the listener closes at the end of this block. The
        // address is then well formed but nobody answers there, so the connection fails instead of
        // being refused by the service.
        if (!reachable) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        }
        // With reachable set, host is still empty and the demo backend is asked, which answers
        // that it has no album 99.
        Model *model = makeModel({entry("flickr", "99")}, host);
        PhotosPage page(model, m_controller.get(), PageTypes::PHOTOS);
        QVERIFY(open(&page));
        QVERIFY(page.showsEmptyPlaceholder());

        // The album is to be had now.
        seedAlbum(model, QStringLiteral("99"), QStringLiteral("Back"), {QSize(20, 20)});
        // The seeded answer sits in the cache and changes nothing by itself: a row appears only if
        // this visit makes the collection ask for the album again.
        QVERIFY(open(&page));
        QCOMPARE(viewsOf<PhotoAlbumItem>(page.scrollArea()).size(), askedAgain ? 1 : 0);
        QCOMPARE(page.showsEmptyPlaceholder(), !askedAgain);
    }

    void gridPlacesFourToARow()
    {
        Model *model = makeModel({entry("flickr", "5")});
        seedAlbum(model, "5", "Five", {{40, 30}, {40, 30}, {40, 30}, {40, 30}, {40, 30}});
        // The last argument is the album's index in the configured list, not its service id.
        PhotoAlbumPage page(model, m_controller.get(), PageTypes::PHOTO_ALBUM, 0);
        QVERIFY(page.isRemote());
        QVERIFY(open(&page));
        QCOMPARE(page.title(), QStringLiteral("Five"));
        QCOMPARE(page.album(), model->albumCollection()->album(0));
        const QList<PhotoThumb *> thumbs = viewsOf<PhotoThumb>(page.scrollArea());
        QCOMPARE(thumbs.size(), 5);
        // Cells are 115 wide with a gap of 3, so columns start at 3 + 118 * i. The fourth ends at
        // 472, within 480, and the fifth photo wraps to the second row at y 121.
        const QList<QPointF> expected {{3, 3}, {121, 3}, {239, 3}, {357, 3}, {3, 121}};
        for (int i = 0; i < thumbs.size(); ++i) {
            QCOMPARE(thumbs.at(i)->pos(), expected.at(i));
            QCOMPARE(thumbs.at(i)->photoIndex(), quint32(i));
        }
        // The second row starts at 121 and is 115 high, giving 236 with no gap added below it.
        QCOMPARE(page.contentHeight(), 121.0 + 115);
        // Pictures fill in as they arrive, cut square.
        QVERIFY(QTest::qWaitFor(
            [&] { return !static_cast<Bitmap *>(thumbs.last()->picture())->image().isNull(); },
            10000));
        // The source is 40 x 30, so the thumbnail has been both enlarged and cropped to reach a
        // full square.
        QCOMPARE(static_cast<Bitmap *>(thumbs.last()->picture())->image().size(), QSize(115, 115));
    }

    // Thumbnails the network could not bring are asked for again on the album's next visit;
    // a grid that has them all is kept as it is.
    void gridMissingPicturesOnTheNextVisit_data()
    {
        QTest::addColumn<bool>("serverDown");
        QTest::addRow("server down") << true;
        QTest::addRow("pictures there") << false;
    }
    void gridMissingPicturesOnTheNextVisit()
    {
        QFETCH(bool, serverDown);
        FaultServer server(m_pictures.path());
        // Port and address are read while the server still listens. The cached addresses then name
        // a port that can be closed now and opened again later.
        const quint16 port = server.serverPort();
        const QString base = server.baseUrl();
        if (serverDown)
            server.close();
        Model *model = makeModel({entry("flickr", "7")});
        seedAlbum(model, "7", "Seven", {{40, 30}, {40, 30}}, base);
        PhotoAlbumPage page(model, m_controller.get(), PageTypes::PHOTO_ALBUM, 0);
        QVERIFY(open(&page));
        // The loader queues are children of the album, so having none left means the grid's loads
        // are over, whether they succeeded or failed.
        PhotoAlbum *album = model->albumCollection()->album(0);
        // The grid's loads have ended.
        QTRY_VERIFY(album->findChildren<LoaderQueue *>().isEmpty());
        // True only with both thumbnails present and an image in each, so an empty grid does not
        // pass as complete.
        const auto pictured = [&page] {
            const QList<PhotoThumb *> thumbs = viewsOf<PhotoThumb>(page.scrollArea());
            return thumbs.size() == 2 && std::none_of(thumbs.cbegin(), thumbs.cend(), [](auto *t) {
                       return static_cast<Bitmap *>(t->picture())->image().isNull();
                   });
        };
        QCOMPARE(pictured(), !serverDown);
        // A QPointer turns null when the thumbnail is deleted. The later comparison therefore
        // cannot be fooled by a new thumbnail placed at the old address.
        const QPointer<PhotoThumb> first = viewsOf<PhotoThumb>(page.scrollArea()).first();

        // It has to be the same port, because the addresses in the cache still contain it.
        if (serverDown)
            QVERIFY(server.listen(QHostAddress::LocalHost, port));
        QVERIFY(open(&page));
        // Waits, since a rebuilt grid gets its pictures some time after open() returns; a kept
        // grid passes at once.
        QTRY_VERIFY(pictured());
        // Built again only when it missed pictures.
        QCOMPARE(viewsOf<PhotoThumb>(page.scrollArea()).first() == first.data(), !serverDown);
    }

    void viewerWrapsAround_data()
    {
        // Stepping wraps at both ends: with 3 photos, back from 0 gives 2 and on from 2 gives 0.
        // With a single photo both directions end on 0 again.
        QTest::addColumn<int>("photos");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("shown");
        QTest::addRow("3: previous on the first") << 3 << 0 << false << 2;
        QTest::addRow("3: next on the last") << 3 << 2 << true << 0;
        QTest::addRow("3: next in the middle") << 3 << 1 << true << 2;
        QTest::addRow("3: previous in the middle") << 3 << 1 << false << 0;
        QTest::addRow("1: previous") << 1 << 0 << false << 0;
        QTest::addRow("1: next") << 1 << 0 << true << 0;
    }
    void viewerWrapsAround()
    {
        QFETCH(int, photos);
        QFETCH(int, start);
        QFETCH(bool, next);
        QFETCH(int, shown);
        Model *model = makeModel({entry("flickr", "1")});
        seedAlbum(model, "1", "Album", QList<QSize>(photos, QSize(40, 30)));
        // No album page is opened here, so the album data must be loaded by hand before showPhoto
        // can use an index.
        QVERIFY(loadAlbums(model));
        PhotoPreviewPage viewer(model, m_controller.get(), PageTypes::PHOTO_PREVIEW);
        viewer.showPhoto(0, start);
        QCOMPARE(viewer.currentIndex(), start);
        if (next)
            viewer.showNext();
        else
            viewer.showPrevious();
        QCOMPARE(viewer.currentIndex(), shown);
        const QList<Photo *> &album = model->albumCollection()->album(0)->photos();
        QCOMPARE(viewer.currentPhoto(), album.at(shown));
        // Only the photo shown is on the page, under the strip.
        int onPage = 0;
        // A photo is itself a view, and the comparison adds 1 for each one whose parent is the
        // viewer. The one left behind must have been taken off, even when a lone photo follows
        // itself.
        for (Photo *photo : album)
            onPage += photo->parentView() == &viewer;
        QCOMPARE(onPage, 1);
        // The last child is drawn on top, so a newly shown photo has to be inserted beneath the
        // strip and not appended.
        QCOMPARE(viewer.childIndex(viewer.controls()), viewer.numChildren() - 1);
        QCOMPARE(viewer.title(), QStringLiteral("Photo Preview"));
    }

    void stripScale_data()
    {
        // The scale stops growing at 1.5: a page of 800 gets the same as one of 480. At 320 it
        // falls just below 1, to about 0.967.
        QTest::addColumn<qreal>("pageWidth");
        QTest::addColumn<qreal>("scale");
        QTest::addRow("480") << 480.0 << 1.5;
        QTest::addRow("wider") << 800.0 << 1.5;
        QTest::addRow("320") << 320.0 << 29.0 / 30;
    }
    void stripScale()
    {
        QFETCH(qreal, pageWidth);
        QFETCH(qreal, scale);
        QCOMPARE(PhotoPreviewPage::controlsScale(pageWidth), scale);
    }

    void fitting_data()
    {
        // One factor applies to both sides, the smaller of 400 / width and 600 / height, and never
        // more than 1, so small pictures keep their size.
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("fitted");
        // On a 400 x 600 page.
        QTest::addRow("smaller than the page") << QSizeF(200, 100) << QSizeF(200, 100);
        QTest::addRow("the page's size") << QSizeF(400, 600) << QSizeF(400, 600);
        QTest::addRow("twice as wide") << QSizeF(800, 400) << QSizeF(400, 200);
        // The height fits but the width does not: 400 / 500 = 0.8, and 600 * 0.8 = 480.
        QTest::addRow("wider, less flat than wide") << QSizeF(500, 600) << QSizeF(400, 480);
        // Here the height decides although the width fits: 600 / 1200 = 0.5 gives 150 x 600.
        QTest::addRow("taller than the page's ratio") << QSizeF(300, 1200) << QSizeF(150, 600);
        QTest::addRow("taller, page ratio exactly") << QSizeF(800, 1200) << QSizeF(400, 600);
    }
    void fitting()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, fitted);
        QCOMPARE(PhotoPreviewPage::fittedSize(picture, QSizeF(400, 600)), fitted);
    }

    // From a tap on a thumbnail to the photo fitted and centred in the viewer.
    void thumbnailOpensTheViewer()
    {
        // The tested album is the second one, so an index that was lost and left at 0 would show.
        Model *model = makeModel({entry("flickr", "1"), entry("flickr", "2")});
        seedAlbum(model, "1", "One", {{40, 30}});
        const QSizeF page(BasePage::currentWidth(), BasePage::currentHeight());
        // One small picture, one wider than the page that must shrink, and one whose file is
        // removed next.
        seedAlbum(model, "2", "Two", {{40, 30}, {960, 300}, {10, 10}});
        // The third photo's picture never arrives.
        QVERIFY(QFile::remove(m_pictures.filePath("2_2.png")));
        Stage stage(QSize(480, 800));
        WindowController windows(m_controller.get(), QStringLiteral("video.test"));
        PhotoAlbumPage album(model, m_controller.get(), PageTypes::PHOTO_ALBUM, 1);
        PhotoPreviewPage viewer(model, m_controller.get(), PageTypes::PHOTO_PREVIEW);
        stage.root()->addChild(&album);
        stage.root()->addChild(&viewer);
        album.setVisible(true);
        QVERIFY(open(&album));
        QString requested;
        m_controller->listen<GotoEvent>(GotoEvent::GOTO, this,
                                        [&requested](GotoEvent &e) { requested = e.page; });

        const QList<PhotoThumb *> thumbs = viewsOf<PhotoThumb>(album.scrollArea());
        TouchDriver touch(&stage);
        const QPointF at = thumbs.at(1)->mapToScene(QPointF(50, 50));
        touch.press(at);
        touch.release(at);
        // The event names the viewer's page; which photo to show is checked on the viewer itself
        // below.
        QCOMPARE(requested, PageTypes::PHOTO_PREVIEW);
        viewer.setVisible(true);
        // The test has not called showPhoto yet, so album and index can have reached the viewer
        // only through the tap.
        QCOMPARE(viewer.currentAlbum(), 1u);
        QCOMPARE(viewer.currentIndex(), 1);
        Photo *photo = viewer.currentPhoto();
        QVERIFY(QTest::qWaitFor([photo] { return photo->isLoaded(); }, 10000));
        QVERIFY(!viewer.icon()->visible());
        QCOMPARE(photo->width(), page.width());
        // The width is cut from 960 to the page's, and the height follows by the same factor: on a
        // 480 wide page, 150.
        QCOMPARE(photo->height(), page.width() * 300 / 960);
        QCOMPARE(photo->pos(), QPointF(0, (page.height() - photo->height()) / 2));

        // Back to a small photo seen before: at once, at its own size, centred.
        viewer.showPrevious();
        viewer.showNext();
        viewer.showPrevious();
        // This wait lets the small photo finish loading, so that leaving it and coming back is a
        // visit to a loaded photo.
        QVERIFY(QTest::qWaitFor([&] { return viewer.currentPhoto()->isLoaded(); }, 10000));
        viewer.showNext();
        viewer.showPrevious();
        Photo *small = viewer.currentPhoto();
        // No events are processed since showPrevious, so icon, size and position must already be
        // right when the call returns.
        QVERIFY(!viewer.icon()->visible());
        QCOMPARE(QSizeF(small->width(), small->height()), QSizeF(40, 30));
        QCOMPARE(small->pos(), QPointF((page.width() - 40) / 2, (page.height() - 30) / 2));

        // Without its picture a photo leaves the large icon in the middle; paging goes on.
        viewer.showPhoto(1, 2);
        // The icon shows at once, and again after a pause that gives the failing load time to end:
        // the failure must not hide it.
        QVERIFY(viewer.icon()->visible());
        QTest::qWait(200);
        QVERIFY(viewer.icon()->visible());
        QCOMPARE(viewer.icon()->x(), (page.width() - viewer.icon()->width()) / 2);
        viewer.showNext();
        // Paging on from the last photo wraps to 0, which was loaded earlier, so the icon goes
        // without a wait.
        QCOMPARE(viewer.currentIndex(), 0);
        QVERIFY(!viewer.icon()->visible());
        stage.root()->removeChild(&album);
        stage.root()->removeChild(&viewer);
    }

    void stripFadesWithTheTouch()
    {
        // Animation time moves only through driver.run, so the fade times below do not depend on
        // how fast the test runs.
        ManualAnimationDriver driver;
        Model *model = makeModel({entry("flickr", "1")});
        seedAlbum(model, "1", "One", {{40, 30}, {40, 30}});
        QVERIFY(loadAlbums(model));
        Stage stage(QSize(480, 800));
        PhotoPreviewPage viewer(model, m_controller.get(), PageTypes::PHOTO_PREVIEW);
        stage.root()->addChild(&viewer);
        viewer.setVisible(true);
        viewer.showPhoto(0, 0);
        SlideControls *controls = viewer.controls();
        // The strip starts hidden; showing a photo does not bring it up, a touch does.
        QCOMPARE(controls->alpha(), 0.0);
        QCOMPARE(controls->scaleX(), 1.5);
        QCOMPARE(controls->x(), BasePage::currentWidth() / 2 - controls->width() / 2);
        QCOMPARE(controls->y(), BasePage::currentHeight() - controls->height() - 50);

        TouchDriver touch(&stage);
        const QPointF middle = viewer.mapToScene(QPointF(240, 200));
        touch.press(middle);
        driver.run(500);
        QCOMPARE(controls->alpha(), 1.0);
        touch.release(middle);
        // The strip is still fully visible 2900 ms after the release and gone 700 ms later, so the
        // wait and the fade together end within 3600 ms.
        driver.run(2900);
        QCOMPARE(controls->alpha(), 1.0);
        driver.run(700);
        QCOMPARE(controls->alpha(), 0.0);

        // A touch within the wait keeps the strip up for as long as the finger stays.
        touch.press(middle);
        driver.run(500);
        touch.release(middle);
        driver.run(1000);
        // Pressed 1000 ms after the release, with the hiding still pending. The 5000 ms that
        // follow are longer than wait and fade together, so the strip stays up only if the press
        // cancelled it.
        touch.press(middle);
        driver.run(5000);
        QCOMPARE(controls->alpha(), 1.0);
        touch.release(middle);

        // The buttons work whatever the strip's opacity.
        driver.run(4000);
        QCOMPARE(controls->alpha(), 0.0);
        // The strip is at opacity 0 here, so the tap proves that hit testing does not look at
        // opacity.
        const QPointF next = controls->btnNext()->mapToScene(QPointF(5, 5));
        touch.press(next);
        touch.release(next);
        QCOMPARE(viewer.currentIndex(), 1);
        stage.root()->removeChild(&viewer);
    }

    // A horizontal swipe across the photo shows a neighbour as the strip's buttons do, with the
    // same wrap; a short or mostly vertical move changes nothing.
    void swipeShowsNeighbours_data()
    {
        // move is the finger's whole path from press to release; negative x is leftward. 150 units
        // across are enough for a swipe, 40 are not.
        QTest::addColumn<int>("start");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<int>("shown");
        QTest::addRow("leftward: next") << 1 << QPointF(-150, 10) << 2;
        QTest::addRow("leftward on the last: the first") << 2 << QPointF(-150, 0) << 0;
        QTest::addRow("rightward: previous") << 1 << QPointF(150, -10) << 0;
        QTest::addRow("rightward on the first: the last") << 0 << QPointF(150, 0) << 2;
        QTest::addRow("too short") << 1 << QPointF(-40, 0) << 1;
        // The move is 120 across and 100 down: the horizontal part is the larger, yet it does not
        // count as a swipe.
        QTest::addRow("mostly down") << 1 << QPointF(-120, 100) << 1;
    }
    void swipeShowsNeighbours()
    {
        QFETCH(int, start);
        QFETCH(QPointF, move);
        QFETCH(int, shown);
        // The driver is never run in this test, so the new index must be in place on release and
        // not after an animation.
        ManualAnimationDriver driver;
        Model *model = makeModel({entry("flickr", "1")});
        seedAlbum(model, "1", "One", {{40, 30}, {40, 30}, {40, 30}});
        QVERIFY(loadAlbums(model));
        Stage stage(QSize(480, 800));
        PhotoPreviewPage viewer(model, m_controller.get(), PageTypes::PHOTO_PREVIEW);
        stage.root()->addChild(&viewer);
        viewer.setVisible(true);
        viewer.showPhoto(0, start);

        TouchDriver touch(&stage);
        const QPointF from = viewer.mapToScene(QPointF(240, 150));
        touch.press(from);
        // The path is sent in two steps, as a real finger would report it: for (-150, 10) from
        // (240, 150) on the page, by way of (165, 155) to (90, 160).
        touch.move(from + move / 2);
        touch.move(from + move);
        touch.release(from + move);
        QCOMPARE(viewer.currentIndex(), shown);
        // Index and photo are checked separately, so a swipe that changes the number but leaves
        // the old photo up fails.
        QCOMPARE(viewer.currentPhoto(), model->albumCollection()->album(0)->photos().at(shown));
        stage.root()->removeChild(&viewer);
    }
};

// The test class is declared in a source file and not in a header, so its moc output has to be
// included below, after the class is complete.
QTEST_MAIN(TestPhotoPages)
#include "tst_photopages.moc"
