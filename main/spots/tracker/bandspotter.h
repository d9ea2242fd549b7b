#pragma once

#include "main/core/widgets/commandtable.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/radio/tuner/tunerlogic.h"
#include "main/spots/tracker/bandspotterlogic.h"

#include <QWidget>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QTabBar;
class QTimer;
class QMainWindow;
class QToolBar;

namespace velorin {
struct Globals;
class OwnKeys;
class DbConnection;
namespace canvas {
class Pic;
}
} // namespace velorin

namespace velorin::radio::tracker {

// What a band spotter asks of the radio control and the main window.
class SpotterLinks
{
public:
    virtual ~SpotterLinks() = default;
    virtual void setFrequencyDirect(RadioFrequency frequency) = 0;
    // A reported frequency as shown (moved by the RTTY offset in RTTY).
    virtual RadioFrequency shownFrequency(RadioFrequency frequency) = 0;
    // The shared key handlers; true when they took the key.
    virtual bool keyPressed(QKeyEvent &event) = 0;
    virtual bool keyReleased(QKeyEvent &event) = 0;
    // Moves the band spotters to the other side of the main frame.
    virtual void moveOutside() = 0;
    // Runs a modal dialog (tests answer it); exec() by default.
    virtual int runDialog(QDialog &dialog);
};

// The band spotter: the stored spots within a few kilohertz of the radio as
// labels beside a frequency scale, with Hold and Lock, band and mode tabs and
// click or wheel tuning. Several may be open ("Band Spotter", "Band Spotter
// 2", ...); one widget for the frame (Form62) and the outside twin (Form79).
class Form62 : public QWidget, public CommandDispatch
{
    Q_OBJECT

public:
    Form62(Globals &g, std::unique_ptr<SpotterLinks> links, bool outside,
           QWidget *parent = nullptr);
    ~Form62() override;

    // --- Controls ---
    QToolBar *CommandBars1 = nullptr;
    // Holds the bar where the operator moves it, round the spots.
    QMainWindow *m_barFrame = nullptr;
    QMenu *viewMenu = nullptr;
    canvas::Pic *Pic1 = nullptr;
    QTabBar *TabControl1 = nullptr; // bands
    QTabBar *TabControl2 = nullptr; // modes
    QWidget *Picture8 = nullptr;
    QLabel *FreqLabel1 = nullptr;
    QTimer *SpectrumTimer = nullptr;
    QAction *command(int id) const;

    // --- Public operations ---
    Q_INVOKABLE void SetUpSpots();
    // A wheel message for the window captioned `windowName`: the delta in
    // the high and the key state in the low half of wParam, the pointer in
    // lParam. Whole notches only; the rest waits for the next message.
    static void MouseWheelTune(qint32 wParam, qint32 lParam, const QString &windowName);
    void MouseWheel(qint16 travel, qint16 x, qint16 y, int modifier);

    // --- Events and commands ---
    void cmnTavrix_NewFrequency(RadioFrequency frequency);
    void cmnTavrix_RigSplit(qint16 split);
    void execute(int id);
    bool knowsCommand(int id) const override { return m_commandTable.routes(id); }
    void refreshTick();
    // Every band spotter of this kind told of a spot list change shows its
    // spots again, unless spots are held.
    void showStaleSpots();
    void canvasMouse(int action, int keyFlags, int x, int y);
    void bandTabSelected(int index);
    void modeTabSelected(int index);
    void activate();
    // The Hold control's refresh: holds every band spotter while a contact
    // is being logged.
    void automaticHold();
    QString caption() const;

    // --- Public variables (other windows read them) ---
    bool bHold = false;
    RadioFrequency lSetFrequency = 0;
    RadioFrequency lHoldFrequency = 0;
    bool bFreqLockOverride = false;
    RadioFrequency lLockFrequency = 0;
    QString sBandSpotterMode;
    bool bUpdateOK = false;
    bool bFreqLock = false;
    tuner::WheelTravel Travel;

    // --- Window state ---
    RadioFrequency lFollowFrequency = 0;
    int iSpan = 20;
    int lFontNumber = 12;
    bool bShowTools = true;
    bool bAutoHold = false;
    RadioFrequency lLastFollowed = 0;
    bool bUserHold = false;
    int iLabelLeft = 60;
    int lLabelHeight = 12;
    EchoFilter echo;
    QList<DrawnLabel> vSpotLabels;
    bool bExtendedData = false;
    bool bBusy = false;
    int lStack = 0;
    bool bSplit = false;
    RadioFrequency lSplitShown = 0;
    qint16 iWheelTotal = 0;
    qint32 lWheelLast = 0;
    int redraws = 0; // spot passes run, for tests

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void routeCommands();
    CommandTable m_commandTable;
    void buildControls();
    void buildCommands();
    SpotterView view() const;
    RadioFrequency centre() const;
    int canvasHeight() const;
    int canvasWidth() const;
    void spotPass();
    void paintLabels(QImage &image, const QList<SpotterLabel> &labels);
    void repaint();
    void DrawFrequencyScale();
    void DrawFrequencyPointers();
    void paintRange(RadioFrequency low, RadioFrequency high, int colour, int fillStyle);
    void pointer(int row, int above, int below);
    void CentreOnFrequency(RadioFrequency f);
    void TakeHoldFrequency();
    void toggleHold();
    void toggleLock();
    void step(bool up);
    void ShowFrequencyLabel(RadioFrequency f);
    void SelectBandTab(const QString &band);
    void selectModeTab(const QString &mode);
    void WheelStep(qint32 total, int modifier, int notches);
    void openFonts();
    void refreshCommands();
    QString setting(const QString &key, const QString &def) const;
    void saveSetting(const QString &key, const QVariant &value) const;

    Globals &m_g;
    const std::unique_ptr<SpotterLinks> m_links;
    bool m_outside = false;
    OwnKeys *m_ownKeys = nullptr;
    bool m_spotsStale = false; // the spot list changed since the spots were set up
    bool m_redrawAgain = false;
    bool m_selectingTab = false;
    bool m_closed = false;
    std::unique_ptr<DbConnection> m_spots;
};

} // namespace velorin::radio::tracker
