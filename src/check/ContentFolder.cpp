/*
 * Reads the package module, then the modules its timestamps name, and collects their content URLs
 * on the way. All reading happens in the constructor; later only the set of used files changes,
 * which is mutable so that a check can mark files on a const folder. A module that cannot be read
 * is reported and left out, so module() gives nullptr for it and decoded() an empty map. The page
 * lists are filtered last, when the decoded modules are all at hand.
 */
#include "check/ContentFolder.h"

#include "model/ContentUrl.h"
#include "model/ModuleDecoder.h"
#include "model/ModuleLists.h"
#include "model/ModuleSync.h"
#include "model/PageTypes.h"
#include "platform/Json.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

const QString PACKAGE = QStringLiteral("QXPackage");

// "artworkURL" -> "artworkMD5", "showsFeedPath" -> "showsFeedMD5": the digest the store
// compares for the file; empty for a key without one.
QString digestKeyOf(const QString &key)
{
    for (const QLatin1String suffix : {QLatin1String("URL"), QLatin1String("Path")}) {
        // A key that is nothing but the suffix, such as "URL", has no stem and gets no digest key.
        if (key.size() > suffix.size() && key.endsWith(suffix))
            return key.left(key.size() - suffix.size()) + QStringLiteral("MD5");
    }
    return {};
}

QString megabytes(qint64 bytes)
{
    // 1 << 20 is the bytes of one MiB, so 1572864 bytes read "1.5 MiB".
    return QString::number(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MiB");
}

} // namespace

// The path is made absolute so that a later change of the working directory does not move the
// folder. It must be set before read(), which builds its file paths from it.
ContentFolder::ContentFolder(QString dir, CheckReport &report) : m_dir(QDir(dir).absolutePath())
{
    read(report);
}

void ContentFolder::read(CheckReport &report)
{
    const QString packageFile = PACKAGE + QStringLiteral(".json");
    if (!QFileInfo(QDir(m_dir).filePath(packageFile)).isFile()) {
        report.error(packageFile, {},
                     QStringLiteral("the folder has no package module, so the app would load "
                                    "no module at all"));
        return;
    }
    readModule(PACKAGE, report);
    const Module *package = module(QStringLiteral("package"));
    // readModule() has already reported why the package could not be read, so nothing is added
    // here.
    if (!package)
        return;
    const QJsonValue stamps = package->json.value(QStringLiteral("moduleTimeStamps"));
    if (!stamps.isObject()) {
        report.error(packageFile, QStringLiteral("moduleTimeStamps"),
                     QStringLiteral("must be an object of module names and their timestamps; "
                                    "the app would load no module"));
        return;
    }
    // The names are copied out before the loop: readModule() appends to m_modules, which may move
    // the module that package points to, so package must not be used from here on.
    const QStringList names = stamps.toObject().keys();
    for (const QString &name : names) {
        // The package was read above; reading it again would add its module and references twice.
        if (name == PACKAGE)
            continue;
        if (!QFileInfo(QDir(m_dir).filePath(name + QStringLiteral(".json"))).isFile()) {
            report.error(
                packageFile, QStringLiteral("moduleTimeStamps.") + name,
                QStringLiteral("lists the module %1, but %1.json is not in the folder").arg(name));
            continue;
        }
        readModule(name, report);
    }
    // The tab and home button lists hold page names of main page types, as in the store.
    QMap<QString, QVariantMap> held;
    // The filter takes the decoded modules as one map by page name, so they are copied into it and
    // back. The json of each module stays as written, and reports can still name keys that the
    // filter drops.
    for (const Module &module : std::as_const(m_modules))
        held.insert(module.page, module.decoded);
    ModuleLists::filter(held);
    for (Module &module : m_modules)
        module.decoded = held.value(module.page);
}

void ContentFolder::readModule(const QString &name, CheckReport &report)
{
    const QString file = name + QStringLiteral(".json");
    QFile in(QDir(m_dir).filePath(file));
    // Marked before anything can fail, so that a module refused below does not also count as an
    // unused file.
    markUsed(in.fileName());
    // Tested before the file is read into memory. A file of exactly the limit passes.
    if (in.size() > ModuleSync::MAX_MODULE_BYTES) {
        report.error(file, {},
                     QStringLiteral("is %1, more than the %2 the app reads: the app would drop "
                                    "the whole module")
                         .arg(megabytes(in.size()), megabytes(ModuleSync::MAX_MODULE_BYTES)));
        return;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        report.error(file, {}, QStringLiteral("cannot be read: ") + in.errorString());
        return;
    }
    const QByteArray text = in.readAll();
    bool ok = false;
    Module module;
    module.decoded = ModuleDecoder::decode(text, &ok);
    QString error;
    // Parsed a second time because the decoder gives only the store's form and a yes or no, while
    // the report needs the JSON as written and the parser's message. If the decoder refuses a text
    // that parses without an error, the message names a repeated record instead.
    const QJsonDocument document = Json::parse(text, &error);
    if (!ok) {
        report.error(
            file, {},
            QStringLiteral("is not valid JSON (%1): the app would skip the module")
                .arg(error.isEmpty() ? QStringLiteral("a keyed record appears twice") : error));
        return;
    }
    module.name = name;
    module.page = PageTypes::pageName(name);
    module.file = file;
    module.json = document.object();
    for (auto it = module.json.constBegin(); it != module.json.constEnd(); ++it)
        collectReferences(file, it.key(), it.value(), module.json, {});
    m_modules.append(std::move(module));
}

void ContentFolder::collectReferences(const QString &file, const QString &key,
                                      const QJsonValue &value, const QJsonObject &parent,
                                      const QString &parentKey)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // The path grows by a dot and the member name, and the object goes along as parent so that
        // a URL can find the digest beside it.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collectReferences(file, key + u'.' + it.key(), it.value(), object, key);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // Elements get no parent, as a digest is looked up by member name and an element has none.
        // An object in the array becomes the parent of its own members one level down.
        for (qsizetype i = 0; i < array.size(); ++i)
            collectReferences(file, key + QStringLiteral("[%1]").arg(i), array.at(i), {}, {});
    } else if (value.isString() && value.toString().startsWith(QLatin1String("qxconfig:"))) {
        const QString url = value.toString();
        Reference reference {file, key, url, fileOf(url), {}, {}};
        // Cuts the parent's path and the dot off the key. For "QXTrack[37690].lyricsURL" the
        // parent has 14 characters, so the leaf starts at 15: "lyricsURL", with the digest key
        // "QXTrack[37690].lyricsMD5". Cutting by length also holds for member names that contain
        // dots.
        const QString leaf = key.mid(parentKey.isEmpty() ? 0 : parentKey.size() + 1);
        if (const QString digest = digestKeyOf(leaf); !digest.isEmpty()) {
            // A digest that is not there leaves this empty while digestKey is still set, so the
            // two cases can be told apart.
            reference.digest = parent.value(digest).toString();
            reference.digestKey = parentKey.isEmpty() ? digest : parentKey + u'.' + digest;
        }
        m_references.append(std::move(reference));
    }
}

const ContentFolder::Module *ContentFolder::module(const QString &page) const
{
    for (const Module &module : m_modules) {
        // The pointer leads into m_modules, so it must not outlive the folder.
        if (module.page == page)
            return &module;
    }
    return nullptr;
}

QVariantMap ContentFolder::decoded(const QString &page) const
{
    const Module *found = module(page);
    return found ? found->decoded : QVariantMap();
}

QString ContentFolder::fileOf(const QString &contentUrl) const
{
    return ContentUrl::fileInFolder(m_dir, contentUrl);
}

QString ContentFolder::relative(const QString &file) const
{
    return QDir(m_dir).relativeFilePath(file);
}

QStringList ContentFolder::files() const
{
    QStringList found;
    QDirIterator it(m_dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = relative(it.next());
        // Leaves out dot files and whatever lies below a dot folder at any depth, such as
        // "pictures/.cache/a.png".
        if (!path.startsWith(u'.') && !path.contains(QStringLiteral("/.")))
            found.append(path);
    }
    // Directories are listed in no fixed order; sorting gives the same list on each run.
    found.sort();
    return found;
}
