#pragma once

#include "main/spots/manager/panelhost.h"

#include <QWidget>
#include <array>

namespace velorin {
struct Globals;
}

namespace velorin::spots::manager {

// The rotor heading for a sector bearing with the antenna's offset, brought
// into range once (360 stays 360).
qint16 RotateHeading(int bearing, int antennaOffset);

// The "DX Bearing" side panel: eight compass sectors and "Rotate Here".
class BearingPanel : public QWidget
{
    Q_OBJECT

public:
    BearingPanel(Globals &g, PanelHost &host, QWidget *parent = nullptr);

    void ClearDirButtons();
    void sectorClicked(int index, Qt::KeyboardModifiers modifiers);
    void rotateClicked();

    PanelButton *sectorButton(int index) const { return m_sectors.at(size_t(index)); }
    QPushButton *rotateButton() const { return m_rotate; }

signals:
    // "Rotate Here": the radio server's code of the rotor and the heading.
    void turnRotorAsked(qint16 rotor, qint16 heading);

private:
    void updateRotateButton();

    Globals &m_g;
    PanelHost &m_host;
    std::array<PanelButton *, 8> m_sectors{};
    QPushButton *m_rotate = nullptr;
};

} // namespace velorin::spots::manager
