#pragma once

#include "platform/Bitmap.h"

// A picture in a square: scaled, keeping its proportions, until it covers the square, centred
// and cut to it. The view measures the square before the picture arrives.
class SquarePicture : public Bitmap
{
    Q_OBJECT

public:
    explicit SquarePicture(int side, View *parent = nullptr);

    void showPicture(const QImage &picture);

    // The centred square of the picture, scaled to side x side: what the square shows.
    [[nodiscard]] static QImage coverAndCut(const QImage &picture, int side);

protected:
    QRectF contentBounds() const override;

private:
    int m_side = 0;
};
