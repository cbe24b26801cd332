/*
 * Keeps findings in the order they are added and turns them into text or JSON. Both counts are
 * worked out from the list at each call, so there is no total to keep in step. text() sorts a
 * copy, while json() and onPage() keep the order of adding. fromJson() reads back what json()
 * wrote, so a key name or the form of the screen size has to change in both.
 */
#include "check/CheckReport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// Also the value of "severity" in the JSON, which fromJson() compares with, and the noun of the
// closing count: a new wording changes all three.
const QString ERROR = QStringLiteral("error");
const QString WARNING = QStringLiteral("warning");

QString severityName(CheckReport::Severity severity)
{
    return severity == CheckReport::Severity::Error ? ERROR : WARNING;
}

QString countOf(int count, const QString &what)
{
    // Only 1 goes without the "s": "0 errors", "1 error", "2 errors".
    return QString::number(count) + u' ' + what + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

void CheckReport::error(const QString &file, const QString &key, const QString &message)
{
    add({Severity::Error, file, key, message, {}, {}});
}

void CheckReport::warning(const QString &file, const QString &key, const QString &message)
{
    add({Severity::Warning, file, key, message, {}, {}});
}

void CheckReport::add(Finding finding)
{
    m_findings.append(std::move(finding));
}

int CheckReport::errors() const
{
    return int(std::count_if(m_findings.cbegin(), m_findings.cend(),
                             [](const Finding &f) { return f.severity == Severity::Error; }));
}

int CheckReport::warnings() const
{
    // Whatever is not an error counts as a warning: 5 findings with 2 errors give 3. A third
    // severity would be counted here too.
    return int(m_findings.size()) - errors();
}

QList<CheckReport::Finding> CheckReport::onPage(const QString &page, QSize screen) const
{
    QList<Finding> found;
    for (const Finding &finding : m_findings) {
        // A finding without a screen shows at every size. One without a page matches only an empty
        // page name.
        if (finding.page == page && (finding.screen.isEmpty() || finding.screen == screen))
            found.append(finding);
    }
    return found;
}

QString CheckReport::text() const
{
    QList<Finding> ordered = m_findings;
    // The sort must be stable to keep the order of adding within a severity: warning A, error B,
    // warning C, error D come out as B, D, A, C.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Finding &a, const Finding &b) {
        return a.severity == Severity::Error && b.severity == Severity::Warning;
    });
    QString out;
    for (const Finding &finding : std::as_const(ordered)) {
        out += finding.file;
        if (!finding.key.isEmpty())
            out += QStringLiteral(": ") + finding.key;
        out += QStringLiteral(": ") + severityName(finding.severity) + QStringLiteral(": ")
            + finding.message + u'\n';
    }
    out += countOf(errors(), ERROR) + QStringLiteral(", ") + countOf(warnings(), WARNING) + u'\n';
    return out;
}

QJsonDocument CheckReport::json() const
{
    QJsonArray list;
    for (const Finding &finding : m_findings) {
        QJsonObject entry {{QStringLiteral("severity"), severityName(finding.severity)},
                           {QStringLiteral("file"), finding.file},
                           {QStringLiteral("key"), finding.key},
                           {QStringLiteral("message"), finding.message}};
        // Page and screen are left out when unset, and fromJson() then leaves them empty.
        if (!finding.page.isEmpty())
            entry.insert(QStringLiteral("page"), finding.page);
        if (!finding.screen.isEmpty())
            entry.insert(
                QStringLiteral("screen"),
                QStringLiteral("%1x%2").arg(finding.screen.width()).arg(finding.screen.height()));
        list.append(entry);
    }
    return QJsonDocument(QJsonObject {{QStringLiteral("errors"), errors()},
                                      {QStringLiteral("warnings"), warnings()},
                                      {QStringLiteral("findings"), list}});
}

CheckReport CheckReport::fromJson(const QJsonDocument &document)
{
    CheckReport report;
    // The stored counts are not read, since errors() and warnings() count the findings again.
    const QJsonArray list = document.object().value(QStringLiteral("findings")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject entry = value.toObject();
        Finding finding;
        // Any other text, or none at all, reads as a warning.
        finding.severity = entry.value(QStringLiteral("severity")).toString() == ERROR
            ? Severity::Error
            : Severity::Warning;
        finding.file = entry.value(QStringLiteral("file")).toString();
        finding.key = entry.value(QStringLiteral("key")).toString();
        finding.message = entry.value(QStringLiteral("message")).toString();
        finding.page = entry.value(QStringLiteral("page")).toString();
        const QStringList size = entry.value(QStringLiteral("screen")).toString().split(u'x');
        // "320x480" splits into two parts. A missing screen is an empty text, which splits into
        // one, so the size stays invalid and counts as every size.
        if (size.size() == 2)
            finding.screen = QSize(size.at(0).toInt(), size.at(1).toInt());
        report.add(finding);
    }
    return report;
}
