/*
 * Checks which defaults a style gives a new contact, using a logbook in a temporary folder that
 * holds one Contest row. The defaults are flattened to one line of text, so a whole list is
 * compared as a single string.
 */
#include "logbookfile.h"
#include "main/logwindow/styledefaults.h"

#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

// Writes an entry as field=stored>value, with "!" when it is a serial. A missing list and an empty
// one both come out as empty text, so the nullopt cases below are compared without it.
QString Defaults(const std::optional<QList<StyleDefault>> &defaults)
{
    QStringList out;
    for (const StyleDefault &d : defaults.value_or(QList<StyleDefault>()))
        out << d.field + QLatin1Char('=') + d.stored + QLatin1Char('>') + d.value +
                   (d.serial ? QStringLiteral("!") : QString());
    return out.join(QLatin1Char(' '));
}

TEST(StyleDefaults, TheStylesValuesForANewContact)
{
    TempFolder tmp;
    const QString logbook = LogbookWith(
        tmp, QStringLiteral("INSERT INTO LogConfig (style_name, mode, modeShow, modeLine, "
                            "serial_sent, comment) VALUES ('Contest', 'CW', 1, 2, '00#', '')"));
    // An empty path also gives nullopt, so without this stop the "Nothing" check would pass with
    // no logbook at all.
    ASSERT_FALSE(logbook.isEmpty());
    const struct
    {
        const char *style;
        qint32 counter;
        const char *defaults;
    } cases[] = {
        {"", 0, "style_name=All Fields>All Fields qsl_sent=N>N qsl_received=N>N"},
        {"contest", 7, "style_name=Contest>Contest mode=CW>CW serial_sent=00#>007!"},
        {"Contest", 0, "style_name=Contest>Contest mode=CW>CW serial_sent=00#>00#"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Defaults(ReadStyleDefaults(logbook, QString::fromLatin1(c.style), c.counter)),
                  QString::fromLatin1(c.defaults))
            << c.style << c.counter;
    EXPECT_EQ(ReadStyleDefaults(logbook, QStringLiteral("Nothing"), 0), std::nullopt);
    EXPECT_EQ(ReadStyleDefaults(QString(), QString(), 0), std::nullopt);
}

} // namespace
} // namespace velorin::testing
