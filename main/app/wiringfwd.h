#pragma once

// The types every wiring function takes, declared once for their headers.
namespace velorin {

class MDIForm1;
class StationServices;
class StationWeb;
struct Globals;

} // namespace velorin
