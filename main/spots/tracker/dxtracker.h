#pragma once

#include "main/core/widgets/commandtable.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/spots/rules/dxtrackermeters.h"
#include "main/spots/tracker/trackerlogic.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QMediaPlayer;
class QSoundEffect;
class QAudioOutput;

namespace velorin {
struct Globals;
class OwnKeyPresses;
namespace canvas {
class Pic;
}
} // namespace velorin

namespace velorin::radio::tracker {

// What the DX Tracker asks of the radio control, the spot list and the desktop.
class TrackerLinks
{
public:
    virtual ~TrackerLinks() = default;
    // A reported frequency as shown (moved by the RTTY offset in RTTY).
    virtual RadioFrequency shownFrequency(RadioFrequency reported) = 0;
    // The shared key handlers; true when they took the key.
    virtual bool splitKey(QKeyEvent &event) = 0;
    virtual bool functionKey(QKeyEvent &event) = 0;
    virtual bool globalKey(QKeyEvent &event) = 0;
    // The callsign control's beacon band.
    virtual void setBeaconBandOffset(qint16 offset) = 0;
    // The radio server controls the radio.
    virtual bool radioReady() = 0;
    // Stores the alarm spot; false, said in the trace log, when it could not.
    virtual bool storeAlarmSpot(RadioFrequency frequency) = 0;
    // Runs the notify rules over the spots not yet tested.
    virtual void applyRules() = 0;
    // A message to the operator; the file dialogs (empty: cancelled).
    virtual void message(const QString &text) = 0;
    // A note to the operator, with the information icon.
    virtual void notice(const QString &text) = 0;
    virtual QString openFile(const QString &title, const QString &folder) = 0;
    virtual QString saveFile(const QString &title, const QString &folder) = 0;
    // Milliseconds on a clock that never jumps (tests step their own).
    virtual qint64 steadyMs();
    // The desktop's bell, when no alarm sound file is there.
    virtual void bell();
};

// The DX Tracker: a list of watched frequencies (meters) on a frequency
// chart with a level bar each, a scan that tunes the radio from one to the
// next at a dwell time, S-meter alarms and .sca scan files. One widget for
// the frame (Form57) and the outside twin (Form78).
class Form57 : public QMainWindow,
               public spots::DXTrackerMeters,
               public CommandDispatch,
               public ToolDispatch
{
    Q_OBJECT

public:
    Form57(Globals &g, std::unique_ptr<TrackerLinks> links, QWidget *parent = nullptr);
    ~Form57() override;

    // --- Controls ---
    QToolBar *CommandBars1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    canvas::Pic *Pic1 = nullptr; // chart
    canvas::Pic *Pic2 = nullptr; // meters
    QLabel *panel1 = nullptr, *panel2 = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *RightMouse = nullptr, *Rules = nullptr, *PopupBand1 = nullptr, *PopupBand2 = nullptr;
    QAction *tool(const QString &name) const;
    QAction *command(int id) const;

    // --- Public procedures other windows call ---
    void SetMe(qint16 red, qint16 green, qint16 blue, bool square, RadioFrequency frequency,
               const QString &label, RadioFrequency splitFrequency) override;
    Q_INVOKABLE void ResetMe();
    void ReDoMeters() override;
    void CurrentMeter(qint16 which, bool alarm) override;
    Q_INVOKABLE void SaveMe();
    Q_INVOKABLE void SaveMeAs();
    Q_INVOKABLE void LoadMe(bool loadHere);
    qint16 GetScanPosition() override { return iScanPosition; }
    qint16 GetLatestMeter() override;
    RadioFrequency GetCurrentFrequency() const;
    bool GetAlarmStatus(qint16 which) const;
    qint16 GetBinFromFrequency(RadioFrequency frequency, const QString &call) override;
    void ZOrder(int position) override;

    // Replaces the meters by a scan file's; false, with the tracker as it
    // was and a message, when the file does not read.
    bool LoadScanFile(const QString &path, bool loadHere);
    void SelectSpan(int index);

    // --- Radio server events ---
    void cmnTavrix_NewFrequency(RadioFrequency frequency);
    void cmnTavrix_NewSplitFrequency(RadioFrequency frequency);
    void cmnTavrix_RigSignalStrength(qint16 value);
    void BeaconChange(const QString &call);

    // --- Commands, tools, mouse ---
    void execute(int id);
    bool knowsCommand(int id) const override { return m_commandTable.routes(id); }
    void toolClick(const QString &name);
    bool knowsTool(const QString &name) const override;
    void chartMouse(int action, int x, int y);
    void meterMouse(int action, int x, int y);
    void scanTick();
    // Runs the activation (the first one lets the radio's reports in).
    void activate();

    // --- State (names as the other windows know them) ---
    const QList<Meter> &meters() const { return m_meters; }
    qint16 iSigMeters = 0;
    qint16 iScanPosition = 1;
    RadioFrequency lCenterFrequency = 0;
    double vCenterPixel = 0;
    double vLastCenterPixel = 0;
    qint32 lSpan = 300;
    qint32 lLastSpan = 300;
    int iLabelMargin = 20;
    int iMouseX = 0, iMouseY = 0;
    bool bScanning = false;
    qint64 lNextStepTime = 0; // on the steady clock, ms
    qint32 iDwellTime = 100;  // hundredths of a second
    bool bBeaconScan = false;
    bool bStopOnAlarm = true;
    bool bIgnoreAlarms = false;
    bool bSpotOnAlarm = false;
    bool bAlarmSound = false;
    bool bAlarmWave = false;
    bool bHandCursor = false;
    bool bHoldFrequency = true;
    bool bHoldMeters = true;
    RadioFrequency lLastMainFrequency = 0;
    RadioFrequency lLastSplitFrequency = 0;
    int lMainPointerPixel = 0;
    int lSplitPointerPixel = 0;
    bool bSplitScan = false;
    bool bViewSignal = true;
    // The radio has reported the frequency of the bin the scan stepped to:
    // a reading that arrives before that was taken on the bin before.
    bool bBinReached = true;
    QString sScanFile;
    QString sLastAlarmFrequency;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void routeCommands();
    CommandTable m_commandTable;
    // The scan's last tune, as asked of the radio.
    struct ScanTune
    {
        RadioFrequency frequency = 0;
        RadioFrequency split = 0;
        bool endedSplit = false;
        bool commandedMode = false;
    };
    void withdrawScanTune();
    std::optional<ScanTune> m_scanTune;
    void buildControls();
    void buildCommandBar();
    void buildMenus();
    void setCaption(const QString &text);
    void showCenter();
    int chartHeight() const;
    int chartWidth() const;
    int meterHeight() const;
    int meterWidth() const;

    // Chart and meter canvases.
    void ReDoChart(bool rebuildMeters);
    void DrawFrequencyScale();
    void ReDoBins(bool force);
    void addBall(int meter);
    void addObject(const canvas::CanvasObject &o);
    void rebuildBalls();
    void repaintChart();
    void repaintMeters();
    void ReDoMeterCanvas();
    void DrawMeter(int index, bool alarm);
    void CreateThresholdLine();
    void ShiftMarkers(double offset);
    void layoutCanvases();
    // Chart width and height and meter height, in pixels, as the canvases
    // stand now and as the last layout took them.
    std::array<int, 3> canvasSizes() const;
    bool layoutDue() const;
    void MarkSpanItem();

    // Scan and tuning.
    void movePointer(RadioFrequency shown, RadioFrequency &last, int &row);
    // The radio's frequency as the centre of a chart that has none yet.
    void takeCentre(RadioFrequency frequency);
    void tuneTo(int meter);
    // The chart row's frequency, pending for the split VFO while a split
    // bin is scanned, else for the main VFO.
    void tuneToRow(int y, int height);
    // Puts the radio into split for a split bin, or ends the split, once.
    void setTrackerSplit(bool on);
    void followFocus(const Meter &meter);
    void selectBeaconBand(RadioFrequency frequency);
    void setScanning(bool on);
    void AddAlarmSpot(RadioFrequency frequency);
    void soundAlarm();
    bool keyMovesScan(QKeyEvent &event);

    // Commands.
    void addLocalSpot(RadioFrequency split);
    void resetAlarms();
    void removeBin();
    void recentreOnBin();
    void setDwell(qint32 hundredths, bool reschedule);
    void beaconPreset();
    void refreshCommandChecks();
    void prepareRightMouse();
    bool writeScan(const QString &path);
    QString scanFolder() const;

    Globals &m_g;
    const std::unique_ptr<TrackerLinks> m_links;
    OwnKeyPresses *m_ownKeys = nullptr;
    QList<Meter> m_meters;
    bool m_shown = false;
    std::array<int, 3> m_laidOut{};
    bool m_closed = false;
    bool m_thresholdPlaced = false; // the stored threshold taken once, at the first layout
    bool m_loaded = false;
    QMediaPlayer *Wave1 = nullptr;
    QAudioOutput *m_audio = nullptr;
    QSoundEffect *m_ding = nullptr;
};

} // namespace velorin::radio::tracker
