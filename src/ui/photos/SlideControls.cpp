/*
 * Assembles a fixed-size bar with a button at each end, placing them from the images' own sizes;
 * taps are not handled here.
 */
#include "ui/photos/SlideControls.h"

#include "platform/Shape.h"
#include "ui/GraphicButton.h"
#include "utils/LibBitmap.h"

SlideControls::SlideControls(View *parent)
    : View(parent),
      m_bg(new Shape),
      m_btnPrev(new GraphicButton(new LibBitmap(QStringLiteral("QXPreviousButton.png")))),
      m_btnNext(new GraphicButton(new LibBitmap(QStringLiteral("QXNextButton.png"))))
{
    m_bg->drawRoundRect(QRectF(0, 0, WIDTH, HEIGHT), 30, 30, Shape::color(0x333333, 0.8));
    addChild(m_bg);
    m_btnPrev->setPos(BUTTON_INSET, (HEIGHT - m_btnPrev->height()) / 2);
    addChild(m_btnPrev);
    // A button 40 wide and 40 high lands at x = 245, y = 10.
    m_btnNext->setPos(WIDTH - m_btnNext->width() - BUTTON_INSET,
                      (HEIGHT - m_btnNext->height()) / 2);
    addChild(m_btnNext);
}
