/*
 * Checks that a German text table in the app module replaces the app's built-in English. Small
 * cases ask TextTable, TwitterUtils and Show directly. The large case copies the sample app into a
 * temporary install, puts the German table into its QXApp.json, runs the shell against a demo
 * backend and gathers the visible and spoken texts of each page the preview runner captures. Those
 * texts are then checked twice: the expected German ones must be there, and no replaced English
 * one may remain unless the sample itself contains it. The sample directory is only read.
 */
#include "DemoBackend.h"
#include "TestSupport.h"

#include "app/LayoutProbe.h"
#include "app/PreviewRunner.h"
#include "app/Velmora.h"
#include "controller/Controller.h"
#include "model/Model.h"
#include "model/TextTable.h"
#include "model/shows/Show.h"
#include "model/twitter/TwitterUtils.h"
#include "platform/Accessibility.h"
#include "platform/Device.h"
#include "platform/Json.h"
#include "platform/Stage.h"
#include "platform/View.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString SAMPLE = QStringLiteral(VELMORA_SOURCE_DIR "/assets");
const QString GERMAN = QStringLiteral(VELMORA_SOURCE_DIR "/tools/sample/texts/de.json");

// A file that cannot be opened, or that holds no JSON object, gives an empty object instead of an
// error. A wrong path therefore shows up later, as expected German texts that are not found.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? Json::parse(file.readAll()).object() : QJsonObject();
}

// Every text of the sample's modules: the maker's own, which the table does not touch.
void collectTexts(const QJsonValue &value, QSet<QString> &texts)
{
    // No type switch is needed: toArray() and toObject() return empty containers for a value of
    // another type, so just the matching branch does anything. Object keys are not collected, only
    // the strings stored under them.
    if (value.isString())
        texts.insert(value.toString());
    for (const QJsonValue &item : value.toArray())
        collectTexts(item, texts);
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        collectTexts(it.value(), texts);
}

// Reads the JSON files directly inside the sample directory, not those in subdirectories, and not
// the temporary copy that gets the German table.
QSet<QString> makerTexts()
{
    QSet<QString> texts;
    for (const QString &file : QDir(SAMPLE).entryList({QStringLiteral("*.json")}))
        collectTexts(readObject(SAMPLE + u'/' + file), texts);
    return texts;
}

// Returns the whole file rather than the table alone, because TextTable picks its entries out of
// the map under TextTable::KEY.
QVariantMap germanApp()
{
    return readObject(GERMAN).toVariantMap();
}

} // namespace

// The app's own words from the maker's table in the app module: every text it writes by itself,
// and without a table the English it always had.
class TestAppTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The same 480 x 800 is used below for the stage and for the rectangle in which visible texts
    // are collected; change them together.
    void initTestCase() { ResizeUtil::setScreenSize({480, 800}); }

    void lookup_data()
    {
        QTest::addColumn<QVariantMap>("texts");
        QTest::addColumn<QString>("builtIn");
        QTest::addColumn<QString>("expected");
        // The last two entries are the edge cases: a number is not a text, so the built-in words
        // stand, while an empty string is a valid text and must not be taken for a missing entry.
        const QVariantMap table {{"Now Playing", "Läuft gerade"},
                                 {"%1 minutes ago", "vor %1 Minuten"},
                                 {"No Videos", 7},
                                 {"Back", ""}};
        QTest::addRow("no table") << QVariantMap() << "Now Playing"
                                  << "Now Playing";
        QTest::addRow("in the table") << table << "Now Playing"
                                      << "Läuft gerade";
        QTest::addRow("not in the table") << table << "Buy Song"
                                          << "Buy Song";
        QTest::addRow("a value that is no text") << table << "No Videos"
                                                 << "No Videos";
        QTest::addRow("an empty text is the maker's") << table << "Back"
                                                      << "";
    }

    void lookup()
    {
        QFETCH(QVariantMap, texts);
        QFETCH(QString, builtIn);
        QFETCH(QString, expected);
        // The row's map is wrapped under KEY, the way the table sits in the app module. The "no
        // table" row thus passes an empty table under that key.
        const TextTable table(QVariantMap {{TextTable::KEY, texts}});
        QCOMPARE(table.text(builtIn), expected);
    }

    // Numbers and names in the maker's words; the patterns stay as they are.
    void agesAndDates()
    {
        const TextTable german(germanApp());
        // A fixed time keeps the ages stable: 10:00 is 5 minutes before 10:05, and 07:00 is 3
        // hours and 5 minutes before it, which reads as about 3 hours.
        const QDateTime now = QDateTime::fromString("2026-12-23T10:05:00Z", Qt::ISODate);
        QCOMPARE(TwitterUtils::relativeTime("2026-12-23T10:00:00Z", now, german),
                 QStringLiteral("vor 5 Minuten"));
        QCOMPARE(TwitterUtils::relativeTime("2026-12-23T07:00:00Z", now, german),
                 QStringLiteral("vor etwa 3 Stunden"));
        // Without the table argument the same call must still give the English wording.
        QCOMPARE(TwitterUtils::relativeTime("2026-12-23T07:00:00Z", now),
                 QStringLiteral("about 3 hours ago"));
        QCOMPARE(Show::formatStartDate("2029-03-04 21:05:00", german),
                 QStringLiteral("So, Mär 04 9:05 nachm."));
        QCOMPARE(Show::formatStartDate("2029-03-04 21:05:00"),
                 QStringLiteral("Sun, Mar 04 9:05PM"));
        // Half past midnight stays 0:30 and does not become 12:30. The day has no leading zero
        // here, unlike the "04" of formatStartDate().
        QCOMPARE(german.shortDate(QDateTime(QDate(2029, 12, 3), QTime(0, 30)), false),
                 QStringLiteral("Mo, Dez 3 0:30 vorm."));
    }

    // The sample artist with the German table, run through the whole preview: every page's
    // fields hold the German texts, and none of the English ones the table replaces.
    void previewsInGerman()
    {
        // Declared first and so destroyed last: the backend, the settings file and the preview
        // output all live below this directory.
        QTemporaryDir work;
        const QString assets = work.filePath(QStringLiteral("install/assets"));
        QDirIterator it(SAMPLE, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = assets + u'/' + QDir(SAMPLE).relativeFilePath(source);
            // QFile::copy() creates no directories, so the target's folder has to exist first.
            QDir().mkpath(QFileInfo(target).path());
            QVERIFY(QFile::copy(source, target));
        }
        const QJsonObject german = readObject(GERMAN);
        QJsonObject app = readObject(assets + QStringLiteral("/QXApp.json"));
        // insert() overwrites a table already stored under this key, so the copy holds exactly the
        // German one; the rest of the module stays as it was.
        app.insert(TextTable::KEY, german.value(TextTable::KEY));
        QFile appFile(assets + QStringLiteral("/QXApp.json"));
        QVERIFY(appFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        appFile.write(QJsonDocument(app).toJson());
        // Closing flushes the buffered JSON, so the app started below reads a complete file.
        appFile.close();

        // The outside services answer; the content server does not, so the alert shows too.
        DemoBackend backend(work.filePath(QStringLiteral("backend")),
                            QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        // Started before the settings are parsed, because these name a velmora.ini in the
        // backend's own directory.
        QVERIFY2(backend.start(), qPrintable(backend.error()));
        Settings settings;
        QString error;
        // The empty QProcessEnvironment keeps variables of the machine running the test out of the
        // settings.
        QVERIFY2(Settings::parse({QStringLiteral("--settings"),
                                  work.filePath(QStringLiteral("backend/velmora.ini")),
                                  QStringLiteral("--install-dir"), work.filePath("install"),
                                  QStringLiteral("--storage-dir"), work.filePath("storage"),
                                  QStringLiteral("--content-server"),
                                  QStringLiteral("http://127.0.0.1:9/"),
                                  QStringLiteral("--package-timeout"), QStringLiteral("2")},
                                 QProcessEnvironment(), &settings, &error),
                 qPrintable(error));

        ManualAnimationDriver driver;
        // The shell holds pointers to the controller and the device, so both are declared before
        // the stage that carries it and outlive that stage.
        Controller controller;
        Device device(QStringLiteral("x86_64"));
        Stage stage(QSize(480, 800));
        auto *shell = new Velmora(settings, &controller, &device);
        stage.root()->addChild(shell);
        PreviewRunner runner(shell, &stage, work.filePath(QStringLiteral("preview")));
        QSignalSpy finished(&runner, &PreviewRunner::finished);
        QHash<QString, QStringList> shown;
        QHash<QString, QStringList> spoken;
        // Runs for each captured page and notes its texts at that moment, while the page is still
        // up. Pages are keyed by name, and a page captured again adds to its list.
        connect(&runner, &PreviewRunner::captured, this, [&](const QString &page) {
            for (const LayoutProbe::Text &text :
                 LayoutProbe::visibleTexts(stage.root(), QRectF(0, 0, 480, 800)))
                shown[page] << text.text;
            for (const View *view : Accessibility::readingOrder(&stage))
                spoken[page] << view->accessibleName();
        });
        runner.start();
        shell->initApp();
        // Counts only alerts raised from here on, that is, while the loop below runs.
        QSignalSpy alerts(shell->model(), &Model::alertRaised);
        QElapsedTimer clock;
        clock.start();
        // Each turn steps the driver by 16 and then lets the event loop run, so that network
        // replies and timers are handled. After two minutes the loop gives up, and the check on
        // finished.size() fails instead of the test hanging.
        while (finished.isEmpty() && clock.elapsed() < 120000) {
            driver.step(16);
            QTest::qWait(1);
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), 0);

        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first().toString(), QStringLiteral("Netzwerk"));
        QVERIFY(alerts.first().at(1).toString().startsWith(QLatin1String("Es besteht keine")));

        // Each entry must equal a whole text on the page, not just part of one. A page that was
        // never captured yields an empty list and fails too.
        const QHash<QString, QStringList> expected {
            {"home", {"Mehr"}},
            {"songDetails", {"Titel", "Songtext", "Titel kaufen"}},
            {"showDetails",
             {"Konzert", "Tickets kaufen", "Karte zeigen", "Zur Website", "In den Kalender"}},
            {"videos", {"Empfohlene Videos", "Weitere Videos"}},
            {"fanVideos", {"Von Fans verschlagwortet"}},
            {"videoDetails", {"Video"}},
        };
        // What a screen reader says of the controls is in the maker's words too.
        const QHash<QString, QStringList> expectedSpoken {
            {"songDetails", {"Albumcover", "Vorheriger Titel", "Abspielen", "Nächster Titel"}},
            {"photoPreview", {"Vorheriges Foto", "Nächstes Foto"}},
            {"videoDetails", {"Video abspielen"}},
        };
        // Both pairs hold pointers, so one loop checks the visible and the spoken texts without
        // copying the hashes.
        for (const auto &[found, wanted] :
             {std::pair {&shown, &expected}, std::pair {&spoken, &expectedSpoken}}) {
            for (auto page = wanted->cbegin(); page != wanted->cend(); ++page) {
                for (const QString &text : page.value())
                    QVERIFY2(found->value(page.key()).contains(text),
                             qPrintable(page.key() + ": " + text + " not in "
                                        + found->value(page.key()).join(" | ")));
            }
        }
        // The pattern may match anywhere in a text unless it is anchored, and one matching text on
        // the page is enough.
        const auto anyMatches = [](const QStringList &texts, const QString &pattern) {
            const QRegularExpression expression(pattern);
            return std::any_of(texts.cbegin(), texts.cend(), [&expression](const QString &text) {
                return expression.match(text).hasMatch();
            });
        };
        const QString days = QStringLiteral("(Mo|Di|Mi|Do|Fr|Sa|So), ");
        // "So, Okt 04 9:05 nachm." fits: two digits for the day and nothing after the final dot.
        // The pattern for officialVideos also takes a one-digit day and lets more text follow.
        QVERIFY(anyMatches(shown.value("shows"),
                           "^" + days + "\\w{3} \\d\\d \\d+:\\d\\d (vorm|nachm)\\.$"));
        QVERIFY(anyMatches(shown.value("officialVideos"),
                           "^" + days + "\\w{3} \\d+ \\d+:\\d\\d (vorm|nachm)\\."));
        QVERIFY(anyMatches(shown.value("twitterDetails"), "^vor "));
        QVERIFY(anyMatches(shown.value("photos"), "^\\(\\d+ Fotos\\)$"));
        QVERIFY(anyMatches(shown.value("videoDetails"), "\\d+ Aufrufe"));
        QVERIFY(anyMatches(spoken.value("photoPreview"), "^Foto 1 von \\d+$"));

        // Nothing the table replaces is left in English anywhere, but for the maker's own texts.
        const QVariantMap table = german.value(TextTable::KEY).toObject().toVariantMap();
        // A title in the sample may happen to equal a built-in English text; it is rightly shown
        // unchanged and must not count as left over.
        const QSet<QString> own = makerTexts();
        const QRegularExpression englishDate(
            QStringLiteral("(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\w{3} \\d+ \\d+:\\d\\d[AP]M"));
        // An English text with a value in it, as "Back to %1" gives "Back to Music".
        QList<QRegularExpression> englishWithValue;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // Entries whose translation equals the key are left out, since their English form is
            // also the correct German one.
            if (it.key().contains(u'%') && it.value().toString() != it.key()) {
                // "%1 minutes ago" splits into "" and " minutes ago" and becomes ^.+ minutes ago$,
                // which matches "5 minutes ago" but not "vor 5 Minuten". The split must come
                // before the escaping: escape() also puts a backslash before the %, and that
                // backslash would stay behind and turn the joined .+ into literal dots.
                QStringList parts = it.key().split(QRegularExpression(QStringLiteral("%\\d")));
                for (QString &part : parts)
                    part = QRegularExpression::escape(part);
                englishWithValue << QRegularExpression(u'^' + parts.join(QStringLiteral(".+"))
                                                       + u'$');
            }
        }
        for (const QHash<QString, QStringList> *texts : {&shown, &spoken}) {
            for (auto page = texts->cbegin(); page != texts->cend(); ++page) {
                for (const QString &text : page.value()) {
                    // Exempts only a text that equals a sample text as a whole; one that merely
                    // contains a sample text is still checked.
                    if (own.contains(text))
                        continue;
                    // A word spelt the same in both languages is in the table but not replaced, so
                    // it may appear.
                    const bool replaced
                        = table.contains(text) && table.value(text).toString() != text;
                    QVERIFY2(!replaced, qPrintable(page.key() + ": " + text));
                    QVERIFY2(!englishDate.match(text).hasMatch(),
                             qPrintable(page.key() + ": " + text));
                    for (const QRegularExpression &english : std::as_const(englishWithValue))
                        QVERIFY2(!english.match(text).hasMatch(),
                                 qPrintable(page.key() + ": " + text));
                }
            }
        }
    }
};

int main(int argc, char *argv[])
{
    // Has to run before QApplication is constructed, because Qt chooses its platform plugin there;
    // hence a main() of its own instead of QTEST_MAIN.
    TestSupport::prepareOffscreen();
    QApplication app(argc, argv);
    TestAppTexts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_apptexts.moc"
