#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What one start's synchronisation did with each module and asset it looked at. The log tells
// the maker; this tells the code that asks, without reading log lines.
struct SyncReport
{
    enum class Outcome {
        Fetched, // downloaded and written
        Kept, // the copy in storage was current
        Refused, // not taken: a name outside storage, an answer that failed its check
        Failed, // not downloaded or not written; asked for again at the next check
    };
    struct Entry
    {
        QString name;
        Outcome outcome = Outcome::Kept;
        QString reason; // why it was refused or failed; empty otherwise
        bool retried = false; // its download broke once and was asked for again

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    bool firstRun = false; // storage was filled from the shipped copy
    bool pastDeadline = false; // the start-up deadline passed before the sync ended
    bool gaveWay = false; // the launch went on with the local modules before the sync ended
    int serverChecks = 0; // package checks made in this start
    bool serverUnavailable = false; // a check found no usable package
    QList<Entry> modules; // in the order the checks looked at them
    QList<Entry> assets; // the assets found out of date or missing, in the order of their fate

    [[nodiscard]] static QStringList names(const QList<Entry> &entries, Outcome outcome)
    {
        QStringList found;
        for (const Entry &entry : entries) {
            if (entry.outcome == outcome)
                found.append(entry.name);
        }
        return found;
    }
    [[nodiscard]] QStringList modulesWith(Outcome outcome) const { return names(modules, outcome); }
    [[nodiscard]] QStringList assetsWith(Outcome outcome) const { return names(assets, outcome); }
    [[nodiscard]] const Entry *module(const QString &name) const { return find(modules, name); }
    [[nodiscard]] const Entry *asset(const QString &name) const { return find(assets, name); }

private:
    // The last word on a name: a later check of the same start overrides an earlier one.
    [[nodiscard]] static const Entry *find(const QList<Entry> &entries, const QString &name)
    {
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            if (it->name == name)
                return &*it;
        }
        return nullptr;
    }
};
