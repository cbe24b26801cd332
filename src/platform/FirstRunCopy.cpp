#include "platform/FirstRunCopy.h"

#include "platform/ClaimableTask.h"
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

// Copies the folder from into a new folder to, replacing what is there; the failure, or a null
// text.
QString copyTree(const QString &from, const QString &to)
{
    removeTree(to);
    if (!QDir().mkpath(to))
        return QStringLiteral("cannot create ") + to;
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString destination = to + u'/' + source.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(destination);
            continue;
        }
        bool ok = false;
        const QByteArray bytes = Storage::readFile(path, &ok);
        if (!ok)
            return QStringLiteral("cannot read ") + path;
        if (!writePlain(destination, bytes))
            return QStringLiteral("cannot write ") + destination;
    }
    return {};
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
    if (!QDir(m_from).exists())
        return fail(QStringLiteral("no folder ") + m_from);
    const QString parent = QFileInfo(m_to).absolutePath();
    if (!QDir().mkpath(parent))
        return fail(QStringLiteral("cannot create ") + parent);
    // On the disk before the copy can be: whatever of the copy the disk holds later, the marker
    // is there until the flush is done. It reaches the disk while the files are copied under a
    // staging name, which no start takes for a copy.
    ClaimableTask<bool> marker([marker = m_marker, parent] {
        return writePlain(marker, {}) && Storage::flushFile(marker)
            && Storage::syncDirectory(parent);
    });
    marker.start();
    const QString part = m_to + kPartSuffix;
    const QString copyError = copyTree(m_from, part);
    const bool marked = marker.result();
    if (!copyError.isNull())
        return fail(copyError);
    if (!marked)
        return fail(QStringLiteral("cannot write ") + m_marker);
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
