#pragma once

#include "pages/abstract/ScrollablePage.h"

#include <QHash>
#include <QList>
#include <QPointer>

class EmptyPagePlaceholder;
class TagPlaylist;
class VideoItem;

// The videos of one fan tag. The rows of every tag loaded are kept and shown again without a
// request; a tag whose playlist failed says "No Videos" and is asked for again next time.
class TaggedVideosPage : public ScrollablePage
{
    Q_OBJECT

public:
    TaggedVideosPage(Model *model, Controller *controller, const QString &pageName,
                     quint32 index = 0);

    void inject(const QVariant &params) override;
    void load(const QVariant &params) override;

    [[nodiscard]] QString currentTag() const { return m_currentTag; }
    [[nodiscard]] EmptyPagePlaceholder *placeholder() const { return m_placeholder; }
    [[nodiscard]] bool showsPlaceholder() const;
    [[nodiscard]] QList<VideoItem *> rows(const QString &tag) const { return m_rows.value(tag); }

private:
    void onLoaded(TagPlaylist *playlist);
    void onError(TagPlaylist *playlist);
    void showRows(const QString &tag);
    // Clears the list, keeping the kept rows aside instead of deleting them.
    void clearRows();

    QString m_currentTag;
    QHash<QString, QList<VideoItem *>> m_rows;
    // Holds kept rows while another tag is shown; never on screen.
    View *m_keptRows = nullptr;
    EmptyPagePlaceholder *m_placeholder = nullptr;
};
