#pragma once

#include "model/UpdateableContentVO.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

class DigestManifest;

// Lists the assets the current modules name: the biography's, the four common asset pairs of
// every module, the albums' credits and artwork, the tracks' lyrics, then the shows feed; each
// with the digest the previous modules gave it, where they had the same module or record.
class ContentCheck
{
public:
    ContentCheck() = delete;

    using Modules = QMap<QString, QVariantMap>;

    // showsFound is false when the current modules lack the shows module.
    [[nodiscard]] static QList<UpdateableContentVO> build(const Modules &current,
                                                          const Modules &old, bool *showsFound);

    // An entry the store has to act on, in the order of build().
    struct Finding
    {
        bool refused = false; // its name leads out of storage; otherwise it is out of date
        UpdateableContentVO entry;
    };
    struct Result
    {
        bool showsFound = false;
        QList<Finding> findings;
        // The lower-case digest the current modules give each file.
        QHash<QString, QString> expected;
    };
    // Compares every entry of build() with the files in storageDir's module directory. Touches
    // neither the store nor anything else the application thread uses, so it may run on a
    // worker while the pages are built.
    [[nodiscard]] static Result run(const Modules &current, const Modules &old,
                                    const QString &storageDir, DigestManifest &onDisk);
};
