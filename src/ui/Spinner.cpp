/*
 * Turns a centred picture by STEP on the stage's frames, from joining the stage until leaving it.
 */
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
    // A parent already on the stage may have put the spinner there before the connections above
    // existed, so the start is made here.
    if (isOnStage())
        startTurning();
}

Spinner::~Spinner() = default;

void Spinner::startTurning()
{
    Stage *stage = this->stage();
    if (!stage || m_frameReceiver)
        return;
    m_frameReceiver = std::make_unique<QObject>();
    connect(stage, &Stage::frame, m_frameReceiver.get(),
            [this] { setRotation(rotation() + STEP); });
}

void Spinner::stopTurning()
{
    m_frameReceiver.reset();
}
