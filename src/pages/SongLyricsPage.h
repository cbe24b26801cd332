#pragma once

#include "pages/abstract/ScrollablePage.h"

#include <QList>
#include <QPointer>

class GotoEvent;
class LoaderItem;
class TextField;

// The lyrics of one track as scrolling formatted text. Every track's lyrics are read once,
// one file after another, when the content has loaded; a visit only picks the prepared text.
class SongLyricsPage : public ScrollablePage
{
    Q_OBJECT

public:
    static inline const QString UNAVAILABLE = QStringLiteral("Lyrics are currently unavailable");

    struct Lyrics
    {
        int trackID = 0;
        QString link; // the file in storage
        bool ready = false;
        QString display; // the text shown, once the file has been read (or has failed)
    };

    SongLyricsPage(Model *model, Controller *controller, const QString &pageName,
                   quint32 index = 0);

    [[nodiscard]] const QList<Lyrics> &allLyrics() const { return m_allLyrics; }
    [[nodiscard]] qsizetype loadIndex() const { return m_loadIndex; }
    // The text field the page shows now; null when it shows none.
    [[nodiscard]] TextField *shownField() const { return m_shown; }
    [[nodiscard]] int shownTrack() const { return m_shownTrack; }

    // Bold passages come as strong tags; the field's HTML subset knows them as b.
    [[nodiscard]] static QString prepare(QString html);

    void inject(const QVariant &params) override;

private:
    void buildTable();
    void readNext();
    void onRead(LoaderItem *item, bool loaded);
    void onGoto(const GotoEvent &event);
    // Shows the lyrics of the request's track, or waits for them.
    void select(const QVariant &params);
    void showEntry(const Lyrics &entry);

    QList<Lyrics> m_allLyrics;
    qsizetype m_loadIndex = 0;
    QPointer<LoaderItem> m_reading;
    TextField *m_shown = nullptr;
    int m_shownTrack = 0;
    // A track asked for before its file was read; shown once it is.
    int m_waitingTrack = -1;
    bool m_prepared = false;
};
