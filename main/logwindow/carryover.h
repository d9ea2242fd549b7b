#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>

class QSqlRecord;

namespace velorin {

// Where the carry-over of a station's data reads the earlier contact: the
// grid's last row (its latest contact, the grid then stands on it) or the
// row the grid stands on.
enum class CarryFrom { LastRow, CurrentRow };

// The entry fields (name, text) an earlier contact gives the one being
// entered, in the row's field order: the station's lasting data when the
// row is of the call in the call box, letter case included, and the next
// contest serial whenever one is counted. Fields of the single contact
// (its times, band, mode, reports, QSL traffic, media, comment) and Null
// values give nothing; an empty county neither. An empty text is given like
// any other, so it empties its box.
QList<std::pair<QString, QString>> CarriedFields(const QSqlRecord &row, const QString &callBox,
                                                 qint32 contestCounter);

} // namespace velorin
