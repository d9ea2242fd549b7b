#pragma once

#include "main/core/widgets/activationwatch.h"
#include "main/radio/tuner/tunerlogic.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QAction;

namespace velorin {
struct Globals;
namespace canvas {
class Pic;
}
} // namespace velorin

namespace velorin::radio::tuner {

// What the Tuner window asks of the radio control and the main window.
class TunerLinks
{
public:
    virtual ~TunerLinks() = default;
    virtual void setFrequencyDirect(qint32 frequency) = 0;
    virtual void setSplitFrequencyDirect(qint32 frequency) = 0;
    // The shared key handlers; true when they took the key.
    virtual bool keyPressed(QKeyEvent &event) = 0;
    virtual bool keyReleased(QKeyEvent &event) = 0;
    virtual bool checkForDualRx() = 0;
    virtual void setRxDual(const QString &on) = 0;
    // The RTTY or PSK window took the operator's last input.
    virtual bool modemWindowActive() = 0;
    // A split on a dual-receive radio: the spectrum window stops following
    // the sub receiver.
    virtual void stopSubRxWatch() = 0;
    // Moves the window into or out of the main frame.
    virtual void moveOutside() = 0;
    // The beacon clock of the callsign-data control.
    virtual qint16 beaconBaseSlot() = 0;
    virtual void setBeaconBandOffset(qint16 offset) = 0;
    virtual QString beaconData(qint16 slot, qint16 field) = 0;
    // Asks the web server for the time from the named time server (the
    // clock sync of the Beacons tool).
    virtual void startTimeFind(const QString &timeServer) = 0;
    // The program is online and no web request has failed since.
    virtual bool online() = 0;
};

// The time server the clock is set from: the "TimeServer" setting, else the
// public NTP pool.
QString TimeServerName(const Globals &g);

// Overlays of the coverage dial that live only while the program runs.
struct CoverageOverlays
{
    bool wwv = false;
    bool beacons = false;
    bool broadcast = false;
};
CoverageOverlays &SessionOverlays();

// The Tuner: coverage and bandspread dials, VFO entry boxes, band, split and
// mode pads and the S-meter, following the current radio on a 200 ms poll.
class TunerWindow : public QMainWindow, private WindowKeys
{
    Q_OBJECT

public:
    TunerWindow(Globals &g, std::unique_ptr<TunerLinks> links, bool outside,
                QWidget *parent = nullptr);
    ~TunerWindow() override;

    // --- Controls (named as the window's designer named them) ---
    canvas::Pic *Pic1 = nullptr; // S-meter
    canvas::Pic *Pic2 = nullptr; // coverage dial
    canvas::Pic *Pic3 = nullptr; // bandspread dial
    QLineEdit *FreqLabel = nullptr;
    QLineEdit *SplitFrequencyLabel = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLabel *Label6 = nullptr, *Label7 = nullptr; // the beacons before and after
    QToolBar *padKeyPad = nullptr, *padSplit = nullptr, *padMode = nullptr;
    QWidget *ActiveBar2 = nullptr; // overlay tools, two rows of three
    QWidget *ActiveBar3 = nullptr; // band steps, one above the other
    QMenu *puRightMenu = nullptr;
    QTimer *Timer1 = nullptr;
    QAction *tool(const QString &name) const;

    // --- Dials ---
    void PlaceCoveragePointer(qint32 frequency);
    void PlaceBandspreadPointer(qint32 khz);
    void TuneCoverageDial(int segment, int x);
    void TuneBandspreadSegment();
    void coverageMouse(int action, int x, int y);
    void bandspreadMouse(int action, int x, int y);
    void overlayTool(const QString &name);
    void ShowWWVMarkers();
    void ShowBeaconMarkers();
    // The beacon clock moved on: the captions of the beacon heard now.
    void BeaconChange(const QString &slot, const QString &callsign, const QString &entity);
    // The web server set the clock: the beacon clock keeps to the band.
    void cmnWeb_NewLocalTime(const QString &value);

    // --- Entry and keypad ---
    void mainEntry();
    void subEntry();
    qint16 UpdateFreqPad(const QString &pad);
    void keypadCommand(const QString &name);
    void bandStep(const QString &name);
    void menuCommand(const QString &name);
    void ResetTunerToolbars();

    // --- Sizes ---
    void ApplyTunerSize(qint16 &mode);
    void ReapplyTunerLayout();
    void stepSize(bool rememberSize);
    static constexpr double ScreenScale = 1.0; // sizes are designed at 15 twips per pixel

    // --- Poll and wheel ---
    void tick();
    void cmnTavrix_RigSignalStrength(qint16 value);
    // Whole notches of a wheel delta (120 each) with Shift held or not.
    void wheel(int angleDelta, bool shift);

    qint16 iTunerSize = 1;
    bool bSmallSize = false;
    bool bNoPadInArea1 = false;
    bool bRefocus = false;
    int iDialSegment = 0;
    int iPointerSegment = 5;
    int iPointerOffset = 50;
    int lPointerPixel = 0;
    int iBandspreadBand = 0;
    int iBandspreadIndex = 0;
    qint32 lLastFrequency = 0;
    qint32 lLastSplitFrequency = 0;
    qint32 lWheelFrequency = 0;
    bool bBeaconMode = false;
    qint16 iBeaconBand = 0;
    QString sLastMode;
    bool bModemShown = false; // the mode pads showed the modem window's RTTY
    WheelTravel Travel;
    ToolbarStatus padPlacement{};

protected:
    // The pads have no menu of their own: a right click on them opens
    // `puRightMenu`, whose "Toolbars" shows and hides them.
    QMenu *createPopupMenu() override { return nullptr; }
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;
    void buildControls();
    void buildToolbars();
    void loadDials();
    void restorePads();
    void repaintCoverage();
    void repaintBandspread();
    void showLayout(TunerLayout layout);
    void beaconMarkerClicked(qint16 offset);
    void startTuningClick();
    void setWindowSize(TunerLayout layout);
    void arrowKey(bool up);
    void checkOnly(const QStringList &tools, const QString &checked);
    bool padRowShown() const;
    QWidget *host() const;
    void saveSize();

    Globals &m_g;
    const std::unique_ptr<TunerLinks> m_links;
    bool m_outside = false;
    bool m_placed = false;
    std::optional<TunerLayout> m_layout; // the layout shown, none before the first
    QWidget *m_area = nullptr;
};

} // namespace velorin::radio::tuner
