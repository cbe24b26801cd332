#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QThreadPool>

#ifdef VELMORA_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <future>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace Fonts {

namespace {

// Set on the application thread before any worker of preload() starts.
std::shared_future<void> &configurationRead()
{
    static std::shared_future<void> read;
    return read;
}

#ifdef VELMORA_FONTCONFIG
// Linux starts a new thread on its creator's processor and moves it only a while later: read
// there, the configuration would halve the speed of the caller meanwhile, so it is read on
// another one.
void readOffProcessor(int caller)
{
#ifdef Q_OS_LINUX
    cpu_set_t all;
    CPU_ZERO(&all);
    const bool pinned = caller >= 0 && sched_getaffinity(0, sizeof all, &all) == 0;
    cpu_set_t others = all;
    if (pinned)
        CPU_CLR(caller, &others);
    const bool moved
        = pinned && CPU_COUNT(&others) > 0 && sched_setaffinity(0, sizeof others, &others) == 0;
    FcInit();
    if (moved)
        sched_setaffinity(0, sizeof all, &all);
#else
    Q_UNUSED(caller);
    FcInit();
#endif
}
#endif

} // namespace

void install()
{
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Droid Sans"), QStringLiteral("Open Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(done);
}

void readConfiguration()
{
#ifdef VELMORA_FONTCONFIG
    if (configurationRead().valid())
        return;
#ifdef Q_OS_LINUX
    const int caller = sched_getcpu();
#else
    const int caller = -1;
#endif
    configurationRead() = std::async(std::launch::async, readOffProcessor, caller).share();
#endif
}

void preload(QThreadPool *pool)
{
    install();
    static bool started = false;
    if (started)
        return;
    started = true;
    pool->start([read = configurationRead()] {
        // Asked for while another thread reads it, fontconfig reads the configuration anew.
        if (read.valid())
            read.wait();
        QFontDatabase::families();
        // The fallback lists are kept by family and style, whatever the weight.
        for (const QString &family : {QStringLiteral("Droid Sans"), QStringLiteral("Arial")})
            QFontMetricsF(QFont(family)).horizontalAdvance(QStringLiteral("Wg"));
    });
}

} // namespace Fonts
