#pragma once

#include "check/CheckReport.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

// A maker's content folder read as the application reads its module directory: the package's
// list of modules, each module file within the store's size limit and decoded by the store's
// own decoder. What cannot be read goes into the report.
class ContentFolder
{
public:
    struct Module
    {
        QString name; // "QXTracks"
        QString page; // "tracks"
        QString file; // "QXTracks.json"
        QJsonObject json; // as written, for the keys a report names
        QVariantMap decoded; // as the store holds it
    };

    // A content URL written anywhere in a module.
    struct Reference
    {
        QString file; // the module's file
        QString key; // its JSON path there
        QString url;
        QString target; // the file it names, empty when none inside the folder
        // The digest written beside it ("artworkMD5" for "artworkURL") and that key's path.
        QString digest;
        QString digestKey;
    };

    ContentFolder(QString dir, CheckReport &report);

    [[nodiscard]] QString dir() const { return m_dir; }
    [[nodiscard]] const QList<Module> &modules() const { return m_modules; }
    // The module held under that page name ("tracks"); nullptr when it was not read.
    [[nodiscard]] const Module *module(const QString &page) const;
    [[nodiscard]] QVariantMap decoded(const QString &page) const;
    // Every "qxconfig:" string of every module, in file order.
    [[nodiscard]] const QList<Reference> &references() const { return m_references; }

    // The file a content URL names inside the folder, as the store resolves it in storage;
    // empty when it names none or one outside the folder.
    [[nodiscard]] QString fileOf(const QString &contentUrl) const;
    // A path relative to the folder, for a report.
    [[nodiscard]] QString relative(const QString &file) const;
    // Every regular file of the folder, relative, hidden ones aside.
    [[nodiscard]] QStringList files() const;
    // Records that a file is used by the application; files() not marked are unreferenced.
    void markUsed(const QString &file) const { m_used.insert(relative(file)); }
    [[nodiscard]] bool isUsed(const QString &relativeFile) const
    {
        return m_used.contains(relativeFile);
    }

private:
    void read(CheckReport &report);
    void readModule(const QString &name, CheckReport &report);
    void collectReferences(const QString &file, const QString &key, const QJsonValue &value,
                           const QJsonObject &parent, const QString &parentKey);

    QString m_dir;
    QList<Module> m_modules;
    QList<Reference> m_references;
    mutable QSet<QString> m_used;
};
