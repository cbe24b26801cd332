#include "ui/Spinner.h"

#include "platform/Stage.h"
#include "utils/LibBitmap.h"

Spinner::Spinner(View *parent) : View(parent)
{
    auto *picture = new LibBitmap(QStringLiteral("SpinnerAsset"));
    picture->setSmoothing(true);
    picture->setPos(-picture->width() / 2, -picture->height() / 2);
    addChild(picture);
    connect(this, &View::addedToStage, this, &Spinner::startTurning);
    connect(this, &View::removedFromStage, this, &Spinner::stopTurning);
    if (isOnStage())
        startTurning();
}

void Spinner::startTurning()
{
    Stage *stage = Stage::instance();
    if (!stage || m_frame)
        return;
    m_frame = connect(stage, &Stage::frame, this, [this] { setRotation(rotation() + STEP); });
}

void Spinner::stopTurning()
{
    disconnect(m_frame);
    m_frame = {};
}
