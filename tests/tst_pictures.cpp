/*
 * Tests the built-in vector pictures that LibBitmap finds by name: their natural sizes and alpha,
 * rendering at other sizes, and views that render again when their scale changes. coverage and
 * softEdges reduce an image to one number, so renderings of different sizes can be compared. The
 * view tests show a Stage and let the event loop run, polling until a new scale has been taken up.
 * The raster tests pass a rendering through a file that is written in the background, so they wait
 * for the global thread pool before they rely on that file.
 */
#include "platform/Stage.h"
#include "platform/View.h"
#include "utils/LibBitmap.h"

#include <QGraphicsView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// Share of the picture covered by its shape: the mean alpha.
qreal coverage(const QImage &image)
{
    // Converted so that each scan line can be read as QRgb values, whatever format came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            sum += qAlpha(line[x]);
    }
    // Fully opaque gives 1, and a picture with half its pixels opaque and the rest clear gives
    // 0.5. The image must not be empty, since that would divide zero by zero.
    return qreal(sum) / (qreal(argb.width()) * argb.height() * 255);
}

// Share of pixels whose alpha lies in [low, high].
qreal alphaShare(const QImage &image, int low, int high)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Each comparison adds 0 or 1, so this ends as the number of pixels in the range, both ends
    // included.
    qint64 count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(line[x]) >= low && qAlpha(line[x]) <= high;
    }
    return qreal(count) / (qreal(argb.width()) * argb.height());
}

// Alpha from 1 to 254 is neither clear nor solid, which in a picture of solid shapes means the
// smoothed pixels along the edges.
qreal softEdges(const QImage &image)
{
    return alphaShare(image, 1, 254);
}

} // namespace

// Each test builds its own stage, views and temporary folder, so they can run alone or in any
// order.
class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every built-in picture the pages ask for, with the size its role expects.
    void everyNameResolves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<bool>("maskOnly"); // used by its alpha alone: shape on transparency

        const QSizeF tab(30, 30);
        for (const char *page : {"Home", "Music", "Videos", "Twitter", "Photos", "Biography",
                                 "Sites", "Shows", "Store", "Browser", "More"}) {
            const QString name = QStringLiteral("QX%1TabBarIcon.png").arg(QLatin1String(page));
            // The name goes in through "%s" because addRow takes a printf format.
            QTest::addRow("%s", qPrintable(name)) << name << tab << true;
        }
        QTest::addRow("launch") << "QXDefault" << QSizeF(320, 367) << false;
        // The same picture as the row above: a name resolves with or without its .png ending.
        QTest::addRow("launch.png") << "QXDefault.png" << QSizeF(320, 367) << false;
        QTest::addRow("close") << "CloseButton" << QSizeF(30, 30) << false;
        QTest::addRow("spinner") << "SpinnerAsset" << QSizeF(18, 18) << false;
        QTest::addRow("disclosure") << "QXDisclosureAccessory.png" << QSizeF(10, 15) << false;
        QTest::addRow("play") << "QXPlayButton.png" << QSizeF(44, 44) << false;
        QTest::addRow("pause") << "QXPauseButton.png" << QSizeF(44, 44) << false;
        QTest::addRow("previous") << "QXPreviousButton.png" << QSizeF(36, 36) << false;
        QTest::addRow("next") << "QXNextButton.png" << QSizeF(36, 36) << false;
        for (const char *area : {"Shows", "Twitter", "Videos", "Photos"}) {
            const QString name = QStringLiteral("QX%1LargeIcon.png").arg(QLatin1String(area));
            QTest::addRow("%s", qPrintable(name)) << name << QSizeF(100, 100) << false;
        }
        QTest::addRow("profile") << "QXTwitterDefaultThumbnail.png" << QSizeF(50, 50) << false;
        QTest::addRow("video frame") << "QXVideoFrameTop.png" << QSizeF(128, 98) << false;
    }

    void everyNameResolves()
    {
        QFETCH(QString, name);
        QFETCH(QSizeF, natural);
        QFETCH(bool, maskOnly);

        QVERIFY(LibBitmap::exists(name));
        QCOMPARE(LibBitmap::naturalSize(name), natural);
        const QImage image = LibBitmap::image(name);
        // Without a requested size, one pixel is rendered for each unit of the natural size.
        QCOMPARE(image.size(), natural.toSize());
        QVERIFY(image.hasAlphaChannel());
        const qreal covered = coverage(image);
        // Catches a picture that exists but renders blank: in a 30x30 icon, 0.02 amounts to 18
        // opaque pixels of 900.
        QVERIFY2(covered > 0.02, qPrintable(QString::number(covered)));
        if (maskOnly) {
            // A mask needs both: a clear background and a solid shape.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            // A filled square would also have alpha, but as a mask it would show no shape.
            QVERIFY2(covered < 0.8, qPrintable(QString::number(covered)));
            // Faint pixels could add up to enough coverage, so at least 45 of the 900 must be
            // fully opaque.
            QVERIFY(alphaShare(image, 255, 255) > 0.05);
        }
    }

    // Rendering at a larger size draws the whole picture into it, not its natural size scaled.
    void rendersAtRequestedSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addRow("music x4") << "QXMusicTabBarIcon.png" << QSize(120, 120);
        QTest::addRow("home x1.33") << "QXHomeTabBarIcon.png" << QSize(40, 40);
        // Unequal factors, 3 across and 2 down, show that the drawing fills the size given and
        // does not keep its proportions.
        QTest::addRow("more stretched") << "QXMoreTabBarIcon.png" << QSize(90, 60);
    }

    void rendersAtRequestedSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage natural = LibBitmap::image(name);
        const QImage large = LibBitmap::image(name, size);
        QCOMPARE(large.size(), size);
        // Coverage is a share and so hardly depends on size. An icon drawn at 30x30 in a corner of
        // 120x120 would keep only a sixteenth of it and fail here.
        QVERIFY(std::abs(coverage(large) - coverage(natural)) < 0.03);
        // Crisp: drawn from the vector, not an enlarged small image with wide soft edges.
        const QImage enlarged
            = natural.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // An edge drawn from the vector stays about a pixel wide at any size, so its share shrinks
        // as the picture grows, while enlarging widens the edge along with the shape. The limit is
        // relative because each icon has a different length of edge.
        QVERIFY2(
            softEdges(large) < 0.6 * softEdges(enlarged),
            qPrintable(QStringLiteral("%1 vs %2").arg(softEdges(large)).arg(softEdges(enlarged))));
    }

    void unknownNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("missing") << "QXNoSuchIcon.png";
        QTest::addRow("empty") << "";
        // This row and the next name a picture that does exist, but by a path; only the bare name
        // may find it.
        QTest::addRow("path") << "../builtin/QXDefault";
        QTest::addRow("resource path") << ":/builtin/QXDefault.svg";
        QTest::addRow("other extension") << "QXDefault.jpg";
    }

    void unknownNames()
    {
        QFETCH(QString, name);
        QVERIFY(!LibBitmap::exists(name));
        QVERIFY(LibBitmap::naturalSize(name).isEmpty());
        QVERIFY(LibBitmap::image(name).isNull());
        // A view may be made with an unknown name: it is simply empty.
        LibBitmap view(name);
        QVERIFY(view.bounds().isEmpty());
    }

    // The view measures the natural size and renders again for the scale it is shown at.
    void viewStaysCrispWhenScaled()
    {
        Stage stage(QSize(480, 800));
        stage.show();
        // Painting needs an exposed window, and the view learns the scale it is shown at by being
        // painted.
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        View *holder = new View(stage.root());
        auto *icon = new LibBitmap(QStringLiteral("QXHomeTabBarIcon.png"), holder);
        QCOMPARE(icon->name(), QStringLiteral("QXHomeTabBarIcon.png"));
        QCOMPARE(icon->width(), 30.0);
        QCOMPARE(icon->image().size(), QSize(30, 30));

        // Setting a size on the holder scales its content: the icon is 30 units square, so 120
        // gives a horizontal scale of 4 and 60 a vertical one of 2.
        holder->setWidth(120);
        holder->setHeight(60);
        QCOMPARE(holder->scaleX(), 4.0);
        // The rendering follows in a later turn of the event loop, so the scale is polled and not
        // compared at once.
        QTRY_COMPARE(icon->renderScale(), QSizeF(4, 2));
        QCOMPARE(icon->image().size(), QSize(120, 60));
        // The image has become denser, but the view still measures 30x30 in its own units. If the
        // bounds grew with the image, the holder's size would change as well.
        QCOMPARE(icon->bounds(), QRectF(0, 0, 30, 30));
        QCOMPARE(holder->width(), 120.0);
        // The screen shows the drawing rendered at that size, not the small one enlarged.
        const QImage screen = stage.grabScreen().copy(0, 0, 120, 60);
        QImage expected(120, 60, QImage::Format_ARGB32_Premultiplied);
        // The icon is transparent around its shape, so the expected image needs the black that
        // lies behind it on the stage.
        expected.fill(Qt::black);
        QPainter painter(&expected);
        painter.drawImage(0, 0,
                          LibBitmap::image(QStringLiteral("QXHomeTabBarIcon.png"), QSize(120, 60)));
        painter.end();
        // Sums the difference in the red channel over all 7200 pixels; the mean must stay below 2
        // of 255, which leaves room for rounding in blending but not for a blurred picture.
        qint64 difference = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x)
                difference += qAbs(qRed(screen.pixel(x, y)) - qRed(expected.pixel(x, y)));
        QVERIFY2(difference / (120.0 * 60) < 2, qPrintable(QString::number(difference / 7200.0)));
    }

    // A view told its scale up front is rendered once: painting it there renders nothing again.
    void viewRenderedUpFrontForItsScale()
    {
        Stage stage(QSize(480, 800));
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        View *holder = new View(stage.root());
        auto *picture = new LibBitmap(QStringLiteral("QXDefault"), 1.5, holder);
        // The scale given to the constructor only chooses the rendering; the view itself still has
        // to be scaled to match.
        picture->setScaleX(1.5);
        picture->setScaleY(1.5);
        QCOMPARE(picture->renderScale(), QSizeF(1.5, 1.5));
        // 320 * 1.5 = 480 and 367 * 1.5 = 550.5, rounded up to 551.
        QCOMPARE(picture->image().size(), QSize(480, 551));
        QCOMPARE(picture->bounds(), QRectF(0, 0, 320, 367));
        // The cache key changes when the image is replaced or modified, so an equal key later
        // proves that nothing was rendered again, even at the same size.
        const qint64 rendered = picture->image().cacheKey();
        QVERIFY(!stage.grabScreen().isNull());
        // Gives a rendering that was put off to a later turn the chance to happen before the key
        // is compared.
        for (int i = 0; i < 10; ++i)
            QTest::qWait(2);
        QCOMPARE(picture->image().cacheKey(), rendered);
    }

    void viewFollowsScaleBackDown()
    {
        Stage stage(QSize(480, 800));
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        View *holder = new View(stage.root());
        auto *icon = new LibBitmap(QStringLiteral("QXMoreTabBarIcon.png"), holder);
        holder->setScaleX(3);
        holder->setScaleY(3);
        // The larger rendering must be in place before the scale goes back, or the way down would
        // not be tested.
        QTRY_COMPARE(icon->renderScale(), QSizeF(3, 3));
        holder->setScaleX(1);
        holder->setScaleY(1);
        QTRY_COMPARE(icon->renderScale(), QSizeF(1, 1));
        // At scale 1 the pixels map one to one and filtering would only blur them. It is polled
        // separately, so the test does not depend on it changing together with the scale.
        QTRY_VERIFY(!icon->smoothing());
        QCOMPARE(icon->image().size(), QSize(30, 30));
    }

    // Shown at two scales in every frame, or far beyond any useful size, the picture settles
    // on one rendering instead of being rendered again frame after frame.
    void viewSettles_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("secondView");
        QTest::addRow("two scales") << 2.0 << true;
        // At 500 the 30-unit icon would need 15000 pixels a side, well past the 4096 allowed
        // below.
        QTest::addRow("huge scale") << 500.0 << false;
    }

    void viewSettles()
    {
        QFETCH(qreal, scale);
        QFETCH(bool, secondView);
        Stage stage(QSize(480, 800));
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        // Declared after the stage so that it is destroyed first, while the scene it shows still
        // exists.
        std::unique_ptr<QGraphicsView> other;
        if (secondView) {
            other = std::make_unique<QGraphicsView>(stage.scene());
            // Both views paint the same item, one at scale 2 and this one at 2 * 0.5 = 1, so
            // following whichever painted last would never come to rest.
            other->scale(0.5, 0.5);
            other->show();
            QVERIFY(QTest::qWaitForWindowExposed(other.get()));
        }
        View *holder = new View(stage.root());
        auto *icon = new LibBitmap(QStringLiteral("QXHomeTabBarIcon.png"), holder);
        holder->setScaleX(scale);
        holder->setScaleY(scale);
        // Waits for the first new rendering; otherwise the quiet period could be measured before
        // anything had started.
        QTRY_VERIFY(icon->renderScale().width() > 1);
        const auto settle = [] {
            for (int i = 0; i < 20; ++i)
                QTest::qWait(2);
        };
        settle();
        // Settled: nothing on the screen changes any more.
        QSignalSpy changes(stage.scene(), &QGraphicsScene::changed);
        settle();
        QCOMPARE(changes.count(), 0);
        QVERIFY(icon->image().width() <= 4096);
        if (secondView) {
            // The larger of the two scales wins, since reducing a dense picture looks better than
            // enlarging a sparse one.
            QCOMPARE(icon->renderScale(), QSizeF(2, 2));
            QVERIFY(icon->smoothing()); // the half-size view draws the denser picture filtered
        }
    }

    // The launch picture is read back from its raster file when picture and scale match, and
    // rendered again otherwise: another scale, another picture, or a file that cannot be
    // trusted.
    void rasterFileKeepsTheRenderedPicture_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("reads");
        QTest::addRow("same picture and scale") << "none" << true;
        QTest::addRow("another scale") << "scale" << false;
        QTest::addRow("another picture") << "picture" << false;
        QTest::addRow("cut short") << "truncate" << false;
        QTest::addRow("one pixel changed") << "pixel" << false;
        QTest::addRow("header changed") << "header" << false;
        QTest::addRow("not a raster") << "garbage" << false;
        QTest::addRow("empty") << "empty" << false;
        QTest::addRow("unreadable") << "directory" << false;
    }
    void rasterFileKeepsTheRenderedPicture()
    {
        QFETCH(QString, change);
        QFETCH(bool, reads);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("launch.raster"));
        const QString launch = QStringLiteral("QXDefault");
        QImage rendered;
        {
            // There is no file yet, so this view has to render, and its picture is then saved in
            // the background.
            LibBitmap first(launch, 1.5, file);
            QVERIFY(!first.isFromRasterFile());
            rendered = first.image();
        }
        // The pixels alone take 480 * 551 * 4 = 1,057,920 bytes, and the file must be larger than
        // that because it also has a header.
        QTRY_VERIFY(QFileInfo(file).size() > 480 * 551 * 4);
        // The size can be reached before the writer is finished, and an edit made meanwhile could
        // be overwritten.
        QThreadPool::globalInstance()->waitForDone();

        QFile raster(file);
        // A negative position counts from the end of the file. ReadWrite does not truncate, so the
        // other bytes and the length stay as they were.
        const auto edit = [&](qint64 at, const QByteArray &bytes) {
            QVERIFY(raster.open(QIODevice::ReadWrite));
            raster.seek(at < 0 ? raster.size() + at : at);
            raster.write(bytes);
            raster.close();
        };
        qreal scale = 1.5;
        QString name = launch;
        if (change == "scale") {
            scale = 1.25;
        } else if (change == "picture") {
            name = QStringLiteral("CloseButton");
        } else if (change == "truncate") {
            QVERIFY(raster.resize(raster.size() - 100));
        } else if (change == "pixel") {
            // Three bytes change and the length does not, so only a check of the content can
            // notice it.
            edit(-4000, "\x01\x02\x03");
        } else if (change == "header") {
            edit(2, "X");
        } else if (change == "garbage") {
            QVERIFY(raster.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Longer than a real raster of this picture, so the size alone does not give it away.
            raster.write(QByteArray(2000000, 'g'));
            raster.close();
        } else if (change == "empty") {
            QVERIFY(raster.resize(0));
        } else if (change == "directory") {
            // A folder under the file's name can be neither opened for reading nor replaced by a
            // new raster.
            QVERIFY(raster.remove());
            QVERIFY(QDir().mkpath(file));
        }

        LibBitmap second(name, scale, file);
        QCOMPARE(second.isFromRasterFile(), reads);
        // Compared with a view that uses no file: whatever was wrong with the file, the picture
        // must come out the same.
        QCOMPARE(second.image(), LibBitmap(name, scale).image());
        QCOMPARE(second.bounds(), QRectF(QPointF(), LibBitmap::naturalSize(name)));
        QCOMPARE(second.renderScale(), QSizeF(scale, scale));
        if (reads)
            QCOMPARE(second.image(), rendered);
        // The second view may be saving its own rendering, and the third must find it complete.
        QThreadPool::globalInstance()->waitForDone();
        if (change == "directory")
            return;
        // What was rendered again is kept for the next view.
        LibBitmap third(name, scale, file);
        QVERIFY(third.isFromRasterFile());
        QCOMPARE(third.image(), second.image());
    }

    // The shell reads or renders the launch picture on a worker while it builds the store.
    void rasterIsMadeOnAnyThread()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("launch.raster"));
        const QString launch = QStringLiteral("QXDefault");
        // The order matters: the first pass finds no file and renders, which leaves the file for
        // the second pass to read.
        for (const bool kept : {false, true}) {
            LibBitmap::Raster raster;
            // The worker fills the raster and this thread touches it only after join, so no lock
            // is needed.
            std::thread worker([&] { raster = LibBitmap::loadRaster(launch, 1.5, file); });
            worker.join();
            // A rendered picture is kept in the file on a worker of its own.
            QThreadPool::globalInstance()->waitForDone();
            QCOMPARE(raster.fromFile, kept);
            // The raster brings its scale along, so the view is given none.
            LibBitmap view(launch, raster);
            QCOMPARE(view.isFromRasterFile(), kept);
            QCOMPARE(view.image(), LibBitmap(launch, 1.5).image());
            QCOMPARE(view.renderScale(), QSizeF(1.5, 1.5));
            QCOMPARE(view.bounds(), QRectF(0, 0, 320, 367));
        }
        // The file holds a good raster of the launch picture by now, but it must not be handed out
        // under another name.
        const LibBitmap::Raster unknown
            = LibBitmap::loadRaster(QStringLiteral("NoSuchPicture"), 1.5, file);
        QVERIFY(unknown.picture.image.isNull());
        QVERIFY(LibBitmap(QStringLiteral("NoSuchPicture"), unknown).image().isNull());
    }
};

// The stage and the second QGraphicsView need a QApplication, which QTEST_MAIN creates when Qt
// Widgets is in use.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
