#pragma once

#include <QString>

namespace velorin {

struct Globals;

// A contact with `call` was just logged: its spots in the spot list are
// marked untested and the spot pump is asked to run the notify rules over
// the untested spots again. The call is matched as a value. A spot list
// that cannot be opened is left alone; the request is made all the same.
void ResetSpotTested(Globals &g, const QString &spotListPath, const QString &call);

} // namespace velorin
