#include "platform/Fonts.h"

#include <QFont>
#include <QString>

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

} // namespace Fonts
