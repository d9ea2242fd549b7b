#pragma once

#include <QList>
#include <QString>

namespace velorin {

// A grid column as the read-out sees it: caption, display position and the
// current row's cell text.
struct SpokenCell
{
    QString caption;
    int position = 0;
    QString text;
};

// The read-out of the grid's current row, columns in display order (positions
// 0 to 20); "no contacts found" for an empty result.
QString GridRowSpeech(const QList<SpokenCell> &cells, bool hasRows);

// The spoken name of an entry box by its lower-case control name; "" for none.
QString FieldSpeechName(const QString &controlName);

} // namespace velorin
