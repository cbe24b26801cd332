#include "TestSupport.h"

#include "model/Model.h"
#include "model/Settings.h"
#include "platform/Bitmap.h"
#include "platform/BitmapSource.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureDecode.h"
#include "utils/DynamicImage.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test calls init() before and cleanup() after each test function and each data row, so no row
// sees the model, queue or files of another.
class TestDynamicImage : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, which is the last moment at
    // which a platform choice can still take effect.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Model> m_model;

    // Needs the assets/home folder made by init(), since QFile creates a missing file but not a
    // missing folder.
    void writeAsset(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir->filePath(QStringLiteral("assets/home/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs the store's local content queue to its end.
    void loadContent()
    {
        // The spy has to exist before start(), and wait() counts only signals that arrive after it
        // is called, so the queue must complete from the event loop and not within start().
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
        QImage noise(64, 64, QImage::Format_RGB32);
        // Varied pixels compress badly, so most of the PNG is pixel data and half of its bytes
        // still hold the whole header. With a plain colour the cut could fall elsewhere.
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
        const QByteArray png = TestSupport::encoded(noise);
        // Cut off in the middle of its pixels.
        writeAsset(QStringLiteral("cut.png"), png.left(png.size() / 2));
        writeAsset(QStringLiteral("text.png"), "not a picture");
        Settings settings;
        settings.installDir = m_dir->path();
        settings.storageDir = m_dir->path();
        settings.logFile = m_dir->filePath(QStringLiteral("log.txt"));
        // The files above are in place before the model exists, but they are read only when the
        // queue runs, so a test may add more before loadContent().
        m_model = std::make_unique<Model>(settings, nullptr);
    }
    void cleanup()
    {
        // The model goes first because its storage, assets and log file are all set to lie in the
        // directory removed next.
        m_model.reset();
        m_dir.reset();
    }

    void showsPictureOnceContentLoads()
    {
        // Both callbacks append to one list, which fixes their order: the function passed to the
        // constructor runs before the complete signal reaches its receivers.
        QStringList order;
        DynamicImage image(m_model.get(), QStringLiteral("qxconfig:///home/button.png"), {},
                           [&] { order << QStringLiteral("onComplete"); });
        connect(&image, &DynamicImage::complete, this,
                [&] { order << QStringLiteral("complete"); });
        QCOMPARE(image.numChildren(), 1);
        QCOMPARE(image.childAt(0), image.bitmap());
        QVERIFY(
            m_model->localContentQueue()->getLoader(QStringLiteral("qxconfig:///home/button.png")));
        // Gives the event loop a turn to show that the picture does not load by itself: without
        // start() the width stays 0 and neither callback runs.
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
        // The file is 8 x 4, so a width of 16 doubles it and the height left out becomes 4 * 2 =
        // 8. With both given, as in the row above, the box is taken as it stands.
        QTest::addRow("width keeps proportions") << QVariantMap {{"width", 16}} << QSizeF(16, 8);
    }
    void drawsIntoTheGivenBox()
    {
        QFETCH(QVariantMap, options);
        QFETCH(QSizeF, size);
        DynamicImage image(m_model.get(), QStringLiteral("qxconfig:///home/button.png"), options);
        // None of the rows passes a name, so the image must have entered its URL there itself.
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
        // This file exists, so the row gets past the lookup and fails only when its bytes are read
        // as a picture.
        QTest::addRow("not a picture") << "qxconfig:///home/text.png";
    }
    void missingPictureStaysEmpty()
    {
        QFETCH(QString, url);
        DynamicImage image(m_model.get(), url);
        // Shares the queue with the failing picture, which shows that one failure neither stops
        // the queue from completing nor keeps its neighbour from loading.
        DynamicImage good(m_model.get(), QStringLiteral("qxconfig:///home/button.png"));
        QSignalSpy complete(&image, &DynamicImage::complete);
        loadContent();
        QVERIFY(good.isLoaded());
        QCOMPARE(complete.count(), 0);
        QCOMPARE(image.width(), 0.0);
        QVERIFY(!image.isLoaded());
    }

    // A picture out of sight when the content loads measures as it will look but holds no
    // pixels until it comes into view; views of one file share one decode.
    void picturesOutOfSightWaitForTheirDecode()
    {
        View page;
        // Hiding the parent is enough to put both children out of sight; neither is hidden itself.
        page.setVisible(false);
        auto *first = new DynamicImage(m_model.get(), QStringLiteral("qxconfig:///home/button.png"),
                                       {{"width", 16}}, {}, &page);
        auto *second = new DynamicImage(
            m_model.get(), QStringLiteral("qxconfig:///home/button.png"), {}, {}, &page);
        loadContent();
        QVERIFY(first->isLoaded() && second->isLoaded());
        QCOMPARE(QSizeF(first->width(), first->height()), QSizeF(16, 8));
        QCOMPARE(QSizeF(second->width(), second->height()), QSizeF(8, 4));
        const std::shared_ptr<BitmapSource> source = first->bitmap()->source();
        QVERIFY(source);
        QCOMPARE(second->bitmap()->source(), source);
        // Leaves time for a decode that was wrongly scheduled to happen, so that the next check
        // means something.
        QTest::qWait(20);
        QVERIFY(!source->isDecoded());

        page.setVisible(true);
        QTRY_VERIFY(source->isDecoded());
        // Pixel (12, 6) lies outside the 8 x 4 file, so it has the colour only if the picture is
        // really drawn enlarged to 16 x 8.
        QCOMPARE(Bitmap::capture(first).pixelColor(12, 6), QColor(10, 200, 30));
        QCOMPARE(Bitmap::capture(second).pixelColor(4, 2), QColor(10, 200, 30));
        // Equal cache keys mean that both views hold the same QImage data and not two equal
        // copies, although they are shown at different sizes.
        QCOMPARE(first->bitmap()->image().cacheKey(), second->bitmap()->image().cacheKey());
        QCOMPARE(first->bitmap()->image().format(), QImage::Format_ARGB32_Premultiplied);
    }

    // After the first frame the pictures still out of sight are decoded in turn; one asked for
    // before that is decoded there and then.
    void remainingPicturesAreDecodedLater()
    {
        DynamicImage later(m_model.get(), QStringLiteral("qxconfig:///home/button.png"));
        // Has to come before loadContent(), or the picture would be in sight when it loads.
        later.setVisible(false);
        loadContent();
        const std::shared_ptr<BitmapSource> source = later.bitmap()->source();
        QVERIFY(source && !source->isDecoded());
        // The decode may finish after this call returns, hence the retrying check below.
        BitmapSource::decodeRemaining();
        QTRY_VERIFY(source->isDecoded());
    }
    void pictureAskedForIsDecodedAtOnce()
    {
        DynamicImage hidden(m_model.get(), QStringLiteral("qxconfig:///home/button.png"));
        hidden.setVisible(false);
        loadContent();
        QVERIFY(!hidden.bitmap()->source()->isDecoded());
        // Calling image() is what triggers the decode, so the undecoded state is checked before it
        // and the decoded state straight after, with no event loop between.
        QCOMPARE(hidden.bitmap()->image().pixelColor(1, 1), QColor(10, 200, 30));
        QVERIFY(hidden.bitmap()->source()->isDecoded());
    }

    // Issue 28, fault 3: once decoded, no copy of the file's bytes is left, neither in the
    // store's queue nor in the source.
    void decodedPictureKeepsNoEncodedBytes()
    {
        DynamicImage image(m_model.get(), QStringLiteral("qxconfig:///home/button.png"));
        image.setVisible(false);
        loadContent();
        // Retried, because the queue may let go of its loader a little after it reports
        // completion.
        QTRY_VERIFY(!m_model->localContentQueue()->getLoader(
            QStringLiteral("qxconfig:///home/button.png")));
        const std::shared_ptr<BitmapSource> source = image.bitmap()->source();
        QVERIFY(source && source->encodedBytes() > 0);
        // This call decodes the hidden picture; until then the source needs the encoded bytes, and
        // afterwards their count must be 0.
        QVERIFY(!image.bitmap()->image().isNull());
        QCOMPARE(source->encodedBytes(), 0);
    }

    // A picture drawn into a box is decoded at that box, not at its file's size.
    void pictureInABoxIsDecodedAtTheBox()
    {
        QImage big(400, 200, QImage::Format_RGB32);
        big.fill(QColor(10, 200, 30));
        QVERIFY(big.save(m_dir->filePath(QStringLiteral("assets/home/big.png"))));
        DynamicImage image(m_model.get(), QStringLiteral("qxconfig:///home/big.png"),
                           {{"width", 40}});
        loadContent();
        QCOMPARE(QSizeF(image.width(), image.height()), QSizeF(40, 20));
        // A width of 40 gives 40 * 200 / 400 = 20 for the height. The comparison goes through
        // devicePixels() so that it does not assume one device pixel per unit.
        QCOMPARE(image.bitmap()->image().size(), PictureDecode::devicePixels(QSizeF(40, 20)));
    }

    // A file whose header reads but whose pixels are cut off measures as its header says and
    // draws nothing.
    void cutOffPictureDrawsNothing()
    {
        DynamicImage image(m_model.get(), QStringLiteral("qxconfig:///home/cut.png"));
        image.setVisible(false);
        loadContent();
        // Measured while hidden, so the size comes from the header before the missing pixels can
        // matter. Showing the image then leads to a null picture and a transparent capture.
        QCOMPARE(QSizeF(image.width(), image.height()), QSizeF(64, 64));
        image.setVisible(true);
        QVERIFY(image.bitmap()->image().isNull());
        QCOMPARE(Bitmap::capture(&image).pixelColor(4, 2).alpha(), 0);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below it.
QTEST_MAIN(TestDynamicImage)
#include "tst_dynamicimage.moc"
