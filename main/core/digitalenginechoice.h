#pragma once

#include <QtGlobal>

namespace velorin {

// The digital mode engine the operator uses: 0 none, 1 the RTTY engine,
// 2 the PSK engine, 3 fldigi. The station settings choose it, and each modem
// window hands over to the other through it; the menus and the modem windows
// read it. A setting, which the settings table fills at the start.
class DigitalEngineChoice
{
public:
    qint32 engine() const { return m_engine; }
    void choose(qint32 engine) { m_engine = engine; }

private:
    // The settings table fills the stored value without telling anyone.
    friend struct DigitalEngineSettingField;

    qint32 m_engine = 0;
};

} // namespace velorin
