#pragma once

#include <QString>

#include <functional>

class EventDispatcher;
class Storage;

// What the module and asset synchronisation use of the content store: where files are, where
// the content server has them, the log and the limits on waiting.
struct SyncContext
{
    // Install and application storage.
    const Storage *storage = nullptr;
    // The file of a content URL in storage; empty when it would lie outside.
    std::function<QString(const QString &)> localURL;
    // The content server's URL of a content URL; empty when the app names no server path.
    std::function<QString(const QString &)> remoteURL;
    std::function<void(const QString &)> log;
    // Hears the lines that announce new content; without one they go to log.
    EventDispatcher *bus = nullptr;
    int packageTimeoutMs = 0;
    int downloadTimeoutMs = 0;
    int launchWaitMs = 0;
    // Storage is being filled from the shipped modules on a worker (the first run): until the
    // first server check, local loads read the shipped files, which hold the same bytes.
    bool readsShipped = false;
    // Returns once storage may be read and written.
    std::function<void()> awaitStorage = [] {};

    // Logs a name from a module or the server that would leave application storage.
    void logRefused(const QString &name) const
    {
        log(QStringLiteral("Refused a name outside application storage: ") + name);
    }
};
