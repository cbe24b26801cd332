#pragma once

#include "check/CheckReport.h"
#include "model/Settings.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

// Renders the preview once per screen size, each in a fresh run of the program (the screen and
// the layout are fixed for a process's life), into DIR/<W>x<H>/, then writes the contact sheet
// DIR/index.html.
class ScreenSetPreview : public QObject
{
    Q_OBJECT

public:
    // arguments: the command line the user gave, without the program; every run gets it with
    // its own --preview and --screen after it, and an empty --screen-set so it renders one size.
    // settings: what the runs start with; the module directory in its storage and its service
    // keys are checked for the sheet's marks too.
    ScreenSetPreview(QString program, QStringList arguments, QString dir, QList<QSize> sizes,
                     Settings settings, QObject *parent = nullptr);

    // The command line of the run for one size.
    [[nodiscard]] QStringList runArguments(QSize size) const;

    void start();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void runNext();
    void onRunFinished(int exitCode, QProcess::ExitStatus status);
    void fail(const QString &message, int exitCode);
    // The content check of the module directory and what each run's layout got wrong.
    [[nodiscard]] CheckReport findings() const;

    QString m_program;
    QStringList m_arguments;
    QString m_dir;
    QList<QSize> m_sizes;
    Settings m_settings;
    qsizetype m_next = 0;
    QProcess m_process;
};
