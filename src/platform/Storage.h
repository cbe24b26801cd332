#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The read-only install directory and the writable application storage. Names that come from
// modules or the server are resolved only inside a base directory; files are replaced atomically.
class Storage
{
public:
    struct Write
    {
        QString path; // absolute, as given by resolve()
        QByteArray bytes;
    };

    Storage(QString installDir, QString storageDir);

    [[nodiscard]] QString installDir() const { return m_installDir; }
    [[nodiscard]] QString storageDir() const { return m_storageDir; }

    // base + "/" + name, cleaned; empty when name is empty, absolute or climbs out of base, also
    // through a symbolic link on the way.
    [[nodiscard]] static QString confine(const QString &base, const QString &name);
    [[nodiscard]] QString resolve(const QString &name) const { return confine(m_storageDir, name); }
    [[nodiscard]] QString resolveInstall(const QString &name) const
    {
        return confine(m_installDir, name);
    }

    // Replaces path with bytes through a temporary file and a rename, creating folders.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

    // Replaces every file as one StorageBatch: written and flushed beside its target, then
    // renamed into place in the given order. Returns the paths that were replaced; those that
    // could not be written are in failed.
    static QStringList writeAll(const QList<Write> &writes, QStringList *failed = nullptr);
    // Flushes the entries of the folder dir (new names, renames) to the disk.
    static bool syncDirectory(const QString &dir);
    // Flushes the data of the file at path to the disk.
    static bool flushFile(const QString &path);
    // Renames from over to, replacing to in one step.
    static bool renameOver(const QString &from, const QString &to, QString *error = nullptr);

    // Removes the staging files that a stopped process left under dir (a batch's ".part~" and
    // ".old~" files, a half-made copy). Returns how many were removed.
    static int sweepStaging(const QString &dir);

    [[nodiscard]] static QByteArray readFile(const QString &path, bool *ok = nullptr);

private:
    QString m_installDir;
    QString m_storageDir;
};
