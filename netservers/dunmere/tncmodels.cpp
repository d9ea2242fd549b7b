/*
 * Looks up TNC models in a fixed table and turns a port setting into a device path. Models and
 * parameters are numbered from 1, with 0 as the empty entry, so a table index is the number less
 * one.
 */
#include "netservers/dunmere/tncmodels.h"

#include <QRegularExpression>

namespace velorin::netservers {

namespace {
const char *const kTable[TncModels::kCount][TncModels::kParameters] = {
    {"PK-232", "AEA/Timewave", "9600", "N", "2", "8", "PA", "Y", "N", "Y"},
    {"KPC-2", "Kantronics", "9600", "N", "1", "8", "", "Y", "N", "Y"},
    {"Tiny-2", "Pac-Comm", "1200", "E", "1", "7", "", "Y", "N", "Y"},
    {"Generic 9600", "Any", "9600", "N", "1", "8", "", "Y", "N", "Y"},
    {"Generic 1200", "Any", "1200", "N", "1", "8", "", "Y", "N", "Y"},
};
} // namespace

std::optional<QString> TncModels::data(int number, int parameter)
{
    if (number < 0 || number > kCount || parameter < 0 || parameter > kParameters)
        return std::nullopt;
    // Zero is a valid question with an empty answer, distinct from the nullopt for numbers out of
    // range.
    if (number == 0 || parameter == 0)
        return QString();
    // For example, data(3, 4) reads row 2, column 3 of the table and gives "E".
    return QString::fromLatin1(kTable[number - 1][parameter - 1]);
}

int TncModels::numberOf(const QString &name)
{
    for (int n = 1; n <= kCount; ++n) {
        if (QString::fromLatin1(kTable[n - 1][0]).toLower() == name.toLower())
            return n;
    }
    // Row 0 holds empty texts, so the result can go straight into data() even when no name
    // matched.
    return 0;
}

QString TncPortDevice(const QString &port)
{
    const QString text = port.trimmed();
    static const QRegularExpression com(QStringLiteral("^(?:COM)?([1-9][0-9]*):?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(text);
    // "COM3:" gives /dev/ttyS2, as does "3". "12" fits the pattern but has neither the prefix nor
    // a single character, so it comes back unchanged as a device name.
    if (match.hasMatch() &&
        (port.size() == 1 || text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)))
        return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
    // The port lists end every name with ":" as Windows spells a device; no
    // device path here ends so.
    return text.endsWith(QLatin1Char(':')) ? text.chopped(1) : text;
}

} // namespace velorin::netservers
