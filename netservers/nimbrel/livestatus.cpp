/*
 * Builds the texts that go into web requests and cleans those that go into the log. Records are
 * lists of fields told apart only by position, so every field is written even when empty and each
 * value is encoded to keep "|" and "&" out of it. Posts take a free-form query instead, which is
 * split, encoded value by value and joined to the address.
 */
#include "netservers/nimbrel/livestatus.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace velorin::netservers {

QString FormatLiveFrequency(qint32 frequency)
{
    const QString digits = QString::number(frequency);
    const qsizetype count = digits.size();
    // A minus sign would count as a digit, hence the separate test. Zero has one digit and so
    // gives an empty text as well.
    if (frequency < 0 || count < 5 || count > 9)
        return {};
    if (count == 5)
        return digits.left(3) + QLatin1Char('.') + digits.right(2);
    // The last two digits and the three before them are fixed, and the head takes the rest: 702500
    // gives "7.025.00", 129610000 gives "1296.100.00".
    const qsizetype head = count - 5;
    return digits.left(head) + QLatin1Char('.') + digits.mid(head, 3) + QLatin1Char('.') +
           digits.right(2);
}

namespace {

// A record value as the service takes it: blanks as "_", then every other
// character that could cut or bend the query percent-encoded.
QString recordField(const QString &value)
{
    QString text = value;
    // Has to come before the encoding, which would turn a blank into "%20". A "|" inside a value
    // becomes "%7C" and cannot pass for a field end.
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString recordText(const QStringList &values)
{
    // An empty value still leaves its "|", so "A", "", "B" gives "A||B|" and later fields keep
    // their places.
    QString text;
    for (const QString &value : values)
        text += recordField(value) + QLatin1Char('|');
    return text;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Percent-encodes a query value; escapes already in it stay as they are.
QString encodeQueryValue(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // "%41" passes unchanged, while the "%" in "50%" has no two hex digits after it and
        // becomes "%25".
        if (c == '%' && i + 2 < utf8.size() && isHex(utf8[i + 1]) && isHex(utf8[i + 2])) {
            out += utf8.mid(i, 3);
            i += 2;
        } else if (c == '+') {
            // A form-encoded blank, as callers that encode their values send it.
            out += c;
        } else {
            // Works on single UTF-8 bytes, so a character of two bytes becomes two escapes.
            out += QByteArray(1, c).toPercentEncoding();
        }
    }
    return QString::fromLatin1(out);
}

// "a=1&b=x y" with each value encoded. A piece without "=" is part of the
// value before it ("msg=Bob & Al").
QString encodeQuery(const QString &query)
{
    QStringList pairs;
    for (const QString &piece : query.split(QLatin1Char('&'))) {
        // "msg=Bob & Al" splits into "msg=Bob " and " Al"; the second piece is joined on again and
        // the value ends up as "Bob%20%26%20Al".
        if (!piece.contains(QLatin1Char('=')) && !pairs.isEmpty())
            pairs.last() += QLatin1Char('&') + piece;
        else
            pairs << piece;
    }
    QString out;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('&');
        const qsizetype eq = pairs[i].indexOf(QLatin1Char('='));
        // Only the first entry can lack "=", since later pieces without one were joined to their
        // predecessor.
        if (eq < 0) {
            out += encodeQueryValue(pairs[i]);
            continue;
        }
        // The first "=" divides name from value; further ones belong to the value, so "a=b=c"
        // becomes "a=b%3Dc".
        out += encodeQueryValue(pairs[i].left(eq)) + QLatin1Char('=') +
               encodeQueryValue(pairs[i].mid(eq + 1));
    }
    return out;
}

} // namespace

QString LiveStatusRecordText(const LiveStatusRecord &r)
{
    // The order is the format: 16 fields here, four for each of the four contacts and five at the
    // end, 37 in all. The two "0" entries hold their places.
    QStringList fields = {r.ownCall,
                          FormatLiveFrequency(r.rxFrequency),
                          FormatLiveFrequency(r.txFrequency),
                          r.mode,
                          r.dxCall,
                          r.splitOn ? QStringLiteral("True") : QStringLiteral("False"),
                          r.dxBearing,
                          QStringLiteral("0"),
                          r.rotorBearing,
                          QStringLiteral("0"),
                          r.rotorEnabled,
                          r.utcDate,
                          r.utcTime,
                          r.ownName,
                          r.city,
                          r.state};
    // Written as call, date, band, mode, which is not the order in which LiveContact declares
    // them.
    for (const LiveContact &contact : r.contacts)
        fields << contact.call << contact.date << contact.band << contact.mode;
    fields << r.utcOffset << r.antenna << r.rig << r.version << r.record;
    return recordText(fields);
}

QString OrlimbRecordText(const LiveStatusRecord &r)
{
    return recordText({r.ownCall, FormatLiveFrequency(r.rxFrequency), r.mode, r.product});
}

QString PostAddress(const QString &address, const QString &message)
{
    if (message.isEmpty())
        return address;
    // The leading "&" is a separator and is set aside; encoded with the rest, "&abc" would come
    // out as "%26abc".
    const bool lead = message.startsWith(QLatin1Char('&'));
    const QString query =
        (lead ? QStringLiteral("&") : QString()) + encodeQuery(lead ? message.mid(1) : message);
    // Such an address already has a query, so a separating "&" has to come from the message
    // itself.
    if (address.contains(QLatin1Char('?')))
        return address + query;
    return address + QLatin1Char('?') + query;
}

QString RedactSecrets(const QString &text)
{
    // Wherever the key stands: in a query, after a label ("post message:
    // password=..."), or as a word of its own.
    static const QRegularExpression secretParameter(
        QStringLiteral(
            "(\\b[a-z0-9_]*(?:pass|pwd|pin|secret|token|key)[a-z0-9_]*\\s*[=:]\\s*)[^&\\s]*"),
        QRegularExpression::CaseInsensitiveOption);
    // The name and its "=" or ":" are kept, and the value up to the next "&" or blank is replaced:
    // "password=abc&x=1" becomes "password=***&x=1". Any word containing one of the listed parts
    // counts, even "shipping=".
    QString out = text;
    out.replace(secretParameter, QStringLiteral("\\1***"));
    return out;
}

} // namespace velorin::netservers
