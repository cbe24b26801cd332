/*
 * Checks how preview runs at several screen sizes become one page of pictures, from the option
 * text to the finished HTML. The first tests feed small made-up input to the option parser, the
 * builder of the run arguments and the page writer, which expects a picture at size/page.png, such
 * as 320x480/home.png. The last test takes the whole path: a demo backend, the real application
 * asked for three sizes, and a headless browser that loads the result and reports on it. The tests
 * share no state and need no order.
 */
#include "app/ContactSheet.h"
#include "app/ScreenSetPreview.h"
#include "model/Settings.h"

#include "DemoBackend.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The contact sheet: the --screen-set option, the page it writes, and the whole run checked in a
// real browser.
class TestContactSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenSetOption_data();
    void screenSetOption();
    void runsOverrideTheUsersSizeAndFolder();
    void sheetHasARowPerPageAndAColumnPerSize();
    void findingsMarkTheirCells();
    void everyPictureLoadsInABrowser();
};

namespace {

// The folder is made first because QImage does not create it when saving. A failed QVERIFY in here
// returns from this helper alone: the test is marked as failed, but its next lines still run.
void writePicture(const QString &path, QSize size)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "PNG"));
}

// Gives the values of one attribute in the order of the img tags, still escaped as they stand in
// the HTML. A tag without the attribute adds nothing, and the pattern cannot run past a closing
// bracket into the next tag.
QStringList attributes(const QString &html, const QString &name)
{
    QStringList values;
    const QRegularExpression pattern(QStringLiteral("<img [^>]*%1=\"([^\"]*)\"").arg(name));
    for (const auto &match : pattern.globalMatch(html))
        values.append(match.captured(1));
    return values;
}

} // namespace

void TestContactSheet::screenSetOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<QSize>>("sizes");

    // A screen set is accepted together with a preview folder, so the last row, which leaves this
    // pair out, has to fail.
    const QStringList preview {QStringLiteral("--preview"), QStringLiteral("/tmp/p")};
    QTest::addRow("three sizes") << preview
            + QStringList {QStringLiteral("--screen-set"),
                           QStringLiteral("320x480,480x800,720x1280")}
                                 << true << QList<QSize> {{320, 480}, {480, 800}, {720, 1280}};
    // The space after the comma and the capital X are both accepted. The second entry then equals
    // the first, so three entries give two sizes, in the order they were first named.
    QTest::addRow("a repeated size once")
        << preview + QStringList {QStringLiteral("--screen-set=320x480, 320X480,480x800")} << true
        << QList<QSize> {{320, 480}, {480, 800}};
    // The later value replaces the earlier one as a whole, and an empty value means no set, not a
    // bad size.
    QTest::addRow("a later empty value clears it") << preview
            + QStringList {QStringLiteral("--screen-set=320x480"), QStringLiteral("--screen-set=")}
                                                   << true << QList<QSize> {};
    QTest::addRow("bad size") << preview + QStringList {QStringLiteral("--screen-set=320x480,big")}
                              << false << QList<QSize> {};
    QTest::addRow("without preview")
        << QStringList {QStringLiteral("--screen-set=320x480")} << false << QList<QSize> {};
}

void TestContactSheet::screenSetOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(QList<QSize>, sizes);
    Settings settings;
    QString error;
    // The environment passed in is empty, so variables set on the machine cannot change the
    // outcome.
    QCOMPARE(Settings::parse(arguments, QProcessEnvironment(), &settings, &error), ok);
    if (ok)
        QCOMPARE(settings.screenSet, sizes);
    else
        QVERIFY(error.contains(QLatin1String("--screen-set")));
}

// The command for one size starts from the user's own arguments, which already hold a screen, a
// folder and the set. Parsing the result instead of comparing strings checks which value wins in
// the end.
void TestContactSheet::runsOverrideTheUsersSizeAndFolder()
{
    const QStringList user {QStringLiteral("--screen"), QStringLiteral("480x800"),
                            QStringLiteral("--preview"), QStringLiteral("/tmp/sheet"),
                            QStringLiteral("--screen-set=320x480,720x1280")};
    const ScreenSetPreview sheet(QStringLiteral("velmora"), user, QStringLiteral("/tmp/sheet"),
                                 {{320, 480}, {720, 1280}}, Settings::defaults());
    Settings run;
    QString error;
    QVERIFY2(Settings::parse(sheet.runArguments({720, 1280}), QProcessEnvironment(), &run, &error),
             qPrintable(error));
    QCOMPARE(run.screen, QSize(720, 1280));
    QCOMPARE(run.preview, QStringLiteral("/tmp/sheet/720x1280"));
    // The set has to be cleared for a single run, or that run would ask for the whole sheet again.
    QVERIFY(run.screenSet.isEmpty());
}

void TestContactSheet::sheetHasARowPerPageAndAColumnPerSize()
{
    QTemporaryDir dir;
    // "more" is rendered at one size only; "odd <page>" is a name outside the known pages.
    writePicture(dir.filePath(QStringLiteral("320x480/more.png")), {32, 48});
    writePicture(dir.filePath(QStringLiteral("320x480/home.png")), {32, 48});
    writePicture(dir.filePath(QStringLiteral("480x800/home.png")), {48, 80});
    writePicture(dir.filePath(QStringLiteral("480x800/odd <page>.png")), {48, 80});
    writePicture(dir.filePath(QStringLiteral("480x800/music.png")), {48, 80});
    // The temporary QFile creates an empty file and closes it at the end of the statement. It is
    // no picture, so it must not become a page.
    QVERIFY(QFile(dir.filePath(QStringLiteral("480x800/notes.txt"))).open(QIODevice::WriteOnly));
    const QList<QSize> sizes {{320, 480}, {480, 800}};

    const QStringList pages = ContactSheet::pages(dir.path(), sizes);
    // This is neither the order of writing nor the alphabet, which would put more before music.
    // The unknown name comes after the known ones.
    QCOMPARE(pages,
             (QStringList {QStringLiteral("home"), QStringLiteral("music"), QStringLiteral("more"),
                           QStringLiteral("odd <page>")}));

    QString error;
    QVERIFY2(ContactSheet::write(dir.path(), sizes, {}, &error), qPrintable(error));
    QFile index(dir.filePath(ContactSheet::INDEX));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    // Pictures come row by row and, within a row, by size. Paths are relative to the sheet and
    // percent-encoded: the space becomes %20 and the brackets %3C and %3E.
    QCOMPARE(attributes(html, QStringLiteral("src")),
             (QStringList {QStringLiteral("320x480/home.png"), QStringLiteral("480x800/home.png"),
                           QStringLiteral("480x800/music.png"), QStringLiteral("320x480/more.png"),
                           QStringLiteral("480x800/odd%20%3Cpage%3E.png")}));
    QCOMPARE(attributes(html, QStringLiteral("alt")).first(),
             QStringLiteral("home &middot; 320x480"));
    // Half of the 320 pixel wide screen, not the 32 pixels of the picture file.
    QCOMPARE(attributes(html, QStringLiteral("width")).first(), QStringLiteral("160"));
    // Four pages at two sizes make eight cells. Five pictures were written, which leaves music and
    // the odd page at 320x480, and more at 480x800.
    QCOMPARE(html.count(QLatin1String("not rendered")), 3);
    QVERIFY(html.contains(QLatin1String("<th class=\"page\">odd &lt;page&gt;</th>")));
}

// The three findings differ in what they are tied to: a page at one size, a page with no size
// given, and no page at all.
void TestContactSheet::findingsMarkTheirCells()
{
    QTemporaryDir dir;
    for (const QString &size : {QStringLiteral("320x480"), QStringLiteral("480x800")}) {
        writePicture(dir.filePath(size + QStringLiteral("/home.png")), {32, 48});
        writePicture(dir.filePath(size + QStringLiteral("/shows.png")), {32, 48});
    }
    const QList<QSize> sizes {{320, 480}, {480, 800}};
    CheckReport findings;
    findings.add({CheckReport::Severity::Warning, QStringLiteral("QXHome.json"),
                  QStringLiteral("buttons[0]"), QStringLiteral("the <buttons> overlap"),
                  QStringLiteral("home"), QSize(320, 480)});
    findings.add({CheckReport::Severity::Error, QStringLiteral("QXShowsFeed.json"),
                  QStringLiteral("QXShow[1].startDateString"), QStringLiteral("holds no date"),
                  QStringLiteral("shows"), QSize()});
    findings.add({CheckReport::Severity::Warning,
                  QStringLiteral("flickr-api-key"),
                  {},
                  QStringLiteral("no Flickr key is set"),
                  {},
                  {}});
    const QString html
        = ContactSheet::html(dir.path(), ContactSheet::pages(dir.path(), sizes), sizes, findings);

    // The home page is marked at 320 x 480 only, the shows page at every size.
    const QStringList cells = html.split(QStringLiteral("<td"));
    // Cutting the HTML at the opening td makes a piece begin with its cell's attributes, so
    // startsWith() can test the class. The search looks for the end of the caption, so a warning
    // sign in front of it does not matter. Without such a cell the result is an empty string.
    const auto cellOf = [&cells](const QString &caption) {
        for (const QString &cell : cells) {
            if (cell.contains(caption + QStringLiteral("</figcaption>")))
                return cell;
        }
        return QString();
    };
    const QString home320 = cellOf(QStringLiteral("home &middot; 320x480"));
    QVERIFY(home320.startsWith(QLatin1String(" class=\"flagged\"")));
    QVERIFY(home320.contains(QLatin1String("&#9888; home")));
    QVERIFY(home320.contains(
        QLatin1String("<li>QXHome.json: buttons[0]: the &lt;buttons&gt; overlap</li>")));
    QVERIFY(!cellOf(QStringLiteral("home &middot; 480x800")).contains(QLatin1String("flagged")));
    for (const QString &size : {QStringLiteral("320x480"), QStringLiteral("480x800")})
        QVERIFY(cellOf(QStringLiteral("shows &middot; ") + size)
                    .contains(QLatin1String("QXShow[1].startDateString: holds no date")));
    // What belongs to no page is listed under the table.
    const qsizetype table = html.indexOf(QLatin1String("</table>"));
    QVERIFY(html.indexOf(QLatin1String("flickr-api-key: no Flickr key is set")) > table);
}

void TestContactSheet::everyPictureLoadsInABrowser()
{
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    QVERIFY2(!browser.isEmpty(), "chromium is missing: run scripts/install-deps.sh");
    QTemporaryDir work;
    // Declared after the temporary folder, so it is destroyed before the folder it works in is
    // removed.
    DemoBackend backend(work.filePath(QStringLiteral("backend")),
                        QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
    QVERIFY2(backend.start(), qPrintable(backend.error()));

    const QString out = work.filePath(QStringLiteral("sheet"));
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(VELMORA_APP),
              {QStringLiteral("--settings"), work.filePath(QStringLiteral("backend/velmora.ini")),
               QStringLiteral("--storage-dir"), work.filePath(QStringLiteral("storage")),
               QStringLiteral("--preview"), out, QStringLiteral("--screen-set"),
               QStringLiteral("320x480,480x800,720x1280")});
    QVERIFY(app.waitForFinished(240000));
    QCOMPARE(app.exitCode(), 0);

    // A copy of the sheet beside it, so its pictures resolve the same way, that reports in its
    // own DOM which of them the browser could decode.
    QFile index(QDir(out).filePath(ContactSheet::INDEX));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QByteArray page = index.readAll();
    // The load event comes after the pictures have loaded or failed. A broken picture counts as
    // complete too, so its natural width must also be above 0. The result is written into the DOM
    // because that is what the browser prints below.
    page.replace("</body>",
                 "<pre id=\"report\"></pre><script>addEventListener('load', () => {"
                 "const imgs = [...document.images];"
                 "const bad = imgs.filter(i => !(i.complete && i.naturalWidth > 0));"
                 "document.getElementById('report').textContent = 'IMAGES ' + imgs.length"
                 " + ' BROKEN ' + bad.length + ' ' + bad.map(i => i.src).join(' ');});"
                 "</script></body>");
    QFile check(QDir(out).filePath(QStringLiteral("check.html")));
    QVERIFY(check.open(QIODevice::WriteOnly));
    check.write(page);
    check.close();

    // The profile lies in the temporary folder, apart from the user's own. With --dump-dom the
    // browser prints the document as it stands after its scripts have run.
    QStringList flags {QStringLiteral("--headless"),
                       QStringLiteral("--disable-gpu"),
                       QStringLiteral("--no-first-run"),
                       QStringLiteral("--disable-background-networking"),
                       QStringLiteral("--disable-component-update"),
                       QStringLiteral("--disable-sync"),
                       QStringLiteral("--user-data-dir=") + work.filePath(QStringLiteral("chrome")),
                       QStringLiteral("--dump-dom"),
                       QUrl::fromLocalFile(check.fileName()).toString()};
    // Chromium refuses to start its sandbox as root.
    if (geteuid() == 0)
        flags.prepend(QStringLiteral("--no-sandbox"));
    QProcess chromium;
    chromium.start(browser, flags);
    QVERIFY(chromium.waitForFinished(120000));
    const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
    // The dump also holds the script's source, but no digits follow IMAGES there, so the pattern
    // matches what the script wrote and not the script itself.
    const auto report
        = QRegularExpression(QStringLiteral("IMAGES (\\d+) BROKEN (\\d+)([^<]*)")).match(dom);
    QVERIFY2(report.hasMatch(), qPrintable(dom.right(2000)));

    const QStringList pages = ContactSheet::pages(out, {{320, 480}, {480, 800}, {720, 1280}});
    // Without this check an empty sheet would pass below, as 0 pictures equal 0 pages times 3.
    QVERIFY(pages.contains(QLatin1String("home")) && pages.contains(QLatin1String("more")));
    // One picture for each page and size: a page that was not rendered at one of the sizes makes
    // the count too small.
    QCOMPARE(report.captured(1).toInt(), pages.size() * 3);
    QVERIFY2(report.captured(2) == QLatin1String("0"), qPrintable(report.captured(3)));

    // The sample's rows of three home buttons overlap on the narrow screen only, which the
    // content check marks; the measured layout of every page is sound.
    for (const QString &size :
         {QStringLiteral("320x480"), QStringLiteral("480x800"), QStringLiteral("720x1280")}) {
        QFile layout(QDir(out).filePath(size + QStringLiteral("/layout.json")));
        QVERIFY(layout.open(QIODevice::ReadOnly));
        const CheckReport measured
            = CheckReport::fromJson(QJsonDocument::fromJson(layout.readAll()));
        QVERIFY2(measured.findings().isEmpty(), qPrintable(measured.text()));
    }
    const QString sheet = QString::fromUtf8(page);
    QVERIFY(sheet.contains(
        QLatin1String("<td class=\"flagged\"><figure><a href=\"320x480/home.png\"")));
    QCOMPARE(sheet.count(QLatin1String("<td class=\"flagged\"")), 1);
}

// No GUI application is needed: QImage works without one, and the browser is a process of its own.
QTEST_GUILESS_MAIN(TestContactSheet)
#include "tst_contactsheet.moc"
