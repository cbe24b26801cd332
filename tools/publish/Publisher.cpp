/*
 * Builds the server tree in two phases: load and check in memory, then write through a staging
 * folder. publish() reads the package, loads each module it lists, and lets fillDigests and
 * checkValue recurse through the JSON while resolveContentUrl ties content URLs to files. The
 * results collect in m_modules, which timestamps() compares with the tree already at m_treePath,
 * so both must be set before it runs. writeTree() then copies the assets, writes the modules and
 * swaps the folders by renaming. Each step reports failure through fail(), which keeps the message
 * and returns false.
 */
#include "Publisher.h"

#include "ModuleWriter.h"
#include "platform/Json.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString PACKAGE = QStringLiteral("QXPackage");
const QString APP = QStringLiteral("QXApp");

QString md5Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// "artworkURL" -> "artwork", "showsFeedPath" -> "showsFeed": the field whose digest is kept.
QString assetField(const QString &key)
{
    // The suffix match is case-sensitive and needs something in front of it: a key that is just
    // "URL" yields an empty string, which callers take as "no digest for this key".
    for (const QLatin1String suffix : {QLatin1String("URL"), QLatin1String("Path")}) {
        if (key.size() > suffix.size() && key.endsWith(suffix))
            return key.left(key.size() - suffix.size());
    }
    return {};
}

// Timestamps and the identifier; 0 for anything else.
qint64 positiveInteger(const QJsonValue &value)
{
    // Anything that is not a JSON number, a string of digits included, falls back to -1 and so to
    // 0. Fractions fail the round trip: 12.5 is cut to 12, which differs, so the result is 0.
    const double number = value.toDouble(-1);
    return number > 0 && number == qint64(number) ? qint64(number) : 0;
}

} // namespace

// Both paths are made absolute and normalised here, which lets publish() compare them as plain
// text.
Publisher::Publisher(QString contentDir, QString outDir, qint64 now)
    : m_contentDir(QDir(contentDir).absolutePath()),
      m_outDir(QDir(outDir).absolutePath()),
      m_now(now)
{
}

bool Publisher::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool Publisher::readModule(const QString &name, QJsonObject *module)
{
    const QString file = name + QLatin1String(".json");
    QFile in(m_contentDir + QLatin1Char('/') + file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(file + QLatin1String(": cannot be read from ") + m_contentDir);
    QString error;
    const QJsonDocument document = Json::parse(in.readAll(), &error);
    if (document.isNull())
        return fail(file + QLatin1String(": not valid JSON: ") + error);
    if (!document.isObject())
        return fail(file + QLatin1String(": not valid JSON: a module is one JSON object"));
    *module = document.object();
    return true;
}

// Maps a content URL to an existing file below the content folder. The file and where arguments
// serve only the error message; path may be null when the caller wants just the check.
bool Publisher::resolveContentUrl(const QString &file, const QString &where, const QString &url,
                                  QString *path)
{
    QString rest;
    // The four-slash form has to be tested first, since it also matches the three-slash prefix;
    // its rest would then start with a slash and be refused below.
    if (url.startsWith(QLatin1String("qxconfig:////")))
        rest = url.mid(13);
    else if (url.startsWith(QLatin1String("qxconfig:///")))
        rest = url.mid(12);
    else
        return fail(file + QLatin1String(": ") + where
                    + QLatin1String(" is not a qxconfig:/// content URL: ") + url);
    // Cleaning folds inner dot segments before the test: "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused.
    const QString cleaned = QDir::cleanPath(rest);
    if (rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('\\'))
        || QDir::isAbsolutePath(rest) || cleaned == QLatin1String("..")
        || cleaned.startsWith(QLatin1String("../")))
        return fail(file + QLatin1String(": ") + where
                    + QLatin1String(" names a file outside the content folder: ") + url);
    const QString target = m_contentDir + QLatin1Char('/') + cleaned;
    if (rest.isEmpty() || !QFileInfo(target).isFile())
        return fail(file + QLatin1String(": ") + where + QLatin1String(" names a missing file: ")
                    + url);
    if (path)
        *path = target;
    return true;
}

// Walks one value of any type. Content URLs that reach this point, such as strings in an array or
// under a key without an asset suffix, must name an existing file but get no digest.
bool Publisher::checkValue(const QString &file, const QString &where, QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        if (!fillDigests(file, where, object))
            return false;
        // toObject() and toArray() return copies, so digests added further down reach the caller
        // only because the copy is stored back at each level.
        value = object;
    } else if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            QJsonValue item = array.at(i);
            if (!checkValue(file, where + QStringLiteral("[%1]").arg(i), item))
                return false;
            array.replace(i, item);
        }
        value = array;
    } else if (value.isString() && value.toString().startsWith(QLatin1String("qxconfig:"))) {
        return resolveContentUrl(file, where, value.toString(), nullptr);
    }
    return true;
}

// Treats one object: asset keys have their file hashed, other values go to checkValue, which calls
// back here for nested objects. The where path grows on the way down, for example
// "items[2].artworkURL", so an error can point at the exact field.
bool Publisher::fillDigests(const QString &file, const QString &where, QJsonObject &object)
{
    QHash<QString, QString> digests;
    // The key list is taken up front because the loop inserts into the object.
    const QStringList keys = object.keys();
    for (const QString &key : keys) {
        QJsonValue value = object.value(key);
        const QString path = where.isEmpty() ? key : where + QLatin1Char('.') + key;
        const QString field = assetField(key);
        if (value.isString() && value.toString().startsWith(QLatin1String("qxconfig:"))
            && !field.isEmpty()) {
            QString target;
            if (!resolveContentUrl(file, path, value.toString(), &target))
                return false;
            // Keys come in sorted order, so if an object has both "artworkPath" and "artworkURL"
            // as content URLs, the latter's digest ends up in "artworkMD5".
            digests.insert(field + QLatin1String("MD5"), md5Of(target));
        } else {
            if (!checkValue(file, path, value))
                return false;
            object.insert(key, value);
        }
    }
    // Replaces any digest the content already carried under that name.
    for (auto it = digests.cbegin(); it != digests.cend(); ++it)
        object.insert(it.key(), it.value());
    return true;
}

// Reads from m_treePath, the tree of the last publication. A file that is absent or does not parse
// gives an empty object, which makes the first publication an ordinary case.
QJsonObject Publisher::previousModule(const QString &name) const
{
    QFile in(m_treePath + QLatin1Char('/') + name + QLatin1String(".json"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return Json::parse(in.readAll()).object();
}

// Chooses a timestamp for each module named in the content package; names found only in the
// earlier package are dropped. A stamp never falls below the previous one.
QJsonObject Publisher::timestamps(const QJsonObject &contentPackage)
{
    const QJsonObject given = contentPackage.value(QLatin1String("moduleTimeStamps")).toObject();
    const QJsonObject before
        = previousModule(PACKAGE).value(QLatin1String("moduleTimeStamps")).toObject();
    QJsonObject result;
    for (auto it = given.begin(); it != given.end(); ++it) {
        const QString &name = it.key();
        const qint64 wanted = positiveInteger(it.value());
        const qint64 previous = positiveInteger(before.value(name));
        qint64 stamp = 0;
        if (previous == 0) {
            // No usable earlier stamp: the one in the content is taken, or the current time if
            // that is not a positive integer.
            stamp = wanted > 0 ? wanted : m_now;
        } else if (previousModule(name) == m_modules.value(name)) {
            // The digests are already filled in on both sides, so a replaced asset counts as a
            // change even when the module's own text is the same. An equal module keeps its stamp
            // unless the content asks for a later one.
            stamp = std::max(previous, wanted);
        } else {
            // A changed module must get a strictly later stamp even if the clock is behind: with
            // previous 300 and now 200 the result is 301; with previous 100 it is 200.
            stamp = std::max({previous + 1, m_now, wanted});
        }
        if (previous != 0 && stamp != previous)
            m_raised << QStringLiteral("%1 %2 -> %3").arg(name).arg(previous).arg(stamp);
        result.insert(name, double(stamp));
    }
    return result;
}

bool Publisher::publish()
{
    m_raised.clear();
    // The tree would be copied into itself at the next publication.
    const QString outFolder = m_outDir + QLatin1Char('/');
    if (outFolder.startsWith(m_contentDir + QLatin1Char('/')))
        return fail(QLatin1String("the server folder must not lie inside the content folder"));
    QJsonObject package;
    if (!readModule(PACKAGE, &package))
        return false;
    const QJsonValue stamps = package.value(QLatin1String("moduleTimeStamps"));
    if (!stamps.isObject())
        return fail(QLatin1String("QXPackage.json: moduleTimeStamps must be an object of module "
                                  "names and timestamps"));
    static const QRegularExpression moduleName(QStringLiteral("^QX[A-Za-z0-9]+$"));
    const QStringList names = stamps.toObject().keys();
    for (const QString &name : names) {
        // The name is joined into file paths below, so one containing a slash or a dot is turned
        // down before any file is touched.
        if (!moduleName.match(name).hasMatch())
            return fail(QLatin1String("QXPackage.json: not a module name: ") + name);
        if (!QFileInfo(m_contentDir + QLatin1Char('/') + name + QLatin1String(".json")).isFile())
            return fail(QLatin1String("QXPackage.json lists ") + name + QLatin1String(" but ")
                        + name + QLatin1String(".json is missing"));
        QJsonObject module;
        if (!readModule(name, &module))
            return false;
        if (!fillDigests(name + QLatin1String(".json"), {}, module))
            return false;
        m_modules.insert(name, module);
    }
    // QXApp is looked up among the loaded modules, so it must be listed in moduleTimeStamps;
    // otherwise the identifier reads as 0 and publishing stops.
    const QJsonValue identifier = m_modules.value(APP).value(QLatin1String("identifier"));
    const qint64 id = positiveInteger(identifier);
    if (id == 0)
        return fail(QLatin1String("QXApp.json: identifier must be a positive integer"));
    // Has to be set before timestamps() runs, because previousModule() reads from it.
    m_treePath = m_outDir + QLatin1Char('/') + QString::number(id);

    package.insert(QLatin1String("moduleTimeStamps"), timestamps(package));
    QHash<QString, QJsonObject> modules = m_modules;
    modules.insert(PACKAGE, package);
    return writeTree(modules);
}

// Fills a staging folder next to the final tree, then swaps the two by renaming. Failures after
// staging is created remove it again.
bool Publisher::writeTree(const QHash<QString, QJsonObject> &modules)
{
    const QString id = QFileInfo(m_treePath).fileName();
    const QString staging = m_outDir + QLatin1String("/.") + id + QLatin1String(".publishing");
    const QString retired = m_outDir + QLatin1String("/.") + id + QLatin1String(".previous");
    // Leftovers of an interrupted run would get in the way: QFile::copy does not overwrite, and a
    // folder cannot be renamed onto one that has content.
    QDir(staging).removeRecursively();
    QDir(retired).removeRecursively();
    if (!QDir().mkpath(staging))
        return fail(QLatin1String("cannot create ") + staging);

    QDirIterator files(m_contentDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = QDir(m_contentDir).relativeFilePath(source);
        const bool hidden
            = relative.startsWith(QLatin1Char('.')) || relative.contains(QLatin1String("/."));
        // Only files at the top of the content folder count as modules; they are written from
        // memory below. A "sub/QXApp.json" is copied like an asset, as is a top-level JSON file
        // the package does not list.
        const bool module = !relative.contains(QLatin1Char('/'))
            && modules.contains(QFileInfo(relative).completeBaseName());
        if (hidden || module)
            continue;
        const QString target = staging + QLatin1Char('/') + relative;
        // QFile::copy does not create missing parent folders.
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target)) {
            QDir(staging).removeRecursively();
            return fail(QLatin1String("cannot copy ") + relative + QLatin1String(" to ") + staging);
        }
    }
    for (auto it = modules.cbegin(); it != modules.cend(); ++it) {
        QFile out(staging + QLatin1Char('/') + it.key() + QLatin1String(".json"));
        if (!out.open(QIODevice::WriteOnly) || out.write(ModuleWriter::write(it.value())) < 0) {
            QDir(staging).removeRecursively();
            return fail(QLatin1String("cannot write ") + out.fileName());
        }
    }
    // The previous tree stays in place until the new one is complete.
    const bool hadTree = QFileInfo::exists(m_treePath);
    if (hadTree && !QDir().rename(m_treePath, retired)) {
        QDir(staging).removeRecursively();
        return fail(QLatin1String("cannot replace ") + m_treePath);
    }
    // If the new tree cannot take its place, the old one is moved back.
    if (!QDir().rename(staging, m_treePath)) {
        if (hadTree)
            QDir().rename(retired, m_treePath);
        QDir(staging).removeRecursively();
        return fail(QLatin1String("cannot move the new tree to ") + m_treePath);
    }
    QDir(retired).removeRecursively();
    return true;
}
