#pragma once

#include "model/services/ServiceHosts.h"

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

// Every run-time setting, the outside services' hosts and keys among them. Precedence: command
// line, then VELMORA_* environment, then the --settings INI file, then the build default.
class Settings : public ServiceHosts
{
public:
    QString installDir;
    QString storageDir;
    QString contentServer;
    QString mapsHost;
    QSize screen {480, 800};
    // The screen was asked for (--screen, the environment or the file), not left to the default.
    bool screenGiven = false;
    // With preview: device pixels per logical pixel of the offscreen screen.
    qreal pixelRatio = 1;
    QString arch;
    QString logFile;
    QString preview;
    // With preview: every size to render at, one subfolder each, gathered in DIR/index.html.
    QList<QSize> screenSet;
    // Only the content store's start, without a window; quits once the content has loaded.
    bool headless = false;
    int packageTimeoutMs = 10000;
    int downloadTimeoutMs = 30000;
    // What an outside answer may be at most: a feed answer's bytes, a picture's bytes, the
    // pixels a picture's header may declare. Larger ones are refused as they arrive.
    qint64 feedAnswerLimit = 4LL << 20;
    qint64 pictureByteLimit = 16LL << 20;
    qint64 picturePixelLimit = 50'000'000;
    // How long the launch screen waits for the content server before the app shows what it
    // holds locally; the synchronisation goes on behind it.
    int launchWaitMs = 3000;

    // Build defaults only.
    static Settings defaults();

    // Parses arguments (argv without the program name is fine too); on a bad option or value
    // returns false and sets error.
    static bool parse(const QStringList &arguments, const QProcessEnvironment &environment,
                      Settings *settings, QString *error);

    // The base URL of an outside service: "http://" + host, or the host as given when it starts
    // with "https://".
    [[nodiscard]] static QString serviceBaseUrl(const QString &host);

    [[nodiscard]] bool isPreview() const { return !preview.isEmpty(); }
    [[nodiscard]] bool isArm() const
    {
        return arch.compare(QLatin1String("ARM"), Qt::CaseInsensitive) == 0;
    }
};
