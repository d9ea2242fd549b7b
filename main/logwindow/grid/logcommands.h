#pragma once

#include <QList>
#include <QString>

namespace velorin {

// One command of the log window's bars: its id (1020-1064), its tool name
// (the QAction's objectName) and caption.
struct LogCommand
{
    int id;
    QString name;
    QString caption;
    bool checkable = false;
};
const QList<LogCommand> &LogCommands();

// The settings page a command opens: the window ("StationSettings",
// "RadioSettings", "ProgramSettings") and the page caption; empty for none.
struct SettingsPage
{
    QString window;
    QString page;
};
SettingsPage SettingsPageOf(int id);

// One item of the grid's context menu puLogGridPopup or its QSL sub-menu.
struct PopupItem
{
    QString name;
    QString caption;
    bool checkable = false;
};
const QList<PopupItem> &LogGridPopupItems();
const QList<PopupItem> &QslStatusItems();

// "Card Now", "eQSL Now", "Dymo Now", "Brother Now"; "" for another mode.
QString PrintNowCaption(qint32 qslNowMode);

} // namespace velorin
