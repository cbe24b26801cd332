#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <condition_variable>
#include <memory>
#include <mutex>

// A picture's file bytes and its size, read from their header, decoded on first need: on a
// worker once it is asked for ahead of its first draw, on the spot when it is drawn before. A
// picture out of sight then costs its file's bytes, not its pixels, until it comes into view.
// Sources made from the same bytes (one load shared by many views) share one decode.
class BitmapSource : public std::enable_shared_from_this<BitmapSource>
{
public:
    // nullptr when the bytes hold no picture of a size that can be read.
    [[nodiscard]] static std::shared_ptr<BitmapSource> fromEncoded(const QByteArray &bytes);
    // Decodes in turn, on one worker, every source alive and not decoded yet.
    static void decodeRemaining();

    ~BitmapSource();
    BitmapSource(const BitmapSource &) = delete;
    BitmapSource &operator=(const BitmapSource &) = delete;

    [[nodiscard]] QSize size() const { return m_size; }
    // Starts the decode on a worker unless it has started.
    void prefetch();
    // The pixels, in the format the screen draws without converting; null when the bytes turn
    // out not to be a whole picture. Waits for a decode under way, or decodes now.
    [[nodiscard]] QImage image();
    [[nodiscard]] bool isDecoded() const;

private:
    BitmapSource(QByteArray bytes, QSize size);
    // Runs the decode here unless it has started elsewhere.
    void decode();

    enum class State { Encoded, Decoding, Decoded };

    const char *m_key = nullptr; // where the bytes' data was when registered
    const QSize m_size;
    mutable std::mutex m_mutex;
    std::condition_variable m_decoded;
    State m_state = State::Encoded;
    QByteArray m_bytes; // let go of once decoded
    QImage m_image;
};
