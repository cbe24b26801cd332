#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>

// The demo content server (nginx on a free loopback port) serving a folder, started and stopped
// through server/demo-backend.sh.
class DemoBackend
{
public:
    DemoBackend(QString stateDir, QString root)
        : m_state(std::move(stateDir)), m_root(std::move(root))
    {
    }
    ~DemoBackend() { stop(); }

    bool start()
    {
        QDir().mkpath(m_root);
        QProcess process;
        process.start(QStringLiteral("bash"), {script(), QStringLiteral("start"), m_state, m_root});
        if (!process.waitForFinished(20000) || process.exitCode() != 0) {
            m_error = QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        QSettings ini(m_state + QStringLiteral("/velmora.ini"), QSettings::IniFormat);
        m_contentServer = ini.value(QStringLiteral("content-server")).toString();
        m_running = !m_contentServer.isEmpty();
        return m_running;
    }
    void stop()
    {
        if (!m_running)
            return;
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), m_state});
        m_running = false;
    }

    // Where the access log stands now, to read what came after it.
    [[nodiscard]] qint64 logMark() const { return QFileInfo(accessLog()).size(); }
    // The request lines ("GET /path?query HTTP/1.1") nginx received since the mark, in order.
    [[nodiscard]] QStringList requestsSince(qint64 mark) const
    {
        QFile log(accessLog());
        if (!log.open(QIODevice::ReadOnly) || !log.seek(mark))
            return {};
        QStringList lines;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const qsizetype open = line.indexOf('"');
            const qsizetype close = line.indexOf('"', open + 1);
            if (open >= 0 && close > open)
                lines.append(QString::fromUtf8(line.mid(open + 1, close - open - 1)));
        }
        return lines;
    }

    // Base URL of the content server, ending in "/"; it serves ROOT/content/.
    [[nodiscard]] QString contentServer() const { return m_contentServer; }
    [[nodiscard]] QString contentRoot() const { return m_root + QStringLiteral("/content"); }
    [[nodiscard]] QString error() const { return m_error; }

private:
    [[nodiscard]] QString accessLog() const { return m_state + QStringLiteral("/access.log"); }
    static QString script() { return QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh"); }

    QString m_state;
    QString m_root;
    QString m_contentServer;
    QString m_error;
    bool m_running = false;
};
