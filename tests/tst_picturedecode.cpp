/*
 * Checks picture decoding from the size arithmetic up to the objects that hold the results, using
 * pictures made in memory. noise supplies pixels to encode, and pngDeclaring and jpegDeclaring
 * patch the size fields of small encoded files, so huge dimensions cost no memory here. The first
 * tests call PictureDecode directly, on sizes and then on bytes; later ones reach it through
 * LoaderItem, BitmapSource, Bitmap and Photo. Loads report through signals, so a spy is attached
 * before the load starts and waited on afterwards.
 */
#include "TestSupport.h"

#include "model/photos/Photo.h"
#include "model/photos/PhotoMemory.h"
#include "platform/Bitmap.h"
#include "platform/BitmapSource.h"
#include "platform/LoaderItem.h"
#include "platform/PictureDecode.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtEndian>
#include <QtTest>

// Pictures are decoded at the size they are shown, and a header declaring too many pixels is
// refused before a pixel is decoded.
class TestPictureDecode : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this static function before it constructs the application object, so
    // whatever has to be in place for the platform is set in time.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    // The pattern depends on position alone, so each run encodes the same picture: pixel (40, 60)
    // gets red 280 % 256 = 24, green 300 % 256 = 44 and blue 2400 % 256 = 96. The alpha of 200
    // survives only in a format with an alpha channel; Format_RGB32 stores the pixels opaque.
    static QImage noise(QSize size, QImage::Format format = QImage::Format_RGB32)
    {
        QImage image(size, format);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgba((x * 7) % 256, (y * 5) % 256, (x * y) % 256, 200));
        return image;
    }
    // Bitwise CRC-32 as PNG chunks use it: start from all ones, take the lowest bit first,
    // complement at the end. The term 0u - (crc & 1u) is all ones when the low bit is set and zero
    // otherwise, so it applies the polynomial without a branch.
    static quint32 crc32(const QByteArray &data)
    {
        quint32 crc = 0xffffffffu;
        for (const char c : data) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

public:
    // A small PNG whose header declares another size: what a decompression bomb looks like to
    // anything that reads its header.
    static QByteArray pngDeclaring(QSize size)
    {
        QByteArray bytes = TestSupport::encoded(noise({4, 4}), "PNG");
        // An 8-byte signature, a 4-byte length and the 4-byte type IHDR come first, which puts the
        // width at 16 and the height at 20, both big-endian.
        qToBigEndian<quint32>(quint32(size.width()), bytes.data() + 16);
        qToBigEndian<quint32>(quint32(size.height()), bytes.data() + 20);
        // The chunk's checksum covers its type and its 13 data bytes, 17 bytes from offset 12, and
        // is stored right behind them at 29. It is computed after both sizes are patched; with the
        // old value a reader could reject the file as corrupt and the size check would not be what
        // is tested.
        qToBigEndian<quint32>(crc32(bytes.mid(12, 17)), bytes.data() + 29);
        return bytes;
    }
    // A small JPEG whose frame header declares another size.
    static QByteArray jpegDeclaring(QSize size)
    {
        QByteArray bytes = TestSupport::encoded(noise({16, 16}), "JPEG");
        // Looks for the baseline frame marker. Behind its two bytes come a 2-byte length and a
        // 1-byte precision, so the height is at +5 and the width at +7, height first.
        const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
        Q_ASSERT(frame > 0);
        // The fields hold 16 bits, so a side above 65535 would wrap; the PNG helper has room for
        // larger ones.
        qToBigEndian<quint16>(quint16(size.height()), bytes.data() + frame + 5);
        qToBigEndian<quint16>(quint16(size.width()), bytes.data() + frame + 7);
        return bytes;
    }

private Q_SLOTS:
    void decodedSize_data()
    {
        QTest::addColumn<QSize>("header");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QSize>("decoded");
        using F = PictureDecode::Fit;
        QTest::addRow("natural") << QSize(4000, 3000) << QSize(400, 400) << int(F::Natural)
                                 << QSize(4000, 3000);
        // The tighter side decides: 400 / 4000 = 0.1, so 3000 becomes 300.
        QTest::addRow("inside") << QSize(4000, 3000) << QSize(400, 400) << int(F::Inside)
                                << QSize(400, 300);
        // The box must be filled, so the larger ratio counts: 400 / 3000 makes the width 533.3,
        // which is rounded up to 534 so that no edge is left uncovered.
        QTest::addRow("cover") << QSize(4000, 3000) << QSize(400, 400) << int(F::Cover)
                               << QSize(534, 400);
        QTest::addRow("stretch") << QSize(4000, 3000) << QSize(100, 50) << int(F::Stretch)
                                 << QSize(100, 50);
        QTest::addRow("never larger")
            << QSize(300, 200) << QSize(1000, 1000) << int(F::Inside) << QSize(300, 200);
        // Each side is limited on its own: the width stays at 300 because the box is wider, while
        // the height goes down to 100.
        QTest::addRow("stretch never larger")
            << QSize(300, 200) << QSize(1000, 100) << int(F::Stretch) << QSize(300, 100);
        // A default QSize is invalid and means that no box was asked for, so the fit has no
        // effect.
        QTest::addRow("no box") << QSize(4000, 3000) << QSize() << int(F::Inside)
                                << QSize(4000, 3000);
        // Scaling by 0.01 would leave a height of 0.02; it is held at 1, since a side of zero
        // would make an empty picture.
        QTest::addRow("thin picture keeps a pixel")
            << QSize(10000, 2) << QSize(100, 100) << int(F::Inside) << QSize(100, 1);
    }
    void decodedSize()
    {
        QFETCH(QSize, header);
        QFETCH(QSize, box);
        QFETCH(int, fit);
        QFETCH(QSize, decoded);
        QCOMPARE(PictureDecode::decodedSize(header, {box, PictureDecode::Fit(fit)}), decoded);
    }

    void decodesAtTheSizeShown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        using F = PictureDecode::Fit;
        const QByteArray jpeg = TestSupport::encoded(noise({2000, 1500}), "JPEG");
        QTest::addRow("jpeg natural")
            << jpeg << QSize() << int(F::Natural) << QSize(2000, 1500) << int(QImage::Format_RGB32);
        // Covering 120x120 takes the ratio 120 / 1500 = 0.08, and 2000 * 0.08 = 160, so the width
        // runs past the box.
        QTest::addRow("jpeg for a thumbnail") << jpeg << QSize(120, 120) << int(F::Cover)
                                              << QSize(160, 120) << int(QImage::Format_RGB32);
        // The width decides here: 480 / 2000 = 0.24, and 1500 * 0.24 = 360.
        QTest::addRow("jpeg for the screen") << jpeg << QSize(480, 800) << int(F::Inside)
                                             << QSize(480, 360) << int(QImage::Format_RGB32);
        // ARGB32 keeps the alpha of 200 in the file, so the decoder has real transparency to
        // report; the expected result is the premultiplied format.
        const QByteArray png = TestSupport::encoded(noise({64, 48}, QImage::Format_ARGB32), "PNG");
        QTest::addRow("png with alpha") << png << QSize(32, 32) << int(F::Inside) << QSize(32, 24)
                                        << int(QImage::Format_ARGB32_Premultiplied);
    }
    void decodesAtTheSizeShown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QFETCH(int, fit);
        QFETCH(QSize, size);
        QFETCH(int, format);
        QString error;
        const QImage image = PictureDecode::decode(bytes, {box, PictureDecode::Fit(fit)}, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), size);
        QCOMPARE(int(image.format()), format);
    }

    // Refused by what the header declares, before a pixel is decoded.
    void picturesOverTheLimitAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::addRow("png bomb") << pngDeclaring({60000, 60000}) << "over the limit of 50000000";
        QTest::addRow("jpeg bomb") << jpegDeclaring({60000, 60000}) << "over the limit of 50000000";
        // 10000 * 5001 is 50,010,000 pixels, one row of 10000 above the limit.
        QTest::addRow("just over 50 megapixels")
            << jpegDeclaring({10000, 5001}) << "over the limit of 50000000";
        // Twenty million pixels are below the limit, so this row meets a different refusal, with
        // its own wording.
        QTest::addRow("png decoded whole") << pngDeclaring({5000, 4000}) << "decoded whole";
        // An empty reason marks input that has no readable header: decoding fails, but not because
        // of a declared size.
        QTest::addRow("not a picture") << QByteArray("<html>not found</html>") << "";
        QTest::addRow("empty") << QByteArray() << "";
    }
    void picturesOverTheLimitAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(PictureDecode::decode(bytes, {QSize(100, 100), PictureDecode::Fit::Inside}, &error)
                    .isNull());
        // Every string contains the empty string, so for the rows without a reason this passes
        // whatever the error says.
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A refusal is expected exactly where a reason is given. For bytes that are no picture,
        // refusal stays empty although decode returned a null image.
        QCOMPARE(PictureDecode::refusal(PictureDecode::readHeader(bytes), {}).isEmpty(),
                 reason.isEmpty());
        QVERIFY(!BitmapSource::fromEncoded(bytes));
    }

    // A picture load decodes for its box, and keeps no encoded bytes once decoded.
    void pictureLoadDecodesForItsBoxAndLetsItsBytesGo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TestSupport::encoded(noise({1600, 1200}), "JPEG"));
        file.close();
        LoaderItem item(LoaderItem::Kind::Image, QUrl::fromLocalFile(path), path);
        item.setPictureRequest({QSize(200, 200), PictureDecode::Fit::Inside});
        // The spy has to exist before load, and its wait notices only signals that arrive while it
        // is waiting.
        QSignalSpy done(&item, &LoaderItem::completed);
        item.load(nullptr);
        QVERIFY(done.wait(5000));
        QCOMPARE(item.image().size(), QSize(200, 150));
        QVERIFY(item.content().isEmpty());
    }
    void pictureLoadOverTheLimitFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bomb.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngDeclaring({100000, 100000}));
        file.close();
        // No picture request is set, so the limit must hold without a box too.
        LoaderItem item(LoaderItem::Kind::Image, QUrl::fromLocalFile(path), path);
        QSignalSpy failed(&item, &LoaderItem::failed);
        item.load(nullptr);
        QVERIFY(failed.wait(5000));
        QVERIFY2(item.errorString().contains(QLatin1String("over the limit")),
                 qPrintable(item.errorString()));
    }

    // Issue 28, fault 3: a decoded source holds no encoded bytes, nor does anything for it.
    void decodedSourceHoldsNoEncodedBytes()
    {
        QByteArray bytes = TestSupport::encoded(noise({400, 300}), "JPEG");
        // Gives this test a buffer of its own, so that isDetached below tells whether anybody else
        // shares it.
        bytes.detach();
        const std::shared_ptr<BitmapSource> source = BitmapSource::fromEncoded(bytes);
        QVERIFY(source);
        // Not detached means the source shares this buffer instead of copying it, which makes its
        // later release visible from here.
        QVERIFY(!bytes.isDetached());
        QCOMPARE(source->encodedBytes(), bytes.size());
        // Asking for the image makes the source decode, and the encoded bytes are dropped with
        // that.
        QVERIFY(!source->image().isNull());
        QCOMPARE(source->encodedBytes(), 0);
        // Nobody but this test holds the bytes any more.
        QVERIFY(bytes.isDetached());
        // The same bytes again still find the decoded source.
        QCOMPARE(BitmapSource::fromEncoded(bytes), source);
    }

    // A view asks for its box at device pixels; views of one source that ask before the decode
    // begins get the largest. Hidden views start no decode ahead; shown ones start it once the
    // turn in which they were made is over, so none begins in between.
    void sourceDecodesForTheLargestBoxAskedFor_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addRow("hidden views") << false;
        QTest::addRow("shown views") << true;
    }
    void sourceDecodesForTheLargestBoxAskedFor()
    {
        QFETCH(bool, shown);
        const QByteArray bytes = TestSupport::encoded(noise({1000, 500}), "JPEG");
        const std::shared_ptr<BitmapSource> source = BitmapSource::fromEncoded(bytes);
        QVERIFY(source);
        Bitmap small;
        small.setVisible(shown);
        small.setDrawSize({100, 50});
        // Setting the source passes on the box, so the draw size is set first.
        small.setSource(source);
        const qreal scale = PictureDecode::deviceScale();
        QCOMPARE(source->decodeSize(), PictureDecode::devicePixels({100, 50}));
        // A decode the first view started at once would have begun by now.
        QThreadPool::globalInstance()->waitForDone();
        Bitmap larger;
        larger.setVisible(shown);
        larger.setDrawSize({200, 100});
        larger.setSource(source);
        // The second, larger request replaces the first because no decode has begun. The test does
        // not return to the event loop between the two, and image() below is what forces the
        // decode.
        QCOMPARE(source->decodeSize(), PictureDecode::devicePixels({200, 100}));
        QVERIFY(!source->isDecoded());
        QCOMPARE(source->image().size(), QSize(qCeil(200 * scale), qCeil(100 * scale)));
        // The picture measures as its box, not as its pixels.
        QCOMPARE(small.drawSize(), QSizeF(100, 50));
        // The source goes on reporting the size from the header, whatever size it was decoded at.
        QCOMPARE(source->size(), QSize(1000, 500));
    }

    // The viewer's photo is decoded to fit the screen, and the photo memory counts what it
    // holds.
    void photoIsDecodedForTheScreen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TestSupport::encoded(noise({3000, 2000}), "JPEG"));
        file.close();
        // Declared before the photo, which is given a pointer to it, and therefore destroyed after
        // it.
        PhotoMemory memory;
        Photo photo(QUrl::fromLocalFile(path), nullptr, &memory,
                    {QSize(480, 800), PictureDecode::Fit::Inside});
        QSignalSpy done(&photo, &Photo::doneLoading);
        photo.load();
        QVERIFY(done.wait(5000));
        QCOMPARE(photo.picture()->image().size(), QSize(480, 320));
        // 3000x2000 inside 480x800 is scaled by 0.16 to 480x320; at 4 bytes a pixel that is
        // 614,400 bytes, and the memory's total must agree since it counts this one photo.
        QCOMPARE(photo.heldBytes(), qint64(480) * 320 * 4);
        QCOMPARE(memory.bytesHeld(), photo.heldBytes());
    }
};

QTEST_MAIN(TestPictureDecode)
#include "tst_picturedecode.moc"
