#include "TestSupport.h"

#include "app/Settings.h"
#include "model/Model.h"
#include "platform/Bitmap.h"
#include "platform/LoaderQueue.h"
#include "utils/DynamicImage.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestDynamicImage : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Model> m_model;

    // Runs the store's local content queue to its end.
    void loadContent()
    {
        QSignalSpy done(m_model->localContentQueue(), &LoaderQueue::completed);
        m_model->localContentQueue()->start();
        QVERIFY(done.wait(5000));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("assets/home")));
        QImage picture(8, 4, QImage::Format_ARGB32);
        picture.fill(QColor(10, 200, 30));
        QVERIFY(picture.save(m_dir->filePath(QStringLiteral("assets/home/button.png"))));
        Settings settings;
        settings.installDir = m_dir->path();
        settings.storageDir = m_dir->path();
        settings.logFile = m_dir->filePath(QStringLiteral("log.txt"));
        m_model = std::make_unique<Model>(settings, nullptr);
    }
    void cleanup()
    {
        m_model.reset();
        m_dir.reset();
    }

    void showsPictureOnceContentLoads()
    {
        QStringList order;
        DynamicImage image(m_model.get(), QStringLiteral("qxconfig:///home/button.png"), {},
                           [&] { order << QStringLiteral("onComplete"); });
        connect(&image, &DynamicImage::complete, this,
                [&] { order << QStringLiteral("complete"); });
        QCOMPARE(image.numChildren(), 1);
        QCOMPARE(image.childAt(0), image.bitmap());
        QVERIFY(
            m_model->localContentQueue()->getLoader(QStringLiteral("qxconfig:///home/button.png")));
        QCoreApplication::processEvents();
        QCOMPARE(image.width(), 0.0);
        QVERIFY(order.isEmpty());

        loadContent();
        QCOMPARE(order, QStringList({"onComplete", "complete"}));
        QCOMPARE(image.width(), 8.0);
        QCOMPARE(image.height(), 4.0);
        QCOMPARE(Bitmap::capture(&image).pixelColor(4, 2), QColor(10, 200, 30));
    }

    void drawsIntoTheGivenBox_data()
    {
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<QSizeF>("size");
        QTest::addRow("box") << QVariantMap {{"width", 30}, {"height", 30}} << QSizeF(30, 30);
        QTest::addRow("width keeps proportions") << QVariantMap {{"width", 16}} << QSizeF(16, 8);
    }
    void drawsIntoTheGivenBox()
    {
        QFETCH(QVariantMap, options);
        QFETCH(QSizeF, size);
        DynamicImage image(m_model.get(), QStringLiteral("qxconfig:///home/button.png"), options);
        QCOMPARE(image.options().value("name").toString(),
                 QStringLiteral("qxconfig:///home/button.png"));
        loadContent();
        QCOMPARE(QSizeF(image.width(), image.height()), size);
    }

    void missingPictureStaysEmpty_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addRow("not in storage") << "qxconfig:///home/missing.png";
        QTest::addRow("outside storage") << "qxconfig:///../../etc/passwd";
    }
    void missingPictureStaysEmpty()
    {
        QFETCH(QString, url);
        DynamicImage image(m_model.get(), url);
        DynamicImage good(m_model.get(), QStringLiteral("qxconfig:///home/button.png"));
        QSignalSpy complete(&image, &DynamicImage::complete);
        loadContent();
        QVERIFY(good.isLoaded());
        QCOMPARE(complete.count(), 0);
        QCOMPARE(image.width(), 0.0);
        QVERIFY(!image.isLoaded());
    }
};

QTEST_MAIN(TestDynamicImage)
#include "tst_dynamicimage.moc"
