#pragma once

#include "check/CheckOptions.h"
#include "check/CheckReport.h"

#include <QString>

// Reads a content folder as the app would and reports every problem a fan would meet: files,
// digests, modules, music, shows, links, pictures, the home page and the outside services.
class FolderCheck
{
public:
    FolderCheck() = delete;

    [[nodiscard]] static CheckReport run(const QString &dir, const CheckOptions &options);
};
