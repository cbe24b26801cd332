#pragma once

#include <QAnimationDriver>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Drives every Qt animation from the test: no test waits real seconds for a transition.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    ManualAnimationDriver();
    ~ManualAnimationDriver() override;

    // Advances animation time by ms, delivering posted events first.
    void step(int ms);
    // Steps in frames of 16 ms until ms have passed.
    void run(int ms);

    qint64 elapsed() const override { return m_elapsed; }

protected:
    // Like Qt's own driver, time counts from the start: animations that begin after an idle
    // stretch must not jump by the time that passed while none ran.
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

namespace TestSupport {

// Gives the offscreen platform a 480 x 800 screen and a private runtime dir; call before
// constructing the application object (QTEST_MAIN does so through initMain()).
void prepareOffscreen(int width = 480, int height = 800);

// The bytes of a file of that format (a Qt image writer's name) holding the image.
QByteArray encoded(const QImage &image, const char *format = "PNG");
// A picture of one colour, as PNG bytes.
QByteArray png(QSize size, QColor colour);

} // namespace TestSupport
