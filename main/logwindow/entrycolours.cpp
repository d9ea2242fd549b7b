/*
 * Marks a box's state in its palette and reads it back from there, so the palette itself is the
 * only store.
 */
#include "main/logwindow/entrycolours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace velorin {

void SetEntryColour(QWidget *w, int bgr)
{
    if (!w)
        return;
    QPalette p = w->palette();
    // Any number other than red or black becomes grey.
    const QColor c = bgr == EntryRed     ? QColor(Qt::red)
                     : bgr == EntryBlack ? QColor(Qt::black)
                                         : QColor(Qt::gray);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

int EntryColour(const QWidget *w)
{
    // No widget reads as black; a text colour not exactly red or black reads as grey.
    const QColor c = w ? w->palette().color(QPalette::Text) : QColor(Qt::black);
    if (c == QColor(Qt::red))
        return EntryRed;
    if (c == QColor(Qt::black))
        return EntryBlack;
    return EntryGrey;
}

} // namespace velorin
