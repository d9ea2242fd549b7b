/*
 * Builds a tabbed panel of mode and band buttons, one page for each of six awards, and turns
 * clicks on them into need flags in the host's quick filter. Widgets are stored in arrays by tab
 * position, and the same position picks the entry in the filter's `awards`, so the order of
 * AwardTabs() ties them together. A mode has to be on before the band buttons are enabled. The
 * PreFilters marks and the state and county controls show state held elsewhere and are refreshed
 * from it by their own methods.
 */
#include "main/spots/manager/awardspanel.h"
#include "main/spots/manager/panelpictures.h"
#include "main/spots/manager/sidepanel.h"

#include "main/core/globals.h"
#include "main/spots/rules/spotlistquery.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velorin::spots::manager {

namespace {

const char *const kModeCaptions[] = {"Mixed", "Phone", "Digital", "CW"};
const char *const kBandCaptions[] = {"160", "80", "60", "40", "30", "20",
                                     "17",  "15", "12", "10", "6",  "2"};
// The first mode button of each tab; the band buttons start at three times it.
constexpr int kModeBase[] = {0, 4, 12, 8, 16, 20};
// Positions in AwardTabs(); the zone box and the lookup controls are placed on pages by these
// numbers, so they have to move with the list.
constexpr int kWas = 4, kCounty = 5, kWaz = 2;

// Returns a reference so that callers can assign through it; a number outside 0 to 2 ends at `cw`.
bool &ModeFlag(AwardNeedFlags &need, int mode)
{
    return mode == 0 ? need.mixed : mode == 1 ? need.phone : mode == 2 ? need.digital : need.cw;
}

} // namespace

AwardsPanel::AwardsPanel(Globals &g, PanelHost &host, PanelPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_g(g), m_host(host), m_prompts(prompts)
{
    setObjectName(QStringLiteral("dxPanelDXCC"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(m_tabs);
    const QStringList &captions = spots::AwardTabs();
    static const char *const headings[] = {"Label1", "Label2", "Label4",
                                           "Label3", "Label5", "Label6"};
    for (int tab = 0; tab < 6; ++tab) {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *needed = new QWidget(page);
        m_needed[size_t(tab)] = needed;
        auto *grid = new QGridLayout(needed);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int m = 0; m < 4; ++m) {
            auto *b = new PanelButton(QLatin1String(kModeCaptions[m]), needed);
            // Names do not follow tab order: on tab 2 the base is 12, so its modes are 12 to 15
            // and its bands 36 to 47, while tab 3 has 8 to 11 and 24 to 35.
            b->setObjectName(QStringLiteral("PushButton1_%1").arg(kModeBase[tab] + m));
            m_modes[size_t(tab)][size_t(m)] = b;
            grid->addWidget(b, m / 2, m % 2 == 0 ? 0 : 2, 1, m % 2 == 0 ? 2 : 1);
            connect(b, &PanelButton::activated, this, [this, m] { modePressed(m); });
        }
        auto *heading = new QLabel(QStringLiteral("Needed on this band:"), needed);
        heading->setObjectName(QLatin1String(headings[tab]));
        grid->addWidget(heading, 2, 0, 1, 3);
        for (int b = 0; b < 12; ++b) {
            auto *btn = new PanelButton(QLatin1String(kBandCaptions[b]), needed);
            btn->setObjectName(QStringLiteral("pb1_%1").arg(kModeBase[tab] * 3 + b));
            m_bands[size_t(tab)][size_t(b)] = btn;
            grid->addWidget(btn, 3 + b % 4, b / 4);
            connect(btn, &PanelButton::activated, this, [this, b](Qt::KeyboardModifiers mods) {
                SelectNeedBand(b, (mods & Qt::ShiftModifier ? 1 : 0) |
                                      (mods & Qt::ControlModifier ? 2 : 0) |
                                      (mods & Qt::AltModifier ? 4 : 0));
            });
        }
        // Below the count label; hidden with the buttons on a WAS or County tab.
        auto *pre = new QGroupBox(QStringLiteral("PreFilters"), page);
        m_preFilters[size_t(tab)] = pre;
        auto *preLayout = new QVBoxLayout(pre);
        static const char *const indicators[] = {"Band/Mode", "Continent", "Bearing"};
        for (int i = 0; i < 3; ++i) {
            auto *rb = new QRadioButton(QLatin1String(indicators[i]), pre);
            rb->setObjectName(QStringLiteral("rb%1_%2").arg(i + 1).arg(tab));
            // Radio buttons under one parent exclude each other by default, but these three
            // filters can be active together, and all three marks must be able to go off.
            rb->setAutoExclusive(false);
            m_indicators[size_t(tab)][size_t(i)] = rb;
            preLayout->addWidget(rb);
            // `clicked` is not emitted by setChecked, so the refresh inside the handler does not
            // call it again.
            connect(rb, &QRadioButton::clicked, this, [this, i] {
                SyncPreFilterButtons(); // shows the other panels; a click changes nothing
                if (i > 0)
                    m_host.FocusSpotGrid();
            });
        }
        v->addWidget(needed);
        if (tab == kWaz) {
            m_zones = new QCheckBox(QStringLiteral("Ignore ambiguous zones"), page);
            m_zones->setObjectName(QStringLiteral("CheckBox1"));
            v->addWidget(m_zones);
            connect(m_zones, &QCheckBox::toggled, this, [this](bool on) {
                m_host.quickFilter().update(
                    [on](SpotQuickFilter &f) { f.ignoreAmbiguousZones = on; });
            });
        }
        auto *count = new QLabel(page);
        count->setObjectName(QStringLiteral("Label7_%1").arg(tab));
        m_count[size_t(tab)] = count;
        v->addWidget(count);
        v->addWidget(pre);
        if (tab == kWas || tab == kCounty) {
            const int which = tab - kWas;
            auto *text = new QLabel(page);
            text->setObjectName(QStringLiteral("Label8_%1").arg(which));
            text->setWordWrap(true);
            text->setTextFormat(Qt::RichText);
            text->setText(
                PanelNoticeBoxStart(true) + InlinePanelPictureTag(106, *text->style()) +
                QStringLiteral(
                    "&nbsp;<b>State and county lookups disabled.</b><p>Enabling them will "
                    "slow spot processing, but will allow you to see if a spot is needed for WAS "
                    "or County Hunting.</p><p>Check the box below to turn on State and County "
                    "lookups.</p>") +
                PanelNoticeBoxEnd());
            m_lookupText[size_t(which)] = text;
            auto *box = new QCheckBox(QStringLiteral("Enable ST/County Lookup"), page);
            box->setObjectName(QStringLiteral("CheckBox2_%1").arg(which));
            m_lookup[size_t(which)] = box;
            v->addWidget(text);
            v->addWidget(box);
            // After switching on, ShowStateCountyControls hides this box, which is why the notice
            // tells where to switch the lookups off.
            connect(box, &QCheckBox::clicked, this, [this](bool on) {
                m_g.LookupSwitches.setCountyLookup(on); // this run only
                ShowStateCountyControls();
                if (on)
                    m_prompts.notice(
                        QStringLiteral("To disable State/County spot lookups, go to ") +
                        QLatin1Char('\n') +
                        QStringLiteral("File, Settings, Spots, DX Spot Manager, Call "
                                       "Lookup."));
            });
        }
        v->addStretch();
        m_tabs->addTab(page, captions.at(tab));
        AddPanelMenu(page, m_host, QStringLiteral("&Reset Award filters"),
                     [this] { ClearDXCCButtons(); }, {});
    }
    // The zone box starts clear at every opening; the list reads it from here.
    m_host.quickFilter().updateQuietly([](SpotQuickFilter &f) { f.ignoreAmbiguousZones = false; });
    const qsizetype shown = captions.indexOf(m_host.quickFilter().filter().awardTab);
    // The stored tab is selected before currentChanged is connected, so this selection neither
    // writes `awardTab` nor moves the focus to the grid. An unknown name shows the first tab.
    m_tabs->setCurrentIndex(shown < 0 ? 0 : int(shown));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_host.quickFilter().update(
            [tab = m_tabs->tabText(index)](SpotQuickFilter &f) { f.awardTab = tab; });
        SyncPreFilterButtons();
        m_host.FocusSpotGrid();
    });
    for (auto &tab : m_bands)
        for (PanelButton *b : tab)
            b->setEnabled(false);
    SyncPreFilterButtons();
    ShowStateCountyControls();
}

// `which` runs from 1 to 3, as in the object names "rb1_" to "rb3_"; the array starts at 0.
QRadioButton *AwardsPanel::indicator(int tab, int which) const
{
    return m_indicators[size_t(tab)][size_t(which - 1)];
}

// Goes by caption, not index, and gives -1 when the list lacks it; callers test for that before
// using the arrays.
int AwardsPanel::selectedTab() const
{
    return int(spots::AwardTabs().indexOf(m_tabs->tabText(m_tabs->currentIndex())));
}

void AwardsPanel::SyncPreFilterButtons()
{
    // One filter is built from the globals and the quick filter together, and every tab gets the
    // same three marks, so no tab needs a refresh of its own.
    const SpotListFilter f = spots::SpotListFilterOf(m_g, m_host.quickFilter().filter());
    const bool bandMode = spots::IsBandOrModeFilterActive(f);
    const bool continent = spots::IsContinentFilterActive(f);
    const bool bearing = spots::IsBearingFilterActive(f);
    for (auto &tab : m_indicators) {
        tab[0]->setChecked(bandMode);
        tab[1]->setChecked(continent);
        tab[2]->setChecked(bearing);
    }
}

void AwardsPanel::ShowStateCountyControls()
{
    const bool on = m_g.LookupSwitches.SpotWASCountyLookup();
    // The two pages swap between their buttons and the notice with its box; the count label is
    // left alone in both cases.
    for (int which = 0; which < 2; ++which) {
        m_needed[size_t(kWas + which)]->setVisible(on);
        m_preFilters[size_t(kWas + which)]->setVisible(on);
        m_lookupText[size_t(which)]->setVisible(!on);
        m_lookup[size_t(which)]->setVisible(!on);
    }
}

void AwardsPanel::setCount(const QString &award, const QString &text)
{
    const qsizetype tab = spots::AwardTabs().indexOf(award);
    if (tab >= 0)
        m_count[size_t(tab)]->setText(text);
}

// Resets the six tabs, not just the shown one. Bands are disabled as well because no mode is left
// on, and a single update clears the whole of the filter's `awards`.
void AwardsPanel::ClearDXCCButtons()
{
    for (int tab = 0; tab < 6; ++tab) {
        for (PanelButton *b : m_modes[size_t(tab)])
            b->setOn(false);
        for (PanelButton *b : m_bands[size_t(tab)]) {
            b->setOn(false);
            b->setEnabled(false);
        }
    }
    m_host.quickFilter().update([](SpotQuickFilter &f) { f.awards.fill(AwardNeedFlags{}); });
}

void AwardsPanel::modePressed(int mode)
{
    // This Edit lives until the method returns, so engaging the filter and changing the flags both
    // happen while it is open. `const` protects the handle, not the filter behind it.
    const QuickFilterState::Edit f(m_host.quickFilter());
    const int tab = selectedTab();
    if (tab >= 0)
        m_count[size_t(tab)]->clear();
    m_host.EngageQuickFilter(nullptr);
    if (tab >= 0) {
        auto &modes = m_modes[size_t(tab)];
        for (int m = 0; m < 4; ++m)
            if (m != mode)
                modes[size_t(m)]->setOn(false);
        // At most one mode stays on, and pressing the one that is on leaves none and disables the
        // bands. With Phone on, a press on CW turns Phone off and CW on, and the loop below copies
        // that into the flags. The band flags are not touched here, so chosen bands survive a
        // change of mode.
        const bool on = !modes[size_t(mode)]->isPressedOn();
        modes[size_t(mode)]->setOn(on);
        for (PanelButton *b : m_bands[size_t(tab)])
            b->setEnabled(on);
        AwardNeedFlags &need = f->awards[size_t(tab)];
        for (int m = 0; m < 4; ++m)
            ModeFlag(need, m) = modes[size_t(m)]->isPressedOn();
    }
}

// `shift` is the bit set made in the constructor. A plain click, 0, makes the band the sole
// choice, or clears it if it was on; Ctrl, 2, toggles it beside the others. With 20 on, a plain
// click on 40 leaves 40, a Ctrl click leaves both. Other values change no band, though the quick
// filter is still engaged.
void AwardsPanel::SelectNeedBand(int band, int shift)
{
    const QuickFilterState::Edit f(m_host.quickFilter());
    m_host.EngageQuickFilter(nullptr);
    const int tab = selectedTab();
    if (tab >= 0) {
        auto &bands = m_bands[size_t(tab)];
        AwardNeedFlags &need = f->awards[size_t(tab)];
        if (shift == 0) {
            for (int b = 0; b < 12; ++b)
                if (b != band)
                    bands[size_t(b)]->setOn(false);
            need.onBand.fill(false);
        }
        if (shift == 0 || shift == 2) {
            const bool on = !bands[size_t(band)]->isPressedOn();
            bands[size_t(band)]->setOn(on);
            need.onBand[size_t(band)] = on;
        }
    }
}

} // namespace velorin::spots::manager
