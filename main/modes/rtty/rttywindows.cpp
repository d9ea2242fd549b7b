/*
 * Binds the shared modem window templates to Form400; registering and looking up pass the same
 * Names, so a lookup asks for exactly what was registered.
 */
#include "main/modes/rtty/rttywindows.h"

namespace velorin::modes::rtty {

namespace {

const ModeWindowNames Names = ModemWindowNames("OpenRTTY", "RTTY", "Form400", "Form104");

} // namespace

void RegisterRttyWindow(MDIForm1 &window, Globals &g,
                        std::function<std::unique_ptr<RttyLinks>()> links)
{
    RegisterModemWindow<Form400>(window, g, Names, std::move(links));
}

Form400 *LoadedRttyWindow(const WindowOpener &opener)
{
    return LoadedModemWindow<Form400>(opener, Names);
}

} // namespace velorin::modes::rtty
