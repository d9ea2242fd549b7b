#pragma once

#include <memory>

namespace velorin {
struct Globals;
class LogViewState;
} // namespace velorin

namespace velorin::awards {

class AwardPrompts;
class Form27Services;
class Form49Services;
class Form54Services;
class Form70Services;
class Form86Services;
class Form87Services;
class Form90Services;
class MapWindowServices;

// What the award windows ask of the rest of the program: the program's
// state and, for each kind of award window, the services it is built with.
class AwardWindowServices
{
public:
    virtual ~AwardWindowServices() = default;

    virtual Globals &globals() = 0;
    // The log window's view, which the entity status follows.
    virtual LogViewState &logView() = 0;
    virtual std::unique_ptr<Form70Services> dxccAward() = 0;
    virtual std::shared_ptr<AwardPrompts> prompts() = 0;
    virtual std::unique_ptr<Form27Services> dxccSummary() = 0;
    virtual std::unique_ptr<Form54Services> entityGrid() = 0;
    virtual std::unique_ptr<Form49Services> entityStatus() = 0;
    virtual std::unique_ptr<Form86Services> wasStatus() = 0;
    virtual std::unique_ptr<Form87Services> wasAward() = 0;
    virtual std::unique_ptr<Form90Services> wazSummary() = 0;
    virtual std::unique_ptr<MapWindowServices> mapWindow() = 0;
};

} // namespace velorin::awards
