/*
 * Holds the rules of the Morse window as plain functions: what a key sends, speeds, echo text,
 * button captions, font, hang time and pane height. They keep no state, so the caller passes in
 * the shown speed or old echo and stores the result. Typed keys and composed text both end in
 * MorseKeyCharacter's table, so a character is sent the same way whichever way it was entered.
 */
#include "main/radio/morse/morselogic.h"

#include "main/core/settingkeys.h"

#include <algorithm>

namespace velorin::radio::morse {

QString MorseKeyCharacter(int key, Qt::KeyboardModifiers modifiers)
{
    // Shift counts only when it is the sole modifier besides the keypad flag; Ctrl+Shift+1 gives
    // "1".
    const bool shift = (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Indexed by digit, but read only for the digits in hasSymbol: Shift+8 gives "*", while
        // Shift+4 stays "4".
        static const char shifted[] = ")!@#4%68*(";
        const int d = key - Qt::Key_0;
        const bool hasSymbol = d == 1 || d == 2 || d == 3 || d == 5 || d == 8;
        return QString(QChar(shift && hasSymbol && !(modifiers & Qt::KeypadModifier)
                                 ? QChar::fromLatin1(shifted[d])
                                 : QChar(key)));
    }
    // A numeric pad key types one character whatever Shift says: it sends
    // that character as the main keys send it ("*" as "*", not as "8").
    if ((modifiers & Qt::KeypadModifier) && key > 0x20 && key < 0x7f)
        return MorseTextOfComposed(QString(QChar(key)));
    // One key under one of its Qt names. Qt may report a key by its plain or its shifted symbol,
    // so both names are listed with the same two characters: Key_Comma and Key_Less each send ","
    // or, with Shift, "<".
    struct Pair
    {
        int key;
        char plain, withShift;
    };
    // Keys as Qt names them (shifted symbols included) and what they send.
    static constexpr Pair table[] = {
        {Qt::Key_Exclam, '1', '!'},       {Qt::Key_At, '2', '@'},
        {Qt::Key_NumberSign, '3', '#'},   {Qt::Key_Dollar, '4', '4'},
        {Qt::Key_Percent, '5', '%'},      {Qt::Key_AsciiCircum, '6', '6'},
        {Qt::Key_Ampersand, '7', '7'},    {Qt::Key_Asterisk, '8', '*'},
        {Qt::Key_ParenLeft, '9', '9'},    {Qt::Key_ParenRight, '0', '0'},
        {Qt::Key_Equal, '+', '+'},        {Qt::Key_Plus, '+', '+'},
        {Qt::Key_Comma, ',', '<'},        {Qt::Key_Less, ',', '<'},
        {Qt::Key_Minus, '-', '_'},        {Qt::Key_Underscore, '-', '_'},
        {Qt::Key_Period, '.', '>'},       {Qt::Key_Greater, '.', '>'},
        {Qt::Key_Slash, '/', '?'},        {Qt::Key_Question, '/', '?'},
        {Qt::Key_BracketLeft, '[', '['},  {Qt::Key_BraceLeft, '[', '['},
        {Qt::Key_BracketRight, ']', ']'}, {Qt::Key_BraceRight, ']', ']'},
        {Qt::Key_Apostrophe, '\'', '\''}, {Qt::Key_QuoteDbl, '\'', '\''},
        {Qt::Key_Space, ' ', ' '},        {Qt::Key_Return, ' ', ' '},
        {Qt::Key_Enter, ' ', ' '},
    };
    for (const Pair &p : table)
        if (p.key == key)
            return QString(QChar::fromLatin1(shift ? p.withShift : p.plain));
    return {};
}

QString MorseTextOfComposed(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Dropped before the lookup, since the keys above cover ASCII only.
        if (c.unicode() > 0x7e)
            continue;
        // Qt's key codes of ASCII characters are the characters in capitals.
        const int key = c.toUpper().unicode();
        // The Shift form is taken only if it gives back the very character: "*" stays "*". For "1"
        // it would give "!", so the plain form is used, and "$" becomes "4". The keypad flag isn't
        // passed, which ends the recursion from MorseKeyCharacter. A carriage return (13) isn't
        // Qt::Key_Return and is dropped.
        const QString shifted = MorseKeyCharacter(key, Qt::ShiftModifier);
        out += shifted == QString(c) ? shifted : MorseKeyCharacter(key, Qt::NoModifier);
    }
    return out;
}

std::optional<int> SpeedAfterCommand(int commandId, int shownSpeed)
{
    switch (commandId) {
    case 1034:
        return 15;
    case 1035:
        return 20;
    case 1036:
        return 25;
    case 1037:
        return 30;
    case 1038:
        // A shown speed of 50 can't go up. One already beyond the limit can still come down, from
        // 60 to 59.
        return shownSpeed + 1 > 50 ? std::nullopt : std::optional<int>(shownSpeed + 1);
    case 1039:
        return shownSpeed - 1 < 1 ? std::nullopt : std::optional<int>(shownSpeed - 1);
    default:
        return std::nullopt;
    }
}

int DotInterval(int wordsPerMinute)
{
    switch (wordsPerMinute) { // the keyer's own values for the preset speeds
    case 15:
        return 80;
    case 20:
        return 60;
    case 25:
        return 48;
    case 30:
        return 40;
    default:
        // The usual 1200 ms divided by the speed, cut to whole milliseconds: 35 words give 34. A
        // speed of 0 or less is taken as 1, which avoids dividing by zero.
        return 1200 / std::max(1, wordsPerMinute);
    }
}

int StartSpeed(int storedSpeed)
{
    return storedSpeed < 2 ? 30 : storedSpeed;
}

QString AppendEcho(const QString &echo, const QString &sent)
{
    QString add = sent;
    add.replace(QChar(13), QChar(u' '));
    add.remove(QChar(10));
    // The limit applies to the old text alone: 600 characters plus 20 new ones leave 520.
    return (echo.size() > 500 ? echo.right(500) : echo) + add;
}

QString MessageCaption(const QString &message, int n, const QString &myCall,
                       const QString &focusCall, bool helpIsF1)
{
    QString text = message;
    // Own call first, then the prefix, then the DX call. For n = 3 and no focus call, "'X DE '*"
    // becomes "F3: His_Call DE " and the own call.
    text.replace(QStringLiteral("'*"), myCall);
    text.prepend(n == 1 && helpIsF1
                     ? QStringLiteral("(F1): ")
                     : QStringLiteral("F") + QString::number(n) + QStringLiteral(": "));
    const QString dx = focusCall.isEmpty() ? QStringLiteral("His_Call") : focusCall;
    text.replace(QStringLiteral("'X"), dx);
    text.replace(QStringLiteral("'x"), dx);
    return text;
}

QString FitButtonCaption(const QString &text, int available,
                         const std::function<int(const QString &)> &width)
{
    QString fitted = text;
    qsizetype n = text.size();
    // Measures again after each character taken off, dots included. It stops at five characters
    // even if the caption is still too wide, and a text of five or fewer is returned whole.
    while (width(fitted) > available && n >= 6) {
        --n;
        QString head = text.left(n);
        while (head.endsWith(u' '))
            head.chop(1);
        fitted = head + QStringLiteral("...");
    }
    return fitted;
}

CodeFont CodeFontFrom(const QString &name, const QString &size, const QString &bold,
                      const QString &italic, bool corrected)
{
    // Read as Program Settings' font page reads them: "1.0" and "2" are on too.
    auto yes = [](const QString &t) { return SettingToBool(t).value_or(false); };
    CodeFont f;
    f.name = name.trimmed();
    // A whole number of points as stored ("12.0" too); beyond that, none.
    f.size = int(SettingToWhole(size, 0, 200).value_or(0));
    f.bold = yes(bold);
    f.italic = yes(italic);
    // Runs after the reading, so a size that couldn't be read, and so became 0, gets the default
    // too. Uncorrected, the caller sees the 0 or the short name.
    if (corrected) {
        if (f.name.size() < 3)
            f.name = QStringLiteral("Arial");
        if (f.size == 0)
            f.size = 10;
    }
    return f;
}

qint32 HangSecondsLeft(qint32 delay, qint64 secondsSinceActivity, bool sending)
{
    if (delay <= 0)
        return 0;
    if (sending || secondsSinceActivity < 0)
        return delay;
    // With a delay of 5, 2 seconds leave 3 and 9 seconds leave 0. The difference is clamped in 64
    // bits, so a very long pause can't overflow the narrower result.
    return qint32(std::clamp<qint64>(delay - secondsSinceActivity, 0, delay));
}

int EchoPaneHeight(int echoHeight, int bothHeights)
{
    // Without a height there is nothing to divide, and a negative one would put the lower limit
    // above the upper, which std::clamp doesn't allow.
    if (bothHeights <= 0)
        return echoHeight;
    // Two panes of 300 together keep the echo between 60 and 240.
    return std::clamp(echoHeight, bothHeights / 5, bothHeights * 4 / 5);
}

QString CounterText(qint32 counter)
{
    return counter < 1 ? QString() : QString::number(counter);
}

QString NoKeyerNotice()
{
    return QStringLiteral("Nothing keys the radio: no CW port or WinKeyer is set for it and it "
                          "does not key CW by command (Radio and Antenna Settings).");
}

} // namespace velorin::radio::morse
