/*
 * Checks how module text becomes a variant map. ModuleDecoder::decode gathers keys such as
 * QXAlbum[7] into a map and a list of records, decodePlain leaves the keys as written, and both
 * report through a flag whether the text was accepted. The data-driven tests feed one text at a
 * time, and agreesWithQtParser holds both decoders against a tree built from Qt's own
 * QJsonDocument. It also calls JsonReader::readObject directly, to pin down which texts the fast
 * reader takes itself. An empty map can be a good result or a refusal, so the tests look at the
 * flag as well as the map.
 */
#include "model/ModuleDecoder.h"
#include "platform/Json.h"
#include "platform/JsonReader.h"

#include <QJsonObject>
#include <QThread>
#include <QtTest>

class TestModuleDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void regroupsKeyedRecords()
    {
        bool ok = false;
        // The first record brings an id of its own, old, which the 7 from the brackets must
        // replace; the second has none and must be given 9.
        const QVariantMap m = ModuleDecoder::decode(
            R"({"x":1,"QXAlbum[7]":{"name":"A","id":"old"},"QXAlbum[9]":{"name":"B"}})", &ok);
        QVERIFY(ok);
        QCOMPARE(m.value("x").toInt(), 1);
        QVERIFY(!m.contains("QXAlbum[7]"));
        const QVariantMap album = m.value("album").toMap();
        // QVariantMap sorts its keys, so this says which records are there but nothing about their
        // order in the text; the list below carries that.
        QCOMPARE(album.keys(), QStringList({"7", "9"}));
        QCOMPARE(album.value("7").toMap().value("id").toString(), QStringLiteral("7"));
        const QVariantList array = m.value("albumArray").toList();
        QCOMPARE(array.size(), 2);
        QCOMPARE(array.at(1).toMap().value("name").toString(), QStringLiteral("B"));
        QCOMPARE(array.at(1).toMap().value("id").toString(), QStringLiteral("9"));
    }

    // The list keeps the records in the order of the text, also when their identifiers are not
    // in order.
    void recordsKeepTheirTextOrder()
    {
        const QStringList order = {"9", "12", "7", "70", "10"};
        QByteArray text = "{";
        // The size is above 1 as soon as anything follows the opening brace, so a comma goes
        // before each record but the first:
        // {"QXAlbum[9]":{"name":"n9"},"QXAlbum[12]":{"name":"n12"} and so on.
        for (const QString &id : order)
            text += (text.size() > 1 ? "," : "") + QByteArray("\"QXAlbum[") + id.toLatin1()
                + "]\":{\"name\":\"n" + id.toLatin1() + "\"}";
        text += "}";
        bool ok = false;
        const QVariantMap m = ModuleDecoder::decode(text, &ok);
        QVERIFY(ok);
        QStringList listed;
        for (const QVariant &album : m.value("albumArray").toList())
            listed.append(album.toMap().value("id").toString());
        QCOMPARE(listed, order);
        // The map orders its identifiers as strings, character by character: "70" comes before
        // "9", and "10" before "7". Anything that needs the order of the text has to read
        // albumArray instead.
        QCOMPARE(m.value("album").toMap().keys(), QStringList({"10", "12", "7", "70", "9"}));
        QCOMPARE(m.value("album").toMap().value("70").toMap().value("name").toString(),
                 QStringLiteral("n70"));
    }

    // An empty collection means that the key is not a record key and must stay where it is. A row
    // that names a collection has to use the identifier 12, because the check looks for that one.
    void keyNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("collection");
        QTest::addRow("several words") << "QXPhotoAlbumEntry[12]"
                                       << "photoalbumentry";
        QTest::addRow("no identifier") << "QXAlbum[]"
                                       << "";
        QTest::addRow("not digits") << "QXAlbum[12a]"
                                    << "";
        QTest::addRow("no brackets") << "QXAlbum"
                                     << "";
        QTest::addRow("not at end") << "QXAlbum[1]x"
                                    << "";
    }
    void keyNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, collection);
        const QVariantMap m
            = ModuleDecoder::decode(QStringLiteral("{\"%1\":{\"a\":1}}").arg(key).toUtf8());
        if (collection.isEmpty()) {
            // A key that misses the pattern is no error: it stays in the result, unchanged, beside
            // the regrouped ones.
            QVERIFY(m.contains(key));
        } else {
            QVERIFY(m.value(collection).toMap().contains("12"));
            QCOMPARE(m.value(collection + "Array").toList().size(), 1);
        }
    }

    // These texts count as a module without entries, not as a failure: the map is empty and the
    // flag is true. The blanks around false must not matter.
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
        // Starts as the opposite of what is expected, so the test fails if decode never writes the
        // flag.
        bool ok = false;
        QVERIFY(ModuleDecoder::decode(text, &ok).isEmpty());
        QVERIFY(ok);
    }

    void invalidJsonIsReported()
    {
        bool ok = true;
        // The text breaks off after the colon. The map is empty here just as it is for null, and
        // the flag alone tells the two apart.
        QVERIFY(ModuleDecoder::decode("{\"a\":", &ok).isEmpty());
        QVERIFY(!ok);
    }

    // A document nested deeper than any module is refused like invalid JSON, on a thread with
    // a small stack too, however the nesting is written.
    void deepNestingIsRefused_data()
    {
        // Rows come in pairs around Json::MAX_DEPTH, so moving the limit by one level breaks a
        // test. The last row also puts an escaped quote before a brace: a scan that took that
        // quote for the end of the string would go on to count the brace.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        // The outer record is itself one level, so only depth - 1 brackets go inside: lists(3)
        // gives {"a":[[]]}.
        const auto lists = [](int depth) -> QByteArray {
            return "{\"a\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + "}";
        };
        // Each record is one level and the number inside adds none: records(2) gives
        // {"a":{"a":1}}.
        const auto records = [](int depth) -> QByteArray {
            QByteArray text;
            for (int i = 0; i < depth; ++i)
                text += "{\"a\":";
            return text + "1" + QByteArray(depth, '}');
        };
        QTest::addRow("lists at the limit") << lists(Json::MAX_DEPTH) << true;
        QTest::addRow("lists one over") << lists(Json::MAX_DEPTH + 1) << false;
        QTest::addRow("records at the limit") << records(Json::MAX_DEPTH) << true;
        QTest::addRow("records one over") << records(Json::MAX_DEPTH + 1) << false;
        QTest::addRow("lists 1,000 deep") << lists(1000) << false;
        QTest::addRow("records 100,000 deep") << records(100'000) << false;
        // The wrapping record adds a level, so this text is 1,001 deep. It checks that the limit
        // also holds inside a record that gets regrouped.
        QTest::addRow("keyed record 1,000 deep")
            << QByteArray("{\"QXAlbum[1]\":" + records(1000) + "}") << false;
        // Brackets inside strings are text, not nesting.
        QTest::addRow("brackets in a string")
            << QByteArray("{\"a\":\"" + QByteArray(5000, '[') + "\\\"{\"}") << true;
    }
    void deepNestingIsRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        // Both flags start wrong, so a decoder that leaves its flag alone is caught whichever way
        // the row goes.
        bool ok = !accepted;
        bool plainOk = !accepted;
        QVariantMap decoded;
        // The captured locals are read again only after wait has returned, so they need no lock.
        QThread *thread = QThread::create([&] {
            decoded = ModuleDecoder::decode(text, &ok);
            (void)ModuleDecoder::decodePlain(text, &plainOk);
        });
        // Has to come before start, since a running thread keeps the stack it was given. With 256
        // KB, a text 100,000 levels deep leaves under three bytes a level, so a reader that called
        // itself for every level would run out of stack before it could refuse.
        thread->setStackSize(256 * 1024);
        thread->start();
        QVERIFY(thread->wait(30000));
        delete thread;
        QCOMPARE(ok, accepted);
        QCOMPARE(plainOk, accepted);
        QCOMPARE(decoded.isEmpty(), !accepted);
        QString error;
        QCOMPARE(Json::parse(text, &error).isNull(), !accepted);
        // The wording separates a refusal for depth from a plain syntax error, which would leave a
        // null document too.
        QCOMPARE(error.contains(QLatin1String("nested deeper")), !accepted);
    }

    // Shipped app modules break lines inside colour strings; the reader must keep them.
    void rawLineBreaksInsideStringsAreKept()
    {
        bool ok = false;
        // The JSON grammar forbids raw control characters in a string. Here \n and \r\n both have
        // to come out as they went in, neither turned into the other.
        const QVariantMap m = ModuleDecoder::decodePlain("{\"c\":\"(255,\n255,\r\n255,1)\"}", &ok);
        QVERIFY(ok);
        QCOMPARE(m.value("c").toString(), QStringLiteral("(255,\n255,\r\n255,1)"));
    }

    void asciiOutputEscapesEverythingElse()
    {
        const QJsonObject o {{"name", QStringLiteral("Zoë – ♪ 😀")}, {"url", "qxconfig:///a/b"}};
        const QByteArray ascii = Json::toAscii(QJsonDocument(o));
        // char may be signed, and a byte above 0x7F would then be negative and pass the
        // comparison; hence the cast.
        for (const char c : ascii)
            QVERIFY(uchar(c) < 0x80);
        QVERIFY(ascii.contains("qxconfig:\\/\\/\\/a\\/b"));
        QCOMPARE(Json::parse(ascii).object(), o);
    }

    // The fast reader and Qt's parser must agree on every value, type included; where the fast
    // reader declines, Qt's verdict stands.
    void agreesWithQtParser_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fast"); // the fast reader takes it
        QTest::addRow("escapes") << QByteArray(
            "{\"s\":\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u00e9\\u2603\\ud83c\\udfb5\"}")
                                 << true;
        QTest::addRow("utf-8") << QByteArray(
            "{\"s\":\"caf\xc3\xa9 \xe2\x99\xaa\",\"k\xc3\xa9y\":1}")
                               << true;
        // Covers whole numbers written as fractions or with an exponent, a negative zero, a value
        // beyond a signed 64-bit integer, and 9007199254740993, which is 2^53 + 1 and has no exact
        // double.
        QTest::addRow("numbers") << QByteArray(
            R"({"a":1.0,"b":1e2,"c":-0,"d":1.5,"e":12345678901234567890,"f":9007199254740993,"g":-2.5E-3})")
                                 << true;
        QTest::addRow("raw breaks and tab")
            << QByteArray("{\"c\":\"(255,\n255,\r\n255,\t1)\"}") << true;
        QTest::addRow("nested") << QByteArray(
            R"({"a":[1,[2,{"x":null}],{}],"b":{"c":{"d":[]}},"t":true,"f":false,"e":""})")
                                << true;
        // The same names recur in another order and at another depth. The third value is no record
        // at all and must still become one, holding just its id, "3".
        QTest::addRow("records with varying keys") << QByteArray(
            R"({"QXAlbum[1]":{"a":1,"b":{"a":2,"z":3},"c":4},"QXAlbum[2]":{"b":5,"a":6},"QXAlbum[3]":7})")
                                                   << true;
        QTest::addRow("lone surrogate") << QByteArray("{\"s\":\"\\ud800x\"}") << false;
        // A QJsonObject holds one value for a key, so the two entries must leave a single record
        // in the list too.
        QTest::addRow("repeated record")
            << QByteArray(R"({"QXAlbum[1]":{"n":"first"},"QXAlbum[1]":{"n":"last"}})") << true;
        QTest::addRow("repeated key") << QByteArray(R"({"a":1,"a":2})") << true;
        QTest::addRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"a\":1}") << false;
        // A text the fast reader declines need not be invalid. This one is good JSON, so the flag
        // has to be true while both maps are empty.
        QTest::addRow("top-level list") << QByteArray("[1,2]") << false;
        QTest::addRow("invalid utf-8") << QByteArray("{\"s\":\"\xff\"}") << false;
        QTest::addRow("trailing comma") << QByteArray(R"({"a":[1,],})") << false;
        QTest::addRow("leading zero") << QByteArray(R"({"a":01})") << false;
        QTest::addRow("garbage after") << QByteArray(R"({"a":1} x)") << false;
        QTest::addRow("form feed") << QByteArray("{\"a\"\f:1}") << false;
    }
    void agreesWithQtParser()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, fast);
        // The callback drops the entries, as only the reader's verdict is wanted here.
        QCOMPARE(JsonReader::readObject(text, [](QString &&, QVariant &&) {}), fast);
        QJsonParseError error;
        // After an error the document is null and its object empty, so the expected tree is empty
        // as well and the checks below need no special case.
        const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
        QVariantMap expected;
        // QJsonObject is walked in key order, whereas decode lists records in text order. The two
        // agree because the rows write their records in ascending order; a new row has to do the
        // same.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QString key = it.key();
            if (!key.startsWith("QXAlbum[")) {
                expected.insert(key, it.value().toVariant());
                continue;
            }
            // Eight characters go for "QXAlbum[" and one for the closing bracket: QXAlbum[1] has
            // ten, so mid(8, 1) yields "1".
            const QString id = key.mid(8, key.size() - 9);
            QVariantMap record = it.value().toObject().toVariantMap();
            record.insert("id", id);
            // toMap returns a copy, so the changed map has to be put back under its key.
            QVariantMap albums = expected.value("album").toMap();
            albums.insert(id, record);
            expected.insert("album", albums);
            expected.insert("albumArray", expected.value("albumArray").toList() << record);
        }
        bool ok = false;
        const QVariantMap decoded = ModuleDecoder::decode(text, &ok);
        QCOMPARE(ok, error.error == QJsonParseError::NoError);
        QVERIFY2(sameTree(decoded, expected), qPrintable(QDebug::toString(decoded)));
        bool plainOk = false;
        const QVariantMap plain = ModuleDecoder::decodePlain(text, &plainOk);
        QCOMPARE(plainOk, ok);
        QVERIFY(sameTree(plain, object.toVariantMap()));
    }

private:
    // Compares types before values at every level, because QVariant's own comparison takes an
    // integer 1 and a double 1.0 as equal and would hide a number decoded to the wrong type.
    static bool sameTree(const QVariant &a, const QVariant &b)
    {
        if (a.typeId() != b.typeId())
            return false;
        if (a.typeId() == QMetaType::QVariantMap) {
            const QVariantMap x = a.toMap(), y = b.toMap();
            if (x.keys() != y.keys())
                return false;
            for (auto it = x.constBegin(); it != x.constEnd(); ++it) {
                if (!sameTree(it.value(), y.value(it.key())))
                    return false;
            }
            return true;
        }
        if (a.typeId() == QMetaType::QVariantList) {
            const QVariantList x = a.toList(), y = b.toList();
            if (x.size() != y.size())
                return false;
            for (qsizetype i = 0; i < x.size(); ++i) {
                if (!sameTree(x.at(i), y.at(i)))
                    return false;
            }
            return true;
        }
        return a == b;
    }
};

QTEST_GUILESS_MAIN(TestModuleDecoder)
#include "tst_moduledecoder.moc"
