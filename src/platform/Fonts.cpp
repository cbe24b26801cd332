/*
 * Maps font names to substitute families once per process and warms the font database and files on
 * a worker thread.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QThreadPool>

namespace Fonts {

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

void preload(QThreadPool *pool)
{
    // The mapping must be in place before the worker resolves the names.
    install();
    // A plain flag without a lock, so calls must come from one thread.
    static bool started = false;
    if (started)
        return;
    started = true;
    pool->start([] {
        QFontDatabase::families();
        for (const QString &family : {QStringLiteral("Droid Sans"), QStringLiteral("Arial")}) {
            for (const bool bold : {false, true}) {
                QFont font(family);
                font.setBold(bold);
                // Measuring text makes Qt resolve the substitution and load the font; the width
                // itself is not needed.
                QFontMetricsF(font).horizontalAdvance(QStringLiteral("Wg"));
            }
        }
    });
}

} // namespace Fonts
