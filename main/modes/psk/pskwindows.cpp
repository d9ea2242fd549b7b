/*
 * Opens and finds the PSK window through the shared modem-window templates, with one set of names,
 * so registration and lookup mean the same window.
 */
#include "main/modes/psk/pskwindows.h"

namespace velorin::modes::psk {

namespace {

const ModeWindowNames Names = ModemWindowNames("OpenPSK", "PSK", "Form401", "Form402");

} // namespace

void RegisterPskWindow(MDIForm1 &window, Globals &g,
                       std::function<std::unique_ptr<PskLinks>()> links)
{
    RegisterModemWindow<Form401>(window, g, Names, std::move(links));
}

Form401 *LoadedPskWindow(const WindowOpener &opener)
{
    return LoadedModemWindow<Form401>(opener, Names);
}

} // namespace velorin::modes::psk
