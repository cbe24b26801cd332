#pragma once

#include <QString>

class DigestManifest;
class RemoteContent;

// One asset named by the current modules: its content URL, the digest the current module gives
// it and the one the previous module gave it.
class UpdateableContentVO
{
public:
    UpdateableContentVO(QString path, QString newMD5, QString oldMD5)
        : path(std::move(path)), newMD5(std::move(newMD5)), oldMD5(std::move(oldMD5))
    {
    }

    // The file is missing from storage, or its content does not match the current digest. file
    // is the asset's file in storage, as the store's localURL gives it.
    [[nodiscard]] bool updated(const QString &file, DigestManifest &onDisk) const;
    // Queues a download of the asset on the store's remote content queue.
    void queue(RemoteContent &store) const;

    QString path;
    QString newMD5;
    QString oldMD5;
};
