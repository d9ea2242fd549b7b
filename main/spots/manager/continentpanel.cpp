/*
 * Fourteen toggle buttons, seven on each of two tabs, edit the DX and spotter continent flags of
 * the quick filter. A button's element number is tab * 7 + place, so element 9 is the third button
 * of the Spotter tab. A click changes the filter flags and the button's look together. A sequence
 * saves the tab's flags, lets one saved continent at a time through the filter on the ticks, and
 * writes the saved flags back when it is stopped.
 */
#include "main/spots/manager/continentpanel.h"

#include "main/core/globals.h"
#include "main/spots/rules/quickfilterstate.h"

#include <QGridLayout>
#include <QTabWidget>

namespace velorin::spots::manager {

namespace {

// The position here is also the index into the filter's flag arrays and into kBackgrounds, so the
// orders must change together or a button would switch another continent.
const char *const kContinents[] = {"NA", "SA", "EU", "AF", "AS", "OC", "AN"};
const char *const kBackgrounds[] = {"rgb(192,255,192)", "rgb(0,192,0)", "rgb(255,128,128)",
                                    "rgb(255,255,0)",   "rgb(255,0,0)", "rgb(255,192,255)",
                                    "rgb(128,128,255)"};

// The continents of a tab: of the spotted stations (0) or of the spotters.
std::array<bool, 7> &Continents(SpotQuickFilter &f, int tab)
{
    return tab == 0 ? f.dxContinents : f.spotterContinents;
}

} // namespace

ContinentPanel::ContinentPanel(Globals &g, PanelHost &host, QWidget *parent)
    : SequencePanel(g, host, QStringLiteral("dxPanelDXCont"), parent)
{
    for (int tab = 0; tab < 2; ++tab) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("TabControlPage%1").arg(tab + 1));
        auto *grid = new QGridLayout(page);
        for (int k = 0; k < 7; ++k) {
            const int element = tab * 7 + k;
            auto *b = new PanelButton(QLatin1String(kContinents[k]), page);
            b->setObjectName(QStringLiteral("Button1_%1").arg(element));
            m_buttons[size_t(element)] = b;
            // Seven buttons in two columns fill rows 0 to 3, the last one alone in row 3; Sequence
            // spans row 4, and the stretch on row 5 keeps them all at the top.
            grid->addWidget(b, k / 2, k % 2);
            connect(b, &PanelButton::activated, this,
                    [this, element](Qt::KeyboardModifiers m) { continentClicked(element, m); });
        }
        auto *seq =
            new PanelButton(QStringLiteral("Sequence"), page, PanelButton::Clicks::LeftOnly);
        seq->setObjectName(QStringLiteral("PushButton%1").arg(tab + 1));
        m_sequenceButtons[size_t(tab)] = seq;
        grid->addWidget(seq, 4, 0, 1, 2);
        connect(seq, &PanelButton::activated, this, [this, tab] { sequenceClicked(tab); });
        grid->setRowStretch(5, 1);
        m_tabs->addTab(page, tab == 0 ? QStringLiteral("DX") : QStringLiteral("Spotter"));
        AddPanelMenu(page, m_host, QStringLiteral("&Reset Continent filters"),
                     [this] { ClearDXButtons(); }, {});
    }
    startSequenceTimer();
    // This runs after the loop because it touches all fourteen buttons. It also means that
    // building the panel empties both continent filters.
    ClearDXButtons();
}

bool ContinentPanel::captionBlack(int element) const
{
    // The array's at() throws for an element outside 0 to 13, whereas the setters below index
    // unchecked and rely on their callers.
    return m_black.at(size_t(element));
}

void ContinentPanel::setCaptionBlack(int element, bool black)
{
    m_black[size_t(element)] = black;
    m_buttons[size_t(element)]->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; }")
            .arg(QLatin1String(kBackgrounds[element % 7]),
                 black ? QStringLiteral("black") : QStringLiteral("white")));
}

void ContinentPanel::setLook(int element, bool selected)
{
    // The pressed state and the caption change together here. The sequence calls setCaptionBlack
    // alone, so the buttons themselves stay as the operator set them.
    m_buttons[size_t(element)]->setOn(selected);
    setCaptionBlack(element, selected);
}

void ContinentPanel::ClearDXButtons()
{
    // Both tabs are cleared, whichever page's menu asked for it.
    for (int e = 0; e < 14; ++e)
        setLook(e, false);
    filter().update([](SpotQuickFilter &f) {
        f.dxContinents.fill(false);
        f.spotterContinents.fill(false);
    });
}

void ContinentPanel::continentClicked(int element, Qt::KeyboardModifiers modifiers)
{
    const QuickFilterState::Edit f(filter());
    // The quick filter is engaged on a click that turns a continent off as well.
    m_host.EngageQuickFilter(nullptr);
    const int tab = m_tabs->currentIndex();
    if (tab == 0 || tab == 1) {
        // The clicked button stands on the tab shown; its place there counts.
        const int place = element % 7;
        const int e = tab * 7 + place;
        // Read before any look changes, since the new state is the opposite of the button's
        // present one.
        const bool on = !m_buttons[size_t(e)]->isPressedOn();
        modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // Only Ctrl by itself adds to or removes from the selection. A plain click, or Ctrl with
        // Shift or Alt, first clears the rest of the tab; with NA and EU on, a plain click on EU
        // leaves nothing on. The mask drops other modifier bits, such as the keypad's, that would
        // spoil the comparison.
        if (modifiers != Qt::ControlModifier) {
            Continents(*f, tab).fill(false);
            for (int k = 0; k < 7; ++k)
                if (k != place)
                    setLook(tab * 7 + k, false);
        }
        Continents(*f, tab)[size_t(place)] = on;
        setLook(e, on);
    }
}

void ContinentPanel::sequenceClicked(int tab)
{
    PanelButton *b = m_sequenceButtons[size_t(tab)];
    b->setPressedOn(!b->isPressedOn());
    m_sequence = b->isPressedOn();
    followSequence();
    if (m_sequence) {
        // The flags are copied before the first tick, because a tick overwrites them in the filter
        // and stopping needs them again.
        const SpotQuickFilter &f = filter().filter();
        const std::array<bool, 7> &shown = tab == 0 ? f.dxContinents : f.spotterContinents;
        for (int k = 0; k < 7; ++k)
            m_sequenceSaved[size_t(tab * 7 + k)] = shown[size_t(k)];
        return;
    }
    const QuickFilterState::Edit f(filter());
    // The saved flags replace the single continent the last tick left on, and the saved ones get
    // their black captions back.
    for (int k = 0; k < 7; ++k) {
        Continents(*f, tab)[size_t(k)] = m_sequenceSaved[size_t(tab * 7 + k)];
        if (m_sequenceSaved[size_t(tab * 7 + k)])
            setCaptionBlack(tab * 7 + k, true);
    }
}

void ContinentPanel::sequenceTick()
{
    if (!isVisible() || !m_sequence)
        return;
    const QuickFilterState::Edit f(filter());
    const int tab = m_tabs->currentIndex();
    if (tab == 0 || tab == 1) {
        Continents(*f, tab).fill(false);
        // The search starts after the continent shown last and wraps round. With EU (2) and AS (4)
        // saved and place 2, step 2 finds 4; the next tick reaches 2 again at step 5. Step 7
        // returns to the starting place, so a single saved continent stays on.
        for (int step = 1; step <= 7; ++step) {
            const int k = (m_sequencePlace + step) % 7;
            if (!m_sequenceSaved[size_t(tab * 7 + k)])
                continue;
            Continents(*f, tab)[size_t(k)] = true;
            for (int j = 0; j < 7; ++j)
                setCaptionBlack(tab * 7 + j, false);
            setCaptionBlack(tab * 7 + k, true);
            m_sequencePlace = k;
            break;
        }
    }
}

} // namespace velorin::spots::manager
