#pragma once

#include <QString>

namespace velorin {

// How the great-circle map and the detailed map show: the drawing switches
// the map's menu toggles, its scale, whether the cached picture must be
// drawn again, the detailed map's window state and the atlas page it shows.
// The switches, scale and window state are settings; the settings table
// fills them at the start.
class MapView
{
public:
    // The cached picture is stale: the next show draws the map again.
    bool drawNewMap() const { return m_drawNewMap; }
    void askRedraw() { m_drawNewMap = true; }
    void drawn() { m_drawNewMap = false; }

    qint16 scale() const { return m_mapScale; }
    void setScale(qint16 scale) { m_mapScale = scale; }

    bool showBeacons() const { return m_showBeacons; }
    void setShowBeacons(bool on) { m_showBeacons = on; }
    bool showSpots() const { return m_showSpots; }
    void setShowSpots(bool on) { m_showSpots = on; }
    // The rotor turns to the bearing clicked on the map.
    bool trackRotor() const { return m_trackRotor; }
    void setTrackRotor(bool on) { m_trackRotor = on; }
    bool showGrayline() const { return m_showGrayline; }
    void setShowGrayline(bool on) { m_showGrayline = on; }
    bool showMapAngles() const { return m_showMapAngles; }
    void setShowMapAngles(bool on) { m_showMapAngles = on; }

    // The detailed map's window state as kept at its close.
    qint16 detailWindowState() const { return m_detailWindowState; }
    void keepDetailWindowState(qint16 state) { m_detailWindowState = state; }

    // The atlas page the detailed map shows; empty before any was asked.
    const QString &document() const { return m_document; }
    void showDocument(const QString &page) { m_document = page; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct MapViewSettingFields;

    bool m_drawNewMap = false;
    qint16 m_mapScale = 0;
    bool m_showBeacons = false;
    bool m_showSpots = false;
    bool m_trackRotor = false;
    bool m_showGrayline = false;
    bool m_showMapAngles = false;
    qint16 m_detailWindowState = 0;
    QString m_document;
};

} // namespace velorin
