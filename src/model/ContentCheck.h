#pragma once

#include "model/UpdateableContentVO.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

// Lists the assets whose digests changed between the modules before and after a module
// download: the biography's, the four common asset pairs of every module, the albums' credits
// and artwork and the tracks' lyrics, then the shows feed. Entries whose module or record is
// missing on either side are left out.
class ContentCheck
{
public:
    ContentCheck() = delete;

    using Modules = QMap<QString, QVariantMap>;

    // showsFound is false when either side lacks the shows module.
    [[nodiscard]] static QList<UpdateableContentVO> build(const Modules &current,
                                                          const Modules &old, bool *showsFound);
};
