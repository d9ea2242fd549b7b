#pragma once

#include "main/core/hookmembers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

namespace velorin::modes {

// A keyword of the modem macros and its line in the keyword list.
struct MacroKeyword
{
    QString keyword;
    QString comment;
    // False for a control fldigi has no counterpart for: listed, not offered.
    bool carried = true;
};

// The RTTY window's 16 keywords and the PSK window's 19, in list order.
const QList<MacroKeyword> &RttyMacroKeywords();
const QList<MacroKeyword> &PskMacroKeywords();

// The other station's local hour: the present local time less the own UTC
// offset less the hours offset of the call's prefix; 0 when there is no
// call.
int OtherStationHour(const QDateTime &localNow, double ownUtcOffsetHours, double prefixHoursOffset,
                     bool haveCall);
// "good morning" to 12 o'clock, "good afternoon" to 18, then "good evening".
QString Greeting(int hour);
// "gm", "ga", "ge" by the same rule.
QString ShortGreeting(int hour);

// A value put into a macro (a name, a QTH, a call, received text): it
// carries no "^", so fldigi's "^r" and "^R" cannot stop a transmission.
QString MacroValue(QString value);

// Whether a callbook answer is its failure text ("not found", any case):
// a text for the operator, which a macro sends as nothing.
bool IsLookupFailure(const QString &answer);

// A macro's text after expansion, in pieces: the macro's own text, which
// may hold actions, and the values put in, which never act.
struct MacroPiece
{
    QString text;
    bool own = true;
};
using MacroText = QList<MacroPiece>;

QString Joined(const MacroText &text);
// Whether the macro's own text (not a value) holds `what`.
bool OwnTextHolds(const MacroText &text, QStringView what);
// Every piece in capitals.
MacroText InCapitals(MacroText text);
// Replaces every `keyword` of the own pieces by `value` (a value piece).
MacroText ReplaceKeyword(const MacroText &text, QStringView keyword, const QString &value);

// What the keywords of both modem windows are replaced by; name and QTH as
// the box holds them, or as the callbook gave them.
struct ModemMacroValues
{
    QString myCall, focusCall, hisRst, myRst, name, qth;
    int hour = 0;
};
using RttyMacroValues = ModemMacroValues;

// Whether the text needs the callbook: "%n" with an empty Name box, "%q"
// with an empty QTH box.
bool RttyMacroNeedsName(const QString &stored, const QString &nameBox);
bool RttyMacroNeedsQth(const QString &stored, const QString &qthBox);

// The RTTY expansion of a stored (escaped) text: "%m" "%c" "%r" "%s" "%n"
// "%q" "%g" "%f" replaced (greetings in capitals), then "\r\n" and "\\"
// unescaped in the macro's own text.
MacroText ExpandRttyMacro(const QString &stored, const RttyMacroValues &values);

// The PSK keywords add the radio's.
struct PskMacroValues : ModemMacroValues
{
    QString frequency, band, mode; // as the window shows them
};

// What the PSK keywords do to the window and its engine.
class PskMacroActions
{
public:
    virtual ~PskMacroActions() = default;
    virtual void clearTransmit() const = 0; // "<%ClearTXW>": pane, count, engine buffer
    virtual void clearReceive() const = 0;  // "<%ClearRXW>"
    virtual void transmitOff() const = 0;   // off at once ("<%TXOFF>" before any text)
    virtual void transmit() const = 0;      // transmit now, whatever the state
    virtual void receive() const = 0;       // back to receive once the text is sent
    virtual void net(bool on) const = 0;    // "<%NETON>", "<%NETOFF>"
    virtual void afc(bool on) const = 0;    // "<%AFCON>", "<%AFCOFF>"
};

struct PskExpansion
{
    MacroText text;
    QString cwId; // the CW identification to send after the text; empty for none
};

// Whether the text needs the callbook: a name keyword with an empty Name
// box, a QTH keyword with an empty QTH box.
bool PskMacroNeedsName(const QString &stored, const QString &nameBox);
bool PskMacroNeedsQth(const QString &stored, const QString &qthBox);

// The PSK expansion of a stored (escaped) text, running its actions as it
// goes (each once, whatever the number of occurrences); keywords are found
// in the macro's own text only. Greetings stay in lower case. The macro
// ends in the transmit state its last transmit keyword names: "<%TX>" on,
// "<%RX>" off once the text is sent, "<%TXOFF>" the same after text and
// off at once where no text stands before it.
PskExpansion ExpandPskMacro(const QString &stored, const PskMacroValues &values,
                            const PskMacroActions &actions);

} // namespace velorin::modes
