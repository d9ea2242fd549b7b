#pragma once

#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/commandtable.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/spots/map/greatcircle.h"
#include "main/spots/map/mapgeometry.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QMainWindow;
class QToolBar;

namespace velorin {
struct Globals;
namespace canvas {
class Pic;
}
class QuickFilterState;
} // namespace velorin

namespace velorin::radio::map {

// What the map asks of the radio control, the callsign control and the main
// window.
class MapLinks
{
public:
    virtual ~MapLinks() = default;
    // Turns the rotor (the shared rotor turn with speech and tracking).
    virtual void turnRotorTo(qint16 rotor, qint16 azimuth) = 0;
    virtual void setRotorStop(qint16 rotor) = 0;
    // The shared key handlers; true when they took the key.
    virtual bool keyPressed(QKeyEvent &event) = 0;
    virtual bool keyReleased(QKeyEvent &event) = 0;
    // The callsign control's beacon schedule.
    virtual int beaconSlots() = 0;
    virtual QString beaconData(int slot, int item) = 0;
    virtual void openInstantWebPage() = 0;
    // Shows an atlas page in the Detail Map window.
    virtual void showAtlasPage(const QString &page) = 0;
    virtual void showBandFilterDialog() = 0;
    virtual void message(const QString &text) = 0;
    // The program folder's shipped Maps folder, used when the data folder has
    // no coastline file of its own (empty: none).
    virtual QString shippedMapsFolder() = 0;
};

// The great circle map: an azimuthal-equidistant world map centred on the
// station with the grey line, beacons, spot pins and the rotor's beam,
// built as layers on the canvas. One widget for the frame (Form8) and the
// outside twin (Form84).
class Form8 : public QWidget, private WindowKeys, public CommandDispatch, public ToolDispatch
{
    Q_OBJECT

public:
    // `filter` is the program's quick filter; it outlives the window.
    Form8(Globals &g, QuickFilterState &filter, std::unique_ptr<MapLinks> links,
          QWidget *parent = nullptr);
    ~Form8() override;

    // --- Controls ---
    canvas::Pic *Pic1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QToolBar *CommandBars1 = nullptr;
    // Holds the bar where the operator moves it, round the map.
    QMainWindow *m_barFrame = nullptr;
    QMenu *puMapContext = nullptr;
    QMenu *puView = nullptr;
    QMenu *puRotor = nullptr;
    QMenu *PopupBand1 = nullptr;
    QTimer *Timer1 = nullptr;
    QAction *command(int id) const;
    QAction *item(const QString &name) const;
    QString panelText(int panel) const;
    // The rotor panel shows the rotor-ready picture (else the no-rotor one).
    bool rotorPictureReady() const;

    // --- Map ---
    void RedoMap();
    void ComposeMap();
    // False when the coastline file is missing or unusable (reported).
    bool DrawBaseMap(bool saveToCache);
    void DrawSpotPins();
    void DrawBeacons();
    void DrawBearingLine(int markerIndex);
    void SetRotorHeading(int value);
    void SetUpRotorGauges();
    void GoToTargetBearing();
    void StopRotor();
    void ToggleSpotFilter();
    void ToggleGrayLine();
    void ZoomMapToWindow();
    void ShowSpotFilterState();
    void TuneToPinSpot();
    // The atlas page of the pointer's place.
    QString DetailAtlasPage() const;

    // --- Events and commands ---
    void execute(int id);
    bool knowsCommand(int id) const override { return m_commandTable.routes(id); }
    void itemClicked(const QString &name);
    bool knowsTool(const QString &name) const override;
    void timerTick();
    // The quick filter changed: the pins are read again (on the map's next
    // tick while the map is held).
    void followQuickFilter();
    // The band the pins last followed; 1000 for none.
    int lastMapBand() const { return m_lastMapBand; }
    void canvasMouse(int action, int keyFlags, int x, int y);
    void contextMenuAbout(); // the context menu's state before it opens
    void cmnTavrix_RotorPosition(int bearing);
    void BeaconChange(const QString &call);

    // --- State (read by tests) ---
    const MapGeometry &geometry() const { return m_geo; }
    int rotorTarget() const { return m_rotor.rotorTarget; }
    int rotorHeading() const { return m_rotor.rotorHeading; }
    int shownHeading() const { return m_rotor.shownHeading; }
    double needle(int which) const { return which == 0 ? m_needle : m_needle1; }
    bool mapHeld() const { return m_mapHeld; }
    int coastlineReads() const { return m_coastlineReads; }
    int pinReads() const { return m_pinReads; } // spot-list reads for the pins
    QString tooltipOf(const QString &marker) const { return m_tooltips.value(marker); }
    QString markerLabel(int index) const;
    int markerIndexByLabel(const QString &label) const;
    QString mapperPath() const;
    QString cachePath() const;
    // The clock tests set: the local date and time of day the sun uses.
    std::function<QDateTime()> clock;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void routeCommands();
    CommandTable m_commandTable;
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;
    bool windowKeyBeforeShortcuts(const QKeyEvent &event) const override;
    void buildControls();
    void enableRotorTools(bool on);
    void deleteGauges();
    void noRotorPanel();
    // Panel 5: its text (unchanged when null) and the rotor picture.
    void showRotorPanel(bool ready, const QString &text);
    void fitMapPicture();
    // Removes the markers with their tooltips and spots.
    void removeMarkers();
    void clearMap();
    void endHold();
    void zoomCommand();
    void homeCommand();
    // The context menu's New Map: a map centred on the point under the pointer.
    void newMapAtPointer();
    void focusSearch();
    int bandNumber() const;
    // Minimised, spots held or too narrow: the map waits.
    bool tickHeld() const;
    void showStalePins();
    // With the filter on the pins follow the radio's band; after a filter
    // change they are read again.
    void followBand();
    void setChecks();
    bool rotorPresent() const;

    Globals &m_g;
    QuickFilterState &m_filter;
    const std::unique_ptr<MapLinks> m_links;
    MapGeometry m_geo;
    QHash<int, QAction *> m_commands;
    QHash<QString, QAction *> m_items;
    QList<QLabel *> m_panels;
    QLabel *m_rotorPicture = nullptr;
    bool m_rotorReady = false;
    QHash<QString, QString> m_tooltips; // marker name -> tooltip
    QHash<QString, qint64> m_pinSpots;  // marker name -> spot id
    SunEvents m_sun;
    RotorHeadingState m_rotor;
    double m_needle = 0;
    double m_needle1 = 0;
    int m_centreX = 0;
    int m_centreY = 0;
    double m_homeLatSaved = 0;
    double m_homeLonSaved = 0;
    int m_pointerX = 0;
    int m_pointerY = 0;
    int m_coastlineReads = 0;
    int m_pinReads = 0;
    bool m_gaugeShown = false;
    bool m_mapHeld = false;
    bool m_grayLineOn = true;
    bool m_spotsOn = true;
    bool m_centredOnHome = true;
    bool m_showAngles = true;
    bool m_selectedFolderOnly = false;
    bool m_bandFilterChanged = false;
    bool m_filterChangeQueued = false; // one re-read for the changes of one turn
    qint16 m_lastMapBand = 1000;       // the band the pins last followed; 1000: none
    bool m_resizePending = false;
    int m_numberMapPins = 25;
    qint32 m_lastFrequency = 0;
    QString m_lastFocusCall;
    // The pins wait for a re-read: the spots or the folder changed, or the
    // map opened on a folder.
    bool m_pinsStale = false;
    QString m_lastRxAntenna;
    QString m_lastTxAntenna;
    QString m_currentTooltip;
};

} // namespace velorin::radio::map
