#include "platform/FirstRunCopy.h"

#include "platform/DeferredFlush.h"
#include "platform/Storage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

const QLatin1String kPartSuffix(".part~");
const QLatin1String kMarkerSuffix(".unflushed");

bool writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void removeTree(const QString &path)
{
    std::error_code code;
    std::filesystem::remove_all(QFile::encodeName(path).toStdString(), code);
}

} // namespace

FirstRunCopy::FirstRunCopy(QString from, QString to)
    : m_from(std::move(from)), m_to(QDir::cleanPath(to)), m_marker(m_to + kMarkerSuffix)
{
}

bool FirstRunCopy::needed() const
{
    return !QFileInfo(m_to).isDir() || QFileInfo::exists(m_marker);
}

bool FirstRunCopy::copy(QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QDir source(m_from);
    if (!source.exists())
        return fail(QStringLiteral("no folder ") + m_from);
    const QString parent = QFileInfo(m_to).absolutePath();
    // On the disk before the copy can be: whatever of the copy the disk holds later, the marker
    // is there until the flush is done.
    if (!QDir().mkpath(parent) || !writePlain(m_marker, {}) || !Storage::flushFile(m_marker)
        || !Storage::syncDirectory(parent))
        return fail(QStringLiteral("cannot write ") + m_marker);
    const QString part = m_to + kPartSuffix;
    removeTree(part);
    if (!QDir().mkpath(part))
        return fail(QStringLiteral("cannot create ") + part);
    QDirIterator it(m_from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString destination = part + u'/' + source.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(destination);
            continue;
        }
        bool ok = false;
        const QByteArray bytes = Storage::readFile(path, &ok);
        if (!ok)
            return fail(QStringLiteral("cannot read ") + path);
        if (!writePlain(destination, bytes))
            return fail(QStringLiteral("cannot write ") + destination);
    }
    // An unflushed copy of an earlier run makes way.
    removeTree(m_to);
    if (!Storage::renameOver(part, m_to, error))
        return false;
    // Until the flush, a crash makes the next start copy again over whatever is here.
    DeferredFlush::begin(m_to);
    return true;
}

bool FirstRunCopy::flush() const
{
    // Every file replaced in the copy so far is in place now; later ones flush themselves.
    DeferredFlush::end(m_to);
    bool ok = true;
    QDirIterator it(m_to, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A file being replaced now is flushed by its own write.
        if (it.fileInfo().isDir())
            ok = Storage::syncDirectory(path) && ok;
        else if (QFileInfo::exists(path))
            ok = (Storage::flushFile(path) || !QFileInfo::exists(path)) && ok;
    }
    const QString parent = QFileInfo(m_to).absolutePath();
    ok = Storage::syncDirectory(m_to) && Storage::syncDirectory(parent) && ok;
    // Only a copy wholly on the disk loses its marker.
    if (!ok)
        return false;
    return QFile::remove(m_marker) && Storage::syncDirectory(parent);
}
