#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <optional>

namespace velorin::radio::morse {

// The character a key gives in the type-ahead box, as the keyer sends it:
// capitals, digits, the keyer's punctuation, Enter as a space. Empty for
// keys that send nothing (navigation, modifiers alone, ";" and "\").
QString MorseKeyCharacter(int qtKey, Qt::KeyboardModifiers modifiers);
// What characters an input method composes send: each as its own key
// sends it (letters in capitals); one no key sends is dropped.
QString MorseTextOfComposed(const QString &text);

// Speed commands 1034..1039 from the shown speed; none when the step would
// leave 1..50 or the id is not a speed command.
std::optional<int> SpeedAfterCommand(int commandId, int shownSpeed);
// Dot length in milliseconds for a speed in words per minute.
int DotInterval(int wordsPerMinute);
// The speed the window shows for the stored one: 30 for a stored value
// below 2, else the stored speed (a keyer's own speed keys go past the
// window's Faster limit, and the window must not pull them back).
int StartSpeed(int storedSpeed);

// The echo box text after a sent text arrives: CR as a space, LF dropped,
// the old text cut to its last 500 characters first.
QString AppendEcho(const QString &echo, const QString &sent);

// Caption of message button n (1..10): own call for "'*", the prefix
// "F<n>: " ("(F1): " for message 1 while F1 is the help key), then the DX
// call (or "His_Call") for "'X" and "'x".
QString MessageCaption(const QString &message, int n, const QString &myCall,
                       const QString &focusCall, bool helpIsF1);
// Shortens a caption to fit: its first characters and "...", never fewer
// than five characters before the dots.
QString FitButtonCaption(const QString &text, int available,
                         const std::function<int(const QString &)> &width);

// The code font of both text boxes from its settings texts. At load
// (`corrected`) a name of fewer than three characters becomes "Arial" and a
// size of 0 becomes 10.
struct CodeFont
{
    QString name;
    int size = 10;
    bool bold = false, italic = false;
};
CodeFont CodeFontFrom(const QString &name, const QString &size, const QString &bold,
                      const QString &italic, bool corrected);

// Seconds left of the CW hang: the hold ends `delay` seconds after the last
// CW activity; while keying, and before an activity stamped ahead, the whole
// delay is left.
qint32 HangSecondsLeft(qint32 delay, qint64 secondsSinceActivity, bool sending);

// The echo pane's height after the divider moved: kept between a fifth and
// four fifths of the two panes together.
int EchoPaneHeight(int echoHeight, int bothHeights);

// The contest counter as shown: nothing below 1.
QString CounterText(qint32 counter);

// What the window says while nothing can send what is typed.
QString NoKeyerNotice();

} // namespace velorin::radio::morse
