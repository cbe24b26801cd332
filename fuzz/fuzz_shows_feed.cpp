#include "model/ModuleDecoder.h"
#include "model/shows/ShowCalendar.h"
#include "model/shows/ShowsFeed.h"

#include <QTimeZone>

#include <cstddef>
#include <cstdint>

// The feed as the shows page reads it, then each listed show as its row and calendar entry do.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    const QVariantMap feed = ModuleDecoder::decode(text);
    // A fixed moment, so that a finding reproduces.
    constexpr qint64 now = 1'300'000'000'000;
    const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(now, QTimeZone::utc());
    for (const Show &show :
         ShowsFeed::listed(feed.value(QStringLiteral("showArray")).toList(), 0)) {
        (void)show.fullAddress();
        (void)show.link();
        (void)show.description();
        (void)show.mapLink(QStringLiteral("maps.example"));
        (void)ShowCalendar::ics(
            ShowCalendar::fromShow(show, QStringLiteral("App"), QStringLiteral("4712"), stamp));
    }
    return 0;
}
