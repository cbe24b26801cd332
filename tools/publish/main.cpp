/*
 * Command-line entry point with two modes: it publishes a content folder through Publisher, or
 * with --check only reports on it through FolderCheck. main() settles the options and one time
 * value for both modes before it branches. Results go to stdout and messages to stderr, so a JSON
 * report can be piped. Status 1 means a refused publish or errors in the content, 2 an argument
 * rejected here.
 */
#include "Publisher.h"
#include "check/FolderCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

namespace {

// Reports what a fan would meet in the content folder; 1 when anything is an error.
int check(const QString &dir, const QCommandLineParser &parser, const QCommandLineOption &format,
          const QCommandLineOption &settingsFile, qint64 now)
{
    QTextStream err(stderr);
    const QString form = parser.value(format);
    // The match is exact and comes first, so a wrong form ends with 2 before the folder is read.
    if (form != QLatin1String("text") && form != QLatin1String("json")) {
        err << "velmora-publish: --format is text or json\n";
        return 2;
    }
    CheckOptions options;
    // The check works in milliseconds: 1700000000 becomes 1700000000000.
    options.nowMs = now * 1000;
    QStringList arguments;
    // Handed on as if typed on the app's own command line; without the option the list stays empty
    // and parse() has only the environment to go by.
    if (parser.isSet(settingsFile))
        arguments << QStringLiteral("--settings") << parser.value(settingsFile);
    QString error;
    if (!Settings::parse(arguments, QProcessEnvironment::systemEnvironment(), &options.settings,
                         &error)) {
        err << "velmora-publish: " << error << '\n';
        return 2;
    }
    const CheckReport report = FolderCheck::run(dir, options);
    QTextStream out(stdout);
    if (form == QLatin1String("json"))
        out << report.json().toJson();
    else
        out << report.text();
    // Only errors affect the status; a report with lesser findings still ends with 0.
    return report.errors() > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-publish"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Publishes a content folder as the content server's tree OUT/<identifier>/: fills in "
        "asset digests and raises the timestamps of modules that changed since the tree "
        "published before. With --check, reads the folder as the app would and reports every "
        "problem instead (exit status 1 when any is an error)."));
    parser.addHelpOption();
    const QCommandLineOption timestamp(
        QStringLiteral("timestamp"),
        QStringLiteral("Time written for changed modules, or the time the check lists the shows "
                       "at (seconds since 1970; default now)."),
        QStringLiteral("seconds"));
    const QCommandLineOption checkOption(QStringLiteral("check"),
                                         QStringLiteral("Check the content folder DIR."),
                                         QStringLiteral("DIR"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("Report of the check: text or json."),
                                    QStringLiteral("form"), QStringLiteral("text"));
    const QCommandLineOption settingsFile(
        QStringLiteral("settings"),
        QStringLiteral("The app's settings file, for the check of the outside services' keys."),
        QStringLiteral("FILE"));
    parser.addOptions({timestamp, checkOption, format, settingsFile});
    parser.addPositionalArgument(QStringLiteral("content"), QStringLiteral("content folder"));
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("content server folder"));
    // Ends the program itself for --help and for unknown options, so the code below sees only
    // options declared above.
    parser.process(app);

    QTextStream err(stderr);
    qint64 now = QDateTime::currentSecsSinceEpoch();
    if (parser.isSet(timestamp)) {
        bool ok = false;
        now = parser.value(timestamp).toLongLong(&ok);
        // Text that is no number clears ok; zero and negative values are refused as well. This
        // runs before the mode is chosen, so it covers --check too.
        if (!ok || now <= 0) {
            err << "velmora-publish: --timestamp needs a positive number of seconds\n";
            return 2;
        }
    }
    const QStringList args = parser.positionalArguments();
    if (parser.isSet(checkOption)) {
        // The folder is the option's value, so in "--check a b" the b is left over and refused.
        if (!args.isEmpty()) {
            err << "usage: velmora-publish --check DIR [--format text|json] [--settings FILE]\n";
            return 2;
        }
        return check(parser.value(checkOption), parser, format, settingsFile, now);
    }
    if (args.size() != 2) {
        err << "usage: velmora-publish [--timestamp SECONDS] CONTENT_DIR OUT_DIR\n"
               "       velmora-publish --check DIR [--format text|json] [--settings FILE]\n";
        return 2;
    }

    Publisher publisher(args.at(0), args.at(1), now);
    if (!publisher.publish()) {
        err << "velmora-publish: " << publisher.errorString() << '\n';
        return 1;
    }
    QTextStream out(stdout);
    // Lists only modules whose timestamp moved; if none did, just the final line is printed.
    for (const QString &line : publisher.raisedModules())
        out << "raised " << line << '\n';
    out << "published " << publisher.treePath() << '\n';
    return 0;
}
