/*
 * Keeps MD5 digests in a JSON file so that an unchanged file need not be read again. The
 * constructor loads the entries; digestOf() stats the file, answers from its entry if size and
 * time agree, and hashes it otherwise. New digests stay in memory until save() is called, as
 * destruction writes nothing.
 */
#include "model/DigestManifest.h"

#include "platform/Storage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

DigestManifest::DigestManifest(QString file) : m_file(std::move(file))
{
    const QJsonObject entries = QJsonDocument::fromJson(Storage::readFile(m_file)).object();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QJsonArray entry = it.value().toArray();
        // An entry is [size, milliseconds, digest]. One of another length is dropped, so its file
        // is hashed when next asked for.
        if (entry.size() == 3) {
            m_entries.insert(it.key(),
                             {qint64(entry.at(0).toDouble()), qint64(entry.at(1).toDouble()),
                              entry.at(2).toString()});
        }
    }
}

QString DigestManifest::md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

DigestManifest::FileState DigestManifest::look(const QString &path)
{
    // One stat: a QFileInfo would ask again for the time, and make it a local date first.
    struct stat info
    {
    };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // 1700000000 s and 123456789 ns give 1700000000123: the rest of the nanoseconds is cut off,
    // not rounded.
    return {true, S_ISREG(info.st_mode), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000};
}

QString DigestManifest::digestOf(const QString &path)
{
    return digestOf(path, look(path));
}

QString DigestManifest::digestOf(const QString &path, const FileState &state)
{
    if (!state.isFile)
        return {};
    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd() && found->size == state.size
        && found->modified == state.modifiedMs)
        return found->digest;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return {};
    const QString digest = QString::fromLatin1(hash.result().toHex());
    record(path, digest);
    return digest;
}

void DigestManifest::record(const QString &path, const QString &digest)
{
    const FileState state = look(path);
    // For a file that is gone the size kept is -1, which no regular file matches.
    m_entries.insert(path, {state.size, state.modifiedMs, digest});
    m_changed = true;
}

void DigestManifest::save()
{
    if (!m_changed)
        return;
    QJsonObject entries;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        // JSON numbers are read back as doubles, exact for whole numbers up to 2^53, far above
        // present millisecond times.
        entries.insert(it.key(), QJsonArray {double(it->size), double(it->modified), it->digest});
    }
    // After a failed write the flag stays set, so a later save() tries again.
    if (Storage::writeFile(m_file, QJsonDocument(entries).toJson(QJsonDocument::Compact)))
        m_changed = false;
}
