#pragma once

#include <QJsonDocument>
#include <QList>
#include <QSize>
#include <QString>

// What a content check found: each problem with the file, the key (a JSON path such as
// "QXTrack[37690].lyricsURL" or "descriptions[2].link") and a sentence for the maker.
class CheckReport
{
public:
    enum class Severity { Error, Warning };

    struct Finding
    {
        Severity severity = Severity::Error;
        QString file;
        QString key;
        QString message;
        // The page that shows the problem, and the one screen size it shows at; empty when
        // unknown, or at every size.
        QString page;
        QSize screen;
    };

    void error(const QString &file, const QString &key, const QString &message);
    void warning(const QString &file, const QString &key, const QString &message);
    void add(Finding finding);

    [[nodiscard]] const QList<Finding> &findings() const { return m_findings; }
    [[nodiscard]] int errors() const;
    [[nodiscard]] int warnings() const;
    // The findings shown at that page and screen size.
    [[nodiscard]] QList<Finding> onPage(const QString &page, QSize screen) const;

    // "FILE: KEY: error: message" per line, errors first, then a closing count.
    [[nodiscard]] QString text() const;
    // {"errors": N, "warnings": N, "findings": [{"severity", "file", "key", "message", ...}]}
    [[nodiscard]] QJsonDocument json() const;
    [[nodiscard]] static CheckReport fromJson(const QJsonDocument &document);

private:
    QList<Finding> m_findings;
};
