#pragma once

#include <QString>

namespace velorin {

struct Globals;
class Form23;

// The log window made the active window: it takes over a focus call waiting
// for it, or a call or prefix an award window asked to be listed, ends the
// load (the style chooser answers from then on) and starts its clock.
class LogWindowActivation
{
public:
    LogWindowActivation(Globals &g, Form23 &window);

    void Form_Activate();
    void Form_Deactivate() { pAdvLogHasFocus = false; }
    bool hasFocus() const { return pAdvLogHasFocus; }

    // A call or prefix an award window wants listed: the next activation
    // that may change the entry lists it; dropped when the log is asked for
    // the focus call instead.
    void requestTextQuery(const QString &text);
    void dropTextQuery() { m_textQueryWaiting = false; }
    bool textQueryWaiting() const { return m_textQueryWaiting; }

private:
    // MainLog holds at least one contact, of any log.
    bool LogbookHoldsContacts() const;

    Globals &m_g;
    Form23 &m_w;
    bool pAdvLogHasFocus = false;
    QString m_textQuery;
    bool m_textQueryWaiting = false;
    bool m_openedOnLog = false; // the first activation has shown the log
};

} // namespace velorin
