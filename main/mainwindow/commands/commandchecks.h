#pragma once

namespace velorin {

// The checked marks of the commands on the bars.
class CommandChecks
{
public:
    virtual ~CommandChecks() = default;
    virtual bool checked(int id) const = 0;
    virtual void setChecked(int id, bool on) = 0;
};

} // namespace velorin
