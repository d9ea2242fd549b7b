/*
 * Turns an import file's bytes into text and lines, and brings dates and country names into the
 * form the logbook stores.
 */
#include "main/logbook/import/importtext.h"

#include "main/logbook/mainlogdates.h"

#include <QDate>
#include <QStringDecoder>
#include <QTime>

namespace velorin {

QString DecodeText(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end of the bytes count as an error instead of
    // waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one line end: "a\r\n\r\nb" gives "a", an empty line and "b".
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString LogbookDateTimeText(const QDate &date, const QTime &time)
{
    // The form every contact's times take, so imported contacts sort and
    // compare with logged ones.
    return MainLogDateTimeText(QDateTime(date, time, Qt::UTC));
}

QString StoredCountryText(const QString &entityCountry)
{
    // The cut comes before the search for a colon, so a colon after the 30th character has no
    // effect.
    QString country = entityCountry.left(30);
    if (country.contains(QLatin1Char(':'))) {
        country = country.left(country.indexOf(QLatin1Char(':')));
        if (country == QLatin1String("US"))
            country = QStringLiteral("United States");
    }
    return country;
}

} // namespace velorin
