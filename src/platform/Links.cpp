/*
 * Tells by scheme, validity and host which addresses may be opened; the web check narrows the
 * scheme first and then leaves the rest to the general one.
 */
#include "platform/Links.h"

#include <QStringList>

namespace Links {

namespace {

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

bool isOpenable(const QUrl &url)
{
    static const QStringList schemes {QStringLiteral("http"),     QStringLiteral("https"),
                                      QStringLiteral("mailto"),   QStringLiteral("tel"),
                                      QStringLiteral("market"),   QStringLiteral("itms"),
                                      QStringLiteral("itms-apps")};
    const QString scheme = url.scheme().toLower();
    // Only web schemes need a host: "tel:123" has none, while "http:/x" is refused for lacking
    // one.
    return url.isValid() && !url.isRelative() && schemes.contains(scheme)
        && (!isWebScheme(scheme) || !url.host().isEmpty());
}

bool isOpenableWeb(const QUrl &url)
{
    return isWebScheme(url.scheme().toLower()) && isOpenable(url);
}

} // namespace Links
