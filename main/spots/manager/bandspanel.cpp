#include "main/spots/manager/bandspanel.h"

#include "main/core/globals.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velorin::spots::manager {

namespace {

const char *const kBandCaptions[] = {"160", "80", "60", "40", "30", "20",
                                     "17",  "15", "12", "10", "6",  "2"};
const char *const kModeCaptions[] = {"SSB", "Digital", "CW"};
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

BandsPanel::BandsPanel(Globals &g, PanelHost &host, QWidget *parent)
    : SequencePanel(g, host, QStringLiteral("dxPanelBands"), parent)
{

    auto *bandsPage = new QWidget;
    auto *grid = new QGridLayout(bandsPage);
    for (int i = 0; i < 12; ++i) {
        auto *b = new PanelButton(QLatin1String(kBandCaptions[i]), bandsPage);
        b->setObjectName(QStringLiteral("Button1_%1").arg(i));
        m_bands[size_t(i)] = b;
        grid->addWidget(b, i / 3, i % 3);
        connect(b, &PanelButton::activated, this,
                [this, i](Qt::KeyboardModifiers m) { bandClicked(i, m); });
    }
    const char *const groups[] = {"HF",        "WARC",     "VHF/UHF",    "Select All",
                                  "Clear All", "Sequence", "Follow Rig", "AutoTune"};
    for (int i = 0; i < 8; ++i) {
        auto *b = new PanelButton(QLatin1String(groups[i]), bandsPage);
        grid->addWidget(b, 4 + i / 2, i % 2 == 0 ? 0 : 1, 1, i % 2 == 0 ? 1 : 2);
        const QString caption = b->text();
        connect(b, &PanelButton::activated, this, [this, caption] { groupClicked(caption); });
    }
    m_tabs->addTab(bandsPage, QStringLiteral("Bands"));

    auto *modesPage = new QWidget;
    auto *modes = new QVBoxLayout(modesPage);
    for (int i = 0; i < 3; ++i) {
        auto *b = new PanelButton(QLatin1String(kModeCaptions[i]), modesPage);
        b->setObjectName(QStringLiteral("Button2_%1").arg(i));
        m_modes[size_t(i)] = b;
        modes->addWidget(b);
        connect(b, &PanelButton::activated, this,
                [this, i](Qt::KeyboardModifiers m) { modeClicked(i, m); });
    }
    modes->addStretch();
    m_tabs->addTab(modesPage, QStringLiteral("Modes"));

    // Load.
    button(QStringLiteral("AutoTune"))->setOn(m_g.AutoTune);
    showBandButtons();
    if (m_g.DisplayToolTips) {
        const QString header = QStringLiteral("BAND FILTER") + kCrLf;
        for (PanelButton *b : m_bands)
            b->setToolTip(
                header + QStringLiteral("Click ") + b->text() +
                QStringLiteral(" to see spots on ") + b->text() + QStringLiteral(" Meters.") +
                kCrLf + kCrLf +
                QStringLiteral("HINTS: Use Ctrl+Click to add multiple bands.  Right-click "
                               "to reset all filters. Turn filters on and off ") +
                QStringLiteral("using the Quick Filter button on the DX Spot Manager "
                               "toolbar."));
        const std::pair<const char *, QString> tips[] = {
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
        for (const auto &[caption, tip] : tips)
            button(QLatin1String(caption))->setToolTip(header + tip);
        for (PanelButton *b : m_modes)
            b->setToolTip(QStringLiteral("MODE FILTER: Click ") + b->text() +
                          QStringLiteral(" to see ") + b->text() + QStringLiteral(" spots."));
    }
    button(QStringLiteral("Follow Rig"))->setPressedOn(m_g.SpotFilter.currentBand);
    for (int i = 0; i < 3; ++i)
        m_modes[size_t(i)]->setPressedOn(modeFlag(i));

    startSequenceTimer();

    AddPanelMenu(
        bandsPage, m_host, QStringLiteral("&Reset Band/Mode filters"),
        [this] {
            ClearButtons();
            ClearModeButtons();
        },
        [this] { markChanged(); });
    AddPanelMenu(
        modesPage, m_host, QStringLiteral("&Reset Band/Mode filters"),
        [this] {
            ClearButtons();
            ClearModeButtons();
        },
        [this] { markChanged(); });
}

PanelButton *BandsPanel::button(const QString &caption) const
{
    for (PanelButton *b : findChildren<PanelButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool &BandsPanel::bandFlag(int index) const
{
    SpotQuickFilter &f = m_g.SpotFilter;
    if (index == 2)
        return f.band60m;
    return f.bands[size_t(index)]; // 160 and 80 first, then 40 (75 sits where 60 is here)
}

bool &BandsPanel::modeFlag(int index) const
{
    SpotQuickFilter &f = m_g.SpotFilter;
    return index == 0 ? f.phone : index == 1 ? f.rtty : f.cw;
}

void BandsPanel::markChanged()
{
    m_g.SpotFilter.markChanged();
}

void BandsPanel::showBandButtons()
{
    for (int i = 0; i < 12; ++i)
        m_bands[size_t(i)]->setOn(bandFlag(i));
}

void BandsPanel::resetGroupButtons()
{
    m_g.SpotFilter.currentBand = false;
    for (const char *caption : {"HF", "WARC", "VHF/UHF", "Follow Rig"})
        button(QLatin1String(caption))->setOn(false);
}

void BandsPanel::ClearButtons()
{
    for (int i = 0; i < 12; ++i) {
        m_bands[size_t(i)]->setOn(false);
        bandFlag(i) = false;
    }
}

void BandsPanel::ClearModeButtons()
{
    for (int i = 0; i < 3; ++i) {
        m_modes[size_t(i)]->setOn(false);
        modeFlag(i) = false;
    }
}

void BandsPanel::bandClicked(int index, Qt::KeyboardModifiers modifiers)
{
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    resetGroupButtons();
    PanelButton *b = m_bands[size_t(index)];
    if (modifiers == Qt::NoModifier) {
        for (int i = 0; i < 12; ++i) {
            if (i != index)
                m_bands[size_t(i)]->setOn(false);
            bandFlag(i) = false;
        }
    }
    if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) {
        const bool on = !b->isPressedOn();
        b->setOn(on);
        bandFlag(index) = on;
    }
    markChanged();
    m_host.EngageQuickFilter(nullptr);
}

void BandsPanel::modeClicked(int index, Qt::KeyboardModifiers modifiers)
{
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    PanelButton *b = m_modes[size_t(index)];
    b->setPressedOn(!b->isPressedOn());
    if (modifiers == Qt::ControlModifier) {
        modeFlag(index) = b->isPressedOn();
    } else if (modifiers == Qt::NoModifier) {
        for (PanelButton *m : m_modes)
            m->setBold(false);
        if (!b->isPressedOn()) {
            ClearModeButtons();
        } else {
            for (int i = 0; i < 3; ++i) {
                modeFlag(i) = i == index;
                if (i != index)
                    m_modes[size_t(i)]->setOn(false);
            }
            b->setBold(true);
        }
    }
    markChanged();
    m_host.EngageQuickFilter(nullptr);
}

void BandsPanel::groupClicked(const QString &caption)
{
    PanelButton *self = button(caption);
    const auto group = [this](std::initializer_list<int> bands) {
        ClearButtons();
        resetGroupButtons();
        for (const int i : bands)
            bandFlag(i) = true;
        showBandButtons();
        markChanged();
    };
    if (caption == QLatin1String("HF")) {
        group({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    } else if (caption == QLatin1String("WARC")) {
        group({4, 6, 8});
    } else if (caption == QLatin1String("VHF/UHF")) {
        group({10, 11});
    } else if (caption == QLatin1String("Select All")) {
        for (int i = 0; i < 12; ++i)
            bandFlag(i) = true;
        showBandButtons();
        markChanged();
    } else if (caption == QLatin1String("Clear All")) {
        ClearButtons();
        markChanged();
    } else if (caption == QLatin1String("Follow Rig")) {
        ClearButtons();
        const bool on = !self->isPressedOn();
        self->setOn(on);
        m_g.SpotFilter.currentBand = on;
        markChanged();
    } else if (caption == QLatin1String("AutoTune")) {
        const bool on = !self->isPressedOn();
        self->setOn(on);
        m_g.AutoTune = on;
    } else if (caption == QLatin1String("Sequence")) {
        m_sequence = !m_sequence;
        followSequence();
        self->setPressedOn(m_sequence);
        if (m_sequence) {
            for (int i = 0; i < 12; ++i)
                m_sequenceSaved[size_t(i)] = bandFlag(i);
        } else {
            for (int i = 0; i < 12; ++i) {
                bandFlag(i) = m_sequenceSaved[size_t(i)];
                m_bands[size_t(i)]->setBold(bandFlag(i));
            }
            markChanged();
        }
    }
}

void BandsPanel::sequenceTick()
{
    if (!m_sequence)
        return;
    for (int i = 0; i < 12; ++i) {
        bandFlag(i) = false;
        m_bands[size_t(i)]->setBold(false);
    }
    for (int step = 1; step <= 12; ++step) {
        const int i = (m_sequencePlace + step) % 12;
        if (m_bands[size_t(i)]->isPressedOn()) {
            bandFlag(i) = true;
            m_bands[size_t(i)]->setBold(true);
            m_sequencePlace = i;
            break;
        }
    }
    markChanged();
}

} // namespace velorin::spots::manager
