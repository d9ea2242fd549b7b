#pragma once

#include "calldata/entity/geometry.h"
#include "main/core/focuscallstate.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/namedlayouts.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/core/widgets/windowswitchfocus.h"
#include "main/logbook/awardmodegroups.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contactrow.h"
#include "main/logwindow/contactsave.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/entryfocus.h"
#include "main/logwindow/entryform.h"
#include "main/logwindow/focushandovers.h"
#include "main/logwindow/logwindowactivation.h"
#include "main/logwindow/logwindowframe.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowseams.h"
#include "main/logwindow/logwindowservices.h"
#include "main/logwindow/rigreports.h"
#include "main/logwindow/typedfrequencies.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class QCheckBox;
class QFrame;
class QSplitter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QSoundEffect;
class QStatusBar;
class QTimer;

namespace velorin {

namespace radio {
class RigConnector;
}

class CallComments;
class SavedContactPosts;
class SightClock;
class EqslSubmission;
class LogGrid;
class LogStyleView;
class LogWindowKeys;
class SidePanelHost;
struct StyleLook;

// The log window: the entry of one contact in its boxes, the look-ups while
// it is typed, its save as a new MainLog row and what follows the save.
class Form23 : public QWidget,
               public LogWindowPort,
               private EntryForm,
               private CallLookupHost,
               private ContactSaveHost,
               private ContactTimingHost,
               private RigReportsHost,
               private TypedFrequenciesHost,
               public CommandDispatch,
               public ToolDispatch
{
    Q_OBJECT

public:
    Form23(Globals &g, LogViewState &view, std::unique_ptr<LogWindowServices> services,
           QWidget *parent = nullptr);
    ~Form23() override;

    // The text of an entry box by control name ("Calltext"); check boxes
    // answer "0", "1" or "2".
    QString boxText(const QString &box) const override;
    void setBoxText(const QString &box, const QString &text) override;
    QWidget *entryBox(const QString &box) const override;
    // Puts a call into the call box as if it were typed: a call other than
    // the one shown starts the entry over for that call.
    void setCallAsTyped(const QString &call) override;

    // Puts a value into the box of a field name: into an empty box only,
    // except the mode, county, event and export flag boxes and, while a
    // contest serial runs, the sent serial.
    void SetEditField(const QString &field, const QString &value) override;

    void AcceptCallEntry() override;

    // The parts the window hands its work to: the look-ups as a call is
    // typed and the timing of a contact.
    CallLookup &lookup() { return *m_lookup; }
    ContactTiming &timing() { return *m_timing; }
    // The log command: checks the call, stores the contact and keeps or
    // clears the entry; true when the contact was stored.
    bool LogContact();
    bool ValidateCall();
    // What was typed is no call to log: said, and the call box takes the focus.
    void RefuseCall();
    // Empties the entry for the next contact.
    void LogNextStation();
    // Next Station as the operator asks for it: the entry emptied and the
    // contact's timing ended.
    void StartNextStation();
    // The log style the window shows (logwindow's frame).
    LogStyleView &logStyle() { return *m_style; }
    // What the radio server reports into the entry.
    RigReports &rigReports() { return *m_rigReports; }

    void FillEntityBoxes(const QString &call) override;
    // Fills the boxes of the station from its latest contact in this log.
    void CopyPreviousContact(CarryFrom from) override;
    void ShowContactEntity(qint64 id) override;
    void ShowCallComments(const QString &call) override;
    void clearCallComments() override;

    void ClearEditBoxes() override;
    // The boxes emptied, then the mode's reports and the style's defaults, as
    // a fresh entry shows them.
    void ClearToFreshEntry();
    // The grid's rows and the clock's dates in the entry boxes in the styles
    // the settings dialogs saved just now.
    void followDisplayStyles();
    // The main window's Edit and Find commands reach these by name.
    Q_INVOKABLE void UndoText() { m_entryFocus->UndoText(); }

    // The callsign control's answer of the web state.
    void PellumControl1_WebStatus(const QString &status);
    // The web server's answer to internetCheckWanted: without a connection
    // the program and the callsign control go offline.
    void InternetCheckAnswered(bool connected);
    // Uploads a stored contact to eQSL; `askedFor` shows the answer.
    void SubmitEQSLRecord(qint64 id, bool askedFor);

    // The grid of contacts and its commands (logwindow/grid/).
    LogGrid *grid() const override { return m_grid; }
    bool knowsCommand(int id) const override;
    bool knowsTool(const QString &name) const override;
    // The side pane beside the grid: the shortcut bar and its panels.
    SidePanelHost *sidePane() const { return m_frame->sidePane(); }
    bool MakeQuery(const QString &logName, bool qsoOnly, QString &call);
    void CallTree();
    void LogAllContacts();
    Q_INVOKABLE void LogFindQSO();
    Q_INVOKABLE void DoCopy();
    Q_INVOKABLE void DoCut();
    Q_INVOKABLE void DoPaste();
    Q_INVOKABLE void DoTBDSelectAll();

    // The log style chooser's choice: the window and the current log take
    // the chosen style.
    void Combo1_Click() override;
    // Each activation takes over a new focus call or a log request and ends
    // the load (the chooser answers from then on); deactivation notes it.
    void Form_Activate();
    void Form_Deactivate() { m_activation->setActive(false); }
    LogWindowActivation &activation() { return *m_activation; }
    void requestTextQuery(const QString &text) { m_activation->requestTextQuery(text); }
    void dropTextQuery() { m_activation->dropTextQuery(); }
    bool textQueryWaiting() const { return m_activation->textQueryWaiting(); }

    // The window's load and close; the frame they read and store, with its
    // splitters, side pane and host.
    void Form_Load();
    void Form_QueryUnload();
    LogWindowFrame &frame() { return *m_frame; }
    // The mode box's list from the mode table, and the table's CW and phone
    // groups that the reports follow.
    void FillModeList() override;
    bool IsCwMode(const QString &mode) const;
    bool IsPhoneMode(const QString &mode) const;
    // Mode and default reports into their boxes; `mode` gets the mode used.
    void SetModeAndRST(const QString &sent, const QString &received, QString &mode);
    // The entry fields on their nine lines, as the style and the grid say.
    void ArrangeEditFields() override;
    void changeStyle(const std::function<void()> &change) override;
    const EntryArrangement &arrangement() const { return m_arrangement; }
    const QList<EditFieldRow> &EditFieldTable() const { return m_arrangement.table; }
    QSplitter *Splitter1() const { return m_frame->Splitter1(); }
    QSplitter *Splitter20() const { return m_frame->Splitter20(); }
    // Opens or closes the side pane (the panels' close buttons, the bar's
    // command); the pane opens at its remembered position.
    void setSidePaneOpen(bool open) override { m_frame->setSidePaneOpen(open); }
    // The side-pane command's check: the window's pane open, or the outside
    // bar showing while the panels live there.
    bool sidePaneShows() const override { return m_frame->sidePaneShows(); }
    // The named grid layouts of the log styles ("VelorinLog").
    NamedLayoutStore &layoutStore() override { return m_layouts; }
    // Twips at the screen's resolution.
    int twipsToPixels(int twips, bool vertical = false) const override;
    int pixelsToTwips(int pixels, bool vertical = false) const;
    QFont measureFont() const override;

    // One tick of the window's clock.
    void Timer1_Timer();
    // The grid follows another log made current and contacts that other
    // windows stored or changed; the history tree follows the log.
    void ShowSwitchedLog();
    void ListChangedContacts();
    // Contacts written on any road: the history tree is filled again.
    void FollowWrittenContacts();
    // Contacts of these calls were deleted, and the grid stands where it
    // lands: when the entry showed one of them it is emptied (unless a
    // contact is being timed), so that nothing of a deleted contact is
    // offered to be logged again; a call with no contact left in the log
    // leaves the focus.
    void ForgetDeletedCalls(const QStringList &calls, bool entryShowedOne = true);

    // The duplicate alert sound ("audio/ding.wav" of the data folder), and
    // the player's notice that ends a play.
    void PlayDupeAlert();
    void Wave1_Notify();
    QSoundEffect *Wave1() const { return m_wave; }

    // State other parts read.
    QString sCall;
    QString sNow; // the start stamp of a timed contact, "" when none
    bool bSatMode = false;
    // The operator typed the band: a frequency passed over or saved without
    // a radio leaves it as typed.
    bool m_bandTyped = false;
    // Entity boxes filled from the call's prefix while it is typed.
    QHash<QString, QString> m_quickEntity;
    bool bPositionChange = false; // the layout is to be applied again
    // The grid took a click (leaving the call box looks nothing up), and the
    // history panel put a call into the call box (it is neither cleared on
    // nor looked up); the call box's next focus ends both.
    bool bGridClicked = false;
    bool bChangeBypass = false;
    // From the window's load to its first activation the style chooser is
    // inert, and the first choice in that time is swallowed.
    bool bLoading = true;
    bool bSkipStyleChoice = true;
    // The style in use.
    bool bLabelAbove = true;
    QString sStyleMode;
    qint32 lEditColor = 0xFFFF00, lGridFore = 0, lGridBack = 0xFFFFFF, lGridOdd = 0xFFFFFF;
    // What the grid, history, side panels and layout do for the entry.
    LogWindowSeams &seams() { return *m_seams; }
    // Puts other seams in (a test watching them); the ones in place come back.
    std::unique_ptr<LogWindowSeams> replaceSeams(std::unique_ptr<LogWindowSeams> seams);
    bool bInContact() const { return m_g.focus().contactInProgress(); }
    qint64 lastSavedId() const { return m_lastSavedId; }
    QTimer *Timer1() const { return m_timer; }
    // The window's clock, whose beats run Timer1_Timer.
    SightClock *clock() const { return m_clock; }
    QStatusBar *StatusBar1() const { return m_status; }
    LogWindowServices &services() override { return *m_s; }
    LogViewState &logView() override { return m_logView; }

    // What the grid and the side panels reach of the window.
    QWidget &portWidget() override { return *this; }
    QString filterCall() const override { return sCall; }
    void setFilterCall(const QString &call) override { sCall = call; }
    void bypassNextCallChange() override { bChangeBypass = true; }
    // The log window in front, the keyboard in its call box.
    void handKeysToEntry() override;
    bool satelliteMode() const override { return bSatMode; }
    bool spotCallWaiting() const override { return m_handOvers->spotHandedOver(); }
    bool loading() const override { return bLoading || m_changingStyle || !m_activatedOnce; }
    bool entryHeldForSave() const override { return m_savePending || m_storing; }
    // The focus calls and picked contacts other windows hand over.
    FocusHandOvers &handOvers() { return *m_handOvers; }
    // Satellite mode on or off: the band box shows "SAT" in red, or the
    // radio's band again.
    void ToggleSatelliteMode();
    bool sidePaneOpen() const override { return m_frame->sidePaneOpen(); }
    void setSidePaneSplit(int percent) override { m_frame->setSidePaneSplit(percent); }
    int openSidePaneSplit() const override { return m_frame->openSidePaneSplit(); }
    void setSidePaneFlag(bool open) override { m_frame->setSidePaneFlag(open); }
    std::pair<qint32, qint32> gridColours() const override { return {lGridFore, lGridBack}; }
    bool historyHotTracking() const override { return m_frame->historyHotTracking(); }
    void showStatusPane(int pane, const QString &text) override;

    // What the log style editor reaches of the window.
    StyleLook styleLook() const override;
    void takeStyleLook(const StyleLook &look) override;
    void setHistoryHotTracking(bool on) override { m_frame->setHotTracking(on); }
    void markLayoutChanged() override { bPositionChange = true; }
    void resizeFrame() override { m_frame->resizeme(); }
    void saveCurrentLogStyle() override;

signals:
    void contactSaved(qint64 id);
    // A callbook look-up asks whether the web server has a connection; the
    // answer comes back through InternetCheckAnswered.
    void internetCheckWanted();
    // What the main window's net pane is to show: a picture (402, 403, 404)
    // and, unless it is null, a text.
    void netPaneChanged(int picture, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the entry's parts ask of the window (their hosts' members).
    bool bandTyped() const override { return m_bandTyped; }
    void forgetTypedBand() override { m_bandTyped = false; }
    void markLookedUp(const QString &call) override;
    void showCallContacts() override;
    void dropQuickEntity() override;
    void validateState() override;
    QWidget *entryLabel(const QString &box) const override;
    void setStartStamp(const QDateTime &start) override;
    bool startStamped() const override { return !sNow.isEmpty(); }
    bool windowActive() const override;
    QComboBox &modeBox() override { return *m_mode; }
    QString fixedMode() const override { return sFixedMode; }
    void setFixedMode(const QString &mode) override { sFixedMode = mode; }
    bool editedSinceEntered(const QString &box) const override;
    QString reportedRxFrequencyText() const override;
    QDateTime startStamp() const override { return m_stamp; }

    // The log command's steps. The entry is stored, which may come later when
    // the look-up on logging waits for the web; `after` hears whether it was,
    // the return whether it was stored at once.
    bool AddEntryToLog(std::function<void(bool stored)> after = {});
    bool MakeNewQSO(bool lookup, std::function<void(bool stored)> then = {});
    bool storeNewQSO(const QDateTime &started);
    // While a save waits for its look-up the entry boxes take no input.
    void setEntryHeld(bool held);
    void AfterSave(qint64 id);
    // False when the counter is at its largest and cannot go up.
    bool advanceSerial();
    // The entry boxes that hold what the style in effect put into them: its
    // mode, its default comment, its defaults.
    QSet<QString> boxesHoldingStyleDefaults() const;
    // The reports (sent, received) a contact in `mode` starts with.
    std::pair<QString, QString> defaultReports(const QString &mode) const;
    // The style now in effect: its mode, default comment and defaults
    // replace what the style before put into `previous`.
    void takeStyleDefaults(const QSet<QString> &previous);
    // The style the entry was last arranged for.
    QString m_arrangedStyle;
    bool m_changingStyle = false;
    bool m_activatedOnce = false;
    std::unique_ptr<SavedContactPosts> m_posts;
    QList<QPointer<QWidget>> m_heldBoxes; // disabled while a save waits
    bool m_savePending = false;           // a save waits for its look-up
    bool m_nextStationAfterSave = false;  // the next station asked for meanwhile
    // The store of the contact that waits: run once, by the answer or by
    // the window's close, whichever comes first.
    std::function<void()> m_pendingStore;
    void finishPendingStore();
    bool m_storing = false; // the save reads the boxes (and may ask)
    qint64 m_lastSavedId = -1;

    void buildBoxes();
    // The focus handling of the boxes built, and what it reports taken up.
    void buildEntryFocus();
    void attachGrid();
    // What the window's keys ask of the entry.
    void connectKeys();
    // Connects the grid to the logbook's notices.
    void FollowLogbook();
    // The history tree follows what this window stored or changed.
    void FollowOwnChanges();
    void entryAreaClicked(QMouseEvent *event);
    // The boxes emptied.
    QStringList clearStationBoxes();
    void Calltext_Change();

    void localTimeSwitched();
    void showContestSerial();
    void showLogName();
    void SetDefaultRSTs(const QString &his, const QString &my, const QString &mode) override;
    // The heading and, with the station's position, the distance to `dx`.
    void showHeading(int heading, std::optional<calldata::GeoPoint> dx = std::nullopt) override;
    void showEntryMode();
    QDateTime entryNow() const override;
    QString entryDateText(const QDate &d) const override;
    int message(const QString &text, int icon, int buttons = 0x400) override;
    EntrySnapshot snapshot() const override;
    bool startBoxBlack() const;
    void setBand(const QString &band, bool red) override;
    void focusCallBox() override;
    // The hand-overs of other windows taken into the entry (the clock's
    // share and the hand-over's own event): the picked contact, a new focus
    // call, the Worked Before station's name, QTH, e-mail and YL mark.
    void takeHandOvers();
    void takePickedContact();
    void newDxFocus();
    void workedBeforeHandOff();
    // The entry measured and laid out again in the log font.
    void followLogFont();
    // The check boxes in the entry area's colour.
    void showCheckBoxesInAreaColour();
    void trace(const QString &text) const;
    bool settingFlag(const char *key) const;

    Globals &m_g;
    LogViewState &m_logView;
    const std::unique_ptr<LogWindowServices> m_s;
    QHash<QString, QWidget *> m_boxes;
    QHash<QString, QLabel *> m_labels;
    QLineEdit *m_call = nullptr;
    QComboBox *m_mode = nullptr;
    QComboBox *m_county = nullptr;
    QComboBox *m_event = nullptr;
    QPlainTextEdit *m_comments = nullptr;
    QScrollArea *m_view = nullptr;
    QStatusBar *m_status = nullptr;
    QList<QLabel *> m_panes;
    SightClock *m_clock = nullptr;
    QTimer *m_timer = nullptr; // the clock's timer
    std::unique_ptr<radio::RigConnector> m_rig;

    bool bStartNow = false;
    bool bCallSetByCode = false;
    bool bLogChanged = false;
    QString sFixedMode;
    QString sSerialField;
    QString sSerialTemplate;
    QString tcall, tDXCall;
    qint32 lSerialApplied = 0; // the counter last put into the serial box
    RadioFrequency lShownFrequency = 0;
    RadioFrequency lShownSplitFrequency = 0;
    QDateTime m_stamp; // sNow as a date and time
    QString m_shownLogName;
    int m_shownEntryMode = -1; // automatic entry and local time as last shown
    // The clock's texts as the tick last formatted them: they change once a
    // minute, or with the date style.
    qint64 m_clockMinute = -1;
    QString m_clockHHmm;
    // What the clock's boxes were last checked against: a tick within the
    // same minute that finds these unchanged and no box written since
    // leaves the boxes alone without reading them.
    struct ClockCheck
    {
        qint64 minute = -1;
        qint32 dateStyle = -1;
        bool stamped = false;
        bool operator==(const ClockCheck &) const = default;
    };
    ClockCheck m_clockChecked;
    bool m_clockBoxesWritten = true;
    mutable QDate m_dateTextDay;
    mutable qint32 m_dateTextStyle = -1;
    mutable QString m_dateText;
    EqslSubmission *m_eqsl = nullptr;
    std::unique_ptr<CallComments> m_callComments;
    std::unique_ptr<CallLookup> m_lookup;
    std::unique_ptr<ContactTiming> m_timing;
    std::unique_ptr<ContactSave> m_save;
    std::unique_ptr<LogStyleView> m_style;
    std::unique_ptr<RigReports> m_rigReports;
    std::unique_ptr<LogWindowFrame> m_frame;
    std::unique_ptr<TypedFrequencies> m_typed;
    std::unique_ptr<EntryFocus> m_entryFocus;
    // The box the focus stays in while another window is active.
    WindowSwitchFocus m_switchFocus;
    std::unique_ptr<FocusHandOvers> m_handOvers;
    std::unique_ptr<LogWindowActivation> m_activation;
    bool bSidebarAttachedBuilt = false;
    bool bShownLocalTime = false;
    QSoundEffect *m_wave = nullptr;
    bool bWaveReady = false;
    class OwnSeams;
    std::unique_ptr<LogWindowSeams> ownSeams();
    std::unique_ptr<LogWindowSeams> m_seams;
    LogGrid *m_grid = nullptr;
    QWidget *m_area = nullptr; // the entry area's content
    QLineEdit *m_text1 = nullptr;
    QFrame *m_line1 = nullptr;
    LogWindowKeys *m_keys = nullptr;
    NamedLayoutStore m_layouts;
    EntryArrangement m_arrangement;
    AwardModeGroups m_modeGroups; // the mode table's groups, read with the mode list
    QFont m_windowFont;           // what the arrangement measures in
    bool m_placed = false;
    bool m_unloaded = false;
    // The focus question is open: its own loop runs the clock and the
    // hand-overs, which must not ask again under it.
    bool m_askingAboutFocus = false;
    bool m_defaultsIntoEmptyOnly = false;
};

} // namespace velorin
