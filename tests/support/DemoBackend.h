#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QThread>

#include <csignal>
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
        QFile pidFile(m_state + QStringLiteral("/nginx.pid"));
        if (pidFile.open(QIODevice::ReadOnly))
            m_pid = pidFile.readAll().trimmed().toLongLong();
        m_running = !m_contentServer.isEmpty() && m_pid > 0;
        if (m_running) {
            // Stops the server by its pid once this process is gone, however it ended, unless
            // it went first: nginx removes its pid file when it stops, and where the state
            // folder is gone with the file, the pid must still be an nginx of this folder (its
            // command line names the folder's configuration). In a session of its own,
            // so that killing the test's whole process group does not take the watch with it.
            QProcess::startDetached(
                QStringLiteral("setsid"),
                {QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                "{ [ \"$(cat '%3/nginx.pid' 2>/dev/null)\" = %2 ] || grep -qF "
                                "-- '%3/nginx.conf' /proc/%2/cmdline 2>/dev/null; } && kill %2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(m_pid)
                     .arg(m_state)});
        }
        return m_running;
    }
    // By the pid read at the start: the state folder may be gone by now.
    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        if (::kill(pid_t(m_pid), SIGTERM) != 0)
            return;
        for (int i = 0; i < 200 && ::kill(pid_t(m_pid), 0) == 0; ++i)
            QThread::msleep(10);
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

    // What nginx answered since the mark, in order: the status and the body's bytes sent.
    struct Answer
    {
        int status = 0;
        qint64 bytes = 0;
    };
    [[nodiscard]] QList<Answer> answersSince(qint64 mark) const
    {
        QFile log(accessLog());
        if (!log.open(QIODevice::ReadOnly) || !log.seek(mark))
            return {};
        QList<Answer> answers;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const qsizetype close = line.indexOf('"', line.indexOf('"') + 1);
            const QList<QByteArray> fields = line.mid(close + 1).trimmed().split(' ');
            if (close > 0 && fields.size() >= 2)
                answers.append({fields.at(0).toInt(), fields.at(1).toLongLong()});
        }
        return answers;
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
    qint64 m_pid = 0;
    bool m_running = false;
};
