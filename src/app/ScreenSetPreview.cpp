/*
 * Works through the screen sizes with one child process at a time and merges what the runs report
 * into a contact sheet. start() queues runNext(), which launches a run and returns; the end of
 * that process leads through onRunFinished() back to runNext(), until m_next has passed the last
 * size and the sheet is written. The first failure breaks this chain. Success and failure both
 * leave through finished(), which carries the exit code.
 */
#include "app/ScreenSetPreview.h"

#include "app/ContactSheet.h"
#include "app/PreviewRunner.h"
#include "check/FolderCheck.h"
#include "model/Model.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>

ScreenSetPreview::ScreenSetPreview(QString program, QStringList arguments, QString dir,
                                   QList<QSize> sizes, Settings settings, QObject *parent)
    : QObject(parent),
      m_program(std::move(program)),
      m_arguments(std::move(arguments)),
      m_dir(std::move(dir)),
      m_sizes(std::move(sizes)),
      m_settings(std::move(settings))
{
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_process, &QProcess::finished, this, &ScreenSetPreview::onRunFinished);
    // A process that never started emits no finished(), so this is the only way such a run ends.
    // Other errors are skipped here because a crash also arrives in onRunFinished() and would be
    // reported twice.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("cannot run ") + m_program + QStringLiteral(": ")
                     + m_process.errorString(),
                 1);
    });
}

QStringList ScreenSetPreview::runArguments(QSize size) const
{
    // The last value of a repeated option wins, so these override the user's.
    const QString name = ContactSheet::sizeName(size);
    // The empty --screen-set matters: main() enters set mode whenever the set is not empty, so a
    // run that kept the user's value would start a whole set of its own.
    return m_arguments
        + QStringList {QStringLiteral("--preview"), QDir(m_dir).filePath(name),
                       QStringLiteral("--screen"), name, QStringLiteral("--screen-set=")};
}

void ScreenSetPreview::start()
{
    // main() calls this before app.exec(), and QCoreApplication::exit() has no effect until the
    // loop runs, so an immediate failure must wait for it.
    QTimer::singleShot(0, this, &ScreenSetPreview::runNext);
}

void ScreenSetPreview::runNext()
{
    // m_next already points past the running size; with two sizes, the third call writes the
    // sheet.
    if (m_next < m_sizes.size()) {
        m_process.start(m_program, runArguments(m_sizes.at(m_next++)));
        return;
    }
    QString error;
    if (!ContactSheet::write(m_dir, m_sizes, findings(), &error)) {
        fail(QStringLiteral("cannot write ") + error, 1);
        return;
    }
    QTextStream(stdout) << "contact sheet: " << QDir(m_dir).filePath(ContactSheet::INDEX)
                        << Qt::endl;
    Q_EMIT finished(0);
}

CheckReport ScreenSetPreview::findings() const
{
    CheckOptions options;
    options.screens = m_sizes;
    options.nowMs = QDateTime::currentMSecsSinceEpoch();
    options.settings = m_settings;
    CheckReport report
        = FolderCheck::run(QDir(m_settings.storageDir).filePath(Model::ASSETS_DIR), options);
    for (const QSize size : m_sizes) {
        QFile layout(QDir(QDir(m_dir).filePath(ContactSheet::sizeName(size)))
                         .filePath(PreviewRunner::LAYOUT_REPORT));
        // A run that left no layout report adds no findings and does not stop the sheet.
        if (!layout.open(QIODevice::ReadOnly))
            continue;
        const CheckReport measured
            = CheckReport::fromJson(QJsonDocument::fromJson(layout.readAll()));
        for (const CheckReport::Finding &finding : measured.findings())
            report.add(finding);
    }
    return report;
}

void ScreenSetPreview::onRunFinished(int exitCode, QProcess::ExitStatus status)
{
    const QString size = ContactSheet::sizeName(m_sizes.at(m_next - 1));
    if (status != QProcess::NormalExit) {
        fail(QStringLiteral("the preview at ") + size + QStringLiteral(" crashed"), 1);
        return;
    }
    if (exitCode != 0) {
        fail(QStringLiteral("the preview at ") + size + QStringLiteral(" failed"), exitCode);
        return;
    }
    runNext();
}

void ScreenSetPreview::fail(const QString &message, int exitCode)
{
    QTextStream(stderr) << "preview: " << message << Qt::endl;
    Q_EMIT finished(exitCode);
}
