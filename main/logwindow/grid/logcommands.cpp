/*
 * Holds the fixed tables behind the log window's commands and popup menus, and finds settings
 * pages and captions by number. Each table is a static local, built on the first call and handed
 * out by reference, so a reference to it stays valid while the program runs. The command numbers
 * tie the command list to the settings pages, so a number changed in one has to change in the
 * other. In the captions an ampersand marks the letter that serves as the menu shortcut.
 */
#include "main/logwindow/grid/logcommands.h"

#include <QHash>

namespace velorin {

// The numbers are unique and rise, but with gaps, so a number is no index: 1035 stands at position
// 15 and 1037 at 16. Find an entry by its number or name, not by its caption, as "Card Now" is
// there twice, as 1023 and 1064.
const QList<LogCommand> &LogCommands()
{
    static const QList<LogCommand> commands{
        {1020, "LogNextStation", "&Next Station"},
        {1021, "LogContact", "&Log QSO"},
        {1022, "LogLookup", "Look&up"},
        {1023, "LogPrintNow", "Card Now"},
        {1024, "LogAllLogs", "All Lo&gs", true},
        {1025, "LogAllContacts", "All C&ontacts", true},
        {1026, "LogFindQSO", "F&ind QSO"},
        {1027, "LogEditQSO", "&Edit QSO"},
        {1028, "LogManualEntry", "&Manual Entry", true},
        {1029, "LogContactTiming", "Start/Stop &Timing", true},
        {1030, "LogLocalTime", "&Local Time"},
        {1031, "LogEQSLNow", "eQSL Now", true},
        {1032, "LogDymoNow", "Dymo Now", true},
        {1033, "LogEditDelQSO", "Edit/Del QSO"},
        {1034, "LogStyleEditor", "Log &Style Editor"},
        {1035, "LogbookEditor", "Logbook &Editor"},
        {1037, "LogStyleDesign", "Log Style &Design"},
        {1038, "LogSidebar", "Side&bar", true},
        {1039, "LogAndFocus", "Log and Focus"},
        {1040, "LogBrotherNow", "Brother Now", true},
        {1041, "LogSendSpot", "Send &Spot"},
        {1043, "LogOptFocusCall", "Focus Call to Log..."},
        {1044, "LogOptLookup", "Lookup Options..."},
        {1045, "LogOptWhenLogged", "When QSO Logged..."},
        {1046, "LogOptTimeEntry", "Time/Date Entry..."},
        {1047, "LogOptStyle", "Preferred Style..."},
        {1048, "LogOptCallbookUS", "Callbook US..."},
        {1049, "LogOptCallbookIntl", "Callbook International..."},
        {1052, "LogRadioA", "Radio A Log Name..."},
        {1053, "LogRadioB", "Radio B Log Name..."},
        {1054, "LogRadioC", "Radio C Log Name..."},
        {1055, "LogRadioD", "Radio D Log Name..."},
        {1056, "LogFonts", "Fonts..."},
        {1058, "LogBackupPeriodic", "Periodic Backup..."},
        {1059, "LogBackupExit", "Backup on Exit..."},
        {1060, "LogBackupDestination", "Backup Destination..."},
        {1061, "LogOptAllLogs", "All Logs..."},
        {1062, "LogOpenLog", "&Open Log..."},
        {1063, "LogNewLog", "&New Log..."},
        {1064, "LogCardNow", "Card Now", true},
    };
    return commands;
}

// A number without a page gives a default-made SettingsPage, for instance 1020, and also 1062 and
// 1063, although their captions end in dots like those that have one. The section does not follow
// from the range of the number: 1060 leads to ProgramSettings and 1061 to StationSettings, so each
// new command needs its own entry.
SettingsPage SettingsPageOf(int id)
{
    static const QHash<int, SettingsPage> pages{
        {1043, {"StationSettings", "Log Focus Call to Log"}},
        {1044, {"StationSettings", "Log Lookup Options"}},
        {1045, {"StationSettings", "Log When QSO Logged"}},
        {1046, {"StationSettings", "Log Time/Date Entry"}},
        {1047, {"StationSettings", "Log Preferred Style"}},
        {1048, {"StationSettings", "Callbook US"}},
        {1049, {"StationSettings", "Callbook International"}},
        {1052, {"RadioSettings", "Radio A Log Name"}},
        {1053, {"RadioSettings", "Radio B Log Name"}},
        {1054, {"RadioSettings", "Radio C Log Name"}},
        {1055, {"RadioSettings", "Radio D Log Name"}},
        {1056, {"ProgramSettings", "Fonts"}},
        {1058, {"ProgramSettings", "Backup Periodic"}},
        {1059, {"ProgramSettings", "Backup Program Exit"}},
        {1060, {"ProgramSettings", "Backup Destination"}},
        {1061, {"StationSettings", "Log All Logs"}},
    };
    return pages.value(id);
}

// These items carry no number, so the first string is what tells them apart and must stay unique
// in the list.
const QList<PopupItem> &LogGridPopupItems()
{
    static const QList<PopupItem> items{
        {"tbOutside", "O&utside", true},
        {"puShowSelected", "Sh&ow Only Selected", true},
        {"puUseLocalTime", "&Use Local Time", true},
        {"puManualEntry", "&Manual Entry", true},
        {"mnuQSLStatus", "&QSL Status"},
        {"puDeleteQSO", "&Delete QSO"},
        {"tbLogEditQSO", "&Edit/Del QSO"},
        {"puLogEditDesign", "Edit &Log Style"},
        {"puLogSaveLogStyleAs", "Save Log Style &As..."},
        {"puLogHide", "&Hide Column"},
        {"puMoveColumns", "Mo&ve Columns", true},
        {"puSatelliteMode", "S&atellite Mode", true},
        {"puEmail", "Email QSO's"},
        {"puLogTune", "&Tune"},
        {"puSendSpotAnnouncement", "&Send Spot"},
    };
    return items;
}

// In captions with a pair the sent state comes first and the received one second: "P/Y" is sent P,
// received Y. The names differ from those in LogGridPopupItems(), so the two lists can share one
// lookup by name.
const QList<PopupItem> &QslStatusItems()
{
    static const QList<PopupItem> items{
        {"tbLogSent", "&QSL Sent/Rcvd = Y/Y", true},
        {"puQSLPY", "QSL &Sent/Rcvd = P/Y", true},
        {"puQSLSentPOnly", "QSL Sent = &P", true},
        {"puQSLSentOnly", "QSL Sent = &Y", true},
        {"puQSLReceivedOnly", "QSL &Received = Y", true},
        {"pueQSLSend", "eQSL Se&nd"},
        {"pueQSLReceived", "eQSL Re&ceived"},
    };
    return items;
}

// The captions repeat those of commands 1023, 1031, 1032 and 1040 in LogCommands() word for word;
// a new wording has to be made in both places.
QString PrintNowCaption(qint32 mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("Card Now");
    case 1:
        return QStringLiteral("eQSL Now");
    case 2:
        return QStringLiteral("Dymo Now");
    case 3:
        return QStringLiteral("Brother Now");
    // Any other mode, a negative one included, gives an empty caption instead of one of the four.
    default:
        return {};
    }
}

} // namespace velorin
