#pragma once

namespace velorin::spots::manager {

// Whether a DX Spot Manager is open, inside the frame or outside it. The
// window tells it when it has loaded and when it closes; the rule engine's
// passes, the radio's telephone keys and the Notepad ask it. The program's
// spot services hold it; it outlives every spot manager.
class SpotManagerPresence
{
public:
    bool SpotManagerOpen() const { return m_open; }
    void opened() { m_open = true; }
    void closed() { m_open = false; }

private:
    bool m_open = false;
};

} // namespace velorin::spots::manager
