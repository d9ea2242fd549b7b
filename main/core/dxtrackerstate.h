#pragma once

#include <QtGlobal>

namespace velorin {

// The DX tracker window: loaded (other windows add meters only then), open
// and activated (spots tune through its meters then), and the height of its
// upper pane kept at its close (a setting, in twips; 0 before any).
class DXTrackerState
{
public:
    bool loaded() const { return m_loaded; }
    bool active() const { return m_active; }
    qint16 splitter() const { return m_splitter; }

    void load() { m_loaded = true; }
    void activate() { m_active = true; }
    void deactivate() { m_active = false; }
    void unload() { m_loaded = false; }
    void keepSplitter(qint16 twips) { m_splitter = twips; }

private:
    friend struct DXTrackerFields;

    bool m_loaded = false;
    bool m_active = false;
    qint16 m_splitter = 0; // "DXTrackerSplitter"
};

} // namespace velorin
