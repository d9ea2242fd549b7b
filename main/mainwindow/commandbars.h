#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <initializer_list>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

namespace velorin {

class SettingsStore;

// Command ids the frame knows; the dispatcher of the main window's commands
// owns the rest.
namespace CommandId {
constexpr int PropagationLine = 1027;
constexpr int SpotManager = 1028;
constexpr int ShowDXAtlas = 1042;
constexpr int StationSettings = 1070;
constexpr int SpeakTime = 1047;
constexpr int SpeakClipboard = 1048;
constexpr int Print = 1063;
constexpr int EntityEditor = 1075;
constexpr int CtyComparator = 1076;
constexpr int EntityGrid = 1077;
constexpr int FccConversion = 1085;
constexpr int RadioSettings = 1071;
constexpr int ProgramSettings = 1072;
constexpr int SpotsSettings = 1073;
constexpr int SpotterDistance = 1092;
constexpr int ToggleNoAudio = 1147;
constexpr int ContextHelp = 1189;
constexpr int ExpressSetup = 1193;
constexpr int HelpContents = 1206;
constexpr int ImportLog = 1053;
constexpr int ImportEditor = 1090;
constexpr int ImportLotwUsers = 1207;
constexpr int ExportLog = 1054;
constexpr int DeleteDuplicates = 1199;
constexpr int BackupSpotData = 1088;
constexpr int ActivePrefixGrid = 1078;
constexpr int InactivePrefixGrid = 1079;
constexpr int WorkedBefore = 1221;
constexpr int SelectAll = 57642;
constexpr int WindowArrange = 57649;
constexpr int WindowCascade = 57650;
// The standard Tile command puts the windows side by side.
constexpr int WindowTileVertical = 57651;
constexpr int WindowTileHorizontal = 57652;
// The station services: capture, live status, recorder, help and web.
constexpr int CaptureWindow = 1044;
constexpr int CaptureScreen = 1045;
constexpr int LiveListen = 1115;
constexpr int LiveAuto = 1116;
constexpr int LiveUseFocus = 1117;
constexpr int LiveQRX = 1118;
constexpr int LiveQSO = 1119;
constexpr int LiveCQ = 1120;
constexpr int LiveQRT = 1121;
constexpr int LiveList = 1122;
constexpr int RecordClip = 1141;
constexpr int RecordAuto = 1142;
constexpr int StopAndSaveClip = 1143;
constexpr int PlayClip = 1144;
constexpr int PlayClipToggle = 1145;
constexpr int StopClip = 1146;
constexpr int StopPlayer = 1163;
constexpr int StopVoicePlayer = 1164;
constexpr int HelpSearch = 1190;
constexpr int HelpIndex = 1191;
constexpr int TutorialMovie = 1192;
constexpr int MakerHomePage = 1194;
constexpr int VersionCheck = 1195;
constexpr int SiteForums = 1196;
constexpr int UserManual = 1210;
constexpr int About = 57664;
constexpr int Exit = 57665;
} // namespace CommandId

// The main window's menu bar and tool bars. Bar 1 is the menu bar; bars 2
// to 12 are tool bars. Each action carries its command id ("commandId") and,
// for the window commands, the opener's name as its object name.
class CommandBars : public QObject
{
    Q_OBJECT

public:
    static constexpr int BarCount = 12;

    explicit CommandBars(QMainWindow *window);

    // Builds the bars; false when the layout could not be built.
    void build();

    // The saved layout from section "VelorinBars", key "Bars". With no saved
    // layout (first run) or one that cannot be read, bars 4 to 12 and 2 are
    // hidden; false in the second case.
    bool loadLayout(const SettingsStore &store, bool *firstRun = nullptr);
    bool saveLayout(SettingsStore &store) const;

    // Captions beside the icons (the large buttons), and tooltips on or off.
    void setButtonText(bool on);
    bool largeButtons() const { return m_largeButtons; }
    void setDisplayToolTips(bool on);
    bool displayToolTips() const { return m_toolTips; }

    // Bar n (1 to 12): the menu bar or a tool bar.
    QWidget *bar(int number) const;
    QToolBar *toolBar(int number) const;
    QAction *action(int commandId) const;
    // Every control of the id (a command may sit on a menu and a bar).
    QList<QAction *> actions(int commandId) const;
    QList<QAction *> allActions() const { return m_actions; }
    QAction *actionNamed(const QString &name) const;
    void setPropagationText(const QString &text);
    // The command of the highlighted control, 0 when none is.
    int selectedCommand() const { return m_selected; }

signals:
    void commandExecuted(int commandId, const QString &name);
    // A menu of the bars is about to open: its states are refreshed first.
    void menuAboutToShow(QMenu *menu);
    // The highlighted control changed: a menu item or a tool button under
    // the mouse; 0 when none is.
    void controlSelected(int commandId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item;
    void addItems(QWidget *to, std::initializer_list<Item> items);
    QMenu *addMenu(const char *caption, const char *name);
    QAction *addCommand(QWidget *to, int id, const QString &caption, const QString &name = {});
    void firstRunLayout();
    void select(int commandId);

    QMainWindow *m_window;
    QList<QAction *> m_actions;
    QList<QToolBar *> m_toolBars; // bars 2 to 12
    QAction *m_propagation = nullptr;
    bool m_toolTips = true;
    bool m_largeButtons = false; // as the bars show now
    int m_selected = 0;
};

} // namespace velorin
