/*
 * Declares the player interface as Qt D-Bus sees it: the properties are read through the getters,
 * the public slots are the methods clients call, and the signal is relayed to the bus once the
 * parent object is exported. The parent service holds the logic and emits the signal through this
 * object.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

class MprisService;

// org.mpris.MediaPlayer2.Player over the music remote. Positions are in microseconds.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canControl)
    Q_PROPERTY(bool CanGoPrevious READ canControl)
    Q_PROPERTY(bool CanPlay READ canControl)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    // The service is also the QObject parent, so it deletes this adaptor and the plain pointer
    // kept to it stays valid meanwhile.
    explicit MprisPlayerAdaptor(MprisService *service);

    [[nodiscard]] QString playbackStatus() const;
    [[nodiscard]] QVariantMap metadata() const;
    // Rate, MinimumRate and MaximumRate all read this one value, so clients see a fixed speed.
    [[nodiscard]] double rate() const { return 1.0; }
    [[nodiscard]] bool canControl() const { return true; }
    [[nodiscard]] bool canSeek() const { return true; }
    [[nodiscard]] qlonglong position() const;

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath &TrackId, qlonglong Position);

Q_SIGNALS:
    void Seeked(qlonglong Position);

private:
    MprisService *m_service = nullptr;
};
