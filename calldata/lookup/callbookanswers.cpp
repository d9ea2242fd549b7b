/*
 * Fetches callbook answers over HTTP and maps their XML into a call record. The two halves are
 * separate: the Run functions work on copied input and a fetch function and return an outcome,
 * while the Map functions take the answer text and write the record. For QRZ the path is login
 * when no session key is held, callsign query, then an optional biography query. The outcome
 * carries the session key back, so that a later request can skip the login.
 */
#include "calldata/lookup/callbookanswers.h"

#include "calldata/lookup/addresstext.h"
#include "calldata/lookup/callrecord.h"
#include "calldata/lookup/webjob.h"

#include <QUrl>

namespace velorin::calldata {

namespace {

QString FirstWord(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

// The number formed by the leading digits; 0 when the text starts otherwise.
int LeadingDigits(const QString &text)
{
    // Stopping above 100000 keeps the next multiplication far below the int limit, however long
    // the run of digits is. The ASCII test is needed because isDigit also accepts digits of other
    // scripts.
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127 || value > 100000)
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Prefers the zone the answer gave, unchanged, so "5" is not padded. An empty zone, "0" or a text
// without leading digits falls back to the zone of the state.
QString ZoneOrState(const QString &zone, const QString &fromState)
{
    return !zone.isEmpty() && LeadingDigits(zone) != 0 ? zone : fromState;
}

} // namespace

QString GetXmlTagValue(const QString &answer, const QString &name)
{
    // The angle brackets are part of the search, so "name" does not match inside "<fname>". An
    // opening tag with attributes is not matched.
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const qsizetype start = answer.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = answer.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), from);
    if (end < 0)
        return {};
    return answer.mid(from, end - from);
}

QString LicenseWord(const QString &letter)
{
    static const QList<QPair<QString, QString>> words = {
        {QStringLiteral("E"), QStringLiteral("Extra")},
        {QStringLiteral("A"), QStringLiteral("Advanced")},
        {QStringLiteral("G"), QStringLiteral("General")},
        {QStringLiteral("P"), QStringLiteral("Technician Plus")},
        {QStringLiteral("T"), QStringLiteral("Technician")},
        {QStringLiteral("N"), QStringLiteral("Novice")}};
    for (const auto &[code, word] : words)
        if (letter == code)
            return word;
    return letter;
}

QString EncodedQuery(const QList<QPair<QString, QString>> &items)
{
    QStringList parts;
    // Values alone are encoded, so an "&" in a password becomes "%26" and cannot start a new item.
    // Keys go in as they are and must be plain text.
    for (const auto &[key, value] : items)
        parts << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return parts.join(QLatin1Char('&'));
}

void ClearCallbookFields(CallRecord &r)
{
    ClearLookupFields(r);
    // These two are emptied here in addition to what ClearLookupFields empties. MapSiteAnswer
    // fills them but MapQrzAnswer does not, so old values would otherwise survive a QRZ lookup.
    for (QString *f : {&r.Mode, &r.Frequency})
        f->clear();
}

// Reads fields that a Map function has filled, so it has to run after the mapping. The final
// tidy-up trims blanks but not CR and LF, which keeps the three lines apart.
QString MailingLabel(const CallRecord &r, const QString &requestCall)
{
    const QString label = CapitalizeWords(r.FullName) + QStringLiteral(", ") + requestCall +
                          QStringLiteral("\r\n") + CapitalizeWords(r.Street) +
                          QStringLiteral("\r\n") + CapitalizeWords(r.City) + QStringLiteral(", ") +
                          r.State + QLatin1Char(' ') + r.PostalCode.toUpper();
    return NormalizePOBox(label);
}

bool MapQrzAnswer(CallRecord &r, const QString &rawAnswer, const QString &bioText)
{
    const QString a = TrimBlanks(rawAnswer);
    if (a.toLower().contains(QLatin1String("not found in"))) {
        r.DataStatus = QStringLiteral("Call not found in QRZ database.");
        return false;
    }
    const auto v = [&a](const char *name) { return GetXmlTagValue(a, QLatin1String(name)); };
    r.FirstName = FirstWord(v("fname"));
    r.Lastname = v("name");
    r.FullName = v("fname") + QLatin1Char(' ') + v("name");
    r.Street = v("addr1");
    r.City = v("addr2");
    r.State = v("state");
    r.PostalCode = v("zip");
    // Street and city get word capitals for this line alone; r.Street and r.City keep the spelling
    // of the answer. When the street is empty, NormalizePOBox removes the comma left in front.
    r.QTH =
        NormalizePOBox(CapitalizeWords(r.Street) + QStringLiteral(", ") + CapitalizeWords(r.City) +
                       QStringLiteral(", ") + r.State + QLatin1Char(' ') + r.PostalCode);
    r.IOTA = v("iota");
    r.Country = v("country");
    r.County = v("county");
    r.LicenseClass = LicenseWord(v("class"));
    r.PreviousCall = v("p_call");
    // No tag is read for the trustee, so the value of an earlier lookup has to be emptied
    // explicitly.
    r.Trustee.clear();
    r.GridSquare = v("grid");
    r.DXLatitude = v("lat");
    // The position may come under either of two tag names; the second is read when the first is
    // missing or empty.
    if (r.DXLatitude.isEmpty())
        r.DXLatitude = v("latd");
    r.DXLongitude = v("lon");
    if (r.DXLongitude.isEmpty())
        r.DXLongitude = v("lond");
    r.EmailAddress = v("email");
    r.URL = v("url");
    r.QSLManager = v("qslmgr");
    r.Biography = bioText;
    r.Photo = v("image");
    // r.State must be set before this point, as both fallbacks derive from it. With no zone in the
    // answer, state "OH" gives CQ "04" and ITU "08"; an unlisted state gives "00".
    r.CQZone = ZoneOrState(v("cqzone"), CQZoneFromState(r.State));
    r.ITUZone = ZoneOrState(v("ituzone"), ITUZoneFromState(r.State));
    return true;
}

// Tag names are case-sensitive here, so "Name" and "name" are two different tags. Unlike the QRZ
// mapping, this one puts the county into the QTH line, takes the biography from the answer itself
// and leaves both zone fields untouched.
bool MapSiteAnswer(CallRecord &r, const QString &rawAnswer)
{
    const QString a = TrimBlanks(rawAnswer);
    if (a.toLower().contains(QLatin1String("not found in"))) {
        r.DataStatus = QStringLiteral("Call not found in Sendora database.");
        return false;
    }
    const auto v = [&a](const char *name) { return GetXmlTagValue(a, QLatin1String(name)); };
    r.FirstName = FirstWord(v("Name"));
    r.Lastname = v("name");
    r.FullName = v("Name") + QLatin1Char(' ') + v("name");
    r.Street = v("Street");
    r.City = v("City");
    r.County = v("County");
    r.State = v("State");
    r.PostalCode = v("Zip");
    r.QTH = NormalizePOBox(CapitalizeWords(r.Street) + QStringLiteral(", ") +
                           CapitalizeWords(r.City) + QStringLiteral(", ") + r.County +
                           QStringLiteral(", ") + r.State + QLatin1Char(' ') + r.PostalCode);
    r.Country = v("Country");
    r.Last = v("Last");
    r.Mode = v("Mode");
    r.Frequency = v("Frequency");
    r.LicenseClass = LicenseWord(v("Class"));
    r.PreviousCall = v("p_call");
    r.Trustee.clear();
    r.GridSquare = v("Grid");
    r.DXLatitude = v("Latitude");
    r.DXLongitude = v("Longitude");
    r.EmailAddress = v("Email");
    r.URL = v("OwnDomain");
    r.QSLManager = v("qslmgr");
    r.Biography = v("Bio");
    r.Photo = v("image");
    return true;
}

QrzOutcome RunQrzRequests(const QrzRequest &q, const FetchText &fetch)
{
    QrzOutcome out;
    out.key = q.key;
    const QStringList secrets{q.password, q.key};
    // Captures the outcome by reference and reads its key at each call, so a key received during
    // the login is masked from then on as well.
    const auto masked = [&](const QString &text) {
        return MaskSecrets(text, secrets + QStringList{out.key});
    };
    out.sessionTrace = q.sessionTrace;
    // Every request goes through here. The address is recorded before the fetch, so it is there
    // even when the fetch returns nothing.
    const auto get = [&](const QString &url) {
        out.lastAddress = masked(url);
        if (out.sessionTrace)
            out.session << out.lastAddress;
        return fetch(url);
    };
    const QString lowerCall = q.call.toLower();

    // Logs in only when no key was handed in. A stopped request or one without a password sends
    // nothing.
    if (out.key.isEmpty() && !q.password.isEmpty() && !q.stopped) {
        const QString url = q.base + QStringLiteral("/xml/?") +
                            EncodedQuery({{QStringLiteral("username"), q.user.trimmed().toLower()},
                                          {QStringLiteral("password"), q.password}});
        out.answer = get(url);
        if (TrimBlanks(out.answer).isEmpty() || !out.answer.contains(QLatin1String("Key"))) {
            out.error = true;
            out.trace << masked(QStringLiteral("QRZ no Key or data: ") + out.answer);
        } else {
            // An answer may hold a key together with an error or message. Those texts are traced,
            // and the key decides whether the lookup goes on.
            out.key = GetXmlTagValue(out.answer, QStringLiteral("Key"));
            if (out.answer.contains(QLatin1String("<Error>"))) {
                out.bioText = GetXmlTagValue(out.answer, QStringLiteral("Error"));
                out.trace << masked(QStringLiteral("QRZ Error 1: ") + out.bioText);
            }
            if (out.answer.contains(QLatin1String("<Message>"))) {
                out.bioText = GetXmlTagValue(out.answer, QStringLiteral("Message"));
                out.trace << masked(QStringLiteral("QRZ Message 1: ") + out.bioText);
            }
        }
    }
    // A password is required even when a key is already held. If this fails, the caller sees a
    // connection error, unless the request was stopped, which is not reported as one.
    const bool ready = !out.key.isEmpty() && !out.error && !q.password.isEmpty();
    if (!ready) {
        out.connectionError = !q.stopped;
        return out;
    }
    if (q.stopped)
        return out;

    const QString queryUrl =
        q.base + QStringLiteral("/xml/current/?") +
        EncodedQuery({{QStringLiteral("s"), out.key}, {QStringLiteral("callsign"), lowerCall}});
    out.answer.clear();
    out.trace << masked(QStringLiteral("QRZ callsign query: ") + queryUrl);
    // Must precede the query so that its address enters the session trace. A login in the same run
    // is traced only when the trace was already on.
    out.sessionTrace = out.sessionTrace || q.devel;
    out.answer = get(queryUrl);
    if (!out.answer.isEmpty()) {
        out.trace << QStringLiteral("Got QRZ response");
    } else {
        // An empty body is tried once more with the same address; a second empty one ends below as
        // an error.
        out.trace << QStringLiteral("QRZ query failed, try again");
        out.answer = get(queryUrl);
        if (!out.answer.isEmpty())
            out.trace << QStringLiteral("Got QRZ response on second try");
    }
    if (out.answer.contains(QLatin1String("<Error>"))) {
        out.bioText = GetXmlTagValue(out.answer, QStringLiteral("Error"));
        out.trace << masked(QStringLiteral("QRZ Error 2: ") + out.bioText);
    }
    if (out.answer.contains(QLatin1String("<Message>"))) {
        out.bioText = GetXmlTagValue(out.answer, QStringLiteral("Message"));
        out.trace << masked(QStringLiteral("QRZ Message 2: ") + out.bioText);
    }
    // Until now this field held service messages for the trace. It is emptied so that such a
    // message is not taken for the station's biography.
    out.bioText.clear();
    if (TrimBlanks(out.answer).isEmpty()) {
        out.error = true;
        out.trace << QStringLiteral("QRZ call query no data");
        return out;
    }
    // Masked before the cut: a key cut in half would escape the mask.
    out.trace << QStringLiteral("QRZ call query data: ") + masked(out.answer).left(200);
    out.error = false;
    const QString lower = out.answer.toLower();
    // An unknown call is a normal outcome: the error flag stays false, the key is kept, and no
    // biography is requested.
    if (lower.contains(QLatin1String("not found:"))) {
        out.dataSource = QStringLiteral("No data found at QRZ");
        return out;
    }
    if (lower.contains(QLatin1String("session timeout"))) {
        out.dataSource = QStringLiteral("ERROR: Please Retry (session timeout)");
        out.answer.clear();
        // The expired key is dropped, because a request that starts with an empty key logs in
        // again.
        out.key.clear();
        return out;
    }
    out.dataSource = QStringLiteral("QRZ via Subscription");
    out.bioText.clear();
    if (q.skipBiography)
        return out;

    const QString bioUrl =
        q.base + QStringLiteral("/xml/current/?") +
        EncodedQuery({{QStringLiteral("s"), out.key}, {QStringLiteral("html"), lowerCall}});
    out.trace << masked(QStringLiteral("QRZ bio query: ") + bioUrl);
    out.bioText = get(bioUrl);
    if (out.bioText.isEmpty())
        out.bioText = get(bioUrl);
    // Points the biography's relative paths at the file server, in the folder named by the last
    // character of the call. For "w1aw", "/hampages/a.jpg" becomes fileBase followed by
    // "/w/a.jpg".
    out.bioText.replace(QStringLiteral("/hampages"),
                        q.fileBase + QLatin1Char('/') + lowerCall.right(1));
    return out;
}

SiteOutcome RunSiteRequest(const QString &base, const QString &call, const FetchText &fetch)
{
    SiteOutcome out;
    out.address = base + QStringLiteral("/programs/look_up.php?") +
                  EncodedQuery({{QStringLiteral("call"), call}});
    out.answer = fetch(out.address);
    // The second try is for an empty body only. An answer of nothing but blanks goes straight to
    // the error below.
    if (out.answer.isEmpty())
        out.answer = fetch(out.address);
    if (TrimBlanks(out.answer).isEmpty()) {
        out.error = true;
        return out;
    }
    // A call that was not found is reported through the source text and not through the error
    // flag; the answer is still handed back.
    out.dataSource = out.answer.toLower().contains(QLatin1String("not found:"))
                         ? QStringLiteral("No data found at Sendora")
                         : QStringLiteral("Sendora Subscription");
    return out;
}

} // namespace velorin::calldata
