/*
 * Command-line front end: it turns the arguments into one Publisher, runs publish() once and
 * reports the outcome. Messages about failures go to stderr and results to stdout. The exit code
 * is 2 for wrong arguments, 1 when publishing is refused or fails, and 0 on success.
 */
#include "Publisher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-publish"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Publishes a content folder as the content server's tree OUT/<identifier>/: fills in "
        "asset digests and raises the timestamps of modules that changed since the tree "
        "published before."));
    parser.addHelpOption();
    const QCommandLineOption timestamp(
        QStringLiteral("timestamp"),
        QStringLiteral("Time written for changed modules (seconds since 1970; default now)."),
        QStringLiteral("seconds"));
    parser.addOption(timestamp);
    parser.addPositionalArgument(QStringLiteral("content"), QStringLiteral("content folder"));
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("content server folder"));
    // Handles --help and unknown options itself by printing a message and ending the process, so
    // the code below sees only options that parsed.
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) {
        err << "usage: velmora-publish [--timestamp SECONDS] CONTENT_DIR OUT_DIR\n";
        return 2;
    }
    qint64 now = QDateTime::currentSecsSinceEpoch();
    if (parser.isSet(timestamp)) {
        bool ok = false;
        now = parser.value(timestamp).toLongLong(&ok);
        // Text such as "12x" clears ok, and zero is refused because the publisher treats a stamp
        // of 0 as absent.
        if (!ok || now <= 0) {
            err << "velmora-publish: --timestamp needs a positive number of seconds\n";
            return 2;
        }
    }

    Publisher publisher(args.at(0), args.at(1), now);
    if (!publisher.publish()) {
        err << "velmora-publish: " << publisher.errorString() << '\n';
        return 1;
    }
    QTextStream out(stdout);
    for (const QString &line : publisher.raisedModules())
        out << "raised " << line << '\n';
    out << "published " << publisher.treePath() << '\n';
    return 0;
}
