/*
 * Runs the app's preview once for each screen size and turns what each run reports into one test
 * row for each size and page. initTestCase does the runs and fills m_reports,
 * controlsReachable_data makes its rows from the keys found there, and controlsReachable judges
 * one page by the counts in its report. The order holds because Qt Test calls initTestCase before
 * the data functions.
 */
#include "PreviewRuns.h"

#include "app/PreviewRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Nothing a fan needs is cut off or out of reach on the screens phones have: every page of the
// sample artist at each size, with what its preview reports of the controls on the screen.
class TestScreenSizes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controlsReachable_data();
    void controlsReachable();

private:
    QTemporaryDir m_work;
    // Declared after m_work, so it is destroyed first, while the directory it was given still
    // exists.
    std::unique_ptr<PreviewRuns> m_runs;
    QHash<QString, QJsonObject> m_reports; // by size
};

namespace {

// Each string is at once the name of a run, the value of its --screen argument and the key of its
// report.
const QStringList kSizes {QStringLiteral("320x480"), QStringLiteral("360x780"),
                          QStringLiteral("393x852"), QStringLiteral("412x915"),
                          QStringLiteral("768x1024")};

} // namespace

void TestScreenSizes::initTestCase()
{
    m_runs = std::make_unique<PreviewRuns>(m_work.path());
    QList<std::pair<QString, QStringList>> runs;
    for (const QString &size : kSizes)
        runs.append({size, {QStringLiteral("--screen"), size}});
    // A failure here ends initTestCase, and Qt Test then runs none of the test functions.
    QVERIFY2(m_runs->run(runs), qPrintable(m_runs->error()));
    for (const QString &size : kSizes) {
        QFile file(QDir(m_runs->pages(size)).filePath(PreviewRunner::CONTROLS));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Text that is not JSON gives an empty object, which the check for the home page in
        // controlsReachable_data catches.
        m_reports.insert(size, QJsonDocument::fromJson(file.readAll()).object());
    }
}

void TestScreenSizes::controlsReachable_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("page");
    for (const QString &size : kSizes) {
        const QStringList pages = m_reports.value(size).keys();
        QVERIFY(pages.contains(QLatin1String("home"))
                && pages.contains(QLatin1String("songDetails")));
        for (const QString &page : pages)
            QTest::addRow("%s %s", qPrintable(size), qPrintable(page)) << size << page;
    }
}

void TestScreenSizes::controlsReachable()
{
    QFETCH(QString, size);
    QFETCH(QString, page);
    const QJsonObject report = m_reports.value(size).value(page).toObject();
    const QJsonArray controls = report.value(QStringLiteral("controls")).toArray();
    // A missing count reads as 0 below, so without this check a page with no report would pass.
    QVERIFY(!controls.isEmpty());
    const int cutOff = report.value(QStringLiteral("cutOff")).toInt();
    const int overlapping = report.value(QStringLiteral("overlapping")).toInt();
    const int small = report.value(QStringLiteral("small")).toInt();
    qInfo("%s %s: %lld controls, %d cut off, %d overlapping, %d touch areas under 44 x 44",
          qPrintable(size), qPrintable(page), qlonglong(controls.size()), cutOff, overlapping,
          small);
    QStringList faults;
    for (const QJsonValue &fault : report.value(QStringLiteral("faults")).toArray())
        faults.append(fault.toString());
    const QString details = faults.join(QStringLiteral("; "));
    QVERIFY2(cutOff == 0 && overlapping == 0 && small == 0, qPrintable(details));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestScreenSizes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screensizes.moc"
