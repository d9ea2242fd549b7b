#pragma once

#include <QString>

namespace velorin {

struct Globals;

// The command-line switches: the five words, recognised as plain substrings
// of the lower-cased command line, and "log-'" (any case) followed by the
// path of a logbook and a closing "'", which the start opens in place of the
// one last used (the desktop shortcut of a new logbook passes it).
struct StartSwitches
{
    bool noInit = false;
    bool noWindows = false;
    bool noRadio = false;
    bool noSplash = false;
    bool noExpress = false;
    QString logbook; // as given, letter case and blanks kept; empty when none
};

StartSwitches ParseStartSwitches(const QString &commandLine);

// The data folder: Quorvane/Velorin under the documents folder, never the
// program's folder.
QString ChooseDataPath(const QString &documentsFolder);

// Where the program finds itself at start.
struct StartEnvironment
{
    QString documentsFolder;
    QString programFolder;
    QString commandLine;
    // The program's settings file (Velorin.ini); its folder is made private.
    QString settingsFile;
};

struct StartOutcome
{
    enum class Kind { Started, AlreadyRunning, StartError };
    Kind kind = Kind::Started;
    int step = 0;
    QString errorText;

    // The text the operator is shown when the start fails.
    QString message() const;
};

// The entry procedure up to the point where the main window is created:
// data folder, trace log (and with it the running-instance check), switches,
// the first trace lines and the removal of a stale callbook session file.
StartOutcome PrepareStart(const StartEnvironment &env, Globals &g);

// The documents folder of the user, as the desktop names it.
QString GetMyDocumentsFolder();

// Each run of blanks becomes one blank.
QString CollapseSpaces(const QString &text);

} // namespace velorin
