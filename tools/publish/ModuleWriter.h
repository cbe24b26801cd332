#pragma once

#include <QByteArray>
#include <QJsonObject>

// Writes a module the way the content server serves it: US-ASCII with \u escapes, escaped
// slashes, one top-level key per line, and line breaks inside strings kept raw, as the shipped
// modules have them.
class ModuleWriter
{
public:
    ModuleWriter() = delete;

    [[nodiscard]] static QByteArray write(const QJsonObject &module);
};
