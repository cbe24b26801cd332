#include "model/DigestManifest.h"

#include "platform/Storage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Modification time in milliseconds, -1 when the file is gone.
qint64 modifiedMs(const QFileInfo &info)
{
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

} // namespace

DigestManifest::DigestManifest(QString file) : m_file(std::move(file))
{
    const QJsonObject entries = QJsonDocument::fromJson(Storage::readFile(m_file)).object();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QJsonArray entry = it.value().toArray();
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

QString DigestManifest::digestOf(const QString &path)
{
    return digestOf(QFileInfo(path));
}

QString DigestManifest::digestOf(const QFileInfo &info)
{
    const QString path = info.filePath();
    if (!info.isFile())
        return {};
    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd() && found->size == info.size()
        && found->modified == modifiedMs(info))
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
    const QFileInfo info(path);
    m_entries.insert(path, {info.size(), modifiedMs(info), digest});
    m_changed = true;
}

void DigestManifest::save()
{
    if (!m_changed)
        return;
    QJsonObject entries;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        entries.insert(it.key(), QJsonArray {double(it->size), double(it->modified), it->digest});
    }
    if (Storage::writeFile(m_file, QJsonDocument(entries).toJson(QJsonDocument::Compact)))
        m_changed = false;
}
