#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/modes/analyzer/analyzerlogic.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <utility>

class QAction;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QTimer;
class QToolBar;

namespace velorin {
struct Globals;
class OwnKeyPresses;
namespace audio {
class CAudioCtrl;
}
namespace canvas {
class Pic;
}
namespace spots {
class DXTrackerMeters;
}
} // namespace velorin

namespace velorin::modes::analyzer {

class InputPicker;

// What the spectrum window asks of the radio control, the radio server, the
// shared keyboard and the main window.
class SpectrumLinks
{
public:
    virtual ~SpectrumLinks() = default;
    virtual void setFrequencyDirect(qint32 frequency) = 0;
    virtual void setSplitFrequencyDirect(qint32 frequency) = 0;
    virtual bool checkForDualRx() = 0;
    virtual qint16 cwPitch() = 0;
    // The band plan's mode at a frequency ("RTTY", ...).
    virtual QString bandPlanMode(qint32 frequency) = 0;
    // The radio server (nothing happens, and the answers are empty, without one).
    virtual void setPassiveCWPitch(qint16 pitch) = 0;
    virtual QString rigData(qint16 column) = 0; // the current radio's row
    virtual QString rigCwUsb() = 0;
    virtual void setBandwidthB(const QString &width) = 0;
    virtual void setRxDual(const QString &state) = 0;
    virtual void setSplit(const QString &vfo) = 0;
    virtual void endSplitFreq() = 0;
    // The shared key handlers (virtual key code, shift bits 1 Shift, 2 Ctrl,
    // 4 Alt); true when they took the key.
    virtual bool functionKey(qint16 code, qint16 shift) = 0;
    virtual bool globalKey(qint16 code, qint16 shift) = 0;
    virtual bool splitKey(qint16 code, qint16 shift) = 0;
    // The loaded DX Tracker, or none.
    virtual spots::DXTrackerMeters *tracker() = 0;
    virtual void sendSpot() = 0;
    virtual bool askYesNo(const QString &question) = 0;
    virtual void showHelp() = 0;
    // Milliseconds on a clock that never jumps (tests step their own).
    virtual qint64 steadyMs();
};

// The Spectrum Analyzer: the audio control's picture of the receiver's
// audio with the sideband scales, the pitch and split lines, labels of the
// stored spots beside it and click-to-tune. One widget for the frame (Form1)
// and the outside twin (Form75).
class Form1 : public QWidget, public ToolDispatch
{
    Q_OBJECT

public:
    Form1(Globals &g, std::unique_ptr<SpectrumLinks> links, QWidget *parent = nullptr);
    ~Form1() override;

    // --- Controls ---
    audio::CAudioCtrl *Audio1 = nullptr;
    QToolBar *ActiveBar1 = nullptr;
    canvas::Pic *Pic1 = nullptr;
    // Over the spectrum while no sound input can be listened to.
    InputPicker *inputPicker = nullptr;
    QLabel *ScaleLSB = nullptr, *ScaleUSB = nullptr;
    QLabel *ScaleLSBVert = nullptr, *ScaleUSBVert = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *MainFrequency = nullptr, *SplitFrequency = nullptr;
    QLineEdit *CurrentSplit = nullptr, *CursorRelative = nullptr;
    QSlider *Slider1 = nullptr;
    QFrame *Shape1 = nullptr;
    QWidget *Picture1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QTimer *SpectrumTimer = nullptr;
    // A tool of the toolbar and the popup bands by name; a popup band by name.
    QAction *tool(const QString &name) const;
    QMenu *band(const QString &name) const;

    // --- Radio server events ---
    void cmnTavrix_NewFrequency(qint32 frequency);
    void cmnTavrix_NewSplitFrequency(qint32 frequency);
    void cmnTavrix_RigChanged();
    void cmnTavrix_RigMode(const QString &mode);

    // The main frame was minimized (the display freezes) or restored.
    void frameMinimized(bool minimized);

    // --- Mouse on the display (pixels of the control) and the spot canvas ---
    void Audio1_MouseDown(short button, short shift, int x, int y);
    void Audio1_MouseMove(short button, short shift, int x, int y);
    void Audio1_MouseUp(short button, short shift, int x, int y);
    void Audio1_Click();
    void Audio1_DblClick();
    void Pic1_MouseAction(int kind, int x, int y);

    // --- Activation and keys ---
    void activate();
    // True when the key was used.
    bool keyDown(QKeyEvent &event);
    bool keyUp(QKeyEvent &event);

    // --- Procedures ---
    void toolClick(const QString &name);
    bool knowsTool(const QString &name) const override;
    void ShowSidebandView();
    void ApplyDisplayMode();
    void ShowScalesAndMarker();
    qint32 GetAudioFrequencyFromY(float y) const;
    qint32 GetAudioFrequencyFromX(float x) const;
    void TuneToClick(float x, float y);
    qint32 FindWhoIsHere();
    void ClearSplitMarker();
    void SelectMainReceiver();
    void SelectSubReceiver();
    // Brings the receiver tools in line with a receiver chosen elsewhere.
    void followReceiver(bool onA);
    void SpectrumTimer_Timer();
    void DrawSplitMarker();
    void ShowMainFrequency(qint32 frequency);
    void SetUpSpotCanvas();
    void DrawSpotMarks();
    void ToggleSplit();
    void SetWideBandwidth();
    void SetNarrowBandwidth();
    void StepTuneUp();
    void StepTuneDown();
    void UndoFrequencyChange();
    void MonitorMainReceiver();
    void MonitorSubReceiver();
    void ShowWaterfall();
    void ShowAmplitude();
    void ShowRaster();
    void ShowScope();
    void ToggleFreeze();
    void ApplyGainSlider(int &position);
    void RefreshModeView();

    // --- State ---
    DisplayGeometry geometry;
    QString sMode;
    QString sDisplayCode = QStringLiteral("wa");
    QString sLastRigMode;
    QString sBandwidth;
    bool bReversed = false;
    bool bSplitOn = false;
    bool bDualRx = false;
    bool bMarkerOn = false;
    bool bFrozen = false;
    bool bUndoEnabled = false;
    bool m_undoHeld = false; // greyed for receiver B, its state in bUndoEnabled
    bool bTuneMainRequested = false;
    bool bLoading = true;
    bool bFirstActivate = true;
    bool bStarted = false;
    bool m_spotMarksStale = false; // the spot list changed since the marks were drawn
    bool bFocusText = false;
    bool bSplitChanged = false;
    bool bMonoInUse = true;
    bool bRadioHasEdsp = false;
    qint32 lDeviceInUse = 0;
    qint32 lLastFrequency = 0;
    qint32 lLastSplitFrequency = 0;
    qint32 lNewSplitFrequency = 0;
    qint32 lHistoryFrequency = 0;
    qint32 ResetCounter = 0; // tenths of a second on the steady clock
    qint16 iCWPitch = 0;
    float sngMouseX = 0, sngMouseY = 0; // twips
    FrequencyHistory history;
    // The pointer of the window: 0 default, 1 arrow, 2 cross.
    int mousePointer() const { return m_pointer; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void buildToolbar();
    void buildPopups();
    void layoutControls();
    void drawScales();
    void applyPlacement();
    void savePlacement();
    void onHostResized();
    void setPointer(int pointer);
    void setToolChecked(const QString &name, bool on);
    void setToolEnabled(const QString &name, bool on);
    bool toolChecked(const QString &name) const;
    bool toolEnabled(const QString &name) const;
    void commonTail();
    void runCommand(const QString &name);
    using CommandRow = std::pair<const char *, void (Form1::*)()>;
    static std::span<const CommandRow> commandRows();
    void bandOpening(QMenu *band);
    void popupAt(const QString &bandName);
    void splitStep(qint32 step);
    void stepTune(qint32 step);
    void keepUndoState();
    void holdUndoForSubReceiver();
    void clearSplitDisplay();
    void showPicture(const QString &code);
    void setBandwidth(const QString &width);
    void edspRequest(qint16 bandwidth, const QString &mode);
    void setScanDirection(qint16 direction);
    void continueTick(bool afterDeviceChange);
    // Shows the input picker while no input can be opened; true then.
    bool offerInputWhenMissing();
    void addTrackerEntry(bool fromKey);
    RadioView radioView() const;
    qint32 shownFrequency(qint32 reported);
    bool noRadio() const;
    double nowTenths() const;
    QString modeOfRadio(const QString &mode) const;

    Globals &m_g;
    std::unique_ptr<SpectrumLinks> m_links;
    OwnKeyPresses *m_ownKeys = nullptr;
    QHash<QString, QAction *> m_tools;
    QHash<QString, QMenu *> m_bands;
    int m_pointer = 0;
    short m_lastButton = 0;
    qint16 m_scanDirection = -1;
    bool m_radioBound = true;
    bool m_closed = false;
    bool m_choosingReceiver = false; // the window itself sets the receiver
    bool m_placed = false;
    bool m_deviceChanging = false;
    bool m_inTick = false;
    bool m_showTips = true;
};

} // namespace velorin::modes::analyzer
