#pragma once

#include <QString>
#include <QVariantMap>

// A show's venue, its members as the feed stores them.
class Venue
{
public:
    Venue() = default;
    explicit Venue(QVariantMap record);

    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString city() const { return member(QStringLiteral("city")); }
    [[nodiscard]] QString state() const { return member(QStringLiteral("state")); }
    [[nodiscard]] QString address() const { return member(QStringLiteral("address")); }
    [[nodiscard]] QString zip() const { return member(QStringLiteral("zip")); }
    [[nodiscard]] QString url() const { return member(QStringLiteral("url")); }
    [[nodiscard]] QString phone() const { return member(QStringLiteral("phone")); }

    // Present and not empty; the text "null" counts as given.
    [[nodiscard]] bool has(const QString &key) const { return !member(key).isEmpty(); }
    // Absent, empty and the text "null" all read as empty.
    [[nodiscard]] QString cleaned(const QString &key) const;
    // "City, State" as stored, for the list row; a missing one is left out with its comma.
    [[nodiscard]] QString place() const { return m_place; }

private:
    [[nodiscard]] QString member(const QString &key) const
    {
        return m_record.value(key).toString();
    }

    QVariantMap m_record;
    // What a list row shows, made once where the show is made.
    QString m_name;
    QString m_place;
};
