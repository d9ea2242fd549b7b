/*
 * Gives each window's form name a constant and offers one test of a name against several of them.
 * An Outside name is a string of its own, not a variant the test recognises, so code that means
 * both places has to list both, as in FormIs(name, {Map, MapOutside}).
 */
#pragma once

#include <QString>
#include <initializer_list>

namespace velorin {

// The form names by which the commands tell the operator's window apart.
namespace FormName {
inline constexpr const char *LogWindow = "Form23";
inline constexpr const char *LogWindowOutside = "Form85";
inline constexpr const char *SpotManager = "Form6";
inline constexpr const char *SpotManagerOutside = "Form76";
inline constexpr const char *QslDesigner = "Form28";
inline constexpr const char *LogDesigner = "Form30";
inline constexpr const char *LabelDesigner = "Form32";
inline constexpr const char *EntityStatusGrid = "Form54";
inline constexpr const char *EntityGrid = "Form53";
inline constexpr const char *Notepad = "Form74";
inline constexpr const char *DXTracker = "Form57";
inline constexpr const char *DXTrackerOutside = "Form78";
inline constexpr const char *InstantWebPage = "Form7";
inline constexpr const char *LiveWindow = "Form20";
inline constexpr const char *InstantWebPageOutside = "Form80";
inline constexpr const char *MorseCode = "Form2";
inline constexpr const char *InternetCluster = "Form5";
inline constexpr const char *PacketCluster = "Form3";
inline constexpr const char *MorseCodeOutside = "Form82";
inline constexpr const char *Map = "Form8";
inline constexpr const char *MapOutside = "Form84";
inline constexpr const char *RttyWindow = "Form400";
inline constexpr const char *RttyWindowOutside = "Form104";
inline constexpr const char *PskWindow = "Form401";
inline constexpr const char *PskWindowOutside = "Form402";
} // namespace FormName

// Compares the whole name, case included: "Form80" does not match "Form8", and neither does
// "form8". An empty list gives false. The names are read as Latin-1, so a name outside that set
// would not compare correctly.
inline bool FormIs(const QString &form, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (form == QLatin1String(n))
            return true;
    return false;
}

} // namespace velorin
