#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// MD5 digests of files as they were written, keyed by path and checked against each file's size
// and modification time, so that a start need not hash every file to know what is on disk.
class DigestManifest
{
public:
    // The manifest is kept in file; a missing or unreadable one starts empty.
    explicit DigestManifest(QString file);

    // The lower-case hex MD5 of the file at path, from the manifest while its size and time
    // match, hashed (and remembered) otherwise; empty when there is no such file.
    [[nodiscard]] QString digestOf(const QString &path);

    // What one look at a file tells: whether it is there, and the size and time the manifest
    // keys its digests by.
    struct FileState
    {
        bool exists = false; // as anything, links followed
        bool isFile = false;
        qint64 size = -1;
        qint64 modifiedMs = -1;
    };
    [[nodiscard]] static FileState look(const QString &path);
    // digestOf() for a file just looked at.
    [[nodiscard]] QString digestOf(const QString &path, const FileState &state);
    // Remembers the digest of a file just written.
    void record(const QString &path, const QString &digest);
    // Writes the manifest back when anything changed.
    void save();

    [[nodiscard]] static QString md5(const QByteArray &bytes);

private:
    struct Entry
    {
        qint64 size = -1;
        qint64 modified = 0;
        QString digest;
    };

    QString m_file;
    QHash<QString, Entry> m_entries;
    bool m_changed = false;
};
