#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Where the application's own log lines go: appended to a file, or standard error when no file
// is given. Each line is the local date and time, a tab and the text. Registered secrets are
// masked before a line is written.
class LogSink
{
public:
    explicit LogSink(const QString &path = {});

    void write(const QString &text);
    void addSecret(const QString &secret);
    [[nodiscard]] QString path() const { return m_file.fileName(); }

    [[nodiscard]] static QString formatLine(const QString &text);

private:
    QFile m_file;
    QStringList m_secrets;
};
