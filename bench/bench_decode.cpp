/*
 * Compares ModuleDecoder with Qt's own JSON parser on one generated module. The text is built once
 * and shared by the three benchmarks, and each reports bytes per second over it, so their rates
 * compare directly. The decoder is timed both with and without the release of its result.
 */
#include "model/ModuleDecoder.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// A tracks module of 5,000 keyed records, written as the server writes modules.
QByteArray moduleText()
{
    static const QByteArray text = []() -> QByteArray {
        QByteArray out = "{\"releaseDateDestinationFormat\":\"MMMM d, yyyy\",\n";
        for (int i = 0; i < 5000; ++i) {
            // Record 13, for example, is QXTrack[37013] with number 14, length 193 and albumID
            // 5001. Slashes are written as \/, so the links also exercise the unescaping of
            // strings.
            out += "\"QXTrack[" + QByteArray::number(37000 + i) + "]\":{\"name\":\"Track number "
                + QByteArray::number(i) + "\",\"number\":" + QByteArray::number(i % 14 + 1)
                + ",\"playable\":true,\"length\":" + QByteArray::number(180 + i % 90)
                + ",\"albumID\":" + QByteArray::number(5000 + i / 12)
                + ",\"streamLink\":\"http:\\/\\/api.example.com\\/tracks\\/"
                + QByteArray::number(37000 + i)
                + "\\/stream\",\"purchaseLink\":\"http:\\/\\/store.example.com\\/t\\/"
                + QByteArray::number(i) + "\",\"lyricsURL\":\"qxconfig:\\/\\/\\/lyrics\\/"
                + QByteArray::number(i)
                + ".html\",\"lyricsMD5\":\"0123456789abcdef0123456789abcdef\"}";
            out += i + 1 < 5000 ? ",\n" : "\n";
        }
        return out + "}";
    }();
    return text;
}

void BM_ModuleDecoder(benchmark::State &state)
{
    const QByteArray text = moduleText();
    for (auto _ : state) {
        QVariantMap module = ModuleDecoder::decode(text);
        benchmark::DoNotOptimize(module);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ModuleDecoder)->Unit(benchmark::kMillisecond);

// The decode alone: a store keeps its modules, so their release is left out of the time.
void BM_ModuleDecoderKept(benchmark::State &state)
{
    const QByteArray text = moduleText();
    for (auto _ : state) {
        QVariantMap module = ModuleDecoder::decode(text);
        benchmark::DoNotOptimize(module);
        state.PauseTiming();
        // Emptied while the clock is stopped; otherwise the map would be freed at the closing
        // brace, after timing has resumed.
        module = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ModuleDecoderKept)->Unit(benchmark::kMillisecond);

// The document's release is timed, so BM_ModuleDecoder is the fair match. The result stays a JSON
// document, with no conversion to a QVariantMap counted.
void BM_QJsonDocumentFromJson(benchmark::State &state)
{
    const QByteArray text = moduleText();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_QJsonDocumentFromJson)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
