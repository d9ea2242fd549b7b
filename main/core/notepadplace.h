#pragma once

#include <QString>

namespace velorin {

// The Notepad's stored place, "left|top|width|height|flag|tab" in twips; the
// flag is "Y" when the Notepad reopens at the next start. The Notepad keeps
// its place when it closes, the main window the flag at the exit; the
// settings table fills it at the start and writes it at the exit.
class NotepadPlace
{
public:
    const QString &notepadParms() const { return m_notepadParms; }
    void keep(const QString &parms) { m_notepadParms = parms; }

private:
    friend struct NotepadPlaceSettingField;

    QString m_notepadParms;
};

} // namespace velorin
