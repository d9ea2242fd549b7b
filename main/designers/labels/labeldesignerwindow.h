#pragma once

#include <QList>
#include <functional>

namespace velorin {
class MDIForm1;
struct Globals;
} // namespace velorin

namespace velorin::designers::labels {

class Form32;

// Registers the Label Designer ("OpenLabelDesigner", Form32, inside the
// frame only) with the main window's openers; `printerInstalled` empty:
// ask the system.
// `logSelectionIds`: the contacts the log window has selected.
void RegisterLabelDesigner(MDIForm1 &window, Globals &g,
                           std::function<bool()> printerInstalled = {},
                           std::function<QList<qint64>()> logSelectionIds = {},
                           std::function<QString(const QString &)> countryAbbreviation = {});

// The loaded designer, nullptr when none.
Form32 *LoadedLabelDesigner(MDIForm1 &window);

} // namespace velorin::designers::labels
