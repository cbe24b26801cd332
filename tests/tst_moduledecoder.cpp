#include "model/ModuleDecoder.h"
#include "platform/Json.h"

#include <QJsonObject>
#include <QtTest>

class TestModuleDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void regroupsKeyedRecords()
    {
        bool ok = false;
        const QVariantMap m = ModuleDecoder::decode(
                R"({"x":1,"QXAlbum[7]":{"name":"A","id":"old"},"QXAlbum[9]":{"name":"B"}})", &ok);
        QVERIFY(ok);
        QCOMPARE(m.value("x").toInt(), 1);
        QVERIFY(!m.contains("QXAlbum[7]"));
        const QVariantMap album = m.value("album").toMap();
        QCOMPARE(album.keys(), QStringList({"7", "9"}));
        QCOMPARE(album.value("7").toMap().value("id").toString(), QStringLiteral("7"));
        const QVariantList array = m.value("albumArray").toList();
        QCOMPARE(array.size(), 2);
        QCOMPARE(array.at(1).toMap().value("name").toString(), QStringLiteral("B"));
        QCOMPARE(array.at(1).toMap().value("id").toString(), QStringLiteral("9"));
    }

    void keyNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("collection");
        QTest::addRow("several words") << "QXPhotoAlbumEntry[12]" << "photoalbumentry";
        QTest::addRow("no identifier") << "QXAlbum[]" << "";
        QTest::addRow("not digits") << "QXAlbum[12a]" << "";
        QTest::addRow("no brackets") << "QXAlbum" << "";
        QTest::addRow("not at end") << "QXAlbum[1]x" << "";
    }
    void keyNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, collection);
        const QVariantMap m = ModuleDecoder::decode(
                QStringLiteral("{\"%1\":{\"a\":1}}").arg(key).toUtf8());
        if (collection.isEmpty()) {
            QVERIFY(m.contains(key));
        } else {
            QVERIFY(m.value(collection).toMap().contains("12"));
            QCOMPARE(m.value(collection + "Array").toList().size(), 1);
        }
    }

    void emptyValuesDecodeToEmptyRecord_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("null") << QByteArray("null");
        QTest::addRow("false") << QByteArray(" false ");
        QTest::addRow("zero") << QByteArray("0");
        QTest::addRow("empty") << QByteArray("");
    }
    void emptyValuesDecodeToEmptyRecord()
    {
        QFETCH(QByteArray, text);
        bool ok = false;
        QVERIFY(ModuleDecoder::decode(text, &ok).isEmpty());
        QVERIFY(ok);
    }

    void invalidJsonIsReported()
    {
        bool ok = true;
        QVERIFY(ModuleDecoder::decode("{\"a\":", &ok).isEmpty());
        QVERIFY(!ok);
    }

    // Shipped app modules break lines inside colour strings; the reader must keep them.
    void rawLineBreaksInsideStringsAreKept()
    {
        bool ok = false;
        const QVariantMap m = ModuleDecoder::decodePlain("{\"c\":\"(255,\n255,\r\n255,1)\"}", &ok);
        QVERIFY(ok);
        QCOMPARE(m.value("c").toString(), QStringLiteral("(255,\n255,\r\n255,1)"));
    }

    void asciiOutputEscapesEverythingElse()
    {
        const QJsonObject o{{"name", QStringLiteral("Zoë – ♪ 😀")}, {"url", "qxconfig:///a/b"}};
        const QByteArray ascii = Json::toAscii(QJsonDocument(o));
        for (const char c : ascii)
            QVERIFY(uchar(c) < 0x80);
        QVERIFY(ascii.contains("qxconfig:\\/\\/\\/a\\/b"));
        QCOMPARE(Json::parse(ascii).object(), o);
    }
};

QTEST_GUILESS_MAIN(TestModuleDecoder)
#include "tst_moduledecoder.moc"
