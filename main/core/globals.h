#pragma once

#include <QString>
#include <QTime>
#include <array>
#include <memory>

namespace velorin {

class TraceLog;
class SettingsStore;

// Frequencies are counted in 10 Hz units (14.025 MHz is 1402500).
using RadioFrequency = qint32;

// The spot manager's quick filter as flags; stored as digit strings.
struct SpotQuickFilter
{
    // Band flags in stored order: 160, 80, 75, 40, 30, 20, 17, 15, 12, 10, 6, 2 m, 1.25 m.
    static constexpr int BandCount = 13;
    std::array<bool, BandCount> bands{};
    bool band60m = false; // never stored: off at every start
    bool engaged = false;
    bool phone = false;
    bool rtty = false;
    bool cw = false;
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
    bool Devel = false;
    bool LoadErrorDetected = false;
    qint32 lLoadedMainWidth = 0; // twips, as the loader applied it

    // Service endpoints and network state.
    QString StationSiteHost;
    QString SpotListUrl;
    bool WebSpotsDue = false;
    QString SpotPostData;
    QString PingPort;
    QString PingLength;
    QString PingRequest;
    QString WeatherSource;
    bool InternetConnected = false;
    qint16 LiveStatus = 0;

    // Logging.
    QString CurrentLogStyle;
    qint16 LogEntryLayout = 1;
    bool LogFromRadio = true;
    bool LogNeedsRequery = false;
    qint16 BackupCounter = 0;
    QTime HourlyBackupMark;
    QString ReportQslLetterA;
    QString ReportQslLetterB;
    qint32 ReportStartNumber = 1;
    qint16 LabelStartRow = 1;
    qint16 LabelStartColumn = 1;
    QString QslAmplifierText;
    QString LabelAntennaText;
    QString RstCwSent, RstCwReceived;
    QString RstPhoneSent, RstPhoneReceived;
    QString RstLsbSent, RstLsbReceived;
    QString RstRttySent, RstRttyReceived;
    QString RstAmFmSent, RstAmFmReceived;

    // CW and keys.
    qint16 CwElementMs = 100;
    std::array<qint16, 12> MessageKeyCodes{};
    bool OpenCwMacrosPage = false;

    // Radio state.
    RadioFrequency CurrentFrequency = 0;
    RadioFrequency PendingTuneFrequency = 0;
    QString CurrentRig;
    QString CurrentAmplifier;
    QString CurrentRigPower;
    QString CurrentRigPort;
    QString CurrentRigBaud;
    QString CurrentRigParity;
    QString CurrentRigData;
    QString CurrentRigStop;
    QString CurrentCwPort;
    qint16 CurrentPttMethod = 0;
    bool RadioReady = true;
    bool TuneRequested = false;
    qint16 RadioRetryDelay = 5;
    qint16 StartupRadioDelay = 5;
    bool TxOnVfoA = true;
    bool SplitChangePending = false;
    bool SplitOn = false;
    bool pRotorEnabled = false;
    QString CurrentRadioMode;

    // Spectrum window.
    bool SpectrumEnabled = true;
    QString SpectrumView;
    bool SpectrumMarkers = false;
    qint16 EdspLevel = 0;
    QString EdspMode;

    // Time and date.
    double UtcOffsetHours = -7;
    qint32 CurrentYear = 0;
    qint32 CurrentMonth = 0;
    qint32 CurrentDay = 0;

    // Support databases.
    QString BandPlanDb;
    QString SpotListDb;
    QString SpotterDistanceDb;
    QString AntennasDb;
    QString WorldFactsDb;

    // Other program-wide values.
    QString VersionText;
    QString OptionsErrorTitle;
    QString MapDocument;
    double MapReferenceLatitude = 35;
    double MapReferenceLongitude = -100;
    double Pi = 0;
    bool SpotBandFilter = true; // the quick filter's follow-the-radio flag
    bool DXAtlasEnabled = true;
    qint32 NewLogLeft = 0, NewLogTop = 0, OpenLogLeft = 0, OpenLogTop = 0;

    // Focus call and outside windows.
    QString FocusCall;
    QString LatestFocusCall;
    bool ContactInProgress = false;
    QString MoveOutside = QStringLiteral("||");

    // Settings the frame of the writer and loader need.
    QString MyCall;
    bool HelpIsF1 = true;
    bool OpenWindowsOnStart = false;
    bool RestoreDXCall = false;
    QString CurrentLogName;
    QString CurrentRigLetter;
    QString DXSMBFilter;
    QString DXSMMFilter;
    SpotQuickFilter SpotFilter;

    // --- Main window frame: start-up, main tick, openers (mainwindow/) ---
    bool ShuttingDown = false;
    bool StationReady = false;
    bool SettingsDialogOpen = false;
    bool SpotHold = false;
    bool WindowHold = false;
    bool RadioOnline = false;
    bool RadioPollOn = true;
    bool RigRetryStopped = false;
    bool WindowLoadPending = false;
    bool SpeechAvailable = false;
    bool AllowPings = false;
    bool LogChanged = false;
    bool WebOnline = false;
    bool WebOffline = false;
    bool SendoraSpotsDue = false;
    bool IntervalSpotsDue = false;
    qint16 CaptionHeightDelta = 0; // twips
    qint16 OSPlatformNumber = 2;
    qint32 MainWindowHeight = 0; // twips, as the main window stands
    qint32 MainWindowWidth = 0;
    QString CurrentRigInterface = QStringLiteral("none");
    RadioFrequency CurrentSplitFrequency = 0;
    RadioFrequency PendingSplitFrequency = 0;
    qint16 UtcTimeHHMM = 0;
    QString UtcTimeText;
    qint32 UtcDay = 0, UtcMonth = 0, UtcYear = 0;
    QString UtcDateText;
};

// The one instance of the program's global state.
Globals &globals();

// Gives the global state its start values; DataPath must be set first.
void InitGlobals(Globals &g);

// The built-in host of the station web site service; a setting may replace it.
QString DefaultStationSiteHost();

} // namespace velorin
