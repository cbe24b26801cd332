/*
 * Orders photos by last use and releases them from the old end while their bytes exceed the
 * budget.
 */
#include "model/photos/PhotoMemory.h"

#include "model/photos/Photo.h"

PhotoMemory::PhotoMemory(qint64 budget, QObject *parent) : QObject(parent), m_budget(budget) { }

qint64 PhotoMemory::bytesHeld() const
{
    qint64 total = 0;
    for (const Photo *photo : m_recent)
        total += photo->heldBytes();
    return total;
}

void PhotoMemory::keep(Photo *photo)
{
    m_recent.removeOne(photo);
    m_recent.append(photo);
    qint64 held = bytesHeld();
    // The last entry, the photo just kept, is not dropped even when it alone exceeds the budget.
    // With a budget of 32 MB and three photos of 15 MB, none on a page, dropping one takes 45 to
    // 30 and ends the loop.
    for (qsizetype i = 0; held > m_budget && i < m_recent.size() - 1;) {
        Photo *oldest = m_recent.at(i);
        if (oldest->parentView()) {
            ++i;
            continue;
        }
        // Subtracted before release(), which empties the picture and so lowers heldBytes().
        held -= oldest->heldBytes();
        m_recent.removeAt(i);
        oldest->release();
    }
}

void PhotoMemory::forget(Photo *photo)
{
    m_recent.removeOne(photo);
}
