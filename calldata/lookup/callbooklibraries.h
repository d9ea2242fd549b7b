#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velorin::calldata {

// The callbook CD-ROM libraries (Radio Amateur Callbook, HamCall, QRZ CD-ROM)
// with the functions the control calls. They exist only for another
// platform: here no library loads, and every function answers "not loaded"
// (an empty optional), so the query steps act as for a missing library.
namespace callbooklibraries {

// Radio Amateur Callbook: answer into `buffer`, error code into `errorCode`.
std::optional<qint16> sGetCallInfo(const QByteArray &drive, const QByteArray &call,
                                   QByteArray &buffer, qint16 &errorCode);
// HamCall: greater than 0 when found.
std::optional<qint16> LookupCallSign(const QByteArray &folder, const QByteArray &call,
                                     qint16 length, QByteArray &buffer);
// QRZ CD-ROM.
std::optional<qint16> QRZInit(const QByteArray &drive);
std::optional<qint16> QRZSearch(qint16 mode, const QByteArray &call, QByteArray &buffer);
bool QRZField(qint16 field, QByteArray &buffer, qint16 &length);

} // namespace callbooklibraries

// The Radio Amateur Callbook library's error texts; empty for other codes.
QString GetCDErrorText(qint16 code);

// "1101: Call is not in the database.", "7: ", or "Call found in database."
QString CDStatusText(qint16 code);

} // namespace velorin::calldata
