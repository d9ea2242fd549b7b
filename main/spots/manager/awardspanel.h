#pragma once

#include "main/spots/manager/panelhost.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace velorin {
struct Globals;
}

namespace velorin::spots::manager {

class PanelPrompts;

// The "Awards" side panel: one tab per award (DXCC, WPX, WAZ, IOTA, WAS,
// County) whose mode and band buttons say what is still needed; the spot
// list then shows only stations not confirmed for it.
class AwardsPanel : public QWidget
{
    Q_OBJECT

public:
    AwardsPanel(Globals &g, PanelHost &host, PanelPrompts &prompts, QWidget *parent = nullptr);

    void ClearDXCCButtons();
    // Mode button 0..3 (Mixed, Phone, Digital, CW) of the selected tab.
    void modePressed(int mode);
    // Band button 0..11 (160 .. 2) of the selected tab; shift: 1 Shift, 2 Ctrl, 4 Alt.
    void SelectNeedBand(int band, int shift);
    void SyncPreFilterButtons();
    void ShowStateCountyControls();
    // The host's count text for an award's tab.
    void setCount(const QString &award, const QString &text);

    QTabWidget *tabs() const { return m_tabs; }
    PanelButton *modeButton(int tab, int mode) const { return m_modes[size_t(tab)][size_t(mode)]; }
    PanelButton *bandButton(int tab, int band) const { return m_bands[size_t(tab)][size_t(band)]; }
    QLabel *countLabel(int tab) const { return m_count[size_t(tab)]; }
    QRadioButton *indicator(int tab, int which) const; // 1 Band/Mode, 2 Continent, 3 Bearing
    QCheckBox *lookupBox(int which) const { return m_lookup[size_t(which)]; } // 0 WAS, 1 County
    QCheckBox *ambiguousZones() const { return m_zones; }

private:
    int selectedTab() const;

    Globals &m_g;
    PanelHost &m_host;
    PanelPrompts &m_prompts;
    QTabWidget *m_tabs = nullptr;
    std::array<std::array<PanelButton *, 4>, 6> m_modes{};
    std::array<std::array<PanelButton *, 12>, 6> m_bands{};
    std::array<QLabel *, 6> m_count{};
    std::array<std::array<QRadioButton *, 3>, 6> m_indicators{};
    std::array<QWidget *, 6> m_needed{}; // the mode and band buttons of a tab
    std::array<QWidget *, 6> m_preFilters{};
    std::array<QCheckBox *, 2> m_lookup{};
    std::array<QLabel *, 2> m_lookupText{};
    QCheckBox *m_zones = nullptr;
};

} // namespace velorin::spots::manager
