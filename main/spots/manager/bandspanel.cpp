/*
 * Turns clicks on the band, group and mode buttons into flags of the quick filter, and keeps the
 * look of the buttons in step with those flags. Each handler holds a QuickFilterState::Edit while
 * it calls helpers that open their own, so that a click counts as one change. While Sequence runs
 * the two part ways: the pressed buttons remain the list of bands to visit, and sequenceTick moves
 * the filter from one to the next. The flags from before the run are kept in m_sequenceSaved and
 * put back when it stops.
 */
#include "main/spots/manager/bandspanel.h"

#include "main/core/globals.h"
#include "main/core/widgets/clstooltip.h"
#include "main/spots/rules/quickfilterstate.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velorin::spots::manager {

namespace {

// The position is the band index used throughout: by m_bands, BandFlag, the group lists and
// m_sequenceSaved.
const char *const kBandCaptions[] = {"160", "80", "60", "40", "30", "20",
                                     "17",  "15", "12", "10", "6",  "2"};
const char *const kModeCaptions[] = {"SSB", "Digital", "CW"};
const QString kCrLf = QStringLiteral("\r\n");

// The record's flag of a band button (160 and 80 first, then 40; 75 sits
// where 60 is here) and of a mode button.
template <typename Filter> auto &BandFlag(Filter &f, int index)
{
    // Index 2 leads to band60m, so bands[2] is never reached through here, while index 3 is
    // bands[3], 40 m. As a template it takes a const record for reading and a mutable one for
    // writing, which keeps the mapping in one place.
    return index == 2 ? f.band60m : f.bands[size_t(index)];
}

// The Digital button, index 1, goes with the rtty flag; an index other than 0 or 1 gives cw.
template <typename Filter> auto &ModeFlag(Filter &f, int index)
{
    return index == 0 ? f.phone : index == 1 ? f.rtty : f.cw;
}

// The mode buttons' pictures: a voice, a keyboard and a keyed signal.
QIcon ModePicture(int index)
{
    QStyle *s = QApplication::style();
    switch (index) {
    case 0:
        // The style's own icon is the fallback where the icon theme has none of this name, or
        // where the platform has no icon theme.
        return QIcon::fromTheme(QStringLiteral("audio-input-microphone"),
                                s->standardIcon(QStyle::SP_MediaVolume));
    case 1:
        return QIcon::fromTheme(QStringLiteral("input-keyboard"),
                                s->standardIcon(QStyle::SP_ComputerIcon));
    default:
        return QIcon::fromTheme(QStringLiteral("network-wireless"),
                                s->standardIcon(QStyle::SP_DriveNetIcon));
    }
}

} // namespace

void BandsPanel::showEvent(QShowEvent *event)
{
    // The window is looked up on each show and not in the constructor, because the panel may be
    // placed in its window only after it is built.
    SequencePanel::showEvent(event);
    // The buttons' hints show also while the spot manager's window is not
    // the active one (Qt reads the attribute on the window).
    window()->setAttribute(Qt::WA_AlwaysShowToolTips);
}

BandsPanel::BandsPanel(Globals &g, PanelHost &host, QWidget *parent)
    : SequencePanel(g, host, QStringLiteral("dxPanelBands"), parent)
{

    auto *bandsPage = new QWidget;
    auto *grid = new QGridLayout(bandsPage);
    for (int i = 0; i < 12; ++i) {
        auto *b = new PanelButton(QLatin1String(kBandCaptions[i]), bandsPage);
        b->setObjectName(QStringLiteral("Button1_%1").arg(i));
        m_bands[size_t(i)] = b;
        // Three to a row, so the twelve bands fill rows 0 to 3 and the group buttons below start
        // at row 4.
        grid->addWidget(b, i / 3, i % 3);
        connect(b, &PanelButton::activated, this,
                [this, i](Qt::KeyboardModifiers m) { bandClicked(i, m); });
    }
    const char *const groups[] = {"HF",        "WARC",     "VHF/UHF",    "Select All",
                                  "Clear All", "Sequence", "Follow Rig", "AutoTune"};
    for (int i = 0; i < 8; ++i) {
        auto *b =
            new PanelButton(QLatin1String(groups[i]), bandsPage, PanelButton::Clicks::LeftOnly);
        // Two to a row, the right one spanning two columns: Select All, i = 3, sits in row 5 from
        // column 1.
        grid->addWidget(b, 4 + i / 2, i % 2 == 0 ? 0 : 1, 1, i % 2 == 0 ? 1 : 2);
        // The caption is the key by which groupClicked picks its action and button() finds the
        // widget, so a new wording has to be changed in those places too.
        const QString caption = b->text();
        connect(b, &PanelButton::activated, this, [this, caption] { groupClicked(caption); });
    }
    // The page was made without a parent; addTab puts it into the tab widget. button() searches
    // the panel's children, so its first use has to come after this.
    m_tabs->addTab(bandsPage, QStringLiteral("Bands"));

    auto *modesPage = new QWidget;
    auto *modes = new QVBoxLayout(modesPage);
    for (int i = 0; i < 3; ++i) {
        auto *b = new PanelButton(QLatin1String(kModeCaptions[i]), modesPage);
        b->setObjectName(QStringLiteral("Button2_%1").arg(i));
        b->setIcon(ModePicture(i));
        m_modes[size_t(i)] = b;
        modes->addWidget(b);
        connect(b, &PanelButton::activated, this,
                [this, i](Qt::KeyboardModifiers m) { modeClicked(i, m); });
    }
    modes->addStretch();
    m_tabs->addTab(modesPage, QStringLiteral("Modes"));

    // Load.
    button(QStringLiteral("AutoTune"))->setOn(m_g.SpotManager.AutoTune());
    showBandButtons();
    // The setting is read once, while the panel is built; a later change does not add or remove
    // these tips.
    if (m_g.DisplayToolTips) {
        // The band filter's tips: dark grey on pale yellow within 5 px
        // margins, wrapped at 200 px and standing 20 seconds.
        auto *tips = new clsTooltip(this);
        tips->Create(this);
        tips->setMaxTipWidth(200);
        tips->setDelayTime(2, 20000);
        for (int side = 0; side < 4; ++side)
            tips->setMargin(side, 5);
        tips->setForeColor(QColor(0x33, 0x33, 0x33));
        tips->setBackColor(QColor(247, 252, 203));
        // The header ends with its own line break and the tip adds another,
        // so a blank line parts the header from the text.
        tips->setToolTipHeader(QStringLiteral("BAND FILTER") + kCrLf);
        for (PanelButton *b : m_bands)
            tips->AddTool(
                b, QStringLiteral("Click ") + b->text() + QStringLiteral(" to see spots on ") +
                       b->text() + QStringLiteral(" Meters.") + kCrLf + kCrLf +
                       QStringLiteral("HINTS: Use Ctrl+Click to add multiple bands.  Right-click "
                                      "to reset all filters. Turn filters on and off ") +
                       QStringLiteral("using the Quick Filter button on the DX Spot Manager "
                                      "toolbar."));
        // Each caption must be that of an existing button, as the result of button() is passed on
        // unchecked.
        const std::pair<const char *, QString> texts[] = {
            {"Clear All", QStringLiteral("Reset all bands. NOTE: All spots will show (same as all "
                                         "bands selected).")},
            {"Select All", QStringLiteral("Select all bands. NOTE: All spots will show (same as no "
                                          "bands selected).")},
            {"Sequence", QStringLiteral("With more than one band selected, display each band in "
                                        "turn for 5 seconds.") +
                             kCrLf + kCrLf +
                             QStringLiteral("HINT: Use Ctrl+Click to add multiple bands.")},
            {"Follow Rig", QStringLiteral("Show spots for the current radio band.")},
            {"HF", QStringLiteral("Select all HF band buttons.")},
            {"WARC", QStringLiteral("Select all WARC band buttons.")},
            {"VHF/UHF", QStringLiteral("Select VHF/UHF buttons.")}};
        for (const auto &[caption, tip] : texts)
            tips->AddTool(button(QLatin1String(caption)), tip);
        for (PanelButton *b : m_modes)
            b->setToolTip(QStringLiteral("MODE FILTER: Click ") + b->text() +
                          QStringLiteral(" to see ") + b->text() + QStringLiteral(" spots."));
    }
    // Loading only sets the buttons' state from the filter; no Edit is opened, so the filter does
    // not change.
    button(QStringLiteral("Follow Rig"))->setPressedOn(filter().filter().currentBand);
    for (int i = 0; i < 3; ++i)
        m_modes[size_t(i)]->setPressedOn(modeFlag(i));

    startSequenceTimer();

    AddPanelMenu(bandsPage, m_host, QStringLiteral("&Reset Band/Mode filters"),
                 [this] {
                     // Held over both calls, so that clearing the bands and the modes is one
                     // change and not two.
                     const QuickFilterState::Edit change(filter());
                     ClearButtons();
                     ClearModeButtons();
                 },
                 {});
    AddPanelMenu(modesPage, m_host, QStringLiteral("&Reset Band/Mode filters"),
                 [this] {
                     const QuickFilterState::Edit change(filter());
                     ClearButtons();
                     ClearModeButtons();
                 },
                 {});
}

// Returns the first button with exactly this text, or null if there is none. Band and mode buttons
// are searched too, so a new group button needs a caption that none of them uses. The callers here
// use the result without a check.
PanelButton *BandsPanel::button(const QString &caption) const
{
    for (PanelButton *b : findChildren<PanelButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool BandsPanel::bandFlag(int index) const
{
    return BandFlag(filter().filter(), index);
}

bool BandsPanel::modeFlag(int index) const
{
    return ModeFlag(filter().filter(), index);
}

// Copies one way, from the flags to the buttons; call it after the flags are written.
void BandsPanel::showBandButtons()
{
    for (int i = 0; i < 12; ++i)
        m_bands[size_t(i)]->setOn(bandFlag(i));
}

// Ends rig following and switches off the group buttons. Sequence and AutoTune are left as they
// are, since they are modes of working and not a choice of bands.
void BandsPanel::resetGroupButtons()
{
    filter().update([](SpotQuickFilter &f) { f.currentBand = false; });
    for (const char *caption : {"HF", "WARC", "VHF/UHF", "Follow Rig"})
        button(QLatin1String(caption))->setOn(false);
}

// Clears the band buttons together with their flags, but neither currentBand nor the group
// buttons; a caller that wants those off as well calls resetGroupButtons.
void BandsPanel::ClearButtons()
{
    const QuickFilterState::Edit f(filter());
    for (int i = 0; i < 12; ++i) {
        m_bands[size_t(i)]->setOn(false);
        BandFlag(*f, i) = false;
    }
}

void BandsPanel::ClearModeButtons()
{
    const QuickFilterState::Edit f(filter());
    for (int i = 0; i < 3; ++i) {
        m_modes[size_t(i)]->setOn(false);
        ModeFlag(*f, i) = false;
    }
}

void BandsPanel::bandClicked(int index, Qt::KeyboardModifiers modifiers)
{
    // The click and the switch it may turn on are one change.
    const QuickFilterState::Edit f(filter());
    // Other modifier bits, such as the keypad's, would make the comparisons with NoModifier and
    // ControlModifier below fail.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    resetGroupButtons();
    PanelButton *b = m_bands[size_t(index)];
    if (modifiers == Qt::NoModifier) {
        // The clicked button keeps its state in this loop because the toggle below depends on it.
        // With 20 and 40 on, a plain click on 40 switches 20 off here and then 40 off as well,
        // which leaves no band.
        for (int i = 0; i < 12; ++i) {
            if (i != index)
                m_bands[size_t(i)]->setOn(false);
            BandFlag(*f, i) = false;
        }
    }
    // Ctrl skips the loop above, so it toggles this band and keeps the others.
    if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) {
        const bool on = !b->isPressedOn();
        b->setOn(on);
        BandFlag(*f, index) = on;
    }
    // Runs while f is still open, so it belongs to the same change.
    m_host.EngageQuickFilter(nullptr);
}

void BandsPanel::modeClicked(int index, Qt::KeyboardModifiers modifiers)
{
    const QuickFilterState::Edit f(filter());
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    PanelButton *b = m_modes[size_t(index)];
    // Toggled first; the branches below read the new state.
    b->setPressedOn(!b->isPressedOn());
    if (modifiers == Qt::ControlModifier) {
        ModeFlag(*f, index) = b->isPressedOn();
    } else if (modifiers == Qt::NoModifier) {
        for (PanelButton *m : m_modes)
            m->setBold(false);
        // A plain click on a mode that was on clears all three: with SSB and CW on, clicking CW
        // leaves neither. If it was off, it becomes the sole mode.
        if (!b->isPressedOn()) {
            ClearModeButtons();
        } else {
            for (int i = 0; i < 3; ++i) {
                ModeFlag(*f, i) = i == index;
                if (i != index)
                    m_modes[size_t(i)]->setOn(false);
            }
            b->setBold(true);
        }
    }
    m_host.EngageQuickFilter(nullptr);
}

void BandsPanel::groupClicked(const QString &caption)
{
    PanelButton *self = button(caption);
    // AutoTune is a setting of the spot manager and not part of the filter, so it returns before
    // an Edit is opened.
    if (caption == QLatin1String("AutoTune")) {
        const bool on = !self->isPressedOn();
        self->setOn(on);
        m_g.SpotManager.setAutoTune(on);
        return;
    }
    if (caption == QLatin1String("Sequence") && !m_sequence) {
        m_sequence = true;
        followSequence();
        self->setPressedOn(true);
        // The ticks overwrite the flags, so these are the copy that the second press restores.
        for (int i = 0; i < 12; ++i)
            m_sequenceSaved[size_t(i)] = bandFlag(i);
        return;
    }
    static const QStringList filterCaptions = {
        QStringLiteral("HF"),         QStringLiteral("WARC"),      QStringLiteral("VHF/UHF"),
        QStringLiteral("Select All"), QStringLiteral("Clear All"), QStringLiteral("Follow Rig"),
        QStringLiteral("Sequence")};
    // An unknown caption leaves before an Edit is opened. Sequence gets past this point only while
    // it is running, as its start has returned above.
    if (!filterCaptions.contains(caption))
        return;
    const QuickFilterState::Edit f(filter());
    const auto group = [this, &f](std::initializer_list<int> bands) {
        // Clearing first makes a group replace the old selection: WARC after HF leaves just 30, 17
        // and 12 m.
        ClearButtons();
        resetGroupButtons();
        for (const int i : bands)
            BandFlag(*f, i) = true;
        // Reads the flags back through filter() while f is open, so it relies on the Edit writing
        // to the live record.
        showBandButtons();
    };
    if (caption == QLatin1String("HF")) {
        group({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    } else if (caption == QLatin1String("WARC")) {
        group({4, 6, 8});
    } else if (caption == QLatin1String("VHF/UHF")) {
        group({10, 11});
    } else if (caption == QLatin1String("Select All")) {
        for (int i = 0; i < 12; ++i)
            BandFlag(*f, i) = true;
        showBandButtons();
    } else if (caption == QLatin1String("Clear All")) {
        ClearButtons();
    } else if (caption == QLatin1String("Follow Rig")) {
        // The band flags go off either way, so rig following is not mixed with bands chosen by
        // hand.
        ClearButtons();
        const bool on = !self->isPressedOn();
        self->setOn(on);
        f->currentBand = on;
    } else if (caption == QLatin1String("Sequence")) {
        m_sequence = false;
        followSequence();
        self->setPressedOn(false);
        for (int i = 0; i < 12; ++i) {
            // The ticks left the pressed state alone, so only the flags and the bold type need
            // restoring.
            BandFlag(*f, i) = m_sequenceSaved[size_t(i)];
            m_bands[size_t(i)]->setBold(BandFlag(*f, i));
        }
    }
}

void BandsPanel::sequenceTick()
{
    if (!m_sequence)
        return;
    const QuickFilterState::Edit f(filter());
    // Only the flags and the bold type are cleared; the pressed state has to survive, as the
    // search below picks from it.
    for (int i = 0; i < 12; ++i) {
        BandFlag(*f, i) = false;
        m_bands[size_t(i)]->setBold(false);
    }
    // Starts just after the last place and wraps round. With 40 (3) and 20 (5) pressed and the
    // place at 5, step 10 gives (5 + 10) % 12 = 3, and the next tick finds 5 at step 2. Step 12
    // comes back to the place itself, so a single pressed band stays on; with none pressed, all
    // flags stay off.
    for (int step = 1; step <= 12; ++step) {
        const int i = (m_sequencePlace + step) % 12;
        if (m_bands[size_t(i)]->isPressedOn()) {
            BandFlag(*f, i) = true;
            m_bands[size_t(i)]->setBold(true);
            m_sequencePlace = i;
            break;
        }
    }
}

} // namespace velorin::spots::manager
