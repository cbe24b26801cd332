#include "platform/InertTextDocument.h"

#include <QImage>

namespace {
// Empty answers that still count as found: on a null answer Qt reads a picture from its file
// name on its own.
QVariant nothing(int type)
{
    switch (type) {
    case QTextDocument::ImageResource: {
        static const QImage blank = [] {
            QImage image(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            return image;
        }();
        return blank;
    }
    case QTextDocument::StyleSheetResource:
        return QString();
    default:
        return QByteArray();
    }
}
} // namespace

InertTextDocument::InertTextDocument(QObject *parent) : QTextDocument(parent) { }

QVariant InertTextDocument::loadResource(int type, const QUrl &)
{
    return nothing(type);
}
