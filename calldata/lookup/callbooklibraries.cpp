#include "calldata/lookup/callbooklibraries.h"

namespace velorin::calldata {

namespace callbooklibraries {

std::optional<qint16> sGetCallInfo(const QByteArray &, const QByteArray &, QByteArray &, qint16 &)
{
    return std::nullopt;
}

std::optional<qint16> LookupCallSign(const QByteArray &, const QByteArray &, qint16, QByteArray &)
{
    return std::nullopt;
}

std::optional<qint16> QRZInit(const QByteArray &)
{
    return std::nullopt;
}

std::optional<qint16> QRZSearch(qint16, const QByteArray &, QByteArray &)
{
    return std::nullopt;
}

bool QRZField(qint16, QByteArray &, qint16 &length)
{
    length = 0;
    return false;
}

} // namespace callbooklibraries

QString GetCDErrorText(qint16 code)
{
    switch (code) {
    case -5:
        return QStringLiteral("Internal Error.");
    case -4:
        return QStringLiteral("Decode error.");
    case -3:
        return QStringLiteral("Wrong CD or incorrect software (DLL).");
    case -2:
        return QStringLiteral("Call has strange values (i.e. empty).");
    case 2:
        return QStringLiteral("File Not found.");
    case 3:
        return QStringLiteral("Path Not found.");
    case 5:
        return QStringLiteral("File access denied.");
    case 21:
        return QStringLiteral("CD not found.");
    case 1101:
        return QStringLiteral("Call is not in the database.");
    case 32000:
        return QStringLiteral("Error allocating memory");
    default:
        return {};
    }
}

QString CDStatusText(qint16 code)
{
    if (code == 0)
        return QStringLiteral("Call found in database.");
    return QString::number(code) + QStringLiteral(": ") + GetCDErrorText(code);
}

} // namespace velorin::calldata
