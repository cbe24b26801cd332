#include "DemoBackend.h"
#include "ModuleFixture.h"
#include "TestSupport.h"
#include "TouchDriver.h"
#include "ViewSearch.h"

#include "model/DBProxy.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/FlickrAlbum.h"
#include "model/photos/IPhotoAlbum.h"
#include "pages/PhotosPage.h"
#include "pages/abstract/PageTypes.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/list/PhotoAlbumItem.h"
#include "utils/ResizeUtil.h"

#include <QJsonArray>
#include <QTest>

// The album list, the grid and the viewer over the content store, with album answers from the
// demo backend or put into the feed cache beforehand.
namespace {

QJsonObject entry(const QString &service, const QString &id)
{
    return {{QStringLiteral("service"), service}, {QStringLiteral("id"), id}};
}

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
    QTemporaryDir m_state;
    std::unique_ptr<DemoBackend> m_backend;
    QString m_host;
    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Model> m_model;

    Model *makeModel(const QJsonArray &albums)
    {
        m_fixture = std::make_unique<ModuleFixture>(QMap<QString, QJsonObject> {
            {QStringLiteral("QXApp"), appModule()},
            {QStringLiteral("QXPhotos"), QJsonObject {{QStringLiteral("photoAlbums"), albums}}}});
        Settings settings = m_fixture->settings();
        settings.flickrHost = m_host;
        settings.picasaHost = m_host;
        settings.flickrApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
        m_controller = std::make_unique<Controller>();
        m_model = std::make_unique<Model>(settings, m_controller.get());
        ModuleFixture::waitFor(m_controller.get(), Model::DATA_LOADED,
                               [this] { m_model->loadData(); });
        return m_model.get();
    }

    // Brings the page in as the container does and waits for its data.
    static bool open(BasePage *page, const QVariant &params = {})
    {
        page->inject(params);
        return QTest::qWaitFor([page] { return page->isLoaded(); }, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        ResizeUtil::setScreenSize({480, 800});
        m_backend = std::make_unique<DemoBackend>(m_state.path(),
                                                  QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        QVERIFY2(m_backend->start(), qPrintable(m_backend->error()));
        m_host = QUrl(m_backend->contentServer()).authority();
    }
    void cleanupTestCase() { m_backend.reset(); }

    void cleanup()
    {
        m_model.reset();
        m_controller.reset();
        m_fixture.reset();
    }

    void albumListShowsAlbumsWithPhotos()
    {
        Model *model = makeModel({entry("flickr", "72157711000000101"), entry("flickr", "99"),
                                  entry("picasa", "islaverrin/5901234567890123401")});
        PhotosPage page(model, PageTypes::PHOTOS);
        QVERIFY(page.isRemote());
        QVERIFY(open(&page));
        const QList<PhotoAlbumItem *> rows = viewsOf<PhotoAlbumItem>(page.scrollArea());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->album()->index(), 0u);
        QCOMPARE(rows.at(1)->album()->index(), 2u);

        const PhotoAlbumItem *row = rows.at(0);
        QCOMPARE(row->titleField()->text(), QStringLiteral("Tidewater Tour: Portland"));
        QCOMPARE(row->countField()->text(), QStringLiteral("(8 photos)"));
        QVERIFY(row->descriptionField()->isHtml());
        QCOMPARE(row->descriptionField()->text(),
                 QStringLiteral("Opening night at the Boathouse. Photos by Priya Castell."));
        // Thumbnail, then the three fields stacked beside it.
        const View *thumbnail = row->album()->thumbnail();
        QCOMPARE(thumbnail->pos(), QPointF(BaseListItem::MARGIN_X(), BaseListItem::MARGIN_Y()));
        QCOMPARE(thumbnail->width(), 115.0);
        QCOMPARE(row->titleField()->x(), 2 * BaseListItem::MARGIN_X() + 115);
        QCOMPARE(row->titleField()->y(), BaseListItem::MARGIN_Y() + 2);
        QCOMPARE(row->countField()->y(), row->titleField()->y() + row->titleField()->textHeight());
        QCOMPARE(row->descriptionField()->y(),
                 row->countField()->y() + row->countField()->textHeight() + 4);
        QCOMPARE(row->titleField()->fieldWidth(), 210.0 * 480 / 360);
        QVERIFY(row->arrow());
        QVERIFY(rows.at(1)->y() >= row->y() + row->height() - 1);

        // A tap opens the album's grid by its index.
        Stage stage(QSize(480, 800));
        stage.root()->addChild(&page);
        page.setVisible(true);
        QString gone;
        quint32 index = 0;
        m_controller->listen<GotoEvent>(GotoEvent::GOTO, this, [&](GotoEvent &e) {
            gone = e.page;
            index = e.id;
        });
        TouchDriver touch(&stage);
        const QPointF at = rows.at(1)->mapToScene(QPointF(200, 20));
        touch.press(at);
        touch.release(at);
        QCOMPARE(gone, PageTypes::PHOTO_ALBUM);
        QCOMPARE(index, 2u);
        stage.root()->removeChild(&page);
    }

    void albumsThatAllFailedLeaveAnEmptyList()
    {
        Model *model = makeModel({entry("flickr", "99"), entry("picasa", "nobody/1")});
        PhotosPage page(model, PageTypes::PHOTOS);
        QVERIFY(open(&page));
        QVERIFY(viewsOf<PhotoAlbumItem>(page.scrollArea()).isEmpty());
        QVERIFY(model->albumCollection()->isDataLoaded());
    }
};

QTEST_MAIN(TestPhotoPages)
#include "tst_photopages.moc"
