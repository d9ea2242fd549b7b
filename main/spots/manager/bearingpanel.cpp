#include "main/spots/manager/bearingpanel.h"

#include "main/core/globals.h"
#include "main/radio/radiorules.h"
#include "main/spots/rules/quickfilterstate.h"

#include <QGridLayout>

namespace velorin::spots::manager {

qint16 RotateHeading(int bearing, int antennaOffset)
{
    return qint16(radio::RotorHeading(bearing, antennaOffset));
}

BearingPanel::BearingPanel(Globals &g, PanelHost &host, QWidget *parent)
    : QWidget(parent), m_g(g), m_host(host)
{
    setObjectName(QStringLiteral("dxPanelDir"));
    auto *grid = new QGridLayout(this);
    // A compass rose: 0 on top, clockwise.
    static const int cells[8][2] = {{0, 2}, {1, 3}, {2, 4}, {3, 3}, {4, 2}, {3, 1}, {2, 0}, {1, 1}};
    for (int i = 0; i < 8; ++i) {
        auto *b = new PanelButton(QString::number(45 * i), this);
        b->setObjectName(QStringLiteral("PushButton1_%1").arg(i));
        m_sectors[size_t(i)] = b;
        grid->addWidget(b, cells[i][0], cells[i][1]);
        connect(b, &PanelButton::activated, this,
                [this, i](Qt::KeyboardModifiers m) { sectorClicked(i, m); });
    }
    m_rotate = new QPushButton(QStringLiteral("Rotate Here"), this);
    m_rotate->setObjectName(QStringLiteral("PushButton2"));
    grid->addWidget(m_rotate, 5, 0, 1, 5);
    grid->setRowStretch(6, 1);
    connect(m_rotate, &QPushButton::clicked, this, &BearingPanel::rotateClicked);
    AddPanelMenu(this, m_host, QStringLiteral("&Reset Bearing filters"),
                 [this] { ClearDirButtons(); }, {});
    ClearDirButtons();
}

void BearingPanel::ClearDirButtons()
{
    for (PanelButton *b : m_sectors)
        b->setOn(false);
    m_host.quickFilter().update([](SpotQuickFilter &f) { f.bearings.fill(false); });
    m_rotate->setEnabled(false);
    m_rotate->setText(QStringLiteral("Click Bearing"));
}

void BearingPanel::sectorClicked(int index, Qt::KeyboardModifiers modifiers)
{
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    const bool on = !m_sectors[size_t(index)]->isPressedOn();
    const QuickFilterState::Edit f(m_host.quickFilter());
    if (modifiers != Qt::ControlModifier) {
        f->bearings.fill(false);
        for (PanelButton *b : m_sectors)
            b->setOn(false);
    }
    m_sectors[size_t(index)]->setOn(on);
    f->bearings[size_t(index)] = on;
    updateRotateButton();
}

void BearingPanel::updateRotateButton()
{
    for (int i = 0; i < 8; ++i)
        if (m_sectors[size_t(i)]->isPressedOn()) {
            m_rotate->setEnabled(true);
            m_rotate->setText(QStringLiteral("Rotate ") + QString::number(45 * i));
            return;
        }
    m_rotate->setEnabled(false);
    m_rotate->setText(QStringLiteral("Click Bearing"));
}

void BearingPanel::rotateClicked()
{
    for (int i = 0; i < 8; ++i)
        if (m_sectors[size_t(i)]->isPressedOn()) {
            const qint16 h = RotateHeading(45 * i, m_g.Antennas.antennaOffset());
            m_g.Antennas.aimRotor(h);
            emit turnRotorAsked(m_g.Antennas.rotorNumber(), h);
            return;
        }
}

} // namespace velorin::spots::manager
