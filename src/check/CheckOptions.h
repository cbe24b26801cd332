#pragma once

#include "model/Settings.h"

#include <QList>
#include <QSize>

// What a content check compares the content with.
struct CheckOptions
{
    // The screens the content must look right on: pictures beyond three times the largest are
    // flagged, home buttons must fit the narrowest.
    QList<QSize> screens = QList<QSize>() << QSize(320, 480) << QSize(480, 800) << QSize(720, 1280);
    // Milliseconds since 1970 UTC: the moment the shows are listed at.
    qint64 nowMs = 0;
    // The settings the app runs with, for the keys of the outside services.
    Settings settings = Settings::defaults();
};
