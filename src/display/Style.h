#pragma once

#include "display/TextStyle.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

class Model;
class TextField;

// The application's text styles and background colour.
class Style
{
public:
    static inline const QString FONT = QStringLiteral("Droid Sans");

    static constexpr TextStyle FIELD_HEADING {{16, 0xFFFFFF, true, false, 0}};
    static constexpr TextStyle FIELD_TITLE {{14, 0xFFFFFF, true, true, 260}};
    static constexpr TextStyle FIELD_BODY {{12, 0xFFFFFF, false, true, 260}};
    static constexpr TextStyle FIELD_NOTE {{11, 0xCCCCCC, false, true, 260}};

    // Reads module data from model; without one the app module's colours and sizes are 0.
    explicit Style(Model *model = nullptr);

    // The app module's backgroundColor, read afresh on every call.
    [[nodiscard]] quint32 bgColor() const;

    // Copies every key of the style that the record lacks into the caller's record (a key the
    // record holds wins, whatever its value), then makes the field from the text and the record.
    [[nodiscard]] static TextField *field(const QString &text, const QVariantMap &style,
                                          QVariantMap *options = nullptr);
    // A field of the style in the app module's colour under colorKey, at the size, wrapped at
    // the width when one is given.
    [[nodiscard]] TextField *appField(const QString &text, const QVariantMap &style,
                                      const QString &colorKey, qreal size, qreal width = 0) const;
    // The same at the app module's font size under sizeKey, fitted to the screen, made larger or
    // smaller by step first.
    [[nodiscard]] TextField *appSizedField(const QString &text, const QVariantMap &style,
                                           const QString &colorKey, const QString &sizeKey,
                                           qreal width = 0, qreal step = 0) const;

private:
    QPointer<Model> m_model;
};
