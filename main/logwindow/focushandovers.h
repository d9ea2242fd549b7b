#pragma once

#include "main/core/focuscallstate.h"

#include <QList>
#include <QObject>
#include <optional>
#include <utility>

namespace velorin {

// A focus call another window handed over to the log window (the spot
// manager and band spotter, the modem windows, fldigi, the radio server, the
// award windows) and a contact picked in the Worked Before window: each
// waits until the entry can take it.
class FocusHandOvers : public QObject
{
    Q_OBJECT

public:
    // `carrier` is the window whose own events carry the hand-overs.
    FocusHandOvers(FocusCallState &focus, QObject &carrier);

    // A focus call waits for the entry (the load sets one for the first
    // activation); a spot's call waits.
    bool focusHandedOver() const { return m_focusHandedOver; }
    void setFocusHandedOver(bool waiting) { m_focusHandedOver = waiting; }
    bool spotHandedOver() const { return m_spotHandedOver; }
    // The spot's call taken into the entry: true when it came from a double
    // click. A spot not taken forgets its double click.
    bool takeSpot();
    void dropSpotChoice() { m_spotChosen = false; }
    // The contact picked in the Worked Before window, once.
    std::optional<qint64> takePickedContact()
    {
        return std::exchange(m_pickedContact, std::nullopt);
    }

signals:
    // Something was handed over and the event that handed it is done.
    void handOversDue();

private:
    void handedOver(FocusHandOver from);
    void takeHandOversLater();

    QObject &m_carrier;
    bool m_focusHandedOver = false;
    bool m_spotHandedOver = false;
    bool m_spotChosen = false;             // the spot waiting came from a double click
    std::optional<qint64> m_pickedContact; // picked in the Worked Before window
};

// The entry boxes and texts of what the Worked Before window hands over of
// the station: its name, QTH, e-mail and YL mark, where given.
QList<std::pair<QString, QString>> WorkedBeforeBoxTexts(const WorkedBeforeStation &station);

} // namespace velorin
