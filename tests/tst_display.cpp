#include "TestSupport.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "platform/View.h"

#include <QSignalSpy>
#include <QtTest>

class TestDisplay : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Stage> m_stage;

    static Shape *rect(const QRectF &r, View *parent = nullptr, QColor color = Qt::red)
    {
        auto *shape = new Shape(parent);
        shape->drawRect(r, color);
        return shape;
    }

    QWidget *viewport() const { return m_stage->viewport(); }

private Q_SLOTS:
    void initTestCase() { }
    void init()
    {
        m_stage = std::make_unique<Stage>(QSize(480, 800));
        m_stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_stage.get()));
    }
    void cleanup() { m_stage.reset(); }

    void sizeFollowsScaleAndChildren()
    {
        View holder;
        rect({0, 0, 100, 50}, &holder);
        Shape *child = rect({0, 0, 10, 10}, &holder);
        child->setPos(150, 90);
        QCOMPARE(holder.width(), 160.0);
        QCOMPARE(holder.height(), 100.0);
        child->setVisible(false);
        QCOMPARE(holder.width(), 100.0);
        holder.setScaleX(2);
        QCOMPARE(holder.width(), 200.0);
        holder.setHeight(25);
        QCOMPARE(holder.scaleY(), 0.5);
        QCOMPARE(holder.height(), 25.0);
        holder.setRotation(90);
        QCOMPARE(qRound(holder.width()), 25);
        QCOMPARE(qRound(holder.height()), 200);
    }

    void touchBeginEndTap()
    {
        View *button = new View(m_stage->root());
        button->setTouchTarget(true);
        rect({0, 0, 100, 100}, button);
        button->setPos(50, 50);
        QSignalSpy begin(button, &View::touchBegin);
        QSignalSpy tap(button, &View::tap);
        QSignalSpy stageEnd(m_stage.get(), &Stage::touchEnd);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(60, 60));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(begin.count(), 1);
        QCOMPARE(tap.count(), 1);
        QCOMPARE(stageEnd.count(), 1);
    }

    void tweenWithDelay()
    {
        ManualAnimationDriver driver;
        View *v = rect({0, 0, 10, 10}, m_stage->root());
        bool done = false;
        Tween::to(v, 0.5, {{"x", 100}}, 0.25, [&] { done = true; });
        driver.run(200);
        QCOMPARE(v->x(), 0.0);
        driver.run(600);
        QCOMPARE(v->x(), 100.0);
        QVERIFY(done);
    }
};

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
