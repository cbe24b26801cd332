/*
 * Feeds Settings::parse() an argument list, a process environment and an ini file, then checks
 * which value wins and which values are turned down. Both tests are table driven: a row gives an
 * option by its bare name, and the command line switch, the environment variable and the ini key
 * are all derived from that name. Accepted values are read back as text through valueOf(); for
 * refused ones the error text and the caller's untouched Settings are checked. The rows share one
 * temporary directory, where writeIni() overwrites the same file.
 */
#include "model/Settings.h"

#include <QtTest>

// Where each setting comes from, and the values that are refused.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this ahead of every data row, and a failure here keeps the row from running,
    // so no row tries to write its ini file into a directory that could not be created.
    void init() { QVERIFY(m_dir.isValid()); }

    // An empty cell leaves that source out altogether instead of handing parse() an empty value.
    // The expected text has the form valueOf() prints, not the form that was put in.
    void precedence_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("commandLine"); // empty: not given there
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        const QString server = QStringLiteral("content-server");
        QTest::addRow("command line beats environment") << server << "http://cli/"
                                                        << "http://env/"
                                                        << ""
                                                        << "http://cli/";
        QTest::addRow("command line beats all") << server << "http://cli/"
                                                << "http://env/"
                                                << "http://ini/"
                                                << "http://cli/";
        QTest::addRow("environment beats file") << server << ""
                                                << "http://env/"
                                                << "http://ini/"
                                                << "http://env/";
        QTest::addRow("file beats build default") << server << ""
                                                  << ""
                                                  << "http://ini/"
                                                  << "http://ini/";
        // Expects what Settings::defaults() reports rather than a literal, so the row holds
        // whatever server the build is set to.
        QTest::addRow("build default") << server << ""
                                       << ""
                                       << "" << Settings::defaults().contentServer;
        // The value goes in without its closing slash and has to come out with one.
        QTest::addRow("slash added") << server << "http://cli"
                                     << ""
                                     << ""
                                     << "http://cli/";
        QTest::addRow("host option") << "flickr-host"
                                     << "cli:81"
                                     << "env:82"
                                     << "ini:83"
                                     << "cli:81";
        // Timeouts are given in seconds but kept in milliseconds, so the winning "4" is expected
        // as "4000".
        QTest::addRow("seconds: command line beats environment") << "package-timeout"
                                                                 << "4"
                                                                 << "7"
                                                                 << "9"
                                                                 << "4000";
        QTest::addRow("seconds: environment beats file") << "download-timeout"
                                                         << ""
                                                         << "7"
                                                         << "9"
                                                         << "7000";
        // 0.25 s is 250 ms: the fraction has to survive until after the multiplication, as cutting
        // to whole seconds first would give 0.
        QTest::addRow("seconds: fractions") << "package-timeout"
                                            << "0.25"
                                            << ""
                                            << ""
                                            << "250";
        // Unlike the content server's default, this one is a literal, so a change of the built-in
        // limit has to be made here too.
        QTest::addRow("limit: build default") << "feed-answer-limit"
                                              << ""
                                              << ""
                                              << ""
                                              << "4194304";
        QTest::addRow("limit: environment beats file") << "picture-pixel-limit"
                                                       << ""
                                                       << "1000000"
                                                       << "2000000"
                                                       << "1000000";
        QTest::addRow("limit: from the file") << "picture-byte-limit"
                                              << ""
                                              << ""
                                              << "65536"
                                              << "65536";
        QTest::addRow("screen: command line beats environment") << "screen"
                                                                << "320x480"
                                                                << "640x960"
                                                                << ""
                                                                << "320x480";
    }
    void precedence()
    {
        QFETCH(QString, option);
        QFETCH(QString, commandLine);
        QFETCH(QString, environment);
        QFETCH(QString, file);
        QFETCH(QString, expected);

        QStringList arguments;
        if (!commandLine.isEmpty())
            arguments << "--" + option << commandLine;
        // A default constructed QProcessEnvironment is empty, so variables set on the machine
        // running the test are not in what parse() is handed.
        QProcessEnvironment env;
        if (!environment.isEmpty())
            env.insert(envName(option), environment);
        // The ini key is the option's bare name, for example "picture-byte-limit=65536", with no
        // section header above it.
        if (!file.isEmpty())
            arguments << QStringLiteral("--settings") << writeIni(option + '=' + file);

        Settings settings;
        QString error;
        QVERIFY2(Settings::parse(arguments, env, &settings, &error), qPrintable(error));
        QCOMPARE(valueOf(settings, option), expected);
    }

    // Each row sends one bad value through one source. Some faults are repeated for another
    // source, since a check made on the command line alone would let the same value in from the
    // environment or the file.
    void rejectedValues_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("source"); // "line", "environment" or "file"
        QTest::addRow("package timeout zero") << "package-timeout"
                                              << "0"
                                              << "line";
        QTest::addRow("package timeout zero, environment") << "package-timeout"
                                                           << "0"
                                                           << "environment";
        // The value is a list element of its own that starts with a dash, just as a switch does.
        // Whichever way it is read, the error has to name the timeout option.
        QTest::addRow("package timeout negative") << "package-timeout"
                                                  << "-5"
                                                  << "line";
        // 0.0001 s is above zero, yet it is only 0.1 ms and leaves no whole millisecond. A check
        // for "greater than zero" on the seconds would not catch it.
        QTest::addRow("package timeout under a millisecond") << "package-timeout"
                                                             << "0.0001"
                                                             << "line";
        // An hour is 3600 s, so this is one second past it.
        QTest::addRow("package timeout over an hour") << "package-timeout"
                                                      << "3601"
                                                      << "line";
        QTest::addRow("package timeout not a number") << "package-timeout"
                                                      << "ten"
                                                      << "line";
        QTest::addRow("download timeout zero") << "download-timeout"
                                               << "0"
                                               << "line";
        // "nan" reads as a number that fails neither range check.
        QTest::addRow("download timeout nan") << "download-timeout"
                                              << "nan"
                                              << "line";
        QTest::addRow("download timeout nan, environment") << "download-timeout"
                                                           << "NaN"
                                                           << "environment";
        QTest::addRow("package timeout nan, file") << "package-timeout"
                                                   << "nan"
                                                   << "file";
        // Infinity does compare as greater than an upper bound, so unlike "nan" an ordinary range
        // check can stop it.
        QTest::addRow("download timeout infinite") << "download-timeout"
                                                   << "inf"
                                                   << "line";
        QTest::addRow("answer limit zero") << "feed-answer-limit"
                                           << "0"
                                           << "line";
        // Read as a floating point number this would be 50000000, and read up to the first letter
        // it would be 5. Neither may happen.
        QTest::addRow("pixel limit not a whole number") << "picture-pixel-limit"
                                                        << "5e7"
                                                        << "environment";
        QTest::addRow("screen without height") << "screen"
                                               << "480"
                                               << "line";
        // The text has the right form, digits on both sides of the "x", so the width has to be
        // refused for its value of 0.
        QTest::addRow("screen zero wide") << "screen"
                                          << "00x800"
                                          << "environment";
    }
    void rejectedValues()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(QString, source);
        QStringList arguments;
        QProcessEnvironment env;
        // Only "environment" and "file" are compared by name; any other word in the source column
        // ends up on the command line.
        if (source == QLatin1String("environment"))
            env.insert(envName(option), value);
        else if (source == QLatin1String("file"))
            arguments << QStringLiteral("--settings") << writeIni(option + '=' + value);
        else
            arguments << "--" + option << value;
        Settings settings;
        // A marker that no row sets, to show that a failed parse() does not write to the caller's
        // object.
        settings.contentServer = QStringLiteral("untouched");
        QString error;
        QVERIFY(!Settings::parse(arguments, env, &settings, &error));
        // The switch form is expected from every source: VELMORA_PACKAGE_TIMEOUT=0 also has to be
        // reported as "--package-timeout", which is why the option and not the variable is looked
        // for.
        QVERIFY2(error.contains("--" + option), qPrintable(error));
        QCOMPARE(settings.contentServer, QStringLiteral("untouched"));
    }

private:
    // Turns "package-timeout" into "VELMORA_PACKAGE_TIMEOUT". The work is done on a copy, as
    // replace() changes the string it is called on.
    static QString envName(const QString &option)
    {
        return "VELMORA_" + QString(option).toUpper().replace(u'-', u'_');
    }
    // Gives the field behind an option as text, so that one string column can hold the expected
    // result for strings, numbers and sizes. An option used in precedence_data() needs a branch
    // here.
    static QString valueOf(const Settings &s, const QString &option)
    {
        if (option == QLatin1String("content-server"))
            return s.contentServer;
        if (option == QLatin1String("flickr-host"))
            return s.flickrHost;
        if (option == QLatin1String("package-timeout"))
            return QString::number(s.packageTimeoutMs);
        if (option == QLatin1String("download-timeout"))
            return QString::number(s.downloadTimeoutMs);
        if (option == QLatin1String("feed-answer-limit"))
            return QString::number(s.feedAnswerLimit);
        if (option == QLatin1String("picture-byte-limit"))
            return QString::number(s.pictureByteLimit);
        if (option == QLatin1String("picture-pixel-limit"))
            return QString::number(s.picturePixelLimit);
        if (option == QLatin1String("screen"))
            return QStringLiteral("%1x%2").arg(s.screen.width()).arg(s.screen.height());
        // No row expects this text, so an option without a branch fails its comparison instead of
        // passing unnoticed.
        return QStringLiteral("?");
    }
    // Replaces the file of the row before and returns its path, or an empty string if it cannot be
    // opened.
    QString writeIni(const QString &line)
    {
        const QString path = m_dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(line.toUtf8() + '\n');
        // The QFile is closed and flushed as it goes out of scope here, so the line is on disk
        // before parse() gets the path.
        return path;
    }

    // Created with the test object and removed with it, contents included.
    QTemporaryDir m_dir;
};

// Runs on a QCoreApplication, so no display or platform plugin is needed.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
