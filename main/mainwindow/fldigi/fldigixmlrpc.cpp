/*
 * Builds XML-RPC calls for fldigi, posts them over HTTP and turns the replies into texts, numbers,
 * bytes or lists. Request builders hand a parameter writer to one shared envelope function. An
 * HTTP failure becomes an empty body, and the single-value readers give nothing for it, just as
 * they do for a fault. Those readers share one strict parser, while array replies have a more
 * lenient loop of their own. The remaining functions are plain text conversions for frequencies,
 * modem names, times and the status log, and need no connection.
 */
#include "main/mainwindow/fldigi/fldigixmlrpc.h"

#include "main/core/wholenumber.h"
#include "platform/httpclient.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>

namespace velorin {

namespace {

// An empty `param` leaves out the whole params element. Otherwise the callback writes just what
// stands inside the value element, either bare text or one typed child, and must close whatever it
// opens.
QByteArray call(const QString &method, const std::function<void(QXmlStreamWriter &)> &param)
{
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.writeStartElement(QStringLiteral("methodCall"));
    w.writeTextElement(QStringLiteral("methodName"), method);
    if (param) {
        w.writeStartElement(QStringLiteral("params"));
        w.writeStartElement(QStringLiteral("param"));
        w.writeStartElement(QStringLiteral("value"));
        param(w);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    // One line without an encoding, as fldigi's server reads it.
    return QByteArrayLiteral("<?xml version=\"1.0\"?>") + body.replace('\n', QByteArray());
}

// Line feeds and form feeds go wherever they stand, but a tab or carriage return inside the text
// stays: "K1", tab, "ABC" keeps its tab, so a caller that cannot use one has to check for it.
QString cleaned(QString value)
{
    value.remove(QChar(10));
    value.remove(QChar(12));
    return value.trimmed();
}

// A value of a reply: its type element's name ("" for an untyped value)
// and its text.
struct ReplyValue
{
    // ReadFldigiBytes uses this to tell base64 from plain text; ReadFldigiReply ignores it.
    QString type;
    QString text;
};

// Reads the value element the reader stands on: its text, or the text of
// its one scalar child. Nothing for arrays and structs.
std::optional<ReplyValue> readValue(QXmlStreamReader &r)
{
    QString text;
    while (r.readNext() != QXmlStreamReader::Invalid) {
        if (r.isCharacters()) {
            // Text may arrive in several pieces, so it is collected until the value closes. Blanks
            // standing before a typed child are dropped with it.
            text += r.text();
        } else if (r.isStartElement()) {
            const QString n = r.name().toString();
            if (n == QLatin1String("array") || n == QLatin1String("struct"))
                return std::nullopt;
            // The reader is left on the end of the child, not of the value; the loop in readReply
            // walks over the rest.
            return ReplyValue{n, r.readElementText(QXmlStreamReader::IncludeChildElements)};
        } else if (r.isEndElement()) {
            return ReplyValue{QString(), text};
        }
    }
    return std::nullopt;
}

// The one value of a reply; nothing for a fault, an empty or malformed one.
std::optional<ReplyValue> readReply(const QByteArray &reply)
{
    // A form feed is no XML character; it is dropped from values anyway.
    QByteArray text = reply;
    text.replace('\f', QByteArray());
    QXmlStreamReader r(text);
    std::optional<ReplyValue> value;
    bool inParams = false, seen = false, fault = false;
    // Reading goes on to the end of the document even after the value is found. Stopping early
    // would let a reply cut off behind its value pass as a whole one.
    while (!r.atEnd() && !r.hasError()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("fault"))
            fault = true;
        else if (r.name() == QLatin1String("params"))
            inParams = true;
        else if (inParams && !seen && r.name() == QLatin1String("value")) {
            // Set before the value is read, so that a refused array or struct still counts as the
            // one value and nothing nested in it is taken instead.
            seen = true;
            value = readValue(r);
        }
    }
    // A fault, a cut or malformed reply and a reply without a value are
    // failed queries: none of their text may stand in for an answer.
    if (fault || r.hasError() || !value)
        return std::nullopt;
    return value;
}

QByteArray scalarCall(const QString &method, const QString &type, const QString &text)
{
    // Capturing by reference is enough, since the writer runs before `call` returns.
    return call(method, [&](QXmlStreamWriter &w) { w.writeTextElement(type, text); });
}

} // namespace

QByteArray FldigiRequest(const QString &method)
{
    return call(method, {});
}

QByteArray FldigiRequest(const QString &method, const QString &text)
{
    return call(method, [&](QXmlStreamWriter &w) { w.writeCharacters(text); });
}

QByteArray FldigiFrequencyRequest(const QString &method, const QString &hertzDigits)
{
    // The digits go out as given, trailing point included, and are not converted to a number on
    // the way.
    return scalarCall(method, QStringLiteral("double"), hertzDigits);
}

QByteArray FldigiBoolRequest(const QString &method, bool on)
{
    return scalarCall(method, QStringLiteral("boolean"),
                      on ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray FldigiIntRequest(const QString &method, qint32 value)
{
    return scalarCall(method, QStringLiteral("i4"), QString::number(value));
}

QByteArray FldigiDoubleRequest(const QString &method, double value)
{
    // Fixed notation keeps an exponent out of the text: 0.5 becomes "0.500000".
    return scalarCall(method, QStringLiteral("double"), QString::number(value, 'f', 6));
}

QByteArray FldigiBytesRequest(const QString &method, const QByteArray &bytes)
{
    return scalarCall(method, QStringLiteral("base64"), QString::fromLatin1(bytes.toBase64()));
}

std::optional<bool> ReadFldigiBool(const QByteArray &reply)
{
    const std::optional<QString> v = ReadFldigiReply(reply);
    if (!v)
        return std::nullopt;
    if (*v == QLatin1String("1") || v->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (*v == QLatin1String("0") || v->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<double> ReadFldigiNumber(const QByteArray &reply)
{
    const std::optional<QString> v = ReadFldigiReply(reply);
    bool ok = false;
    // Without a reply `ok` stays false, so a missing value and an unreadable one end in the same
    // test. Infinity and NaN can be parsed from text, hence the check for a finite number.
    const double d = v ? v->toDouble(&ok) : 0;
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint32> ReadFldigiWhole(const QByteArray &reply)
{
    const std::optional<double> n = ReadFldigiNumber(reply);
    return n ? WholeNumberOf<qint32>(*n) : std::nullopt;
}

FldigiEndpoint::FldigiEndpoint(const QString &host, int port, int timeoutMs)
    : m_url(QStringLiteral("http://%1:%2/RPC2").arg(host).arg(port)), m_timeoutMs(timeoutMs)
{}

// The list may be shorter than the requests, and its last entry may be empty. With three requests
// and the second unanswered it holds the first answer and an empty one, so check the size before
// indexing.
QList<QByteArray> FldigiEndpoint::postInOrder(const QList<QByteArray> &requests) const
{
    QList<QByteArray> replies;
    for (const QByteArray &request : requests) {
        if (!replies.isEmpty() && replies.last().isEmpty())
            break;
        replies << post(request);
    }
    return replies;
}

QByteArray FldigiEndpoint::post(const QByteArray &request) const
{
    static const std::atomic<bool> never{false};
    platform::HttpClient::Options options;
    options.connectTimeoutMs = m_timeoutMs;
    options.totalTimeoutMs = m_timeoutMs;
    // Large enough for any answer fldigi gives; a bigger one is no answer.
    options.maxBodyBytes = 256 * 1024;
    const platform::HttpClient::Result r = platform::HttpClient::post(
        m_url, request, {QByteArrayLiteral("Content-Type: text/xml")}, {}, {}, options, never);
    // Empty stands for every failure; postInOrder relies on this to know when to stop.
    return r.ok() ? r.body : QByteArray();
}

std::optional<QString> FldigiEndpoint::query(const QString &method) const
{
    return ReadFldigiReply(post(FldigiRequest(method)));
}

// An empty value gives an empty text, which differs from nothing: fldigi answered, but the field
// is blank.
std::optional<QString> ReadFldigiReply(const QByteArray &reply)
{
    const std::optional<ReplyValue> value = readReply(reply);
    if (!value)
        return std::nullopt;
    return cleaned(value->text);
}

std::optional<QByteArray> ReadFldigiBytes(const QByteArray &reply)
{
    const std::optional<ReplyValue> value = readReply(reply);
    if (!value)
        return std::nullopt;
    if (value->type == QLatin1String("base64")) {
        // Line breaks and blanks may wrap the text; anything else is no base64.
        QByteArray text = value->text.toLatin1();
        text.replace('\n', QByteArray()).replace('\r', QByteArray()).replace(' ', QByteArray());
        const auto decoded =
            QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return decoded.decoded;
    }
    // The text is not passed through `cleaned` here, so its line feeds and outer blanks survive.
    return value->text.toUtf8();
}

QStringList ReadFldigiArray(const QByteArray &reply)
{
    QXmlStreamReader r(reply);
    QStringList out;
    bool inData = false;
    while (r.readNext() != QXmlStreamReader::Invalid) {
        if (r.isStartElement() && r.name() == QLatin1String("fault"))
            return {};
        // Values count only from the data element on. The outer value wraps the whole array, and
        // reading it would swallow all the names as one text.
        if (r.isStartElement() && r.name() == QLatin1String("data"))
            inData = true;
        else if (inData && r.isStartElement() && r.name() == QLatin1String("value"))
            out.append(cleaned(r.readElementText(QXmlStreamReader::IncludeChildElements)));
    }
    // A premature end keeps the texts read up to there; any other XML error empties the list.
    return r.hasError() && r.error() != QXmlStreamReader::PrematureEndOfDocumentError
               ? QStringList()
               : out;
}

std::optional<qint32> FldigiFrequency10Hz(const QString &kilohertz)
{
    QString digits = kilohertz.trimmed();
    // With three decimals, dropping the point turns kilohertz into hertz, and chopping the last
    // digit gives 10 Hz units: "14070.150" becomes "14070150", then 1407015. The last digit is
    // cut, not rounded.
    digits.remove(QLatin1Char('.'));
    digits.chop(1);
    bool ok = false;
    // Parsed in 64 bits so that a value too large for the result is refused instead of wrapping
    // round.
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value <= 0 || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

// Nothing is checked: the text only loses its points and outer blanks, and an empty one stays
// empty.
QString FldigiFrequencyHz(const QString &kilohertz)
{
    QString hz = kilohertz.trimmed();
    return hz.remove(QLatin1Char('.'));
}

QString FldigiDialText(qint32 radio10Hz, qint32 carrierHz)
{
    // The carrier is rounded to 10 Hz units before it is subtracted, in 64 bits to avoid overflow.
    // For 704000 and 1500 Hz the dial is 704000 - 150 = 703850, and the appended zero makes it
    // hertz: "7038500.".
    const qint64 dial = qint64(radio10Hz) - qint64(std::nearbyint(carrierHz / 10.0));
    return QString::number(dial) + QStringLiteral("0.");
}

QString FldigiModemName(const QString &mode, const QStringList &fldigiModems)
{
    const QString upper = mode.trimmed().toUpper();
    QString wanted = upper;
    if (upper == QLatin1String("USB") || upper == QLatin1String("LSB") ||
        upper == QLatin1String("SSB"))
        wanted = QStringLiteral("SSB");
    else if (upper == QLatin1String("CWR"))
        wanted = QStringLiteral("CW");
    else if (upper.startsWith(QLatin1String("PSK")))
        wanted = QLatin1Char('B') + upper;
    for (const QString &name : fldigiModems)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    // If the translated name is not in the list, the mode's own name gets a second chance, so a
    // modem listed as plain "PSK..." is still found.
    for (const QString &name : fldigiModems)
        if (name.compare(upper, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

// The colon goes before the last two characters, so "427" gives "4:27". Whether they are digits is
// not checked.
QString FldigiTimeOn(const QString &timeOn)
{
    const QString t = timeOn.trimmed();
    if (t.size() < 3)
        return t;
    return t.left(t.size() - 2) + QLatin1Char(':') + t.right(2);
}

QString LogbookPathFromStatus(const QString &statusText, QStringList *trace)
{
    const auto note = [trace](const QString &line) {
        if (trace)
            *trace << line;
    };
    QString path;
    QStringList lines = statusText.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    for (const QString &raw : std::as_const(lines)) {
        const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        note(QStringLiteral("fldigi line: ") + line);
        // Upper and lower case are ignored only for the search; the path is cut from the original
        // line and keeps its spelling.
        const qsizetype at = line.toLower().indexOf(QLatin1String("loaded logbook"));
        if (at < 0)
            continue;
        // The stages of the line on its way to a path: from "book", past
        // the first blank, the path itself. Nothing here can fail, so the
        // error texts stay empty.
        const QString fromBook = line.mid(at + 10);
        note(QStringLiteral("fldigi error1: "));
        note(QStringLiteral("fldigi sLog1: ") + fromBook);
        const qsizetype blank = fromBook.indexOf(QLatin1Char(' '));
        note(QStringLiteral("fldigi error2: "));
        note(QStringLiteral("fldigi sLog2: ") + (blank < 0 ? QString() : fromBook.mid(blank + 1)));
        // Past the 14 characters of "loaded logbook", then an optional colon and outer blanks.
        // "Loaded logbook: /a/my logs/b.adif" gives "/a/my logs/b.adif"; blanks inside the path
        // stay. The two earlier stages serve the trace alone.
        QString rest = line.mid(at + 14);
        if (rest.startsWith(QLatin1Char(':')))
            rest = rest.mid(1);
        rest = rest.trimmed();
        note(QStringLiteral("fldigi error3: "));
        note(QStringLiteral("fldigi sLog3: ") + rest);
        note(QStringLiteral("found fldigi log file: ") + rest);
        // A later line replaces an earlier path, but one that names no file leaves it standing.
        if (!rest.isEmpty())
            path = rest;
    }
    return path;
}

} // namespace velorin
