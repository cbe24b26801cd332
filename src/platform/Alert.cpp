/*
 * Logs every alert first, then either opens a self-deleting message box or queues the callback;
 * both public entry points share that one path.
 */
#include "platform/Alert.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAlert, "velmora.alert", QtInfoMsg)

bool Alert::canShow()
{
    // The cast also fails on a null instance, so this is false before the application exists; a
    // QMessageBox needs a QApplication, not just a QGuiApplication.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool Alert::show(const QString &title, const QString &text)
{
    return open(title, text, {});
}

bool Alert::open(const QString &title, const QString &text, std::function<void()> onClosed)
{
    qCInfo(lcAlert).noquote() << title << ":" << text;
    if (!canShow()) {
        // Queued, not called here, so the caller gets its false before onClosed runs.
        if (onClosed)
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(onClosed));
        return false;
    }
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                                QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Emitted for OK and Escape alike, so the result code is ignored.
    if (onClosed)
        QObject::connect(box, &QMessageBox::finished, box, [onClosed](int) { onClosed(); });
    box->open();
    return true;
}
