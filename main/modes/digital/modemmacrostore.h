#pragma once

#include <QString>

namespace velorin::modes {

// The two modem windows, as the engine setting `UseMMTTY` and the open
// modem window number them.
enum class ModemEngine { Rtty = 1, Psk = 2 };

// Macro 100 is the RTTY window's line preamble.
constexpr int LinePreambleMacro = 100;

// A macro text on its one INI line: "\" as "\\", CR as "\r", LF as "\n".
QString EscapeMacroText(const QString &text);
// "\r\n" back to CR LF, then "\\" to "\"; a lone "\r" or "\n" stays.
QString UnescapeMacroText(const QString &stored);
// Line breaks as a Qt text box gives them (LF, or CR) as the engines' CR LF.
QString WithCrLf(const QString &text);

// "F2: " .. "F9: ", "S+F2: " .. "S+F9: " for macros 1 to 16; "" otherwise.
QString MacroCaptionPrefix(int macro);

// The command that edits macro 1 to 16 (1059 .. 1085), 0 for another
// number; and the macro a command id edits, 0 for none.
int EditMacroCommand(int macro);
int MacroOfCommand(int id);

// The folder of an engine's files, ending in "/": the folder of the
// engine's program path (or the path itself when it is a folder) when it
// holds the engine's INI file, else the data folder's "MMTTY" or "MMVARI",
// made when missing. The window, the macro editor and the profile captions
// all take this one folder.
QString EngineFilesFolder(ModemEngine engine, const QString &programPath, const QString &dataPath);

// The macros of one engine in its INI file (Windows-1252, other entries
// kept): RTTY sections "Macro"/"MacroName" (macro 100 "InBtn"/"InBtnName"),
// key "M<n>"; PSK sections "MB<n>", keys "Text" and "Name". Every read goes
// to the file.
class ModemMacroStore
{
public:
    ModemMacroStore(ModemEngine engine, const QString &folder);

    ModemEngine engine() const { return m_engine; }
    // The INI file: its existing spelling in the folder, else "Mmtty.ini"
    // or "Mmvari.ini".
    QString file() const { return m_file; }
    static QString fileName(ModemEngine engine);

    // Whether the engine has macro n (RTTY 1..16 and 100, PSK 1..16).
    bool hasMacro(int macro) const;

    // The text as stored (escaped) and unescaped; the name as stored.
    QString storedText(int macro) const;
    QString text(int macro) const { return UnescapeMacroText(storedText(macro)); }
    QString name(int macro) const;
    // The name the editor shows: RTTY "Macro n" and "Wrap" when empty.
    QString editorName(int macro) const;

    // Write one entry; false when it could not be written.
    bool setText(int macro, const QString &text) const;
    bool setName(int macro, const QString &name) const;

    // An entry of the file outside the macros (the window's own options).
    QString value(const QString &section, const QString &key) const;
    bool setValue(const QString &section, const QString &key, const QString &value) const;

private:
    QString textSection(int macro) const;
    QString nameSection(int macro) const;
    QString textKey(int macro) const;
    QString nameKey(int macro) const;

    ModemEngine m_engine;
    QString m_file;
};

// The RTTY window's close: the macro texts and names (and the engine's
// radio port) copied from the copy taken before the engine's exit back
// into the INI file. Nothing happens without the copy, so macros are never
// replaced by empty entries. False when a write failed.
bool CopyMacrosBack(const QString &copyPath, const QString &iniPath);

} // namespace velorin::modes
