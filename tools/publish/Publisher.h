#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Turns a content folder (modules and assets) into the content server's tree
// <out>/<identifier>/: fills in the digest of every asset the modules name and raises the
// package timestamp of every module that differs from the tree published before.
class Publisher
{
public:
    // now is the time written for modules that changed (seconds since 1970).
    Publisher(QString contentDir, QString outDir, qint64 now);

    // Checks everything before writing; on a refusal nothing is written.
    bool publish();

    [[nodiscard]] QString errorString() const { return m_error; }
    [[nodiscard]] QString treePath() const { return m_treePath; }
    // "QXName old -> new" for every module whose timestamp moved.
    [[nodiscard]] QStringList raisedModules() const { return m_raised; }

private:
    bool fail(const QString &message);
    bool readModule(const QString &name, QJsonObject *module);
    bool fillDigests(const QString &file, const QString &where, QJsonObject &object);
    bool checkValue(const QString &file, const QString &where, QJsonValue &value);
    bool resolveContentUrl(const QString &file, const QString &where, const QString &url,
                           QString *path);
    [[nodiscard]] QJsonObject previousModule(const QString &name) const;
    [[nodiscard]] QJsonObject timestamps(const QJsonObject &contentPackage);
    bool writeTree(const QHash<QString, QJsonObject> &modules);

    QString m_contentDir;
    QString m_outDir;
    qint64 m_now = 0;
    QString m_treePath;
    QString m_error;
    QStringList m_raised;
    QHash<QString, QJsonObject> m_modules;
};
