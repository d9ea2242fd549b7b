/*
 * Builds the window's side panels from one table and ties them to the shortcut bar, the tuner and
 * the list's builder. A table row goes through createSidePanel, which either returns a panel that
 * needs no frame or wraps the content from makeSidePanel in one. The panels get the window itself
 * as their host and prompter, so their questions and dialogs come back here and go on to the
 * services. The quick filter's switch and reset change the shared m_filter, and followQuickFilter
 * in the pump then decides whether the list is read again.
 */
#include "main/spots/manager/spotmanager.h"

#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/logbook/logoperations.h"
#include "main/panels/convertpanel.h"
#include "main/panels/idtimerpanel.h"
#include "main/spots/manager/awardspanel.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/bearingpanel.h"
#include "main/spots/manager/continentpanel.h"
#include "main/spots/manager/dxpanelinfo.h"
#include "main/spots/manager/dxpanelnotes.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotshortcutbar.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/manager/watchpanel.h"
#include "main/spots/rules/spotlistbuilder.h"
#include "main/spots/spotintake.h"

#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolTip>

// The spot manager's side panels, the quick filter they narrow the list
// with, and the dialogs of the panels' and filters' commands.
namespace velorin::spots::manager {

// One row of the table below. It stands outside the unnamed namespace because createSidePanel, a
// member of Form6, takes it as a parameter.
struct SidePanelPlace
{
    const char *caption;
    // Both the shortcut bar's number for the place and the panel's "shortcutId" property.
    int id;
    // The key by which createSidePanel and makeSidePanel choose the class; a name neither of them
    // knows yields a frame without content.
    const char *panel;
    const char *title;
    // Only a wish for the frame's menu: content that brings its own "TreeContext" menu overrides
    // it.
    bool menu;
};

namespace {

// Zero-based position of the Watch row in kSidePanels: Spot Info is 0, Folders 1, Bands 2, and so
// on to Awards 5 and Watch 6. A row added, removed or moved before it must change this number too.
constexpr int kWatchPlace = 6;

// Side panels, in the shortcut bar's order: caption, id, panel, the title of
// its caption strip and whether it has a panel menu (the filter panels
// bring theirs with their own reset).
constexpr SidePanelPlace kSidePanels[] = {{"Spot Info", 406, "dxPanelInfo", "Spot Info", false},
                                          {"Folders", 400, "dxPanelSpots", "Folders", true},
                                          {"Bands", 402, "dxPanelBands", "Bands and Modes", true},
                                          {"Continent", 403, "dxPanelDXCont", "Continent", true},
                                          {"DX Bearing", 405, "dxPanelDir", "DX Bearing", true},
                                          {"Awards", 409, "dxPanelDXCC", "Awards", true},
                                          {"Watch", 408, "dxPanelHunt", "Watch", true},
                                          {"Convert", 410, "dxPanelConvert", "Convert", false},
                                          {"ID Timer", 411, "dxPanelTimer", "ID Timer", true},
                                          {"Notes", 401, "dxPanelNotes", "Notes", false}};

} // namespace

void Form6::createSidePanels()
{
    // Table order is the order of the places in the bar, which placeSelected relies on. The bar
    // and m_list must exist before this runs, since the awards panel is connected to m_list while
    // it is built.
    for (const SidePanelPlace &p : kSidePanels) {
        QWidget *panel = createSidePanel(p);
        panel->setProperty("shortcutId", p.id);
        m_shortcutBar->addPlace(panel, p.id, QLatin1String(p.caption));
    }
}

void Form6::placeSelected(int place)
{
    // While the window loads, or with a negative place, nothing is stored and the keyboard focus
    // stays where it is.
    if (!m_loading && place >= 0) {
        m_g.SpotManager.selectShortcut(place);
        if (place == kWatchPlace && m_watchPanel)
            if (auto *text = m_watchPanel->findChild<QWidget *>(QStringLiteral("Text1")))
                text->setFocus();
    }
    if (m_awardsPanel)
        m_awardsPanel->SyncPreFilterButtons();
}

// Folders, Spot Info and Notes return early as they are, without a frame or a menu from the table;
// the rest are framed below.
QWidget *Form6::createSidePanel(const SidePanelPlace &place)
{
    const QString name = QLatin1String(place.panel);
    if (name == QLatin1String("dxPanelSpots")) {
        m_folders = new dxPanelSpots(m_g, *this, *this);
        return m_folders;
    }
    if (name == QLatin1String("dxPanelInfo")) {
        m_info = new dxPanelInfo(m_g, *this);
        return m_info;
    }
    if (name == QLatin1String("dxPanelNotes")) {
        m_notes = new dxPanelNotes(m_g);
        // The radio is looked up at the click, not when the panel is built.
        connect(m_notes, &dxPanelNotes::frequencyClicked, this,
                [this](qint32 f) { m_s->radio().setFrequencyDirect(f); });
        return m_notes;
    }
    QWidget *content = makeSidePanel(name);
    // A filter panel with its own "TreeContext" reset menu keeps the frame's menu off.
    const bool ownMenu = content && content->findChild<QMenu *>(QStringLiteral("TreeContext"));
    const bool menu = place.menu && !ownMenu;
    SidePanel *frame = MakeFramePanel(m_g, *this, name, QLatin1String(place.title), menu);
    if (content) {
        content->setObjectName(QString()); // the frame carries the place's name
        frame->setContent(content);
    }
    return frame;
}

// Returns the bare content, or null for an unknown name. The filter panels are also kept in
// members, because placeSelected and ResetAllFilters test those pointers before using them.
QWidget *Form6::makeSidePanel(const QString &name)
{
    PanelHost &host = *this;
    PanelPrompts &prompts = *this;
    if (name == QLatin1String("dxPanelBands"))
        return m_bandsPanel = new BandsPanel(m_g, host);
    if (name == QLatin1String("dxPanelDXCont"))
        return m_continentPanel = new ContinentPanel(m_g, host);
    if (name == QLatin1String("dxPanelDir")) {
        m_bearingPanel = new BearingPanel(m_g, host);
        connect(m_bearingPanel, &BearingPanel::turnRotorAsked, this,
                [this](qint16 rotor, qint16 heading) { m_tuner->turnRotorTo(rotor, heading); });
        return m_bearingPanel;
    }
    if (name == QLatin1String("dxPanelDXCC")) {
        m_awardsPanel = new AwardsPanel(m_g, host, prompts);
        m_awardsPanel->ClearDXCCButtons(); // every opening starts with no award filter
        connect(m_list, &spots::SpotListBuilder::awardCounted, m_awardsPanel,
                &AwardsPanel::setCount);
        return m_awardsPanel;
    }
    if (name == QLatin1String("dxPanelHunt"))
        return m_watchPanel = new WatchPanel(m_g, host, prompts);
    // Only Convert and ID Timer take these hooks. Both are filled before the check and before a
    // panel receives them; they capture the window, so it must outlive their use.
    panels::PanelCalls calls;
    calls.sendFlash = [this] { m_s->sendFlash(); };
    calls.alertTone = [this] { m_queues.announceTone(); };
    CheckHooksSet(calls);
    if (name == QLatin1String("dxPanelConvert"))
        return new panels::ConvertPanel(calls);
    if (name == QLatin1String("dxPanelTimer"))
        return new panels::IdTimerPanel(calls);
    return nullptr;
}

void Form6::message(const QString &text)
{
    m_s->message(text);
}

void Form6::notice(const QString &text)
{
    m_s->notice(text);
}

void Form6::request(const QString &text)
{
    m_s->request(text);
}

bool Form6::confirm(const QString &text)
{
    return m_s->confirm(text);
}

bool Form6::confirmYesNo(const QString &text)
{
    return m_s->confirmYesNo(text);
}

int Form6::run(QDialog &dialog)
{
    return runDialog(dialog);
}

SidePanelHost *Form6::findHost()
{
    // The services may name another host; when they give none, the window serves as host itself,
    // so the result is never null.
    SidePanelHost *found = m_s->findHost();
    return found ? found : this;
}

int Form6::runDialog(QDialog &dialog)
{
    return m_s->runDialog(dialog);
}

QWidget *Form6::spotGrid() const
{
    return m_grid;
}

void Form6::MarkQuickFilterChanged()
{
    // An edit that writes nothing is still told: the list and the map rebuild.
    const QuickFilterState::Edit told(m_filter);
}

// The width has to be kept before the toggle, while the bar is still on show and has one.
void Form6::FolderView()
{
    // A bar shown again takes the width it was left at.
    if (!m_shortcutBar->isHidden())
        keepSideBarWidth();
    m_shortcutBar->toggle(m_g.SpotManager.SplitPosition());
}

void Form6::stepFolder(int step)
{
    // Any step above 0 goes forward; 0 and negative steps go back.
    if (step > 0)
        m_folders->NextFolder();
    else
        m_folders->PreviousFolder();
    FixCaption();
}

void Form6::ToggleQuickFilter()
{
    // followQuickFilter reads and clears this flag. It forces a requery even when two quick
    // toggles cancel out: off, on, off leaves the filter equal to m_listEngaged, which alone would
    // ask for nothing.
    m_requeryAsked = true;
    m_filter.update([](SpotQuickFilter &f) { f.engaged = !f.engaged; });
}

void Form6::FocusSpotGrid()
{
    m_grid->setFocus();
}

void Form6::EngageQuickFilter(QWidget *typingIn)
{
    // This test also makes the toggle at the end safe to use, as from here it can only switch the
    // filter on.
    if (m_filter.filter().engaged)
        return;
    const QString notice =
        QStringLiteral("Velorin has turned on the Quick Filter (see DX Spot Manager menu bar).");
    // A tooltip below the field, up for 10000 ms (10 seconds), takes no focus from the operator's
    // typing; without a field the services show the notice.
    if (typingIn)
        QToolTip::showText(typingIn->mapToGlobal(QPoint(0, typingIn->height())), notice, typingIn,
                           {}, 10000);
    else
        m_s->inform(notice);
    ToggleQuickFilter();
}

// Works whether or not the panels have been built: a pointer makeSidePanel has not set sends its
// part of the reset straight to the filter's flags. The edit object stays open until the end,
// around the panels' own clearing.
void Form6::ResetAllFilters()
{
    // One change for the list and the map, however many panels clear.
    const QuickFilterState::Edit f(m_filter);
    // Each panel clears its buttons with its flags; a missing one its flags.
    if (m_bandsPanel) {
        m_bandsPanel->ClearButtons();
        m_bandsPanel->ClearModeButtons();
    } else {
        for (const int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11})
            f->bands[size_t(i)] = false;
        f->band60m = f->phone = f->rtty = f->cw = false;
    }
    if (m_continentPanel) {
        m_continentPanel->ClearDXButtons();
    } else {
        f->dxContinents.fill(false);
        f->spotterContinents.fill(false);
    }
    if (m_bearingPanel)
        m_bearingPanel->ClearDirButtons();
    else
        f->bearings.fill(false);
    if (m_awardsPanel)
        m_awardsPanel->ClearDXCCButtons();
    else
        f->awards.fill(AwardNeedFlags{});
    if (m_watchPanel) {
        m_watchPanel->ClearWatch();
    } else {
        f->watchCalls.clear();
        f->watchMode = false;
    }
}

} // namespace velorin::spots::manager
