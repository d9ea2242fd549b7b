#pragma once

#include "main/core/assignchanged.h"

#include <QObject>

namespace velorin {

// Which modem window is open and whether it holds the keyboard and the
// tuning. The modem windows write it; the radio commands, the tuning
// windows and the spot windows take the tuning back, and everyone else
// reads it here and hears each change by a signal.
class DigitalModeState : public QObject
{
    Q_OBJECT

public:
    enum Window : qint16 {
        NoWindow = 0,
        RttyWindow = 1,
        PskWindow = 2,
    };

    explicit DigitalModeState(QObject *parent = nullptr) : QObject(parent) {}

    // The open modem window: 0 none, 1 the RTTY window, 2 the PSK window.
    qint16 openWindow() const { return m_openWindow; }
    void setOpenWindow(qint16 window)
    {
        if (AssignChanged(m_openWindow, window))
            emit openWindowChanged(window);
    }

    // The open modem window is the active one: its mode holds until the
    // operator tunes or picks a mode elsewhere.
    bool windowActive() const { return m_windowActive; }
    void setWindowActive(bool active)
    {
        if (AssignChanged(m_windowActive, active))
            emit windowActiveChanged(active);
    }
    // Whether the open window is `window` and the active one.
    bool activeWindowIs(Window window) const { return m_windowActive && m_openWindow == window; }

    // Once a modem window asked for it, plain openings of the station
    // settings start on the RTTY options page.
    bool rttyOptionsPage() const { return m_rttyOptionsPage; }
    void setRttyOptionsPage(bool first) { m_rttyOptionsPage = first; }

signals:
    void openWindowChanged(qint16 window);
    void windowActiveChanged(bool active);

private:
    qint16 m_openWindow = NoWindow;
    bool m_windowActive = false;
    bool m_rttyOptionsPage = false;
};

} // namespace velorin
