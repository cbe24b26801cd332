#pragma once

#include <QString>

// The first run's copy of the shipped module directory into storage, without making the start
// wait for the disk: the files are copied at once and flushed to the disk on a worker. A marker
// beside the copy, on the disk before the copy takes its place and removed once the flush is
// done, tells a later start that its copy may never have reached the disk (the power failed
// before the flush), so that it copies again.
class FirstRunCopy
{
public:
    FirstRunCopy(QString from, QString to);

    // Whether to holds no copy, or one whose flush was never done.
    [[nodiscard]] bool needed() const;
    // Copies from into to, replacing an unflushed copy, as one rename: a crash never leaves
    // half a copy where to should be.
    bool copy(QString *error = nullptr);
    // Flushes the copy's files and folders, then removes the marker.
    bool flush() const;

    [[nodiscard]] QString markerFile() const { return m_marker; }

private:
    QString m_from;
    QString m_to;
    QString m_marker;
};
