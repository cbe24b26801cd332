/*
 * Finds the media library, resolves its factory function and makes backends with it. The search
 * runs once per process: factory() keeps the function or the failure reason in static variables,
 * so each later create() gets the outcome of the first search.
 */
#include "platform/MediaBackend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Beside the program first, then where the build put it.
QStringList candidates()
{
    const QString name = QFileInfo(QStringLiteral(VELMORA_MEDIA_MODULE)).fileName();
    QStringList paths;
    // The program's directory is known only once an application object exists; without one, the
    // build path is the sole candidate.
    if (QCoreApplication::instance())
        paths << QCoreApplication::applicationDirPath() + u'/' + name;
    paths << QStringLiteral(VELMORA_MEDIA_MODULE);
    return paths;
}

MediaBackendFactory factory(QString *error)
{
    static MediaBackendFactory found = nullptr;
    static QString reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        for (const QString &path : candidates()) {
            if (!QFileInfo::exists(path))
                continue;
            // Kept loaded for the life of the process: its objects may live as long.
            auto *library = new QLibrary(path);
            found = reinterpret_cast<MediaBackendFactory>(
                library->resolve(VELMORA_MEDIA_BACKEND_FACTORY));
            if (found)
                break;
            // Read before the library object is deleted. When several candidates fail to load, the
            // last one's error is kept.
            reason = library->errorString();
            delete library;
        }
        // An empty reason here normally means that no candidate file existed.
        if (!found && reason.isEmpty())
            reason
                = QStringLiteral("no media library at ") + candidates().join(QStringLiteral(", "));
    }
    if (!found && error)
        *error = reason;
    return found;
}

} // namespace

std::unique_ptr<MediaBackend> MediaBackend::create(const Listener &listener, QString *error)
{
    const MediaBackendFactory make = factory(error);
    return make ? std::unique_ptr<MediaBackend>(make(&listener)) : nullptr;
}
