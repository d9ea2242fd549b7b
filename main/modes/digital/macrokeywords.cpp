/*
 * Holds the keyword tables of both modem windows and turns a stored macro into the text to send. A
 * macro starts as one piece marked as its own text; ReplaceKeyword splits it and marks what it
 * puts in as a value. Later steps search own pieces only, so a received name that happens to read
 * like a keyword neither expands nor acts. The RTTY expansion only replaces text, while the PSK
 * one also calls PskMacroActions along the way, which makes the order of its steps matter.
 * Unescaping comes last and again touches own pieces only.
 */
#include "main/modes/digital/macrokeywords.h"

#include "main/modes/digital/modemmacrostore.h"

#include <algorithm>
#include <cmath>

namespace velorin::modes {

namespace {

// `carried` is left at its default of true; RttyMacroKeywords clears it afterwards for the rows
// that need it.
QList<MacroKeyword> Table(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QList<MacroKeyword> out;
    for (const auto &[keyword, comment] : rows)
        out.append({QString::fromLatin1(keyword), QString::fromLatin1(comment)});
    return out;
}

// Morning to 12 o'clock, afternoon to 18, then evening: 0, 1, 2.
int PartOfDay(int hour)
{
    // Whole hours are compared, so 12:59 is still morning and 18:59 still afternoon; 13 and 19
    // begin the next part. Whatever the number, the result is a valid index into the three
    // greetings.
    return hour <= 12 ? 0 : hour <= 18 ? 1 : 2;
}

} // namespace

const QList<MacroKeyword> &RttyMacroKeywords()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QList<MacroKeyword> table = [] {
        QList<MacroKeyword> rows = Table({{"%l", "Log this contact"},
                                          {"\\", "Switch to Receive"},
                                          {"#", "Switch to Transmit"},
                                          {"^", "Wait one second"},
                                          {"_", "Transmit MARK signal"},
                                          {"~", "Stop AFSK carrier"},
                                          {"[", "Start Diddle"},
                                          {"]", "Stop Diddle"},
                                          {"%m", "My callsign"},
                                          {"%c", "DX callsign"},
                                          {"%r", "DX RST"},
                                          {"%n", "DX name"},
                                          {"%q", "DX QTHn"},
                                          {"%s", "My RST"},
                                          {"%g", "GOOD MORNING or AFTERNOON or EVENING"},
                                          {"%f", "GM or GA or GE"}});
        // fldigi has no mark tone, carrier stop or diddle switch to carry.
        for (MacroKeyword &k : rows)
            if (k.keyword == u"_" || k.keyword == u"~" || k.keyword == u"[" || k.keyword == u"]") {
                k.carried = false;
                k.comment += QStringLiteral(" (fldigi has no counterpart: not sent)");
            }
        return rows;
    }();
    return table;
}

const QList<MacroKeyword> &PskMacroKeywords()
{
    static const QList<MacroKeyword> table =
        Table({{"<%MyCall>", "My call"},
               {"<%HisCall>", "DX call"},
               {"<%MyRST>", "My RST"},
               {"<%HisRST>", "DX RST"},
               {"<%CWID=de <%MyCall>>", "Send CWID"},
               {"<%TXOFF>", "Immediate TX Off"},
               {"<%TX>", "Transmit now"},
               {"<%RX>", "Receive"},
               {"<%FREQ>", "Current frequency"},
               {"<%MODE>", "Current mode"},
               {"<%BAND>", "Current band"},
               {"<%HisName>", "DX name"},
               {"<%HisQTH>", "DX QTH"},
               {"<%NETON>", "Turn on NET"},
               {"<%NETOFF>", "Turn off NET"},
               {"<%AFCON>", "Turn on AFC"},
               {"<%AFCOFF>", "Turn off AFC"},
               {"<%ClearTXW>", "Clear Transmit window and buffer"},
               {"<%ClearRXW>", "Clear Receive window"}});
    return table;
}

int OtherStationHour(const QDateTime &localNow, double ownUtcOffsetHours, double prefixHoursOffset,
                     bool haveCall)
{
    if (!haveCall)
        return 0;
    // With an own offset of 2 and a prefix offset of -5, d is 7, and 15:00 here is 8 there.
    // Working in seconds keeps half-hour offsets exact, and addSecs carries across midnight: 03:00
    // gives 20.
    const double d = ownUtcOffsetHours - prefixHoursOffset;
    const qint64 seconds = qint64(std::llround(d * 3600.0));
    return localNow.addSecs(-seconds).time().hour();
}

QString Greeting(int hour)
{
    static const char *const greetings[] = {"good morning", "good afternoon", "good evening"};
    return QLatin1String(greetings[PartOfDay(hour)]);
}

QString ShortGreeting(int hour)
{
    static const char *const greetings[] = {"gm", "ga", "ge"};
    return QLatin1String(greetings[PartOfDay(hour)]);
}

QString MacroValue(QString value)
{
    value.remove(QLatin1Char('^'));
    return value;
}

bool IsLookupFailure(const QString &answer)
{
    // The whole answer must be the failure text; a longer answer that merely contains it counts as
    // a real one.
    return answer.trimmed().compare(QLatin1String("not found"), Qt::CaseInsensitive) == 0;
}

QString Joined(const MacroText &text)
{
    QString out;
    for (const MacroPiece &p : text)
        out += p.text;
    return out;
}

bool OwnTextHolds(const MacroText &text, QStringView what)
{
    // Pieces are searched one by one, so a match cannot run across a value.
    for (const MacroPiece &p : text)
        if (p.own && p.text.contains(what))
            return true;
    return false;
}

MacroText InCapitals(MacroText text)
{
    for (MacroPiece &p : text)
        p.text = p.text.toUpper();
    return text;
}

// Searches own pieces and copies values through untouched. "de %m k" with the value "AB" becomes
// own "de ", value "AB", own " k". An empty value simply removes the keyword. The search is
// case-sensitive, and `keyword` must not be empty, since an empty one would match at the same
// place forever.
MacroText ReplaceKeyword(const MacroText &text, QStringView keyword, const QString &value)
{
    MacroText out;
    // Neighbours of one kind join, so a keyword left whole by a removal
    // between its parts is found by the next step.
    const auto add = [&out](const QString &piece, bool own) {
        // Dropping empty pieces is what lets the neighbours of a removed keyword meet:
        // "<%T<%EOF>X>" without "<%EOF>" becomes a single own piece "<%TX>".
        if (piece.isEmpty())
            return;
        if (!out.isEmpty() && out.last().own == own)
            out.last().text += piece;
        else
            out.append({piece, own});
    };
    const QString clean = MacroValue(value);
    for (const MacroPiece &p : text) {
        if (!p.own) {
            add(p.text, false);
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at = p.text.indexOf(keyword); at >= 0; at = p.text.indexOf(keyword, from)) {
            add(p.text.mid(from, at - from), true);
            add(clean, false);
            // Set before the loop's next indexOf, so the search resumes behind the keyword just
            // replaced.
            from = at + keyword.size();
        }
        add(p.text.mid(from), true);
    }
    return out;
}

bool RttyMacroNeedsName(const QString &stored, const QString &nameBox)
{
    return stored.contains(QLatin1String("%n")) && nameBox.isEmpty();
}

bool RttyMacroNeedsQth(const QString &stored, const QString &qthBox)
{
    return stored.contains(QLatin1String("%q")) && qthBox.isEmpty();
}

MacroText ExpandRttyMacro(const QString &stored, const RttyMacroValues &v)
{
    // The whole stored text starts as own. "%l" and the control characters are not replaced here
    // and stay in the own text for the caller.
    MacroText t{{stored, true}};
    t = ReplaceKeyword(t, u"%m", v.myCall);
    t = ReplaceKeyword(t, u"%c", v.focusCall);
    t = ReplaceKeyword(t, u"%r", v.hisRst);
    t = ReplaceKeyword(t, u"%s", v.myRst);
    t = ReplaceKeyword(t, u"%n", v.name);
    t = ReplaceKeyword(t, u"%q", v.qth);
    t = ReplaceKeyword(t, u"%g", Greeting(v.hour).toUpper());
    t = ReplaceKeyword(t, u"%f", ShortGreeting(v.hour).toUpper());
    // Values are skipped, so a backslash inside a name or QTH stays as it is.
    for (MacroPiece &p : t)
        if (p.own)
            p.text = UnescapeMacroText(p.text);
    return t;
}

namespace {

// Runs `action` when the own text holds any of the spellings, then removes
// them all.
MacroText Act(const MacroText &text, std::initializer_list<QStringView> spellings,
              const std::function<void()> &action)
{
    bool found = false;
    for (const QStringView k : spellings)
        found = found || OwnTextHolds(text, k);
    if (!found)
        return text;
    // Runs once before the removal, however many occurrences or spellings were found; an empty
    // `action` just removes the keywords.
    if (action)
        action();
    MacroText out = text;
    for (const QStringView k : spellings)
        out = ReplaceKeyword(out, k, QString());
    return out;
}

MacroText ReplaceBoth(const MacroText &text, QStringView a, QStringView b, const QString &value)
{
    // Covers the two listed spellings only; a mixed form such as "<%Mycall>" stays in the text.
    return ReplaceKeyword(ReplaceKeyword(text, a, value), b, value);
}

// The CW identification: the text after the first own "<%CWID" and the
// character after it, to the next ">" of the own text (values included in
// between); every whole keyword is then removed. Without a closing ">" the
// rest of the text is taken and the keyword stays.
MacroText TakeCwId(const MacroText &text, QString &cwId)
{
    // Traced with "<%CWID=de <%MyCall>>" and the call "AB": the pieces arrive as own "<%CWID=de ",
    // value "AB", own ">". The loop below collects "de " and "AB", finds the closer in the third
    // piece, and the identification is "de AB".
    const QStringView start = u"<%CWID";
    int first = -1;
    for (int i = 0; i < text.size() && first < 0; ++i)
        if (text[i].own && text[i].text.contains(start))
            first = i;
    if (first < 0)
        return text;
    const qsizetype at = text[first].text.indexOf(start);
    QString id;
    int closer = -1;
    for (int i = first; i < text.size() && closer < 0; ++i) {
        const QString &t = text[i].text;
        qsizetype from = i == first ? at + start.size() + 1 : 0;
        // When the keyword ends its piece, the skipped character lies past the end; without the
        // limit `from` would be one too large.
        from = qMin(from, t.size());
        // A ">" inside a value does not close the identification.
        if (text[i].own) {
            const qsizetype gt = t.indexOf(QLatin1Char('>'), from);
            if (gt >= 0) {
                closer = i;
                id += t.mid(from, gt - from);
                break;
            }
        }
        id += t.mid(from);
    }
    cwId = id;
    if (closer < 0)
        return text;
    // Every whole keyword: "<%CWID=" of the own text, the identification,
    // and the closing ">".
    const QString whole = text[first].text.mid(at, start.size() + 1) + id + QLatin1Char('>');
    MacroText out;
    QString joined = Joined(text);
    // One flag for each character of `joined`. The two must stay the same length, so every removal
    // below is made in both.
    QList<bool> own;
    for (const MacroPiece &p : text)
        for (qsizetype k = 0; k < p.text.size(); ++k)
            own << p.own;
    for (qsizetype pos = joined.indexOf(whole); pos >= 0; pos = joined.indexOf(whole, pos)) {
        // The first and last characters must be the macro's own. Those between are not checked, as
        // they may rightly come from a value such as the call.
        if (!own[pos] || !own[pos + whole.size() - 1]) {
            ++pos;
            continue;
        }
        joined.remove(pos, whole.size());
        own.remove(pos, whole.size());
    }
    // Rebuilds the pieces from the flags, starting a new one wherever the kind changes.
    for (qsizetype k = 0; k < joined.size(); ++k) {
        if (out.isEmpty() || out.last().own != own[k])
            out.append({QString(), own[k]});
        out.last().text += joined[k];
    }
    return out;
}

// The transmit keywords act by their place: the macro ends in the state
// its last one names. "<%TX>" transmits; "<%RX>" returns to receive once
// the text is sent; "<%TXOFF>" does the same after macro text, and cuts
// off at once where no text stands before it. A "<%TX>" before the last
// keyword starts the transmission that the last one ends.
MacroText ActOnTransmitKeywords(const MacroText &text, const PskMacroActions &a)
{
    enum class Step { Off, Transmit, Receive };
    static const struct
    {
        QStringView keyword;
        Step step;
    } keywords[] = {
        {u"<%TXOFF>", Step::Off}, {u"<%TX>", Step::Transmit}, {u"<%RX>", Step::Receive}};
    // What is no text to send: blanks, the controls "#" and "\", and the
    // keywords that only act.
    static const QStringView acting[] = {u"<%TXOFF>",  u"<%TX>",    u"<%RX>",    u"<%NETON>",
                                         u"<%NETOFF>", u"<%AFCON>", u"<%AFCOFF>"};
    // Joined so that text before a keyword counts even when it came from a value; the flags still
    // tell which characters are own.
    QString joined;
    QList<bool> own;
    for (const MacroPiece &p : text) {
        joined += p.text;
        for (qsizetype k = 0; k < p.text.size(); ++k)
            own << p.own;
    }
    const auto isOwn = [&own](qsizetype at, qsizetype size) {
        for (qsizetype k = at; k < at + size; ++k)
            if (!own[k])
                return false;
        return true;
    };
    const auto textBefore = [&joined](qsizetype at) {
        // Runs on a copy, so positions in `joined` stay valid. In "<%NETON> # <%TXOFF>" nothing is
        // left but blanks and "#", so no text stands before the "<%TXOFF>".
        QString before = joined.left(at);
        for (const QStringView k : acting)
            before.remove(k.toString());
        for (const QChar c : before)
            if (!c.isSpace() && c != QLatin1Char('#') && c != QLatin1Char('\\'))
                return true;
        return false;
    };
    struct Found
    {
        qsizetype at;
        Step step;
        bool afterText;
    };
    QList<Found> found;
    for (const auto &k : keywords)
        for (qsizetype at = joined.indexOf(k.keyword); at >= 0;
             at = joined.indexOf(k.keyword, at + 1))
            if (isOwn(at, k.keyword.size()))
                found.append({at, k.step, textBefore(at)});
    if (found.isEmpty())
        return text;
    // The matches were collected keyword by keyword; takeLast needs them in order of place.
    std::sort(found.begin(), found.end(),
              [](const Found &x, const Found &y) { return x.at < y.at; });
    const Found last = found.takeLast();
    bool offNow = last.step == Step::Off && !last.afterText;
    bool transmitFirst = false;
    for (const Found &f : found) {
        // A cut-off counts wherever it stands among the keywords, as long as no text comes before
        // it.
        offNow = offNow || (f.step == Step::Off && !f.afterText);
        transmitFirst = transmitFirst || f.step == Step::Transmit;
    }
    // Comes before any transmit(), which it would otherwise end again: "<%TXOFF><%TX>CQ" cuts off
    // the old transmission and then starts a new one.
    if (offNow)
        a.transmitOff();
    // "<%TX>CQ<%RX>" calls transmit() and then receive(); "CQ<%TXOFF>" calls receive() alone. A
    // lone "<%TXOFF>" enters neither branch, as transmitOff() has done its work. With "<%TX>"
    // last, an earlier "<%RX>" has no effect.
    if (last.step == Step::Transmit) {
        a.transmit();
    } else if (last.step == Step::Receive || last.afterText) {
        if (transmitFirst)
            a.transmit();
        a.receive();
    }
    MacroText out = text;
    for (const auto &k : keywords)
        out = ReplaceKeyword(out, k.keyword, QString());
    return out;
}

} // namespace

bool PskMacroNeedsName(const QString &stored, const QString &nameBox)
{
    // Both spellings that ExpandPskMacro replaces are looked for; a filled box settles the matter
    // at once.
    return nameBox.isEmpty() && (stored.contains(QLatin1String("<%HisName>")) ||
                                 stored.contains(QLatin1String("<%HISNAME>")));
}

bool PskMacroNeedsQth(const QString &stored, const QString &qthBox)
{
    return qthBox.isEmpty() && (stored.contains(QLatin1String("<%HisQTH>")) ||
                                stored.contains(QLatin1String("<%HISQTH>")));
}

PskExpansion ExpandPskMacro(const QString &stored, const PskMacroValues &v,
                            const PskMacroActions &a)
{
    PskExpansion out;
    MacroText t{{stored, true}};
    t = ReplaceBoth(t, u"<%EOF>", u"<%eof>", QString());
    t = ReplaceBoth(t, u"<%MyCall>", u"<%MYCALL>", v.myCall);
    t = ReplaceBoth(t, u"<%HisCall>", u"<%HISCALL>", v.focusCall);
    t = ReplaceBoth(t, u"<%HisRST>", u"<%HISRST>", v.hisRst);
    t = ReplaceBoth(t, u"<%MyRST>", u"<%MYRST>", v.myRst);
    // Clearing runs ahead of the transmit keywords, so the old buffer is gone before this macro's
    // transmission starts. The macro's own text is not affected, as it is only returned at the
    // end.
    t = Act(t, {u"<%ClearTXW>", u"<%CLEARTXW>"}, [&a] { a.clearTransmit(); });
    t = Act(t, {u"<%ClearRXW>", u"<%CLEARRXW>"}, [&a] { a.clearReceive(); });
    // Has to follow the call and RST replacements: the ">" of a "<%MyCall>" still standing inside
    // would be taken as the end of the identification. It precedes the transmit step, so the
    // identification does not count there as text before a keyword.
    t = TakeCwId(t, out.cwId);
    t = ActOnTransmitKeywords(t, a);
    t = ReplaceKeyword(t, u"<%FREQ>", v.frequency);
    t = ReplaceKeyword(t, u"<%BAND>", v.band);
    t = ReplaceKeyword(t, u"<%MODE>", v.mode);
    // These switches act in the order written here, not by their place in the macro: if both
    // "<%NETON>" and "<%NETOFF>" occur, net(false) is the later call. The same holds for AFC.
    t = Act(t, {u"<%NETON>"}, [&a] { a.net(true); });
    t = Act(t, {u"<%NETOFF>"}, [&a] { a.net(false); });
    t = Act(t, {u"<%AFCON>"}, [&a] { a.afc(true); });
    t = Act(t, {u"<%AFCOFF>"}, [&a] { a.afc(false); });
    t = ReplaceBoth(t, u"<%HisName>", u"<%HISNAME>", v.name);
    t = ReplaceBoth(t, u"<%HisQTH>", u"<%HISQTH>", v.qth);
    t = ReplaceKeyword(t, u"%g", Greeting(v.hour));
    t = ReplaceKeyword(t, u"%f", ShortGreeting(v.hour));
    for (MacroPiece &p : t)
        if (p.own)
            p.text = UnescapeMacroText(p.text);
    out.text = t;
    return out;
}

} // namespace velorin::modes
