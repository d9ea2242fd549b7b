#pragma once

#include "main/spots/manager/panelhost.h"

#include <array>

namespace velorin::spots::manager {

// The "Bands" side panel: band buttons 160 to 2 m, group buttons, Follow
// Rig, Sequence and AutoTune, and the mode buttons of its Modes tab. Each
// action is one change of the quick filter.
class BandsPanel : public SequencePanel
{
    Q_OBJECT

public:
    BandsPanel(Globals &g, PanelHost &host, QWidget *parent = nullptr);

    void ClearButtons();
    void ClearModeButtons();

    // The handlers, as the buttons call them.
    void bandClicked(int index, Qt::KeyboardModifiers modifiers);
    void modeClicked(int index, Qt::KeyboardModifiers modifiers);
    void groupClicked(const QString &caption);
    void sequenceTick() override;

    PanelButton *bandButton(int index) const { return m_bands.at(size_t(index)); }
    PanelButton *modeButton(int index) const { return m_modes.at(size_t(index)); }
    PanelButton *button(const QString &caption) const;
    bool sequenceRunning() const { return m_sequence; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool bandFlag(int index) const;
    bool modeFlag(int index) const;
    void showBandButtons();
    void resetGroupButtons();

    std::array<PanelButton *, 12> m_bands{};
    std::array<PanelButton *, 3> m_modes{};
    std::array<bool, 13> m_sequenceSaved{};
};

} // namespace velorin::spots::manager
