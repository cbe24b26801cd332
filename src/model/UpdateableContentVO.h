#pragma once

#include <QString>

class Model;

// One asset to check against the previous modules: its content URL and the two digests.
class UpdateableContentVO
{
public:
    UpdateableContentVO(QString path, QString newMD5, QString oldMD5)
        : path(std::move(path)), newMD5(std::move(newMD5)), oldMD5(std::move(oldMD5))
    {
    }

    // The digest changed, or the file is missing from storage.
    [[nodiscard]] bool updated(const Model &store) const;
    // Queues a download of the asset on the store's remote content queue.
    void queue(Model &store) const;

    QString path;
    QString newMD5;
    QString oldMD5;
};
