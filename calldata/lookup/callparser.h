#pragma once

#include <QString>

namespace velorin::calldata {

class EntityTables;

// The two texts a call is worked with: the station's own call and the
// designator whose entity applies instead of the call's own prefix.
struct ParsedCall
{
    QString callPart;
    QString prefixPart;
    QString answer;  // only for trace lines
    QString written; // the call in upper case with "/" for "\\", suffixes kept
};

// Splits a call as operators write it ("DL/K1ABC", "K1ABC/P", "VP8ABC/S",
// "KA1ABC") into call part and prefix part. Any text is accepted. With
// `tables`, of two parts of equal length the one that is a known prefix is
// taken as the designator ("AA7V/VP2V"); without, the first part is.
ParsedCall ParseCallsign(const QString &callsign, EntityTables *tables = nullptr);

// Removes "/P", "/M", "/A", "/AM", "/MM" and "/QRP", in that order, each only
// where it ends the text.
QString RemovePortableSuffixes(QString text);

// A call signed maritime mobile ("K1ABC/MM", "EA8/DL4FO/MM"): from a ship at
// sea, in no entity.
bool IsMaritimeMobile(const QString &call);

} // namespace velorin::calldata
