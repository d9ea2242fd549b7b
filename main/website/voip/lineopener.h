#pragma once

#include <QtGlobal>

namespace velorin::voip {

// What the line set-up needs of the SIP agent: one line opened on one media
// port, and why it was not.
class LineOpener
{
public:
    virtual ~LineOpener() = default;
    // Opens `line` with its audio on exactly `mediaPort`; false when it
    // cannot, lastError() then 11 when another program holds the port.
    virtual bool openLine(int line, quint16 mediaPort) = 0;
    virtual int lastError() const = 0;
};

} // namespace velorin::voip
