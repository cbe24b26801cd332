#include "platform/Alert.h"

#include <QtTest>

// Without a QApplication there is nothing to show an alert on; it must not abort the app.
class TestAlert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutWidgetsOnlyLogs()
    {
        QVERIFY(!Alert::canShow());
        QTest::ignoreMessage(QtInfoMsg, "Network : no connection");
        QVERIFY(!Alert::show(QStringLiteral("Network"), QStringLiteral("no connection")));
    }
};

QTEST_GUILESS_MAIN(TestAlert)
#include "tst_alert.moc"
