#pragma once

#include <QString>

// Folders whose files reach the disk together, later: a folder that a crash would make the next
// start throw away whole until its flush is done (the first run's copy) needs no flush of each
// file replaced in it meanwhile, as long as that flush comes after them and takes them in too.
class DeferredFlush
{
public:
    // Files replaced below folder from now on may skip their own flushes.
    static void begin(const QString &folder);
    // Ends the deferral of folder: waits for the renames under way in it; every write after
    // flushes itself. The caller then flushes the whole folder.
    static void end(const QString &folder);
    // Whether a file written now at path may skip its flush.
    [[nodiscard]] static bool covers(const QString &path);

    // Held while files staged without their flushes are renamed into place, so that a folder's
    // flush takes in every file renamed before it.
    class Renames
    {
    public:
        Renames();
        ~Renames();
        Renames(const Renames &) = delete;
        Renames &operator=(const Renames &) = delete;

        // Whether a file at path still needs no flush of its own; when not, the caller flushes
        // it before renaming it.
        [[nodiscard]] bool covers(const QString &path) const;
    };
};
