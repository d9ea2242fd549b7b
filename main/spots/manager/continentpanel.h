#pragma once

#include "main/spots/manager/panelhost.h"

#include <array>

namespace velorin::spots::manager {

// The "Continent" side panel: the continents of the spotted stations (DX
// tab) and of the spotters (Spotter tab), with a five-second Sequence.
class ContinentPanel : public SequencePanel
{
    Q_OBJECT

public:
    ContinentPanel(Globals &g, PanelHost &host, QWidget *parent = nullptr);

    void ClearDXButtons();
    // Element 0..13: DX tab NA..AN, then Spotter tab NA..AN.
    void continentClicked(int element, Qt::KeyboardModifiers modifiers);
    void sequenceClicked(int tab);
    void sequenceTick() override;

    PanelButton *continentButton(int element) const { return m_buttons.at(size_t(element)); }
    // The caption colour marks the continent a sequence shows.
    bool captionBlack(int element) const;

private:
    void setLook(int element, bool selected);
    void setCaptionBlack(int element, bool black);

    std::array<PanelButton *, 14> m_buttons{};
    std::array<PanelButton *, 2> m_sequenceButtons{};
    std::array<bool, 14> m_black{};
    std::array<bool, 14> m_sequenceSaved{};
};

} // namespace velorin::spots::manager
