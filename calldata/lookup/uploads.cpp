/*
 * Builds the texts that go out with uploads and requests and reads the replies, without touching
 * the network or shared state. An eQSL contact passes through three steps: UploadCheckMessage
 * refuses an incomplete one, EqslUploadText writes it as ADIF, and EqslReplyMessages turns the
 * reply page into lines for the operator. For LoTW, LoTWReportAddress makes the request and
 * LooksLikeLoTWReport judges the start of what came back. The remaining functions wrap a file for
 * a form upload and escape a call for a web address.
 */
#include "calldata/lookup/uploads.h"

#include "calldata/lookup/callbookanswers.h"

namespace velorin::calldata {

namespace {

// Writes the length before the value, as in <MODE:3>SSB. A reader counts characters by it, so the
// value must have its final form before it gets here.
QString AdifField(const char *name, const QString &value)
{
    return QLatin1Char('<') + QLatin1String(name) + QLatin1Char(':') +
           QString::number(value.size()) + QLatin1Char('>') + value;
}

} // namespace

// An empty result means the contact may be sent. The first failing check wins, so a contact
// without call and password reports only the call.
QString UploadCheckMessage(const QsoForUpload &q, const QString &user, const QString &password,
                           const QString &suffix)
{
    const auto missing = [&suffix](const char *what) {
        return QLatin1String(what) + QStringLiteral(" not found, data not transferred") + suffix;
    };
    if (q.call.isEmpty())
        return missing("Call");
    if (password.isEmpty())
        return missing("Password");
    if (user.isEmpty())
        return missing("User");
    if (q.date.isEmpty())
        return missing("QSO date");
    if (q.time.isEmpty())
        return missing("QSO time");
    if (q.mode.isEmpty())
        return missing("QSO mode");
    // Compared in lower case by full name: "20M" passes, "20" and "70cm" are refused. An empty
    // band is refused here as well, as "Unsupported band found ()".
    static const QStringList bands = {
        QStringLiteral("160m"), QStringLiteral("80m"), QStringLiteral("60m"), QStringLiteral("40m"),
        QStringLiteral("30m"),  QStringLiteral("20m"), QStringLiteral("17m"), QStringLiteral("15m"),
        QStringLiteral("12m"),  QStringLiteral("10m"), QStringLiteral("6m"),  QStringLiteral("2m")};
    if (!bands.contains(q.band.toLower()))
        return QStringLiteral("Unsupported band found (") + q.band +
               QStringLiteral("), data not transferred") + suffix;
    return {};
}

// The first four fields are written even when empty, so UploadCheckMessage must have passed the
// contact before; the others are left out when empty. The result contains the password.
QString EqslUploadText(const QsoForUpload &q, const QString &user, const QString &password)
{
    QString record = AdifField("CALL", q.call) + AdifField("QSO_DATE", q.date) +
                     AdifField("TIME_ON", q.time) + AdifField("MODE", q.mode);
    if (!q.band.isEmpty())
        record += AdifField("BAND", q.band);
    if (!q.frequency.isEmpty())
        record += AdifField("FREQ", q.frequency);
    if (!q.rstSent.isEmpty())
        record += AdifField("RST_SENT", q.rstSent);
    if (!q.rstReceived.isEmpty())
        record += AdifField("RST_RECEIVED", q.rstReceived);
    // Cut before AdifField counts it: a comment of 300 characters goes out as QSL_COMMENT:240 with
    // matching text.
    if (!q.comment.isEmpty())
        record += AdifField("QSL_COMMENT", q.comment.left(240));
    record += QStringLiteral("<eor>");
    // The lengths 4 and 7 are written by hand for "1.00" and "Velorin"; a change to either text
    // needs its number changed too.
    const QString header = QStringLiteral("Upload<ADIF_VER:4>1.00<LOG_PGM:7>Velorin") +
                           AdifField("EQSL_USER", user) + AdifField("EQSL_PSWD", password) +
                           QStringLiteral("<EOH>");
    return header + record;
}

// Without the marker the page is not taken for eQSL's answer, whatever else it says. The list
// stays empty when the marker is there but neither the success line nor an error or warning is
// found, and the caller then raises no event.
QStringList EqslReplyMessages(const QString &body, const QString &call, const QString &replyDomain)
{
    const QString marker = QStringLiteral("<!-- Reply form ") + replyDomain +
                           QStringLiteral(" ADIF Real-time Interface -->");
    if (!body.contains(marker))
        return {QStringLiteral("eQSL error, no reply received")};
    if (body.contains(QLatin1String("1 out of 1 records added")))
        return {QStringLiteral("OK: ") + call + QStringLiteral(" added to eQSL Inbox.")};
    QStringList messages;
    // Gives at most one line for each word, the error first even if the warning stands earlier in
    // the page.
    for (const char *word : {"Error", "Warning"}) {
        const qsizetype at = body.indexOf(QLatin1String(word), 1);
        if (at < 1)
            continue;
        // To the end of the reply where no line end follows: the operator
        // reads what eQSL said, never an empty box.
        const qsizetype lf = body.indexOf(QLatin1Char('\n'), at);
        // The line feed is kept: a word at 50 with the line end at 69 gives 20 characters.
        messages << (lf < 0 ? body.mid(at) : body.mid(at, lf - at + 1));
    }
    return messages;
}

// The login is trimmed and lower-cased, while the password goes in exactly as typed. The address
// contains that password, so it must be masked before it is logged.
QString LoTWReportAddress(const QString &base, const QString &user, const QString &password,
                          const QString &startDate, const QString &ownCall)
{
    QList<QPair<QString, QString>> items = {{QStringLiteral("login"), user.trimmed().toLower()},
                                            {QStringLiteral("password"), password},
                                            {QStringLiteral("qso_query"), QStringLiteral("1")},
                                            {QStringLiteral("qso_qsl"), QStringLiteral("yes")},
                                            {QStringLiteral("qso_qslsince"), startDate}};
    // Left out when empty, so that the request does not ask for a blank call.
    if (!ownCall.isEmpty())
        items.append({QStringLiteral("qso_owncall"), ownCall});
    items.append({QStringLiteral("qso_qsldetail"), QStringLiteral("yes")});
    return base + QStringLiteral("/lotwuser/lotwreport.adi?") + EncodedQuery(items);
}

bool LooksLikeLoTWReport(const QByteArray &head)
{
    // The header's end mark must lie within the bytes passed in, whatever its case. A web page
    // that merely quotes it is still refused by its opening tag, also after leading blanks.
    const QByteArray lower = head.toLower();
    return lower.contains("<eoh>") && !lower.trimmed().startsWith("<!doctype") &&
           !lower.trimmed().startsWith("<html");
}

// Each delimiter is "--" plus the boundary, and the last one has a further "--". The empty line
// ends the part's headers, and the line break before the last delimiter belongs to that delimiter,
// so the file's bytes arrive unchanged.
QByteArray MultipartUploadBody(const QString &fileName, const QByteArray &bytes)
{
    QByteArray body;
    body += "--Xu02=$\r\n";
    body += "content-disposition: form-data; name=\"upfile\"; filename=\"" + fileName.toUtf8() +
            "\"\r\n";
    body += "Content-type: application/octet-stream\r\n\r\n";
    body += bytes;
    body += "\r\n--Xu02=$--\r\n";
    return body;
}

// Escapes the call for a web address: a blank becomes "+", a slash "%2F", and a line feed the
// escaped form of a paragraph tag.
QString SpotCommentCallText(const QString &call)
{
    QString out;
    // Byte by byte of the whole text: a character beyond the 16-bit plane
    // keeps its pair together.
    for (const char ch : call.toUtf8()) {
        // Made unsigned so that bytes above 127 keep a two-digit value: "é" is the bytes C3 and A9
        // and becomes "%C3%A9". Values below 16 are padded with a zero, as in "%0D".
        const auto u = uchar(ch);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            out += QLatin1Char(ch);
        else if (u == ' ')
            out += QLatin1Char('+');
        else if (u == '\n')
            out += QStringLiteral("%3CP%3E");
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

} // namespace velorin::calldata
