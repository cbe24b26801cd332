#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantMap>

// The maker's words for the texts the app writes by itself: titles, buttons, placeholders,
// alerts, tweet ages and the names in dates. The app module's optional record "texts" maps a
// built-in English text (for a text with a number in it, its English form with "%1", as in
// "%1 minutes ago") to the maker's text. What the table lacks stays English: without a table
// the app reads as it always has, whatever the phone's language.
class TextTable
{
public:
    static inline const QString KEY = QStringLiteral("texts");

    TextTable() = default;
    // From the app module.
    explicit TextTable(const QVariantMap &app);

    [[nodiscard]] bool isEmpty() const { return m_texts.isEmpty(); }
    // The maker's text for a built-in one, or the built-in text itself.
    [[nodiscard]] QString text(const QString &builtIn) const;
    // The same for a text with "%1", which then stands for the value.
    [[nodiscard]] QString text(const QString &builtIn, const QString &value) const;
    [[nodiscard]] QString text(const QString &builtIn, qint64 number) const;

    // A local time in the fixed pattern "EEE, MMM DD K:NNA" ("Mon, Jul 04 9:05PM"), or
    // "EEE, MMM D K:NNA" without twoDigitDay: the weekday and month abbreviations and the AM
    // and PM marks are the table's, the pattern stays.
    [[nodiscard]] QString shortDate(const QDateTime &local, bool twoDigitDay) const;

private:
    QHash<QString, QString> m_texts;
};
