#pragma once

// Whole-app previews of the sample artist against the demo backend, several at once, each with
// its own arguments and folder: they see the same content and take the time of one.

#include "DemoBackend.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

class PreviewRuns
{
public:
    explicit PreviewRuns(QString workDir)
        : m_work(std::move(workDir)),
          m_backend(m_work + QStringLiteral("/backend"),
                    QStringLiteral(VELMORA_SOURCE_DIR "/server/www"))
    {
    }

    // Runs one preview per entry of runs (its extra arguments) into <work>/<name>/pages; false
    // with error set when the backend or a run fails.
    bool run(const QList<std::pair<QString, QStringList>> &runs)
    {
        if (!m_backend.start()) {
            m_error = m_backend.error();
            return false;
        }
        std::vector<std::pair<QString, std::unique_ptr<QProcess>>> apps;
        for (const auto &[name, extra] : runs) {
            const QString dir = m_work + u'/' + name;
            auto app = std::make_unique<QProcess>();
            app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            app->start(QStringLiteral(VELMORA_APP),
                       QStringList {QStringLiteral("--settings"),
                                    m_work + QStringLiteral("/backend/velmora.ini"),
                                    QStringLiteral("--storage-dir"),
                                    dir + QStringLiteral("/storage"), QStringLiteral("--preview"),
                                    dir + QStringLiteral("/pages")}
                           + extra);
            apps.emplace_back(name, std::move(app));
        }
        bool ok = true;
        for (auto &[name, app] : apps) {
            if (!app->waitForFinished(240000) || app->exitCode() != 0) {
                m_error += QStringLiteral("preview %1 failed; ").arg(name);
                ok = false;
            }
        }
        return ok;
    }

    [[nodiscard]] QString pages(const QString &name) const
    {
        return m_work + u'/' + name + QStringLiteral("/pages");
    }
    [[nodiscard]] QString error() const { return m_error; }

private:
    QString m_work;
    DemoBackend m_backend;
    QString m_error;
};
