#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace velorin {
class MDIForm1;
struct Globals;
} // namespace velorin

namespace velorin::designers::labels {

class Form32;

// What the label designer needs of the log window and the callsign control.
class LabelDesignerServices
{
public:
    virtual ~LabelDesignerServices() = default;
    // Whether a system printer is installed (the system is asked).
    virtual bool printerInstalled();
    // The contacts the log window has selected.
    virtual QList<qint64> logSelectionIds() = 0;
    // The entity abbreviation of a call (the Flag and Map fields).
    virtual QString countryAbbreviation(const QString &call) = 0;
};

// Registers the Label Designer ("OpenLabelDesigner", Form32, inside the
// frame only) with the main window's openers.
void RegisterLabelDesigner(MDIForm1 &window, Globals &g,
                           std::shared_ptr<LabelDesignerServices> services);

// The loaded designer, nullptr when none.
Form32 *LoadedLabelDesigner(MDIForm1 &window);

} // namespace velorin::designers::labels
