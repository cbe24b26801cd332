#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

// One rendered picture kept in a file for a later start, with what it was rendered from: the
// file answers only for the same key, and a file that is short, damaged or of another format
// answers nothing. The pixels are stored as they are in memory, so reading them back costs a
// read and a checksum, no decoding.
class RasterFile
{
public:
    struct Entry
    {
        QImage image;
        QSizeF natural; // the picture's size in layout pixels
        QSizeF renderScale; // device pixels per layout pixel of image
    };

    // Entry with a null image when the file does not hold this key or cannot be trusted.
    [[nodiscard]] static Entry read(const QString &path, const QByteArray &key);
    // Replaces the file atomically; false when it could not be written.
    static bool write(const QString &path, const QByteArray &key, const Entry &entry);
};
