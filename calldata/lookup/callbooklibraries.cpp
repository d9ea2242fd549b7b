/*
 * Stands in for the CD-ROM callbook libraries with functions that report "not loaded", and turns
 * numeric status codes into text. The text functions do not depend on a library being there.
 */
#include "calldata/lookup/callbooklibraries.h"

#include <utility>

namespace velorin::calldata {

namespace callbooklibraries {

// The buffer and the error code are left untouched, so a caller must test the optional before
// reading either. An empty optional differs from a returned 0.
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
    // The length is set to zero, so a caller that reads it after a failure sees an empty field.
    length = 0;
    return false;
}

} // namespace callbooklibraries

QString GetCDErrorText(qint16 code)
{
    static constexpr std::pair<qint16, const char *> Texts[] = {
        {-5, "Internal Error."},
        {-4, "Decode error."},
        {-3, "Wrong CD or incorrect software (DLL)."},
        {-2, "Call has strange values (i.e. empty)."},
        {2, "File Not found."},
        {3, "Path Not found."},
        {5, "File access denied."},
        {21, "CD not found."},
        {1101, "Call is not in the database."},
        {32000, "Error allocating memory"},
    };
    for (const auto &[known, text] : Texts)
        if (known == code)
            return QString::fromLatin1(text);
    return {};
}

QString CDStatusText(qint16 code)
{
    // Zero has no row in the table and is handled first. Other codes keep their number in front,
    // so a code without a text can still be identified.
    if (code == 0)
        return QStringLiteral("Call found in database.");
    return QString::number(code) + QStringLiteral(": ") + GetCDErrorText(code);
}

} // namespace velorin::calldata
