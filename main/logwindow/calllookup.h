#pragma once

#include "main/logwindow/logwindowservices.h"

#include <QString>
#include <functional>

namespace velorin {

struct Globals;
class Form23;

// The log window's look-ups of the typed call: the entity, zones and
// callbook boxes, and the style's defaults.
class CallLookup
{
public:
    CallLookup(Globals &g, Form23 &window) : m_g(g), m_w(window) {}

    // The look-up of the typed call: entity boxes, callbook boxes, comments.
    void LookupCall();
    void LogLookup();
    void FillEntityBoxes(const QString &call);
    // Fills the callbook boxes of the typed call; with `lookup` the callbook
    // is asked, without waiting when it is on the web. `then` runs once the
    // boxes are filled (or the answer was dropped because the call changed).
    void FillContactRecord(bool lookup, std::function<void()> then = {});
    void FillEditDefaults();

private:
    void fillZones(const QString &call);
    void fillFromCallbook(const QString &call, const QString &temp, CallbookRecord rec,
                          std::function<void()> then);

    Globals &m_g;
    Form23 &m_w;
};

} // namespace velorin
