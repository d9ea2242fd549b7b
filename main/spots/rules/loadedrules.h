#pragma once

namespace velorin::spots {

// Whether the notify rules are in memory: web spot pages wait until they
// are, so that every stored page gets its rule pass.
class LoadedRules
{
public:
    virtual bool rulesLoaded() const = 0;

protected:
    ~LoadedRules() = default;
};

} // namespace velorin::spots
