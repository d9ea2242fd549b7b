#pragma once

#include "main/core/hookmembers.h"
#include "main/spots/manager/gridlook.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/panelhost.h"
#include "main/spots/manager/sidepanel.h"
#include "main/spots/rules/spotlistquery.h"
#include "main/spots/sendspot.h"
#include "main/spots/spotterdata.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QMediaPlayer;
class QAudioOutput;
class QPrinter;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTextBrowser;
class QTextEdit;
class QTimer;
class QToolBox;
class QToolButton;

namespace velorin {
struct Globals;
}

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

// The DX Spot Manager: the spot list of the current folder in the rules'
// colours, the selected spot's header, the commands of its bars, keys and
// context menu, tuning the radio to a spot, and the announcements the rules
// queued. One widget for the frame and for the outside twin.
class Form6 : public QWidget, public SidePanelHost, public PanelHost
{
    Q_OBJECT

public:
    // The radio as the window tunes and turns it; each may stay empty.
    struct Radio
    {
        std::function<void(qint32 frequency)> setFrequencyDirect;
        std::function<void(qint32 frequency)> setSplitFrequencyDirect;
        std::function<void(qint32 frequency, bool onlyFreq, bool splitOff)> setSplitFreq;
        std::function<void()> copyAtoB;
        std::function<void(const QString &onOff)> setRxDual;
        std::function<void()> endSplitFreq;
        std::function<bool()> checkForDualRx;
        std::function<qint16(const QString &band)> initRadioRotorAntennas;
        std::function<void(qint16 rotor, qint16 azimuth)> turnRotor;
        std::function<void(bool track)> setTrackRotor; // the map follows the rotor
        std::function<void(qint16 rotor)> stopRotor;
        std::function<qint16(qint16 key, qint16 shift)> handleSplitKey;
        std::function<qint16(qint16 &key, qint16 shift)> handleFunctionKey;
        std::function<qint16(qint16 &key, qint16 shift)> handleGlobalKey;
        using Members =
            MemberList<&Radio::setFrequencyDirect, &Radio::setSplitFrequencyDirect,
                       &Radio::setSplitFreq, &Radio::copyAtoB, &Radio::setRxDual,
                       &Radio::endSplitFreq, &Radio::checkForDualRx, &Radio::initRadioRotorAntennas,
                       &Radio::turnRotor, &Radio::setTrackRotor, &Radio::stopRotor,
                       &Radio::handleSplitKey, &Radio::handleFunctionKey, &Radio::handleGlobalKey>;
    };
    // The callsign control's answers the header and the info panel use.
    struct Callbook
    {
        std::function<QString(const QString &call, const QString &what)> text;
        std::function<double(const QString &call)> hoursOffset;
        std::function<bool(const QString &call)> ambiguous;
        std::function<double(double lat1, double lon1, double lat2, double lon2)> bearing;
        using Members = MemberList<&Callbook::text, &Callbook::hoursOffset, &Callbook::ambiguous,
                                   &Callbook::bearing>;
        using Optional = MemberList<
            // Empty: the great-circle bearing.
            &Callbook::bearing>;
    };
    struct Services
    {
        spots::SpotIntake *intake = nullptr;
        spots::RuleEngine *rules = nullptr;
        Radio radio;
        Callbook callbook;
        std::function<void(bool enable)> webOperations; // CancelWebOperation / EnableWebOperation
        std::function<spots::SendSpotServices()> sendSpot;
        std::function<void(const QString &text)> speak; // asynchronous, pause marks allowed
        std::function<void()> voicePurge;
        std::function<void(const QString &text)> popMessage;
        std::function<void()> cleanUpSpots;
        std::function<void()> openNotifyRules;  // modal
        std::function<void()> moveOutside;      // toggles the window's side and reopens it
        std::function<void()> openEntityStatus; // the Entity Status window, inside the frame
        std::function<void()> openInstantWeb;   // the Instant Web Page, brought to the front
        // The spot's station on DX Atlas in the spot's colour; false when
        // DX Atlas could not be started.
        std::function<bool(const QString &call, qint32 colour)> showDXAtlas;
        // The open DX Tracker (command 1105 adds the spot to it); none: nullptr.
        std::function<spots::DXTrackerMeters *()> dxTracker;
        // The cluster command dialog's two links: the telnet node through the
        // web server, the packet node through the TNC server, whose readiness
        // is answered later.
        std::function<void(const QString &text)> telnetSend;
        std::function<void(const QString &text)> sendTextToTnc;
        std::function<void(std::function<void(bool)> answer)> tncInitialized;
        std::function<void(const QString &line)> appendToNotepad;
        std::function<std::optional<QString>()> dxNews;
        // The site's DX news and spot comments without waiting, preferred
        // when set: `done` gets the answer later.
        std::function<void(std::function<void(const QString &news)> done)> dxNewsLater;
        std::function<void(const QString &call, std::function<void(const QString &comments)> done)>
            spotCommentsLater;
        // The station site's spot activity of a call; the answer comes later.
        std::function<void(const QString &call, std::function<void(const QString &records)> done)>
            spotActivity;
        std::function<std::optional<QString>(const QString &current)> askPriority;
        // The side panels and the spot dialogs.
        spots::SpotterLocating locateSpotter;
        std::function<void()> sendFlash; // the station's live status
        // Calls the phone to hear the waiting announcements; false when no
        // call was placed (a call is up, the transmitter is keyed, no VoIP).
        std::function<bool()> callPhone;
        std::function<void()> spotterHelp;
        // Message boxes of the window (tests answer them).
        std::function<void(const QString &text)> message;
        // Notices of the window (an information box); `message` when not given.
        std::function<void(const QString &text)> inform;
        // A question answered OK/Yes (true) or Cancel/No.
        std::function<bool(const QString &text)> confirm;
        // Runs a modal dialog of the window; exec() unless tests answer it.
        std::function<int(QDialog &dialog)> runDialog;
        // The spot manager now in use (inside or outside) for the side panels.
        std::function<SidePanelHost *()> findHost;
        // Where the announcement clips are played: file, start and end in ms.
        std::function<void(const QString &file, qint32 start, qint32 end)> playClip;
        std::function<void()> stopClip;
        // The beat that redraws the clock label: the main window's tick,
        // whose wake-ups it shares. Without one the window keeps its own,
        // once a second.
        QTimer *clockBeat = nullptr;
        QString programPath;
        using Members = MemberList<
            &Services::intake, &Services::rules, &Services::radio, &Services::callbook,
            &Services::webOperations, &Services::sendSpot, &Services::speak, &Services::voicePurge,
            &Services::popMessage, &Services::cleanUpSpots, &Services::openNotifyRules,
            &Services::moveOutside, &Services::openEntityStatus, &Services::openInstantWeb,
            &Services::showDXAtlas, &Services::dxTracker, &Services::telnetSend,
            &Services::sendTextToTnc, &Services::tncInitialized, &Services::appendToNotepad,
            &Services::dxNews, &Services::dxNewsLater, &Services::spotCommentsLater,
            &Services::spotActivity, &Services::askPriority, &Services::locateSpotter,
            &Services::sendFlash, &Services::callPhone, &Services::spotterHelp, &Services::message,
            &Services::inform, &Services::confirm, &Services::runDialog, &Services::findHost,
            &Services::playClip, &Services::stopClip, &Services::clockBeat, &Services::programPath>;
        using Optional = MemberList<
            // The program fetches with dxNewsLater; tests answer at once.
            &Services::dxNews,
            // Empty: the priority dialog.
            &Services::askPriority,
            // Empty: exec(); tests answer the dialog.
            &Services::runDialog,
            // Empty: the window's own player.
            &Services::playClip,
            // Empty: the window's own player.
            &Services::stopClip>;
    };

    // `filter` is the program's quick filter; it outlives the window.
    Form6(Globals &g, QuickFilterState &filter, Services services, QWidget *parent = nullptr);
    ~Form6() override;

    // --- Commands, keys and the grid ---
    void execute(int id);
    // Sets ticks and enabled states of every command.
    void updateCommands();
    QAction *command(int id) const { return m_commands.value(id); }
    QMenu *contextMenu();
    bool keyDown(int key, int modifiers);
    void keyUp(int key, int modifiers);

    // --- List ---
    void RefreshData1();
    void RefreshSpotGrid();
    void UpdateFolderFilter(QString &folderText) override;
    void BuildSpotListQuery(int order) override;
    // The rules again over the spots not tested yet; with an empty list only
    // when `evenWithEmptyList` (the rules were just edited).
    void RerunSpotRules(bool evenWithEmptyList = false);
    void DeleteSelectedSpot();
    void SetSpotSticky();
    void ClearSpotSticky();
    void SetSpotPriority(bool ask);
    int currentRow() const;
    bool selectRow(int row);
    // The telephone keys' moves: 1 last, 2 next, 3 previous, 4 first.
    void moveSelection(int move);
    QString currentField(const QString &field) const;
    SpotListModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }

    // The tip over a row of the grid, in the operator's tip style.
    QString cellTip(int row) const;

    // --- Tuning ---
    void TuneToSelectedSpot(bool keepFrequency);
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
    void SelectWebSource(int id);
    void GetInfo(const QString &call) override;
    void ToggleQuickFilter();
    // With `typingIn`, the notice is a tip beside that box: typing goes on.
    void EngageQuickFilter(QWidget *typingIn = nullptr) override;
    void ResetAllFilters() override;
    void FocusSpotGrid() override;
    void OpenBandFilter();      // modal, from the operator's command
    void OpenSpotterDistance(); // modal, from the operator's command
    void FolderView() override;
    void Printme6();
    void printList(QPrinter &printer) const;
    void ShowPropagation(const QString &call);
    void StopWave();
    void VoicePurgeHook();

    // --- The pump and the timers (tests call them) ---
    // The window's share of the spot pump: the band the list follows, the
    // forced refresh, spots stored elsewhere, another window's spot, the
    // folder counts and the selected spot's age. It runs after each turn of
    // the event loop, when what it reads may have changed, never on a timer.
    void pumpTick();
    // The quick filter changed: the list requeries when the filter is on,
    // or was on when the list was built.
    void followQuickFilter();
    // The release and announcement timer; it runs while it has announcements,
    // pop-ups, a pause or an information refresh to serve.
    void timer2Tick();
    void UpdateClockLabel();
    // A clip of the wave player has played.
    void clipDone() { m_done = true; }

    // --- Side panels ---
    void MarkQuickFilterChanged() override;
    void setSelectedTab(int tab) override { m_selectedTab = tab; }
    int selectedTab() const { return m_selectedTab; }
    QWidget *spotGrid() const override;
    dxPanelSpots *foldersPanel() const { return m_folders; }
    dxPanelNotes *notesPanel() const { return m_notes; }
    dxPanelInfo *infoPanel() const { return m_info; }
    // The dialogs of the window's commands.
    void openGoToFolder();
    void openFolderPreferences();
    void openDupeRules();
    void openClusterCommand();
    QString dupeRule() const { return m_dupeRule; }
    // The shortcut bar's expand menu and what its entries do.
    QMenu *shortcutMenu();
    void runShortcutCommand(int command);
    bool shortcutShown(int id) const;
    int largeButtons() const { return m_largeButtons; }

    // State read by tests and other windows.
    bool hold() const { return m_hold; }
    bool webStopped() const { return m_webStopped; }
    bool busy() const;
    int selectedSpotSource() const { return m_selectedSpotSource; }
    RadioFrequency prevFrequency() const { return m_prevFrequency; }
    qint64 selectedSpot() const { return m_selectedSpot; }
    bool gridMerge() const { return m_gridMerge; }
    bool showIncoming() const { return m_showIncoming; }
    bool moveColumns() const { return m_moveColumns; }
    QString reverse() const { return m_reverse; }
    int statusStyle() const { return m_statusStyle; }
    qint16 spotBearing() const { return m_spotBearing; }
    void setSpotBearing(qint16 b) { m_spotBearing = b; }
    bool rotorOK() const { return m_rotorOK; }
    // The band of the list's last quick-filter rebuild; 1000 for none.
    int quickFilterBand() const { return m_lastSpotListBand; }
    QuickFilterState &quickFilter() override { return m_filter; }
    BandsPanel *bandsPanel() const { return m_bandsPanel; }
    ContinentPanel *continentPanel() const { return m_continentPanel; }
    BearingPanel *bearingPanel() const { return m_bearingPanel; }
    AwardsPanel *awardsPanel() const { return m_awardsPanel; }
    WatchPanel *watchPanel() const { return m_watchPanel; }
    QString lastSpoken() const { return m_holdAnnounce; }
    bool announcerReady() const { return m_done; }

signals:
    void listRefreshed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    // The shortcut bar: its column with the expand button, the items shown
    // in their order, and the state the settings keep.
    void buildShortcutBar();
    void rebuildShortcutBar();
    void setSideBarShown(bool shown);
    void loadShortcutState();
    void saveShortcutState() const;
    int placeOf(const QWidget *panel) const;
    // The side bar's stored width, once the splitter beside it has its own.
    void applySideBarWidth();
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
    PanelPrompts prompts();
    void buildCommands();
    QAction *addCommand(QMenu *menu, int id, const QString &caption, bool checkable = false);
    void loadSettings();
    void saveSettings();
    void rowChanged();
    void headerClicked(int column);
    void gridClicked();
    void toggleHold();
    void addToTracker(int row);
    void stopWeb();
    // The watch list over the rows now shown; its alerts join the queues.
    void scanWatchList();
    void applyGridMerge();
    void applyGridFont();
    void applyGridLayout();
    void saveGridLayout();
    void applyHeaderLabels();
    void placeHeaderPage(bool empty);
    void personaliseHeaderPage();
    void rebuildTuneHistoryMenu();
    // The rotor commands: to the selected spot's heading less the rotor's
    // offset, or the other way round the globe.
    void turnRotor(bool longPath);
    // Every rotor turn of the window: the rotor is turned only when one is
    // set up (or the station is remote), and the bearing is spoken.
    void turnRotorTo(qint16 rotor, qint16 heading);
    // The current spot on DX Atlas while it follows the tuned spots.
    bool showSpotOnDXAtlas();
    // The DX Tracker's meter of the tuned spot.
    void followOnTracker(RadioFrequency frequency);
    // The selected spot's age in the header.
    void showSpotAge();
    // The Spots Settings' dividers, selection bar, colours and call
    // underlines, once each time they change.
    void followGridLook();
    // Timer2 runs while the announcer or the pop-ups have something to do.
    bool announcerHasWork() const;
    void followAnnouncements();
    // The selection's release after the idle time of "DXSMReleaseTime",
    // counted in Timer2's ticks from the operator's last click.
    void restartRelease();
    void scheduleRelease();
    void releaseSelection();
    void playNextAnnouncement();
    void speakAnnouncementQueue();
    // Plays a span of a sound file (end 0: to its end) on the window's player.
    void playWave(const QString &file, qint32 start, qint32 end);
    void speakSelectedSpot(const QString &call, const QString &freq, const QString &note,
                           const QString &spotter);
    // A list the builder handed on: the grid shows it, keeping its spot.
    void showList(const spots::SpotListQuery &query);
    // The list again with the quick filter as it is, for the radio's band.
    void requeryForQuickFilter();
    void afterRulePass();
    void showMessage(const QString &text);
    QString setting(const QString &key, const QString &def = {}) const;
    void saveSetting(const QString &key, const QVariant &value) const;
    QString dataFile(const QString &relative) const;

    Globals &m_g;
    QuickFilterState &m_filter;
    Services m_s;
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
    bool m_refreshGridNow = true;
    bool m_rotorOK = false;
    bool m_dxAtlasFollow = false;
    bool m_moveColumns = false;
    bool m_showIncoming = false;
    bool m_gridMerge = false;
    bool m_gridClicked = false;
    bool m_inRowChange = false;
    bool m_refreshing = false;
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
    bool m_listEngaged = false;
    bool m_filterChangeQueued = false; // one requery for the changes of one turn
    // The window's own switch asks for a requery also when two flips leave
    // the switch as it was.
    bool m_requeryAsked = false;
    bool m_listScanned = false; // the rule engine ran the watch scan for this list
    BandsPanel *m_bandsPanel = nullptr;
    ContinentPanel *m_continentPanel = nullptr;
    BearingPanel *m_bearingPanel = nullptr;
    AwardsPanel *m_awardsPanel = nullptr;
    WatchPanel *m_watchPanel = nullptr;
    qint16 m_spotBearing = 0;
    QPointer<QWidget> m_foregroundWnd;
    RadioFrequency m_prevFrequency = 0;
    QString m_prevMode;
    qint64 m_selectedSpot = 0;
    qint64 m_lastRowSpot = 0; // the spot of the last row change
    QString m_reverse = QStringLiteral("0");
    QString m_dupeRule;
    PaneLayout m_paneLayout;
    QString m_currentFolder;
    QString m_rerunKey;
    bool m_rerunPending = false;
    QString m_holdAnnounce;
    QString m_layoutPath;
    bool m_pumping = false;
    // Release timer and announcer.
    QElapsedTimer m_sinceActivity; // since the operator's last click
    quint64 m_releaseRevision = 0; // the settings' revision the release read
    qint32 m_releaseTime = 0;
    bool m_done = true;
    bool m_announcePause = false;
    int m_pauseTicks = 0;
    bool m_waveFileFailed = false;

    // Controls.
    QMenuBar *m_bars = nullptr;
    QHash<int, QAction *> m_commands;
    QMenu *m_tuneHistory = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_announce = nullptr;
    QLabel *m_announce1 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label5 = nullptr;
    QLabel *m_country = nullptr;
    QLabel *m_elapsed = nullptr;
    QLabel *m_clock = nullptr;
    QProgressBar *m_busy = nullptr;
    QSplitter *m_picture2 = nullptr;
    QToolBox *m_shortcutBar = nullptr;
    QWidget *m_shortcutColumn = nullptr;
    QToolButton *m_shortcutExpand = nullptr;
    struct ShortcutPlace
    {
        QWidget *panel;
        int id;
        QString caption;
        bool shown = true;
    };
    QList<ShortcutPlace> m_places; // the ten side panels in the bar's order
    int m_largeButtons = 1;
    bool m_rebuildingBar = false;
    QStackedWidget *m_mainArea = nullptr;
    QSplitter *m_splitter1 = nullptr;
    QSplitter *m_splitter2 = nullptr;
    QSplitter *m_splitter3 = nullptr;
    QTableView *m_grid = nullptr;
    QTextEdit *m_webText = nullptr;
    QTextEdit *m_telnetText = nullptr;
    QTextEdit *m_tncText = nullptr;
    // The telnet and packet panes show the intake's text and take its chunks.
    std::array<bool, 2> m_paneFollows{};
    QTextBrowser *m_browser = nullptr;
    dxPanelSpots *m_folders = nullptr;
    dxPanelNotes *m_notes = nullptr;
    dxPanelInfo *m_info = nullptr;
    int m_selectedTab = 0;
    int m_infoAsks = 0;     // the station information asked for last
    int m_sideBarWidth = 0; // pixels still to give the side bar; 0: given
    QStatusBar *m_status = nullptr;
    QTimer *m_timer2 = nullptr;
    QTimer *m_timer3 = nullptr;  // the clock label's own, without a beat
    QTimer *m_release = nullptr; // the selection's release
    QTimer *m_minute = nullptr;  // the selected spot's age
    QMetaObject::Connection m_pumpTurns;
    QMediaPlayer *m_wave = nullptr;
    QAudioOutput *m_waveOut = nullptr;
    qint32 m_clipEnd = 0;
};

} // namespace velorin::spots::manager
