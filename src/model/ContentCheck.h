#pragma once

#include "model/UpdateableContentVO.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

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
};
