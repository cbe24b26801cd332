/*
 * Stamps each text with the time, masks the registered secrets in it and sends the line as UTF-8
 * to the log file, or to standard error when that file is not open. Masking happens as a line is
 * written, so a secret has to be added before any text that may contain it.
 */
#include "platform/LogSink.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

LogSink::LogSink(const QString &path)
{
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        std::fprintf(stderr, "cannot open log file %s, logging to standard error\n",
                     qPrintable(path));
}

void LogSink::addSecret(const QString &secret)
{
    // An empty search string matches at every position, so it would scatter asterisks through each
    // line.
    if (!secret.isEmpty() && !m_secrets.contains(secret))
        m_secrets.append(secret);
}

QString LogSink::formatLine(const QString &text)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'\t'
        + text;
}

void LogSink::write(const QString &text)
{
    QString line = formatLine(text);
    for (const QString &secret : std::as_const(m_secrets))
        line.replace(secret, QStringLiteral("***"));
    line += u'\n';
    const QByteArray bytes = line.toUtf8();
    if (m_file.isOpen()) {
        m_file.write(bytes);
        m_file.flush();
    } else {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    }
}
