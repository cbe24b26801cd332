#include "model/Settings.h"

#include "model/BuildDefaults.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <cmath>

namespace {

struct Option
{
    const char *name;
    const char *valueName;
    const char *description;
    QString Settings::*text = nullptr;
};

const Option kTextOptions[] = {
    {"install-dir", "DIR", "folder that holds the shipped assets/", &Settings::installDir},
    {"storage-dir", "DIR", "application storage", &Settings::storageDir},
    {"content-server", "URL", "content server base URL, ending in /", &Settings::contentServer},
    {"twitter-search-host", "HOST", "Twitter search host", &Settings::twitterSearchHost},
    {"twitter-web-host", "HOST", "Twitter web host", &Settings::twitterWebHost},
    {"youtube-api-host", "HOST", "YouTube data API host", &Settings::youtubeApiHost},
    {"youtube-video-host", "HOST", "YouTube video page host", &Settings::youtubeVideoHost},
    {"flickr-host", "HOST", "Flickr REST host", &Settings::flickrHost},
    {"picasa-host", "HOST", "Picasa feed host", &Settings::picasaHost},
    {"maps-host", "HOST", "maps host", &Settings::mapsHost},
    {"flickr-api-key", "KEY", "the application's Flickr key", &Settings::flickrApiKey},
    {"mastodon-host", "URL", "Mastodon instance of entries that name none",
     &Settings::mastodonHost},
    {"bluesky-host", "URL", "Bluesky AppView", &Settings::blueskyHost},
    {"peertube-host", "URL", "PeerTube instance of entries that name none",
     &Settings::peertubeHost},
    {"youtube-data-host", "URL", "YouTube Data API v3 host", &Settings::youtubeDataHost},
    {"youtube-data-api-key", "KEY", "the application's YouTube Data API key",
     &Settings::youtubeDataApiKey},
    {"pixelfed-host", "URL", "Pixelfed instance of entries that name none",
     &Settings::pixelfedHost},
    {"pixelfed-access-token", "TOKEN", "the application's Pixelfed access token",
     &Settings::pixelfedAccessToken},
    {"arch", "NAME", "processor architecture to assume (ARM: back key, keep awake)",
     &Settings::arch},
    {"log-file", "PATH", "log sink, appended to (default: standard error)", &Settings::logFile},
    {"preview", "DIR", "render every page into DIR as PNG and quit", &Settings::preview},
};

const Option kOtherOptions[] = {
    {"screen", "WxH", "screen size to lay out for"},
    {"screen-set", "WxH,WxH,...", "with --preview: render at each size and write index.html"},
    {"pixel-ratio", "R", "with --preview: device pixels per logical pixel, 1 to 3"},
    {"package-timeout", "SECONDS", "transfer timeout of the package check"},
    {"download-timeout", "SECONDS", "transfer timeout of every other download"},
    {"feed-answer-limit", "BYTES", "largest answer of an outside service"},
    {"picture-byte-limit", "BYTES", "largest picture file of an outside service"},
    {"picture-pixel-limit", "PIXELS", "most pixels a picture may declare"},
    {"launch-wait", "SECONDS", "longest wait of the launch screen for the content server"},
};

// The limits of outside answers, with their settings' names.
const struct
{
    const char *name;
    const char *defaultValue;
    qint64 Settings::*value;
} kLimits[] = {
    {"feed-answer-limit", BuildDefaults::feedAnswerLimit, &Settings::feedAnswerLimit},
    {"picture-byte-limit", BuildDefaults::pictureByteLimit, &Settings::pictureByteLimit},
    {"picture-pixel-limit", BuildDefaults::picturePixelLimit, &Settings::picturePixelLimit},
};

QString envName(const char *option)
{
    return QLatin1String("VELMORA_") + QString::fromLatin1(option).toUpper().replace(u'-', u'_');
}

bool parseScreen(const QString &text, QSize *size)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2,5})[xX](\\d{2,5})$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return size->width() > 0 && size->height() > 0;
}

bool parseScreenSet(const QString &text, QList<QSize> *sizes)
{
    QList<QSize> parsed;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        QSize size;
        if (!parseScreen(part, &size))
            return false;
        if (!parsed.contains(size))
            parsed.append(size);
    }
    *sizes = parsed;
    return true;
}

bool parseSeconds(const QString &text, int *milliseconds)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    // Under a millisecond would become a zero transfer timeout, which means none at all; NaN
    // fails every comparison, so it is refused by name.
    if (!ok || !std::isfinite(seconds) || seconds < 0.001 || seconds > 3600)
        return false;
    *milliseconds = int(seconds * 1000);
    return true;
}

// A whole number from 1 to 2^40.
bool parseLimit(const QString &text, qint64 *limit)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1 || value > (1LL << 40))
        return false;
    *limit = value;
    return true;
}

} // namespace

Settings Settings::defaults()
{
    Settings s;
    s.installDir = QString::fromUtf8(BuildDefaults::installDir);
    s.storageDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (s.storageDir.isEmpty())
        s.storageDir = QFileInfo(QStringLiteral(".velmora")).absoluteFilePath();
    s.contentServer = QString::fromUtf8(BuildDefaults::contentServer);
    s.twitterSearchHost = QString::fromUtf8(BuildDefaults::twitterSearchHost);
    s.twitterWebHost = QString::fromUtf8(BuildDefaults::twitterWebHost);
    s.youtubeApiHost = QString::fromUtf8(BuildDefaults::youtubeApiHost);
    s.youtubeVideoHost = QString::fromUtf8(BuildDefaults::youtubeVideoHost);
    s.flickrHost = QString::fromUtf8(BuildDefaults::flickrHost);
    s.picasaHost = QString::fromUtf8(BuildDefaults::picasaHost);
    s.mapsHost = QString::fromUtf8(BuildDefaults::mapsHost);
    s.flickrApiKey = QString::fromUtf8(BuildDefaults::flickrApiKey);
    s.mastodonHost = QString::fromUtf8(BuildDefaults::mastodonHost);
    s.blueskyHost = QString::fromUtf8(BuildDefaults::blueskyHost);
    s.peertubeHost = QString::fromUtf8(BuildDefaults::peertubeHost);
    s.youtubeDataHost = QString::fromUtf8(BuildDefaults::youtubeDataHost);
    s.youtubeDataApiKey = QString::fromUtf8(BuildDefaults::youtubeDataApiKey);
    s.pixelfedHost = QString::fromUtf8(BuildDefaults::pixelfedHost);
    s.pixelfedAccessToken = QString::fromUtf8(BuildDefaults::pixelfedAccessToken);
    s.arch = QSysInfo::currentCpuArchitecture().startsWith(QLatin1String("arm"))
        ? QStringLiteral("ARM")
        : QSysInfo::currentCpuArchitecture();
    parseSeconds(QString::fromUtf8(BuildDefaults::packageTimeout), &s.packageTimeoutMs);
    parseSeconds(QString::fromUtf8(BuildDefaults::downloadTimeout), &s.downloadTimeoutMs);
    for (const auto &limit : kLimits)
        parseLimit(QString::fromUtf8(limit.defaultValue), &(s.*(limit.value)));
    parseSeconds(QString::fromUtf8(BuildDefaults::launchWait), &s.launchWaitMs);
    return s;
}

bool Settings::parse(const QStringList &arguments, const QProcessEnvironment &environment,
                     Settings *settings, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmora, a fan application for one artist"));
    parser.addHelpOption();
    const QCommandLineOption settingsFile(
        QStringLiteral("settings"), QStringLiteral("INI file of settings"), QStringLiteral("FILE"));
    parser.addOption(settingsFile);
    const QCommandLineOption headless(
        QStringLiteral("headless"),
        QStringLiteral("synchronise the content without a window, then quit"));
    parser.addOption(headless);
    for (const auto &option : kTextOptions)
        parser.addOption({QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                          QString::fromLatin1(option.valueName)});
    for (const auto &option : kOtherOptions)
        parser.addOption({QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                          QString::fromLatin1(option.valueName)});

    QStringList argv = arguments;
    if (argv.isEmpty() || argv.first().startsWith(u'-'))
        argv.prepend(QStringLiteral("velmora"));
    if (!parser.parse(argv)) {
        *error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return false;
    }

    QString iniPath = parser.value(settingsFile);
    if (iniPath.isEmpty())
        iniPath = environment.value(envName("settings"));
    std::unique_ptr<QSettings> ini;
    if (!iniPath.isEmpty()) {
        if (!QFileInfo::exists(iniPath)) {
            *error = QStringLiteral("settings file not found: ") + iniPath;
            return false;
        }
        ini = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    }

    // The value of one setting, by precedence; empty when none of the sources gives it.
    auto lookup = [&](const char *name, QString *value) {
        const QString key = QString::fromLatin1(name);
        if (parser.isSet(key)) {
            *value = parser.value(key);
            return true;
        }
        const QString env = envName(name);
        if (environment.contains(env)) {
            *value = environment.value(env);
            return true;
        }
        if (ini && ini->contains(key)) {
            *value = ini->value(key).toString();
            return true;
        }
        return false;
    };

    Settings s = defaults();
    QString value;
    for (const auto &option : kTextOptions) {
        if (lookup(option.name, &value))
            s.*(option.text) = value;
    }
    if (lookup("screen", &value)) {
        if (!parseScreen(value, &s.screen)) {
            *error = QStringLiteral("--screen wants WxH, for example 480x800, not: ") + value;
            return false;
        }
        s.screenGiven = true;
    }
    if (lookup("pixel-ratio", &value)) {
        bool ok = false;
        s.pixelRatio = value.trimmed().toDouble(&ok);
        if (!ok || s.pixelRatio < 1 || s.pixelRatio > 3) {
            *error = QStringLiteral("--pixel-ratio wants a number from 1 to 3, not: ") + value;
            return false;
        }
    }
    if (lookup("screen-set", &value) && !parseScreenSet(value, &s.screenSet)) {
        *error = QStringLiteral("--screen-set wants sizes such as 320x480,480x800, not: ") + value;
        return false;
    }
    if (!s.screenSet.isEmpty() && !s.isPreview()) {
        *error = QStringLiteral("--screen-set needs --preview DIR");
        return false;
    }
    if (lookup("package-timeout", &value) && !parseSeconds(value, &s.packageTimeoutMs)) {
        *error = QStringLiteral("--package-timeout wants a number of seconds, not: ") + value;
        return false;
    }
    if (lookup("download-timeout", &value) && !parseSeconds(value, &s.downloadTimeoutMs)) {
        *error = QStringLiteral("--download-timeout wants a number of seconds, not: ") + value;
        return false;
    }
    for (const auto &limit : kLimits) {
        if (lookup(limit.name, &value) && !parseLimit(value, &(s.*(limit.value)))) {
            *error = QStringLiteral("--%1 wants a whole number from 1, not: %2")
                         .arg(QString::fromLatin1(limit.name), value);
            return false;
        }
    }
    if (lookup("launch-wait", &value) && !parseSeconds(value, &s.launchWaitMs)) {
        *error = QStringLiteral("--launch-wait wants a number of seconds, not: ") + value;
        return false;
    }
    if (parser.isSet(headless)) {
        s.headless = true;
    } else if (lookup("headless", &value)) {
        const QString flag = value.trimmed().toLower();
        s.headless = flag == QLatin1String("1") || flag == QLatin1String("true")
            || flag == QLatin1String("yes");
    }
    if (!s.contentServer.endsWith(u'/'))
        s.contentServer += u'/';
    *settings = s;
    return true;
}

QString Settings::serviceBaseUrl(const QString &host)
{
    if (host.startsWith(QLatin1String("https://")) || host.startsWith(QLatin1String("http://")))
        return host.endsWith(u'/') ? host.chopped(1) : host;
    return QLatin1String("http://") + host;
}
