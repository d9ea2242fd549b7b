#pragma once

#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/spots/manager/gridlook.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/panelhost.h"
#include "main/spots/manager/sidepanel.h"
#include "main/spots/manager/spotgrid.h"
#include "main/spots/manager/spotgridrows.h"
#include "main/spots/manager/spotmanagerpresence.h"
#include "main/spots/manager/spotmanagerservices.h"
#include "main/spots/rules/spotlistquery.h"
#include "main/spots/spotterdata.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTextBrowser;
class QTextEdit;
class QTimer;

namespace velorin {
class AlertQueues;
struct Globals;
} // namespace velorin

namespace velorin::spots {
class RuleEngine;
class SpotIntake;
class SpotListBuilder;
} // namespace velorin::spots

namespace velorin::spots {
struct SpotterLocation;
class DXTrackerMeters;
} // namespace velorin::spots

namespace velorin::spots::manager {

class SpotListModel;
class dxPanelSpots;
class dxPanelNotes;
class dxPanelInfo;
struct SidePanelPlace;
class BandsPanel;
class ContinentPanel;
class BearingPanel;
class AwardsPanel;
class WatchPanel;
class IncomingPanes;
class SelectionRelease;
class SpotAnnouncer;
class SpotCommandSet;
class SpotHeader;
class SpotManagerDialogs;
class SpotManagerKeys;
class SelectedSpotEdits;
class SpotShortcutBar;
class SpotTuner;
class StationInfoFetch;

// The DX Spot Manager: the spot list of the current folder in the rules'
// colours, the selected spot's header, the commands of its bars, keys and
// context menu, tuning the radio to a spot, and the announcements the rules
// queued. One widget for the frame and for the outside twin.
class Form6 : public QWidget,
              public SidePanelHost,
              public PanelHost,
              private PanelPrompts,
              private PanelHostFinder,
              private WindowKeys,
              private SpotGridRows,
              public CommandDispatch
{
    Q_OBJECT

public:
    using Radio = SpotManagerRadio;
    using Callbook = SpotManagerCallbook;
    using Services = SpotManagerServices;

    // `filter` is the program's quick filter, `queues` its alert queues,
    // `presence` its record of an open spot manager; all outlive the window.
    Form6(Globals &g, QuickFilterState &filter, AlertQueues &queues, SpotManagerPresence &presence,
          std::unique_ptr<Services> services, QWidget *parent = nullptr);
    ~Form6() override;

    // --- Commands, keys and the grid ---
    void execute(int id);
    bool knowsCommand(int id) const override;
    // Sets ticks and enabled states of every command.
    void updateCommands();
    QAction *command(int id) const;
    QMenu *contextMenu();
    // The keys in the grid.
    SpotManagerKeys &keys() const { return *m_keys; }

    // --- List ---
    void RefreshData1();
    void RefreshSpotGrid();
    void UpdateFolderFilter(QString &folderText) override;
    void BuildSpotListQuery(int order) override;
    // The rules again over the spots not tested yet, whatever the grid shows
    // of them.
    void RerunSpotRules();
    // The selected spot's edits in the stored spots.
    SelectedSpotEdits &spotEdits() const { return *m_spotEdits; }
    int currentRow() const override;
    bool selectRow(int row);
    // The telephone keys' moves: 1 last, 2 next, 3 previous, 4 first.
    void moveSelection(int move);
    QString currentField(const QString &field) const override;
    SpotListModel *model() const { return m_model; }
    SpotGrid *grid() const { return m_grid; }

    // --- Tuning ---
    // `chosen`: the operator's double click, whose call the entry's keys follow.
    void TuneToSelectedSpot(bool keepFrequency, bool chosen = false);
    void gridDoubleClicked();
    // After a batch of spots or a tune: the grid takes the keyboard focus,
    // but only while the operator works in this window, and never from a box
    // being typed in.
    void ReturnFocusToGrid();
    // The window in front at the last ReturnFocusToGrid; none: another program.
    QWidget *foregroundWindow() const { return m_foregroundWnd; }

    // --- Others' calls ---
    void FixCaption() override;
    void SetStatusStyle(int style);
    void ShowIncomingText(bool show);
    void GetWebSpots();
    void GetSendoraSpots();
    // The list counts as queried now and every enabled source is asked again.
    void askSpotsNow();
    void SelectWebSource(int id);
    void GetInfo(const QString &call) override;
    void ToggleQuickFilter();
    // With `typingIn`, the notice is a tip beside that box: typing goes on.
    void EngageQuickFilter(QWidget *typingIn = nullptr) override;
    void ResetAllFilters() override;
    void FocusSpotGrid() override;
    void FolderView() override;
    // The main window's Print command finds it by name.
    Q_INVOKABLE void Printme6();
    void ShowPropagation(const QString &call);
    void StopWave();

    // --- The pump and the timers (tests call them) ---
    // The window's share of the spot pump: the band the list follows, the
    // forced refresh, spots stored elsewhere, another window's spot, the
    // folder counts and the selected spot's age. It runs after each turn of
    // the event loop and when the spot list's owner tells a change, never on
    // a timer.
    void pumpTick();
    // The quick filter changed: the list requeries when the filter is on,
    // or was on when the list was built.
    void followQuickFilter();
    // The release and announcement timer; it runs while it has announcements,
    // pop-ups, a pause or an information refresh to serve.
    void timer2Tick();

    // --- Side panels ---
    void MarkQuickFilterChanged() override;
    void setSelectedTab(int tab) override { m_selectedTab = tab; }
    int selectedTab() const { return m_selectedTab; }
    QWidget *spotGrid() const override;
    void resetMousePointer() override { unsetCursor(); }
    dxPanelSpots *foldersPanel() const { return m_folders; }
    dxPanelNotes *notesPanel() const { return m_notes; }
    dxPanelInfo *infoPanel() const { return m_info; }
    // The dialogs of the window's commands.
    SpotManagerDialogs &dialogs() const { return *m_dialogs; }
    QString dupeRule() const { return m_dupeRule; }
    SpotShortcutBar &shortcutBar() const { return *m_shortcutBar; }
    SpotAnnouncer &announcer() const { return *m_announcer; }
    SpotTuner &tuner() const { return *m_tuner; }

    // State read by tests and other windows.
    bool hold() const { return m_hold; }
    bool webStopped() const { return m_webStopped; }
    bool busy() const;
    // Spots of the cluster or the web being filed: the window stays open.
    bool intakeBusy() const;
    int selectedSpotSource() const { return m_selectedSpotSource; }
    qint64 selectedSpot() const { return m_selectedSpot; }
    bool gridMerge() const { return m_gridMerge; }
    bool showIncoming() const;
    bool moveColumns() const { return m_moveColumns; }
    QString reverse() const { return m_reverse; }
    int statusStyle() const { return m_statusStyle; }
    // The band of the list's last quick-filter rebuild; 1000 for none.
    int quickFilterBand() const { return m_lastSpotListBand; }
    QuickFilterState &quickFilter() override { return m_filter; }
    AlertQueues &alertQueues() override { return m_queues; }
    BandsPanel *bandsPanel() const { return m_bandsPanel; }
    ContinentPanel *continentPanel() const { return m_continentPanel; }
    BearingPanel *bearingPanel() const { return m_bearingPanel; }
    AwardsPanel *awardsPanel() const { return m_awardsPanel; }
    WatchPanel *watchPanel() const { return m_watchPanel; }

signals:
    void listRefreshed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A row of the command dispatcher.
    struct CommandRow;
    static const CommandRow *commandRow(int id);
    // The grid's rows as the parts read them.
    const SpotGridRows &rows() const { return *this; }
    int rowCount() const override;
    QString rowField(int row, const QString &field) const override;
    // The list read again at the spot `key`; none selected without it.
    void showListAt(const QString &key);
    // The list's own move to a row (a requery's return, a folder shown, a
    // release): no operator's choice, so no speech and no AutoTune.
    bool placeRow(int row);
    // The folder list's next (1) or previous (-1) folder, in the caption.
    void stepFolder(int step);
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;
    bool windowKeyBeforeShortcuts(const QKeyEvent &event) const override;
    bool windowKey(QKeyEvent &k, bool press);
    void buildWindow();
    void Form_Activate();
    // The arrow-and-hourglass over the window and the grid, or their own pointers.
    void showWaitPointer(bool shown);
    // A side panel of the shortcut bar was selected.
    void placeSelected(int place);
    // The side bar's width into "SplitPosition".
    void keepSideBarWidth();
    // The frame this window sits in: its sub-window in the main window, or
    // its own window when outside.
    QWidget *hostWindow() const;
    // The ten side panels in the shortcut bar's order.
    void createSidePanels();
    QWidget *createSidePanel(const SidePanelPlace &place);
    // The filter panel widget of a shortcut place, or none for the other places.
    QWidget *makeSidePanel(const QString &name);
    int runDialog(QDialog &dialog);
    // The side panels' answers and host: the window's boxes, the spot
    // manager in use (this one when none is found).
    void message(const QString &text) override;
    void notice(const QString &text) override;
    void request(const QString &text) override;
    bool confirm(const QString &text) override;
    bool confirmYesNo(const QString &text) override;
    int run(QDialog &dialog) override;
    SidePanelHost *findHost() override;
    void loadSettings();
    void saveSettings();
    void rowChanged();
    void headerClicked(int column);
    void gridClicked();
    void toggleHold();
    // The selected spot as a meter of the open DX Tracker.
    void trackSelectedSpot();
    // The commands Back to Previous Spot and Add Spot to Notepad.
    void backToPreviousSpot();
    void addSpotToNotepad();
    void stopWeb();
    void placeHeaderPage(bool empty);
    void personaliseHeaderPage();
    // The current spot on DX Atlas while it follows the tuned spots.
    bool showSpotOnDXAtlas();
    // The selected spot's age in the header.
    void showSpotAge();
    bool spotAgeDue() const;
    bool gridLookDue() const;
    // A spot font Program Settings changed, once the spots are not held.
    void takeOwedSpotFont();
    // The Spots Settings' dividers, selection bar, colours and call
    // underlines, once each time they change.
    void followGridLook();
    // Timer2 runs while the announcer, the pop-ups or the information page
    // have something to do.
    bool timer2HasWork() const;
    void followAnnouncements();
    // The selection's release: the list's top spot, no focus call.
    void releaseSelection();
    // A list the builder handed on: the grid shows it, keeping its spot.
    void showList(const spots::SpotListQuery &query);
    // The list again with the quick filter as it is, for the radio's band.
    void requeryForQuickFilter();
    // `announcerGoesOn`: false after a pass the spot hold stopped.
    void afterRulePass(bool announcerGoesOn);
    void showMessage(const QString &text);
    QString setting(const QString &key, const QString &def = {}) const;
    void saveSetting(const QString &key, const QVariant &value) const;
    QString dataFile(const QString &relative) const;

    Globals &m_g;
    QuickFilterState &m_filter;
    AlertQueues &m_queues;
    SpotManagerPresence &m_presence;
    const std::unique_ptr<Services> m_s;
    bool m_outside = false;
    SpotListModel *m_model = nullptr;
    // The list's builder: the rule engine's, or the window's own without one.
    spots::SpotListBuilder *m_list = nullptr;
    spots::SpotListQuery m_listQuery; // the query the grid shows
    bool m_ownBuild = false;          // the window's own build is under way

    // Window state.
    bool m_loading = true;
    bool m_closing = false;
    bool m_hold = false;
    bool m_userHold = false;
    bool m_webStopped = false;
    // Stop Web Spots is ticked: the web server's work stays cancelled until
    // the command is given again, whatever clears m_webStopped meanwhile.
    bool m_webCancelled = false;
    bool m_refreshGridNow = true;
    bool m_folderCountsStale = false; // shown when the Folders bar is
    bool m_dxAtlasFollow = false;
    bool m_moveColumns = false;
    bool m_gridMerge = false;
    bool m_gridClicked = false;
    bool m_inRowChange = false;
    quint64 m_sunTimesAsked = 0; // only the last row change's sun times show
    bool m_refreshing = false;
    bool m_spotFontOwed = false; // a new spot font waits for the hold to end
    bool m_infoRefresh = false;
    bool m_telnetSeen = false;
    bool m_packetSeen = false;
    std::optional<SpotGridLook> m_appliedLook;
    int m_appliedSingleClick = 0;
    int m_gridControl = 0; // 1 while Ctrl and Alt are held in the grid
    int m_statusStyle = 1;
    int m_selectedSpotSource = 1049;
    // The list's quick-filter memory: the band it followed and whether it
    // was built with the filter on.
    qint16 m_lastSpotListBand = 1000;
    QString m_lastSpotListRadioBand; // the radio's band the list was built for
    bool m_listEngaged = false;
    bool m_filterChangeQueued = false; // one requery for the changes of one turn
    // The window's own switch asks for a requery also when two flips leave
    // the switch as it was.
    bool m_requeryAsked = false;
    BandsPanel *m_bandsPanel = nullptr;
    ContinentPanel *m_continentPanel = nullptr;
    BearingPanel *m_bearingPanel = nullptr;
    AwardsPanel *m_awardsPanel = nullptr;
    WatchPanel *m_watchPanel = nullptr;
    QPointer<QWidget> m_foregroundWnd;
    qint64 m_selectedSpot = 0;
    qint64 m_lastRowSpot = 0; // the spot of the last row change
    QString m_reverse = QStringLiteral("0");
    QString m_dupeRule;
    QString m_currentFolder;
    QString m_rerunKey;
    bool m_rerunPending = false;
    QString m_layoutPath;
    bool m_pumping = false;
    // Release timer and announcer.
    SpotAnnouncer *m_announcer = nullptr;
    const std::unique_ptr<SpotTuner> m_tuner;

    // Controls.
    QMenuBar *m_bars = nullptr;
    SpotCommandSet *m_commands = nullptr;
    SpotHeader *m_header = nullptr;
    SpotShortcutBar *m_shortcutBar = nullptr; // the ten side panels
    QStackedWidget *m_mainArea = nullptr;
    IncomingPanes *m_panes = nullptr;
    SpotGrid *m_grid = nullptr;
    QTextBrowser *m_browser = nullptr;
    dxPanelSpots *m_folders = nullptr;
    dxPanelNotes *m_notes = nullptr;
    dxPanelInfo *m_info = nullptr;
    int m_selectedTab = 0;
    StationInfoFetch *m_infoFetch = nullptr;
    SpotManagerDialogs *m_dialogs = nullptr;
    SpotManagerKeys *m_keys = nullptr;
    WindowKeyPreview *m_keyPreview = nullptr;
    const std::unique_ptr<SelectedSpotEdits> m_spotEdits;
    QStatusBar *m_status = nullptr; // its messages: the requests and the window's own texts
    QLabel *m_listOrder = nullptr;  // the list's order, beside the messages
    QTimer *m_timer2 = nullptr;
    SelectionRelease *m_release = nullptr;
    QTimer *m_minute = nullptr; // the selected spot's age
    // What the age shown was taken from: the minute, the list's and the
    // current row's changes so far, and the text it gave.
    struct ShownAge
    {
        qint64 minute = -1;
        quint64 listChanges = 0;
        QString text;
    };
    ShownAge m_shownAge;
    quint64 m_listChanges = 0;
    QMetaObject::Connection m_pumpTurns;
};

} // namespace velorin::spots::manager
