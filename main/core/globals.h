#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <array>
#include <memory>

#include "main/core/analyzerreceiver.h"
#include "main/core/analyzersettings.h"
#include "main/core/antennarotorstate.h"
#include "main/core/awardwindowlayouts.h"
#include "main/core/backupstate.h"
#include "main/core/bandspotterlook.h"
#include "main/core/bandspotterwindows.h"
#include "main/core/clipmodes.h"
#include "main/core/clusterlinkstate.h"
#include "main/core/companionswitches.h"
#include "main/core/contestserial.h"
#include "main/core/ctyfileage.h"
#include "main/core/currentradio.h"
#include "main/core/currentreport.h"
#include "main/core/digitalenginechoice.h"
#include "main/core/digitalmodestate.h"
#include "main/core/dxtrackerstate.h"
#include "main/core/externalpresence.h"
#include "main/core/focuscallstate.h"
#include "main/core/fontchanges.h"
#include "main/core/instantwebactivity.h"
#include "main/core/keyingspeed.h"
#include "main/core/labelprinterstate.h"
#include "main/core/lastclusterspot.h"
#include "main/core/liveservice.h"
#include "main/core/livesitechoices.h"
#include "main/core/mapview.h"
#include "main/core/morsekeyboardnotices.h"
#include "main/core/notepadplace.h"
#include "main/core/openlogbook.h"
#include "main/core/outsidewindowset.h"
#include "main/core/popuplook.h"
#include "main/core/psktuning.h"
#include "main/core/quickfilterdigits.h"
#include "main/core/radiofrequency.h"
#include "main/core/radioserverstate.h"
#include "main/core/radioswitches.h"
#include "main/core/recordersettings.h"
#include "main/core/reportsettings.h"
#include "main/core/riglink.h"
#include "main/core/ruleprofilechoice.h"
#include "main/core/smeterupload.h"
#include "main/core/soundswitches.h"
#include "main/core/spotfolderchoice.h"
#include "main/core/spotgridquery.h"
#include "main/core/spotliststate.h"
#include "main/core/spotlookupswitches.h"
#include "main/core/spotmanagerchoices.h"
#include "main/core/storedtables.h"
#include "main/core/telnetnodechoice.h"
#include "main/core/timezonestate.h"
#include "main/core/tncportchoice.h"
#include "main/core/tunerwindowstate.h"
#include "main/core/waslookupactivity.h"
#include "main/core/windowplaces.h"

namespace velorin {

class TraceLog;
class SettingsStore;

// The voice options of "SpeakControl" as the speaking code tests them.
struct VoiceFlags
{
    bool VoiceSpotManager = false;
    bool VoiceAdvancedLog = false;
    bool VoiceHour = false;
    bool VoiceHalfHour = false;
    bool VoiceWindowCaption = false;
    bool VoiceRigStatus = false;
    bool VoiceInstantWebPage = false;
    bool VoiceSetBearing = false;
    bool VoiceGetBearing = false;
    bool VoiceSpotActions = false;
    bool VoiceDialogs = false;
    bool VoiceLocalTime = false;
};

// One radio's set-up; radios A to D keep theirs in sections "RigA".."RigD".
struct RigSetup
{
    QString RigName;
    QString CurrentRig;
    qint16 CurrentRigManufacturer = 0;
    QString CurrentAmplifier;
    QString RigPower;
    QString RigPort;
    QString RigBaud;
    QString RigAddress;
    QString RigData;
    QString RigParity;
    QString RigStop;
    QString RigHandshaking;
    bool SignalLevelMeterOn = false;
    QString CWSideband;
    QString BWFilterChoices;
    QString BWFilterDefaults;
    QString CWLine;
    bool CWSame = false;
    QString CWPort;
    qint16 PTTControl = 0;
    QString PTTPort;
    QString PTTDTRPort;
    qint16 PTTDelay = 0;
    qint16 CWPassivePitch = 0;
    bool NoCWOnExit = false;
};

// The process-wide state of the main program. Every window reads and writes
// it on the user-interface thread; the settings loader overwrites the members
// that have a settings key.
struct Globals
{
    // Entry: data folder, trace log, switches.
    QString DataPath;
    std::shared_ptr<TraceLog> TraceFile;
    std::shared_ptr<SettingsStore> Settings;
    bool NoInit = false;
    bool NoWindows = false;
    bool NoRadio = false;
    bool NoSplash = false;
    bool NoExpress = false;
    QString LogbookSwitch; // the logbook the command line names, opened at start
    bool Devel = false;
    bool LoadErrorDetected = false;
    // No marker of a running program was left by the last run.
    bool LastRunEndedCleanly = false;
    qint32 lLoadedMainWidth = 0; // twips, as the loader applied it

    // Service endpoints and network state.
    QString StationSiteHost;
    QString SpotListUrl;
    QString SpotPostData;
    QString PingPort;
    QString PingLength;
    QString PingRequest;
    QString WeatherSource;

    // Logging.
    OpenLogbook Log;
    // The places and sizes the log dialogs last closed at, for this run only
    // (pixels; 0: none yet). Open Log and Save Log As share theirs.
    qint32 OpenLogLeft = 0, OpenLogTop = 0, NewLogLeft = 0, NewLogTop = 0;
    qint32 LogDialogWidth = 0;
    qint32 LogDialogHeight = 0;
    qint32 NewLogDialogWidth = 0;
    qint32 NewLogDialogHeight = 0;
    qint16 LogEntryLayout = 1;
    // Automatic entry: the log window follows the clock and the radio; off,
    // its boxes show red and keep what the operator types. Station Settings'
    // "Time Entry" and the log window's manual-entry tool switch it.
    bool LogFromRadio = true;
    QString ReportQslLetterA;
    QString ReportQslLetterB;
    qint32 ReportStartNumber = 1;
    CurrentReport Report;
    ReportSettings Reports;
    QString QslAmplifierText;
    QString LabelAntennaText;
    QString RstCwSent, RstCwReceived;
    QString RstPhoneSent, RstPhoneReceived;
    QString RstLsbSent, RstLsbReceived;
    QString RstRttySent, RstRttyReceived;
    QString RstAmFmSent, RstAmFmReceived;

    // CW and keys.
    KeyingSpeed Keying;
    std::array<qint16, 12> MessageKeyCodes{};

    // Radio state: the current radio, antennas and rotor of its band. The
    // radio's own code writes the current radio (RigWriteAccess); the windows
    // read it here and ask for changes through RigRequests.
    const CurrentRadio &Rig() const { return m_rig; }
    AntennaRotorState Antennas;
    bool bExpressSetupOpen = false;
    // Polling and S-meter readings of the radio server; copies of the state
    // share them.
    std::shared_ptr<RadioServerState> RadioServer = std::make_shared<RadioServerState>();
    bool TuneRequested = false;
    qint16 RadioRetryDelay = 5;
    qint16 StartupRadioDelay = 5;
    bool TxOnVfoA = true;
    bool SplitChangePending = false;

    // Spectrum window.
    bool SpectrumEnabled = true;
    AnalyzerSettings Spectrum;
    // The receiver the display follows; copies of the state share it.
    std::shared_ptr<AnalyzerReceiver> SpectrumRx = std::make_shared<AnalyzerReceiver>();
    qint16 EdspLevel = 0;
    QString EdspMode;

    // Time and date.
    TimeZoneState TimeZone;
    // --- Station settings: values the dialog keeps in memory only ---
    // The Morse keyboard hears saved CW messages here; copies share it.
    std::shared_ptr<MorseKeyboardNotices> MorseNotices = std::make_shared<MorseKeyboardNotices>();
    // Editors of stored tables tell the holders of copies here; copies of
    // the state share it.
    std::shared_ptr<StoredTables> Tables = std::make_shared<StoredTables>();
    bool CallbookChanged = false; // the main tick hands the callsign control its settings again
    // The open modem window and whether it is the active one; copies of the
    // state share it.
    std::shared_ptr<DigitalModeState> DigitalMode = std::make_shared<DigitalModeState>();
    bool LogAllCaps = false; // "logAllCaps": the log writes its text in capitals
    qint32 CurrentYear = 0;
    qint32 CurrentMonth = 0;
    qint32 CurrentDay = 0;

    // Support databases.
    QString BandPlanDb;
    QString SpotListDb;
    QString SpotterDistanceDb;
    QString AntennasDb;
    QString WorldFactsDb;
    bool FactbookMapsMissing = false;
    bool NoIgnoredSegments = true;

    // Other program-wide values.
    QString VersionText;
    QString OptionsErrorTitle;
    double Pi = 0;
    bool DXAtlasEnabled = true;

    // The focus call and what goes with it (its spot, its bearing, the Worked
    // Before window).
    FocusCallState &focus() { return FocusOwner; }
    const FocusCallState &focus() const { return FocusOwner; }
    FocusCallState FocusOwner;
    // Where the log companions and award windows were closed last.
    WindowPlaces &places() { return PlacesOwner; }
    const WindowPlaces &places() const { return PlacesOwner; }
    WindowPlaces PlacesOwner;
    // The windows that open outside the main window.
    OutsideWindowSet &outside() { return OutsideOwner; }
    const OutsideWindowSet &outside() const { return OutsideOwner; }
    OutsideWindowSet OutsideOwner;

    // Automatic time update of the station settings; off at every start.
    bool TimeAutoUpdate = false;

    // The options the settings keep, by group. Each is filled by
    // LoadGlobalSettings (or the staged load) and written back by
    // SaveGlobalSettings; the table in settingkeys.cpp gives key and default.

    // The four radio set-ups, A to D.
    std::array<RigSetup, 4> Rigs{};

    // Main window, toolbars and general options.
    // The log grid's All Contacts as last saved; LogViewState keeps it
    // while the program runs.
    bool LogAllContacts = false;
    bool ButtonText = false;
    QString ToolbarStatus;
    QString BandbarStatus;
    QString BandbarPlusStatus;
    QString ModebarStatus;
    QString EditbarStatus;
    QString LogbarStatus;
    QString RigbarStatus;
    QString SplitbarStatus;
    QString AudioStatus;
    QString LiveControlStatus;
    // The Tuner window's place, size, pads and dial marks.
    TunerWindowState Tuner;
    bool ShowToolbar = false;
    bool ShowBandbar = false;
    bool ShowBandPlusbar = false;
    bool ShowModebar = false;
    bool ShowAudio = false;
    bool ShowLiveControl = false;
    bool ShowEditbar = false;
    bool ShowLogbar = false;
    bool ShowRigbar = false;
    bool ShowSplitbar = false;
    QString RotorPstRotatorIP;
    qint32 RotorPstRotatorPort = 0;
    bool RunInSystemTray = false;
    bool DisplayToolTips = false;
    bool ModeTracking = false;
    qint16 DXSMSelector = 0;
    qint32 DXSMHLines = 0;
    qint32 DXSMSingleClick = 0;
    qint32 DXSMHideUnderlines = 0;
    qint32 SendoraSpotFilter = 0;
    qint32 DXSMFore = 0;
    qint32 DXSMBack = 0;
    QString TenTecPath;
    QString CustomPTTCATA; // radio A only

    // Spot manager, RTTY, Entity Status, TNC and station identity.
    QString RTTYMode;
    QString RTTYLogMode;
    qint32 RTTYOffset = 0;
    // The PSK window's carrier in hertz, the offset while it is open: kept
    // apart, so the RTTY offset stays the operator's setting.
    QString ModemPort;
    qint16 LogUseFocusCall = 0;
    bool RemoteDataLookupOnLog = false;
    bool LookUpBearingsInCallbook = false;
    bool RestoreDXCall = false;
    QString TNCModel;
    TncPortChoice TNCPort;
    QString TNCBaud;
    QString TNCData;
    QString TNCParity;
    QString TNCStop;

    // Station identity, location and e-mail.
    QString MyCall;
    // MyCall as the settings gave it at start-up: a logbook without an
    // operator gives it back, whatever a later save stored.
    QString StartCall;
    QString MailMyName;
    QString MailTo;
    QString MyName;
    QString MyAddress1;
    QString MyAddress2;
    QString MyState;
    QString MyZip;
    QString MyCity;
    QString MyContinent;
    QString MyGridSquare;
    QString MyCQZone;
    QString MyITUZone;
    QString MyCountry;
    QString MyCounty;
    bool UseLocalTime = false;
    qint32 LicenseClass = 0;
    QVariant MyLongitude;
    QVariant MyLatitude;

    // Tuning dial, telnet cluster and CW.
    bool TelnetAutoStart = false;
    bool TelnetAutoSend = false;
    bool TelnetNeverDisconnect = false;
    QString CWMessageHK1;
    QString CWMessageHK2;
    QString CWMessage1;
    QString CWMessage2;
    QString CWMessage3;
    QString CWMessage4;
    QString CWMessage5;
    qint16 CWStep = 0;
    QString CWMessage6;
    QString CWMessage7;
    QString CWMessage8;
    bool FahrnsworthOn = false;
    // The contest serial ("ContestCounter").
    ContestSerial &contestSerial() { return ContestSerialOwner; }
    const ContestSerial &contestSerial() const { return ContestSerialOwner; }
    ContestSerial ContestSerialOwner;
    QString CWWinKeyerA;
    QString CWWinKeyerB;
    QString CWWinKeyerC;
    QString CWWinKeyerD; // each radio keeps its own keyer text
    bool Send0AsT = false;
    qint16 SerialLength = 0;

    // Start-up, web clusters, mail and pager.
    bool HideProperties = false;
    bool OpenWindowsOnStart = false;
    QString MyURL;
    QString PingHost;
    bool AllowPings = false;
    QString WebClusterURLCustom;
    QString WebClusterURLAnn;
    QString WebClusterURLWWV;
    qint16 WebClusterUpdateIntervalMins = 0;
    QString WebClusterSendSpot;
    QString VelorinURL;
    QString MailHost;
    QString MailMyAddress;
    QString PagerHost;
    QString PagerPin;
    bool PagerNumeric = false;
    QString PagerAccessNumber;
    QString PagerBeeperNumber;
    QString PagerMaxCharsPerBlock;
    QString PagerBeeperWaitTime;
    qint16 PagerMinTime = 0;
    QString PagerPort;
    QString PagerBaud;
    QString PagerMailTo;
    bool PagerSendEmailinLieu = false;
    bool PagerAsEmail = false;
    bool FastSystem = false;
    bool NoRigTimeout = false;

    // Packet cluster, own spots and telnet options.
    QString PacketNode;
    QString PacketNotes;
    QString PacketConnect;
    QString PacketDisconnect;
    QString PacketGetDX;
    QString PacketGetWWV;
    QString PacketShowUsers;
    bool CommandCtlc = false;
    bool CommandEsc = false;
    bool PagerSendPacketMessage = false;
    qint16 SpotDestination = 0;
    bool TelnetKeepAlive = false;
    bool Echo1 = false;
    bool Echo2 = false;
    bool Echo3 = false;
    bool Echo4 = false;

    // Station web site, instant web page and side panels.
    bool IncludeLatestLogged = false;
    // Whether S-meter readings go up to the site, and their calibration.
    SMeterUpload SMeter;
    ClipModes Clips; // auto recording, and the rate the last clip played at
    bool ShowGoogleMap = false;
    bool IWPHeader = false;
    bool ShowBio = false;
    bool ShowWeather = false;
    qint32 ALShortcut = 0; // as last saved; LogViewState keeps it while the program runs
    QString LPTControlParms;

    // Window placement and view choices.
    qint32 MapLeft = 0;
    qint32 MapTop = 0;
    qint32 MapWidth = 0;
    qint32 MapHeight = 0;
    QString LogAddLocalSpot;
    QString EQSLParms;
    bool SetLogTime = false;
    qint16 LogPreferred = 0;
    qint32 DetailMapLeft = 0;
    qint32 DetailMapTop = 0;
    qint32 DetailMapWidth = 0;
    qint32 DetailMapHeight = 0;
    qint32 QSLDesignerLeft = 0;
    qint32 QSLDesignerTop = 0;
    qint32 LabelDesignerLeft = 0;
    qint32 LabelDesignerTop = 0;
    qint32 AwardWACLeft = 0;
    qint32 AwardWACTop = 0;
    qint32 AwardWASLeft = 0;
    qint32 AwardWASTop = 0;
    bool AwardDXCCSumOpen = false;
    bool LogLookupFullName = false;
    bool LogLookupAuto = false;
    bool LogSidebarAttached = true;
    qint32 DXTrackerTop = 0;
    qint32 DXTrackerLeft = 0;
    qint32 DXTrackerHeight = 0;
    qint32 DXTrackerWidth = 0;
    qint32 BandSpotterTop = 0;
    qint32 BandSpotterLeft = 0;
    qint32 BandSpotterHeight = 0;
    qint32 BandSpotterWidth = 0;
    // QSO Edit: the contact its single delete removed, for outside programs.
    struct DeletedContact
    {
        QString logName, call, frequency, date, time;
    } DeletedContactNotice;

    // Log options, background picture and diagnostics.
    CompanionSwitches Companions;
    bool TNCForceCmd = false;
    bool LogEventModel = false;
    bool DisplayBackgroundPicture = false;
    QString DisplayPicturePath;
    qint16 DisplayPictureScale = 0;
    QString DisplayPicturePosition;
    bool LogTavrix = false;
    qint16 LeaveQSOData = 0;

    // CW keying speeds.
    qint16 CodeInterval = 0;

    // Spot sources, spot retention and maps.
    bool AutoWebUpdate = false;
    bool WebClusterEnable = false;
    bool AutoSendoraUpdate = false;
    bool SendoraSpotEnable = false;
    bool UseInterval = false;
    qint16 NumberMapPins = 0;
    qint16 MaxDaysRetain = 0;
    qint16 MinSpotsRetain = 0;
    bool SelectLatest = false;
    QString RigAntChoice;
    bool ShowSunriseSunset = false;

    // Callbook sources and designers.
    QString CDSource;
    QString CDDXDrive;
    QString CDDXSource;
    QString CDDrive;
    SpotFolderChoice SpotFolders;
    MapView Map;
    QuickFilterDigits QuickFilterStored;
    SpotGridQuery SpotGrid;
    RuleProfileChoice NotifyRules;
    BandSpotterWindows BandSpotters;
    BandSpotterLook BandSpotterDrawing;
    DXTrackerState DXTracker;
    TelnetNodeChoice TelnetNode;
    QString GoListPath;
    bool GoListUse = false;
    bool GoListQuiet = false;
    QString QRZPassword;
    bool TimeAtBeacon = false;
    bool TimeAtInterval = false;
    AwardWindowLayouts AwardLayouts;

    // Fonts, notify rules and spotters.
    QString LogFontName;
    qint16 LogFontSize = 0;
    bool LogFontBold = false;
    bool LogFontItalic = false;
    QString WebClusterFontName;
    qint16 WebClusterFontSize = 0;
    bool WebClusterFontBold = false;
    bool WebClusterFontItalic = false;
    bool ModeUseSpotHint = false;

    // The label printers the print server offers.
    LabelPrinterState &labelPrinters() { return LabelPrinterOwner; }
    const LabelPrinterState &labelPrinters() const { return LabelPrinterOwner; }
    LabelPrinterState LabelPrinterOwner;
    PskTuning Psk;

    // Report settings and printing.
    QString QSLMessage;
    QString LogComplexOrder;
    // The WAS status window's look-ups, and whether the instant web page is
    // building: each one's timer waits for the other.
    WasLookupActivity &wasLookup() { return WasLookupOwner; }
    const WasLookupActivity &wasLookup() const { return WasLookupOwner; }
    WasLookupActivity WasLookupOwner;
    InstantWebActivity &instantWeb() { return InstantWebOwner; }
    const InstantWebActivity &instantWeb() const { return InstantWebOwner; }
    InstantWebActivity InstantWebOwner;
    QString TelnetURL;
    bool TimeAtStartup = false;

    // Program-wide options and backups.
    bool HelpIsF1 = true;
    bool ExpressSetupOff = false;
    bool ConnectOnStart = false;
    bool IgnoreInternetErrors = false;
    bool BackupWhenChanges = false;
    bool BackupOnShutdown = false;
    BackupState Backups;
    QString BackupLogAutoPath;
    QString BackupLogShutdownPath;
    qint16 BackupLogAutoPrompt = 0;
    qint16 BackupLogShutdownPrompt = 0;
    qint16 BackupAutoType = 0;
    CtyFileLastUsed CtyLastUsed;
    bool KM = false;
    bool ToneOn = false;
    qint16 Sidetone = 0;
    bool LogDupeAlert = false;
    qint32 LogLookupType = 0;
    qint32 LogStartTimeType = 0;
    NotepadPlace Notepad;

    // Outside programs.
    QString MixWParms;
    QString ExtParms;
    QString ExtParmsTip;
    QString Ext1Parms;
    QString Ext1ParmsTip;
    QString Ext2Parms;
    QString Ext2ParmsTip;
    bool MixWEnabled = false;
    bool ExtEnabled = false;
    bool Ext1Enabled = false;
    bool VLVPCloseOnExit = false;
    bool Ext2Enabled = false;
    bool MixWAlwaysOnTop = false;
    bool HamCapAlwaysOnTop = false;
    bool CATAutoSwitch = false;
    bool CATAutoSwitch1 = false;
    bool CATAutoSwitch2 = false;
    bool CATAutoSwitch3 = false;
    QString DXAtlasParms;
    QString SpeakControl;
    QString SpeakGreeting;

    // Radio server and network radios.
    QString RemoteParms;
    bool RemoteEnabled = false;
    qint32 CWTimeoutDelay = 0;
    QString RigRefreshFactor;
    bool RigEventsOK = false;
    bool Synchronize = false;
    bool EnableDualReceiver = false;
    // The current radio's address, port, keyer and whether it is remote.
    RigLink Link;
    QString RadioIPA;
    QString RadioIPB;
    QString RadioIPC;
    QString RadioIPD;
    QString RadioPortA;
    QString RadioPortB;
    QString RadioPortC;
    QString RadioPortD;
    // Radio A to D's address, port and keyer text by index (0 is A).
    QString &radioIp(int r) { return *std::array{&RadioIPA, &RadioIPB, &RadioIPC, &RadioIPD}[r]; }
    QString &radioPort(int r)
    {
        return *std::array{&RadioPortA, &RadioPortB, &RadioPortC, &RadioPortD}[r];
    }
    QString &cwWinKeyer(int r)
    {
        return *std::array{&CWWinKeyerA, &CWWinKeyerB, &CWWinKeyerC, &CWWinKeyerD}[r];
    }

    // Station web site, audio and display formats.
    bool VelorinLive = false;
    bool VelorinLiveEmail = false;
    LiveSiteChoices LiveSite;
    QVariant UseExternalAudioEditor;
    QString ExternalAudioEditorPath;
    bool AskToUploadLogbook = false;
    bool MirrorLog = false;
    QString SMeterCalibrationMobile;
    // Where the phone link listens: empty for every local address.
    QString MobileListenAddress;
    qint32 FrequencyFormat = 0;
    qint32 DateFormat = 0;
    bool AudioUpload = false;
    bool SpectrumMono = false;
    bool AudioSpectrum = false;
    QString GmailAddress;
    bool CalendarEnabled = false;
    RecorderSettings Recorder;
    PopupLook Popup;
    bool TwitterEnable = false;

    // Digital-mode programs.
    DigitalEngineChoice UseMMTTY;
    QString MMTTYPath;
    QString FldigiPath;
    qint32 FldigiPort = 7362; // fldigi's XML-RPC server on this machine
    QString MMVARIPath;
    // The LoTW signing program; empty: tqsl on the search path.
    QString TQSLPath;
    qint32 MMTTYThrottle = 0;
    qint32 MMTTYSendMode = 0;

    // Read at start-up, written by others: the VoIP devices and levels (Live
    // Settings), two reopen flags (the close's record of open windows), the
    // spot font and skin (Program Settings). "TimeUpdateInterval" is never
    // written back; "PagerEnabled" is always on after loading.
    qint32 pVoIPInA = 0;
    qint32 pVoIPOutA = 0;
    qint32 pVoIPInB = 0;
    qint32 pVoIPOutB = 0;
    qint32 pVoIPInC = 0;
    qint32 pVoIPOutC = 0;
    qint32 pVoIPInD = 0;
    qint32 pVoIPOutD = 0;
    qint32 VoIPInLevelA = 0;
    qint32 VoIPOutLevelA = 0;
    qint32 VoIPInLevelB = 0;
    qint32 VoIPOutLevelB = 0;
    qint32 VoIPInLevelC = 0;
    qint32 VoIPOutLevelC = 0;
    qint32 VoIPInLevelD = 0;
    qint32 VoIPOutLevelD = 0;
    bool MMTTYOpenOnStart = false;
    bool ClockOpenOnStart = false;
    bool PagerEnabled = false;
    qint16 TimeUpdateInterval = 0;
    QString SpotFontName;
    qint16 SpotFontSize = 0;
    bool SpotFontBold = false;
    bool SpotFontItalic = false;
    qint32 SkinIndex = 0;
    // --- Core helpers: band memory, time, voice flags, tune history, backup ---
    std::array<RadioFrequency, 28> LastBandFrequency{}; // one per bandspread segment, never saved
    QString UtcTimeText;                                // "HHMM", kept by the main tick
    qint32 UtcTimeNumber = 0;
    VoiceFlags Voice;
    // --- Main window frame: start-up, main tick, openers (mainwindow/) ---
    bool ShuttingDown = false;
    bool StationReady = false;
    bool SettingsDialogOpen = false;
    // A not-responding prompt waits for the operator: so does the main tick.
    bool DevicePromptOpen = false;
    bool RigRetryStopped = false;
    bool SpeechAvailable = false;
    // The label designer is loaded (the main tick closes it on a Dymo sheet).
    bool LabelDesignerLoaded = false;
    SoundSwitches Sound;
    qint16 CaptionHeightDelta = 0; // twips
    qint16 OSPlatformNumber = 2;
    qint32 MainWindowHeight = 0; // twips, as the main window stands
    qint32 MainWindowWidth = 0;
    qint32 UtcDay = 0, UtcMonth = 0, UtcYear = 0;
    QString UtcDateText;
    // --- DX spot intake (spots/) ---
    // The spot list's holds, folders and changes; copies of the state (tests
    // keep one to restore) share it, as they share the settings store.
    std::shared_ptr<SpotListState> SpotList = std::make_shared<SpotListState>();
    // The packet and telnet links' states, shared by copies like the spot list.
    std::shared_ptr<ClusterLinkState> Cluster = std::make_shared<ClusterLinkState>();
    // --- Notify rule engine (spots/rules/) ---
    // (Its alert queues are AlertQueues, held by the main window.)
    bool RulesSuspended = false;
    ExternalPresence Externals;
    // --- DX spot manager window (spots/manager/) ---
    SpotManagerChoices SpotManager;
    SpotLookupSwitches LookupSwitches;
    // --- Notify rules (spots/notifyrules/) ---
    // --- Cluster connections (spots/cluster/) ---
    LastClusterSpot LastSpot;
    // --- Log window contact entry (logwindow/) ---
    // --- Program Settings (settings/) ---
    // Told by the dialog's OK; each window follows its own font. Copies share it.
    std::shared_ptr<FontChanges> Fonts = std::make_shared<FontChanges>();
    bool ForceOrlimb = false; // this run only, never stored
    // --- Main window commands: station services, recorder, site (mainwindow/) ---
    // The site service and its VoIP line as switched on.
    LiveService Live;
    // --- Main window commands (mainwindow/commands/) ---
    bool bDXSMMenuSelected = false; // the "DX Spot Manager" menu item is highlighted
    // Mode tracking, split direction and voice keyer of the bars; copies
    // of the state share them.
    std::shared_ptr<RadioSwitches> Switches = std::make_shared<RadioSwitches>();
    bool bPreviewFlag = false; // the QSL card designer opens on its preview
    // --- QSL card designer (designers/qsl/) ---
    QString QSLTemplatesURL;  // the maker's page of shared QSL templates
    QString QSLTemplatesMail; // where submitted QSL templates go
private:
    friend struct RigWriteAccess;
    CurrentRadio m_rig;
};

// The one instance of the program's global state.
Globals &globals();

// Gives the global state its start values; DataPath must be set first.
void InitGlobals(Globals &g);

// The built-in host of the station web site service; a setting may replace it.
QString DefaultStationSiteHost();
// The station web site's spot list page on `host`.
QString SpotListUrlOf(const QString &host);

} // namespace velorin
