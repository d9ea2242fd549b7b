#include "main/modes/digital/macrokeywords.h"

#include "main/modes/digital/modemmacrostore.h"

#include <cmath>

namespace velorin::modes {

namespace {

QList<MacroKeyword> Table(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QList<MacroKeyword> out;
    for (const auto &[keyword, comment] : rows)
        out.append({QString::fromLatin1(keyword), QString::fromLatin1(comment)});
    return out;
}

} // namespace

const QList<MacroKeyword> &RttyMacroKeywords()
{
    static const QList<MacroKeyword> table = Table({{"%l", "Log this contact"},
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
    const double d = ownUtcOffsetHours - prefixHoursOffset;
    const qint64 seconds = qint64(std::llround(d * 3600.0));
    return localNow.addSecs(-seconds).time().hour();
}

QString Greeting(int hour)
{
    if (hour <= 12)
        return QStringLiteral("good morning");
    if (hour <= 18)
        return QStringLiteral("good afternoon");
    return QStringLiteral("good evening");
}

QString ShortGreeting(int hour)
{
    if (hour <= 12)
        return QStringLiteral("gm");
    if (hour <= 18)
        return QStringLiteral("ga");
    return QStringLiteral("ge");
}

QString MacroValue(QString value)
{
    value.remove(QLatin1Char('^'));
    return value;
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

MacroText ReplaceKeyword(const MacroText &text, QStringView keyword, const QString &value)
{
    MacroText out;
    const QString clean = MacroValue(value);
    for (const MacroPiece &p : text) {
        if (!p.own) {
            out.append(p);
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at = p.text.indexOf(keyword); at >= 0; at = p.text.indexOf(keyword, from)) {
            if (at > from)
                out.append({p.text.mid(from, at - from), true});
            if (!clean.isEmpty())
                out.append({clean, false});
            from = at + keyword.size();
        }
        if (from < p.text.size())
            out.append({p.text.mid(from), true});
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
    MacroText t{{stored, true}};
    t = ReplaceKeyword(t, u"%m", v.myCall);
    t = ReplaceKeyword(t, u"%c", v.focusCall);
    t = ReplaceKeyword(t, u"%r", v.hisRst);
    t = ReplaceKeyword(t, u"%s", v.myRst);
    t = ReplaceKeyword(t, u"%n", v.name);
    t = ReplaceKeyword(t, u"%q", v.qth);
    t = ReplaceKeyword(t, u"%g", Greeting(v.hour).toUpper());
    t = ReplaceKeyword(t, u"%f", ShortGreeting(v.hour).toUpper());
    for (MacroPiece &p : t)
        if (p.own)
            p.text = UnescapeMacroText(p.text);
    return t;
}

} // namespace velorin::modes
