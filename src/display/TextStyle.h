#pragma once

#include <QVariantMap>

// One of the application's text styles: an option record for a text field whose sizes follow
// the screen the application lays itself out for. Reads as a QVariantMap wherever a record is
// expected; keys a style does not set are absent from the record.
class TextStyle
{
public:
    struct Values
    {
        qreal size = 12; // on the reference screen
        quint32 color = 0xFFFFFF;
        bool bold = false;
        bool multiline = false;
        qreal width = 0; // on the reference screen; 0 leaves the key out
    };

    constexpr explicit TextStyle(Values values) : m_values(values) { }

    [[nodiscard]] QVariantMap toMap() const;
    operator QVariantMap() const { return toMap(); }
    [[nodiscard]] QVariant value(const QString &key) const { return toMap().value(key); }
    [[nodiscard]] bool contains(const QString &key) const { return toMap().contains(key); }

private:
    Values m_values;
};
