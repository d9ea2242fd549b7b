#pragma once

#include "main/core/focuscallstate.h"

#include <QObject>
#include <optional>

namespace velorin {

struct Globals;
class Form23;

// A focus call another window handed over to the log window (the spot
// manager and band spotter, the modem windows, fldigi, the radio server, the
// award windows), a contact picked in the Worked Before window and what that
// window hands over of the station: each waits until the entry can take it.
class FocusHandOvers : public QObject
{
    Q_OBJECT

public:
    FocusHandOvers(Globals &g, Form23 &window);

    // The clock's share: the picked contact, a new focus call, the Worked
    // Before station's name, QTH, e-mail and YL mark.
    void takePickedContact();
    void newDxFocus();
    void workedBeforeHandOff();

    // A focus call waits for the entry (the load sets one for the first
    // activation); a spot's call waits.
    bool focusHandedOver() const { return m_focusHandedOver; }
    void setFocusHandedOver(bool waiting) { m_focusHandedOver = waiting; }
    bool spotHandedOver() const { return m_spotHandedOver; }

private:
    // Taken up once the event that handed it is done, unless the clock
    // stands or a message box asks: then the clock takes it up.
    void handedOver(FocusHandOver from);
    void takeHandOversLater();
    void takeHandOvers();
    // The log window in front, the keyboard in its call box.
    void handKeysToEntry();

    Globals &m_g;
    Form23 &m_w;
    bool m_focusHandedOver = false;
    bool m_spotHandedOver = false;
    bool m_spotChosen = false;             // the spot waiting came from a double click
    std::optional<qint64> m_pickedContact; // picked in the Worked Before window
};

} // namespace velorin
