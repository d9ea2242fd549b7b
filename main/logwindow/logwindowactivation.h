#pragma once

#include <QString>

namespace velorin {

// What the log window keeps between its activations: whether it is the
// active window, a call or prefix an award window asked to be listed, and
// whether the first activation has shown the log. The window's activation
// steps read and end them.
class LogWindowActivation
{
public:
    // The window became the active window, or left it.
    void setActive(bool active) { pAdvLogHasFocus = active; }
    bool hasFocus() const { return pAdvLogHasFocus; }

    // A call or prefix an award window wants listed: the next activation
    // that may change the entry lists it; dropped when the log is asked for
    // the focus call instead.
    void requestTextQuery(const QString &text);
    void dropTextQuery() { m_textQueryWaiting = false; }
    bool textQueryWaiting() const { return m_textQueryWaiting; }
    // The text last asked for, still kept once dropped; asked for and not
    // yet listed.
    const QString &textQuery() const { return m_textQuery; }
    bool textQueryAsked() const { return !m_textQuery.isEmpty() && m_textQueryWaiting; }
    void textQueryListed();

    // True once: the first activation shows the log.
    bool firstShowOfLog();

private:
    bool pAdvLogHasFocus = false;
    QString m_textQuery;
    bool m_textQueryWaiting = false;
    bool m_openedOnLog = false; // the first activation has shown the log
};

} // namespace velorin
