#pragma once

#include "platform/ClaimableTask.h"
#include "platform/PictureDecode.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>
#include <mutex>

// A picture's file bytes and its size, read from their header, decoded on first need: on a
// worker once it is asked for ahead of its first draw, on the spot when it is drawn before. A
// picture out of sight then costs its file's bytes, not its pixels, until it comes into view;
// once decoded it holds its pixels alone. It is decoded no larger than the largest box asked
// for (see want()). Sources made from the same bytes (one load shared by many views, or two
// files alike) share one decode.
class BitmapSource : public std::enable_shared_from_this<BitmapSource>
{
public:
    // nullptr when the bytes hold no picture of a size that can be read, or their header
    // declares more than maxPixels (0: no limit) or, in a format decoded whole, more than
    // PictureDecode::DEFAULT_MAX_WHOLE_PIXELS.
    [[nodiscard]] static std::shared_ptr<BitmapSource>
    fromEncoded(const QByteArray &bytes, qint64 maxPixels = PictureDecode::DEFAULT_MAX_PIXELS);
    // Decodes in turn, on one worker, every source alive and not decoded yet.
    static void decodeRemaining();
    // Sources alive, for tests.
    [[nodiscard]] static int registered();

    ~BitmapSource();
    BitmapSource(const BitmapSource &) = delete;
    BitmapSource &operator=(const BitmapSource &) = delete;

    // As the header declares it, decoded or not.
    [[nodiscard]] QSize size() const { return m_size; }
    // A view shows the picture in this box of device pixels, fitted so: the decode, if it has
    // not begun, is made large enough for it (and for every box asked for before). An empty
    // box or Fit::Natural asks for the picture's own size.
    void want(QSize box, PictureDecode::Fit fit);
    // The size the decode has or will have, as asked for so far.
    [[nodiscard]] QSize decodeSize() const;
    // Starts the decode on a worker unless it has started.
    void prefetch();
    // The pixels, in the format the screen draws without converting; null when the bytes turn
    // out not to be a whole picture. Waits for a decode under way, or decodes now.
    [[nodiscard]] QImage image();
    [[nodiscard]] bool isDecoded() const;
    // The encoded bytes still held: the file's until the decode, none after.
    [[nodiscard]] qint64 encodedBytes() const;

private:
    BitmapSource(QByteArray bytes, QSize size, qint64 maxPixels, size_t key);
    [[nodiscard]] QImage decode();

    const size_t m_key; // the bytes' digest, under which the source is registered
    const QSize m_size;
    const qint64 m_maxPixels;
    mutable std::mutex m_mutex;
    QSize m_decodeSize; // grows with want() until the decode begins
    QByteArray m_bytes; // let go of once decoded
    // Run by a worker ahead of the first draw, or by the first draw when no worker began it.
    ClaimableTask<QImage> m_decoding;
};
