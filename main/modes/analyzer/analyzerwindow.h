#pragma once

#include "main/core/hookmembers.h"
#include "main/modes/analyzer/analyzerlogic.h"

#include <QHash>
#include <QWidget>
#include <functional>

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
// shared keyboard and the main window. Each may stay empty: the step that
// needs it is then skipped.
struct SpectrumLinks
{
    std::function<void(qint32 frequency)> setFrequencyDirect;
    std::function<void(qint32 frequency)> setSplitFrequencyDirect;
    std::function<bool()> checkForDualRx;
    std::function<qint16()> cwPitch;
    // The band plan's mode at a frequency ("RTTY", ...).
    std::function<QString(qint32 frequency)> bandPlanMode;
    // The radio server (nothing happens, and the answers are empty, without one).
    std::function<void(qint16 pitch)> setPassiveCWPitch;
    std::function<QString(qint16 column)> rigData; // the current radio's row
    std::function<QString()> rigCwUsb;
    std::function<void(const QString &width)> setBandwidthB;
    std::function<void(const QString &state)> setRxDual;
    std::function<void(const QString &vfo)> setSplit;
    std::function<void()> endSplitFreq;
    // The shared key handlers (virtual key code, shift bits 1 Shift, 2 Ctrl,
    // 4 Alt); true when they took the key.
    std::function<bool(qint16 code, qint16 shift)> functionKey;
    std::function<bool(qint16 code, qint16 shift)> globalKey;
    std::function<bool(qint16 code, qint16 shift)> splitKey;
    // The loaded DX Tracker, or none.
    std::function<spots::DXTrackerMeters *()> tracker;
    std::function<void()> sendSpot;
    std::function<bool(const QString &question)> askYesNo;
    std::function<void()> showHelp;
    // Milliseconds on a clock that never jumps.
    std::function<qint64()> steadyMs;
    using Members = MemberList<
        &SpectrumLinks::setFrequencyDirect, &SpectrumLinks::setSplitFrequencyDirect,
        &SpectrumLinks::checkForDualRx, &SpectrumLinks::cwPitch, &SpectrumLinks::bandPlanMode,
        &SpectrumLinks::setPassiveCWPitch, &SpectrumLinks::rigData, &SpectrumLinks::rigCwUsb,
        &SpectrumLinks::setBandwidthB, &SpectrumLinks::setRxDual, &SpectrumLinks::setSplit,
        &SpectrumLinks::endSplitFreq, &SpectrumLinks::functionKey, &SpectrumLinks::globalKey,
        &SpectrumLinks::splitKey, &SpectrumLinks::tracker, &SpectrumLinks::sendSpot,
        &SpectrumLinks::askYesNo, &SpectrumLinks::showHelp, &SpectrumLinks::steadyMs>;
    using Optional = MemberList<
        // Empty: the steady clock; tests step their own.
        &SpectrumLinks::steadyMs>;
};

// The Spectrum Analyzer: the audio control's picture of the receiver's
// audio with the sideband scales, the pitch and split lines, labels of the
// stored spots beside it and click-to-tune. One widget for the frame (Form1)
// and the outside twin (Form75).
class Form1 : public QWidget
{
    Q_OBJECT

public:
    Form1(Globals &g, SpectrumLinks links, QWidget *parent = nullptr);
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
    bool bTuneMainRequested = false;
    bool bLoading = true;
    bool bFirstActivate = true;
    bool bStarted = false;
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
    void bandOpening(QMenu *band);
    void popupAt(const QString &bandName);
    void splitStep(qint32 step);
    void stepTune(qint32 step);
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
    SpectrumLinks m_links;
    QHash<QString, QAction *> m_tools;
    QHash<QString, QMenu *> m_bands;
    int m_pointer = 0;
    short m_lastButton = 0;
    qint16 m_scanDirection = -1;
    bool m_radioBound = true;
    bool m_closed = false;
    bool m_placed = false;
    bool m_deviceChanging = false;
    bool m_inTick = false;
    bool m_showTips = true;
};

} // namespace velorin::modes::analyzer
