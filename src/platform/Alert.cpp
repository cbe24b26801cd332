#include "platform/Alert.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcAlert, "velmora.alert", QtInfoMsg)

bool Alert::canShow()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool Alert::show(const QString &title, const QString &text)
{
    qCInfo(lcAlert).noquote() << title << ":" << text;
    if (!canShow())
        return false;
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                                QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return true;
}
