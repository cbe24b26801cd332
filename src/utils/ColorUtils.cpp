/*
 * Turns module colour text into a packed number, and a packed number into a QColor.
 */
#include "utils/ColorUtils.h"

#include <QStringList>

#include <algorithm>

quint32 ColorUtils::fromModuleColor(const QString &text)
{
    // Drop "(" and the one-character alpha with ")"; each component is then followed by a comma.
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 3)
        return 0;
    // "(250,175,64,1)" leaves "250,175,64,", which splits into four pieces, the last one empty and
    // unread.
    const QStringList pieces = trimmed.mid(1, trimmed.size() - 3).split(QLatin1Char(','));
    if (pieces.size() < 3)
        return 0;
    quint32 components[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString piece = pieces.at(i).trimmed();
        // An empty component stays 0.
        if (piece.isEmpty())
            continue;
        bool ok = false;
        const qlonglong value = piece.toLongLong(&ok);
        if (!ok)
            return 0;
        components[i] = static_cast<quint32>(value);
    }
    return components[0] + 256u * components[1] + 65536u * components[2];
}

QColor ColorUtils::toQColor(quint32 rgb, qreal alpha)
{
    // fromRgb() makes the colour opaque, so the alpha is set afterwards, clamped to 0 to 1.
    QColor color = QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFFu));
    color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return color;
}
