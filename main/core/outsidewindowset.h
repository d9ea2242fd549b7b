#pragma once

#include <QString>

namespace velorin {

// Whether the log window and the Quick Log open outside: their token or the
// Quick Log's old one, which their openers count as theirs.
inline bool HoldsLogWindows(const QString &moveOutside)
{
    return moveOutside.contains(QLatin1String("|23|")) ||
           moveOutside.contains(QLatin1String("|65|"));
}

// The outside-window set, the setting "MoveOutside": the numbers of the
// windows that open as top-level twins rather than inside the main window,
// each between two vertical bars ("||4||23|"). Held in Globals; writers go
// through it so the text keeps its one form.
class OutsideWindowSet
{
public:
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The text as the settings table loads and saves it.
    QString &storedText() { return m_text; }

    // Whether the window's number stands in the set as a whole token.
    bool contains(qint32 window) const { return m_text.contains(token(window)); }
    bool holdsLogWindows() const { return HoldsLogWindows(m_text); }
    // Takes the window out (its token leaves "||", so its neighbours keep
    // their bars) or puts it in at the end.
    void toggle(qint32 window)
    {
        if (contains(window))
            m_text.replace(token(window), QStringLiteral("||"));
        else
            m_text += token(window);
    }
    // The quick log's old number stands for the log window's: the text's
    // "65" becomes "23" wherever it stands.
    void renumberQuickLog() { m_text.replace(QStringLiteral("65"), QStringLiteral("23")); }

private:
    static QString token(qint32 window)
    {
        return QLatin1Char('|') + QString::number(window) + QLatin1Char('|');
    }

    QString m_text = QStringLiteral("||");
};

} // namespace velorin
