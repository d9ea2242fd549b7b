#pragma once

#include <QString>
#include <memory>

namespace velorin {
class MDIForm1;
struct Globals;
} // namespace velorin

namespace velorin::settings {

// The resolutions of the main window's callsign control the windows use.
class CallResolution
{
public:
    virtual ~CallResolution() = default;
    virtual QString quickMasterPrefix(const QString &call) = 0; // the entity editor
    virtual QString masterPrefix(const QString &call) = 0;      // Select Entity
};

// Registers the reference-data windows with the main window's openers:
// the entity editor, the CTY comparator, the entity grid and the FCC data
// conversion.
void RegisterReferenceDataWindows(MDIForm1 &window, Globals &g,
                                  std::shared_ptr<CallResolution> calls);

// The Entity Editor, modal, on the entity of `prefix`: the prefix is handed
// over in QueryCall, where the editor's commands find it again.
bool OpenEntityEditorOn(MDIForm1 &window, Globals &g, const QString &prefix);

} // namespace velorin::settings
