/*
 * Maps numeric command ids to actions on the spot manager window and mirrors the window's state
 * back onto its menus. execute() finds the id's row in one static table, runs its handler and
 * then, unless the row opts out, calls updateCommands(), which works out ticks and greyed entries
 * afresh from the current state. Handlers change fields such as m_hold, m_gridMerge or
 * m_selectedSpotSource, or pass the work to the tuner, header, dialogs and services; the refresh
 * reads the result back. A change of web source and a request for spots now both end in
 * GetWebSpots().
 */
#include "main/spots/manager/spotmanager.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/logoperations.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/selectedspotedits.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/manager/spotcommandset.h"
#include "main/spots/manager/spotheader.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanagerdialogs.h"
#include "main/spots/manager/spotshortcutbar.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/rules/spotlistquery.h"
#include "main/spots/sendspot.h"
#include "main/spots/spotintake.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>

// The spot manager's commands: its menus and context menu, what each
// command does and the ticks and greyed states they show.
namespace velorin::spots::manager {

QAction *Form6::command(int id) const
{
    return m_commands->action(id);
}

QMenu *Form6::contextMenu()
{
    QMenu *menu = m_commands->contextMenu();
    // State shown in the menu can change without a command having run, for instance the rotor's or
    // the selected row's, so it is read again just before the menu is handed out.
    updateCommands();
    return menu;
}

void Form6::toggleHold()
{
    // m_hold and m_userHold change together here, and the same value goes to the shared spot list
    // and to the intake, so that display and incoming spots agree. The intake may be absent; the
    // hold then still applies to the list.
    if (m_hold) {
        m_userHold = false;
        m_hold = false;
        m_g.SpotList->setHold(false);
        if (m_s->intake())
            m_s->intake()->setUserHold(false);
    } else {
        m_hold = true;
        m_userHold = true;
        m_g.SpotList->setHold(true);
        if (m_s->intake())
            m_s->intake()->setUserHold(true);
    }
    // execute() refreshes too, but a caller that comes here directly also needs the ticks on 1027
    // and 1107 and the greyed state of 1030 brought up to date.
    updateCommands();
}

void Form6::stopWeb()
{
    // One command serves as stop and resume, and m_webCancelled decides which: the first call
    // halts web operations and purges the voice, the next one turns them on again and puts the
    // country line back in the header.
    if (!m_webCancelled) {
        m_s->webOperations(false);
        m_webCancelled = true;
        m_webStopped = true;
        if (m_s->intake())
            m_s->intake()->setStopped(true);
        m_s->voicePurge();
        // The busy state clears only when the batch in hand has ended.
        m_header->setBusy(false);
    } else {
        m_s->webOperations(true);
        m_webCancelled = false;
        m_webStopped = false;
        if (m_s->intake())
            m_s->intake()->setStopped(false);
        m_header->showCountry();
    }
}

// What each command does, for the commands from `first` to `last`; the
// ticks follow unless the command says otherwise.
struct Form6::CommandRow
{
    // Both ends are inclusive; a single command has the same number in both.
    int first;
    int last;
    // A plain function pointer, so handlers cannot capture anything: the window comes in as w, and
    // the id lets one handler serve a whole range.
    void (*run)(Form6 &w, int id);
    // False suits a handler after which the window must not be touched, as updateCommands() would
    // read its members.
    bool followTicks = true;
};

// Returns a pointer into a table built on the first call and kept for the life of the program, or
// null for an id that no row covers.
const Form6::CommandRow *Form6::commandRow(int id)
{
    static const CommandRow commands[] = {
        {1073, 1087,
         [](Form6 &w, int id) {
             // The sort order comes from SortCommands, not from the id's place in the range. An id
             // inside the range but without an entry there does nothing and is not reported as
             // unknown.
             for (const auto &[command, order] : SortCommands)
                 if (id == command)
                     w.BuildSpotListQuery(order);
         }},
        {1048, 1061,
         [](Form6 &w, int id) {
             // The order matters: the old source's spots go first, then SelectWebSource() sets the
             // new address and fetches from it, and last the query is rebuilt in the sort order
             // already in use.
             EmptySpotListToRefetch(w.m_g.SpotListDb, w.m_g);
             w.SelectWebSource(id);
             w.BuildSpotListQuery(w.m_g.SpotGrid.order());
         }},
        {1088, 1091, [](Form6 &w, int id) { w.m_g.SpotManager.chooseAltTooltips(id - 1088); }},
        {TuneHistoryCommand, TuneHistoryCommand + MaxTuneHistory,
         [](Form6 &w, int id) {
             // The id's distance from TuneHistoryCommand is the zero-based place in the history.
             // The entry's text goes along with it, or an empty text if there is no such action.
             const QAction *entry = w.command(id);
             w.m_tuner->tuneFromHistory(id - TuneHistoryCommand, entry ? entry->text() : QString());
         },
         false},
        {1023, 1023, [](Form6 &w, int) { w.ToggleQuickFilter(); }},
        {1024, 1024, [](Form6 &w, int) { w.dialogs().OpenBandFilter(); }},
        {1025, 1025, [](Form6 &w, int) { w.ResetAllFilters(); }},
        {1103, 1103, [](Form6 &w, int) { w.dialogs().OpenSpotterDistance(); }},
        {1027, 1027, [](Form6 &w, int) { w.toggleHold(); }},
        {1107, 1107, [](Form6 &w, int) { w.toggleHold(); }},
        {1030, 1030, [](Form6 &w, int) { w.askSpotsNow(); }},
        {1031, 1031, [](Form6 &w, int) { w.stopWeb(); }},
        {1032, 1032, [](Form6 &w, int) { w.m_tuner->turnRotor(false); }},
        {1033, 1033, [](Form6 &w, int) { w.m_tuner->turnRotor(true); }},
        {1034, 1034, [](Form6 &w, int) { w.m_tuner->stopRotor(); }},
        {1035, 1035, [](Form6 &w, int) { w.FolderView(); }},
        {1037, 1037, [](Form6 &w, int) { w.m_header->setVisible(w.m_header->isHidden()); }},
        {1038, 1038, [](Form6 &w, int) { w.backToPreviousSpot(); }},
        {1039, 1039, [](Form6 &w, int) { w.m_s->sendSpot(w.m_g.SpotDestination); }},
        {1100, 1100, [](Form6 &w, int) { w.m_s->sendSpot(w.m_g.SpotDestination); }},
        {1101, 1101, [](Form6 &w, int) { w.m_s->sendSpot(spots::ToLocalList); }},
        {1042, 1042,
         [](Form6 &w, int) {
             w.m_gridMerge = !w.m_gridMerge;
             w.m_grid->mergeCells(w.m_gridMerge);
         }},
        {1043, 1043, [](Form6 &w, int) { w.stepFolder(1); }},
        {1044, 1044, [](Form6 &w, int) { w.stepFolder(-1); }},
        {1045, 1045, [](Form6 &w, int) { w.dialogs().openFolderPreferences(*w.foldersPanel()); }},
        {1046, 1046, [](Form6 &w, int) { w.dialogs().openGoToFolder(*w.foldersPanel()); }},
        {1064, 1064, [](Form6 &w, int) { w.dialogs().openDupeRules(w.dupeRule()); }},
        {1047, 1047,
         [](Form6 &w, int) {
             // Clean up before the rules run again, so that they work on the spots that are left.
             w.m_s->cleanUpSpots();
             w.RerunSpotRules();
         }},
        {1062, 1062,
         [](Form6 &w, int) {
             DeleteSpots(w.m_g.SpotListDb, w.m_g);
             w.BuildSpotListQuery(w.m_g.SpotGrid.order());
         }},
        {1063, 1063,
         [](Form6 &w, int) {
             w.m_s->openNotifyRules();
             // The caption is built from the current rule profile, among other things, so it is
             // redone once the rules have been opened.
             w.FixCaption();
             w.RerunSpotRules();
             w.m_g.SpotList->tell(SpotListState::MapSpots);
             w.hostWindow()->raise();
             w.m_grid->setFocus();
         }},
        {1065, 1065, [](Form6 &w, int) { w.ShowIncomingText(!w.showIncoming()); }},
        {1066, 1066, [](Form6 &w, int) { w.m_status->setVisible(w.m_status->isHidden()); }},
        {1068, 1068, [](Form6 &w, int) { w.SetStatusStyle(1); }},
        {1069, 1069, [](Form6 &w, int) { w.SetStatusStyle(3); }},
        {1070, 1070, [](Form6 &w, int) { w.SetStatusStyle(2); }},
        {1071, 1071, [](Form6 &w, int) { w.SetStatusStyle(4); }},
        {1072, 1072,
         [](Form6 &w, int) {
             // The stored text counts by its number: an empty or damaged one is 0.
             w.m_reverse =
                 LeadingValue(w.m_reverse) == 0 ? QStringLiteral("1") : QStringLiteral("0");
             // The stored text is now exactly "1" or "0", so comparing text is enough here. A
             // stored "2" counts as not 0 and has just become "0".
             w.m_header->setReversed(w.m_reverse == QLatin1String("1"));
         }},
        {1093, 1093,
         [](Form6 &w, int) {
             w.m_moveColumns = !w.m_moveColumns;
             w.m_grid->horizontalHeader()->setSectionsMovable(w.m_moveColumns);
         }},
        // The window may be gone.
        {1095, 1095, [](Form6 &w, int) { w.m_s->moveOutside(); }, false},
        {1096, 1096, [](Form6 &w, int) { w.Printme6(); }},
        {1097, 1097,
         [](Form6 &w, int) {
             // A negative row means that no spot is current, and there is nothing to keep or
             // release.
             const int row = w.currentRow();
             if (row < 0)
                 return;
             // Any value but 0 in "keep" counts as sticky; updateCommands() ticks 1097 by the same
             // test.
             if (w.m_model->value(row, QStringLiteral("keep")).toInt() != 0)
                 w.spotEdits().ClearSpotSticky();
             else
                 w.spotEdits().SetSpotSticky();
         }},
        {1098, 1098, [](Form6 &w, int) { w.spotEdits().SetSpotPriority(true); }},
        {1099, 1099, [](Form6 &w, int) { w.spotEdits().SetSpotPriority(false); }},
        {1102, 1102, [](Form6 &w, int) { w.spotEdits().DeleteSelectedSpot(); }},
        {1104, 1104,
         [](Form6 &w, int) {
             const bool on = w.m_g.SpotManager.toggleAutoTune();
             // The Bands panel's AutoTune button shows the same choice.
             if (w.m_bandsPanel)
                 if (PanelButton *b = w.m_bandsPanel->button(QStringLiteral("AutoTune")))
                     b->setOn(on);
         }},
        {1105, 1105,
         [](Form6 &w, int) {
             // The test is for an empty list, not for a current row.
             if (w.m_model->rowCount() > 0)
                 w.trackSelectedSpot();
         }},
        {1106, 1106, [](Form6 &w, int) { w.BuildSpotListQuery(0); }},
        {1108, 1108,
         [](Form6 &w, int) {
             if (w.m_model->rowCount() == 0)
                 return;
             // openInstantWeb() is given no call, so the spot's call is made the focus call first.
             SetFocusCallSign(w.m_g, w.currentField(QStringLiteral("dx")).trimmed());
             w.m_s->openInstantWeb();
         }},
        {1094, 1094, [](Form6 &w, int) { w.m_s->openEntityStatus(); }},
        // On whatever call the last caller handed over.
        {1109, 1109, [](Form6 &w, int) { w.m_s->openEntityEditor(); }},
        {1110, 1110,
         [](Form6 &w, int) {
             // Flipped first, so the condition below tests the new choice: switching the following
             // off never asks for the map.
             w.m_dxAtlasFollow = !w.m_dxAtlasFollow;
             // With no spot to show the map is not asked, so nothing failed.
             if (w.m_dxAtlasFollow && w.currentRow() >= 0 && !w.showSpotOnDXAtlas())
                 w.showMessage(QStringLiteral("DX Atlas could not be started: it does not run on "
                                              "this system."));
         }},
        {1111, 1111,
         [](Form6 &w, int) {
             if (w.currentRow() >= 0)
                 w.ShowPropagation(w.currentField(QStringLiteral("dx")));
         }},
        {1294, 1294, [](Form6 &w, int) { w.dialogs().openClusterCommand(); }},
        {1295, 1295, [](Form6 &w, int) { w.addSpotToNotepad(); }},
    };
    // The first matching row wins, so a new range must not cover an id that belongs to a later
    // row.
    for (const CommandRow &c : commands)
        if (id >= c.first && id <= c.last)
            return &c;
    return nullptr;
}

bool Form6::knowsCommand(int id) const
{
    return commandRow(id) != nullptr;
}

void Form6::execute(int id)
{
    const CommandRow *c = commandRow(id);
    if (!c) {
        // An unknown id is only reported: no handler runs and the ticks stay as they were.
        ReportUnknownCommand(*this, id);
        return;
    }
    c->run(*this, id);
    // c points into the static table and not into the window, so the flag can still be read when
    // the handler has done away with the window.
    if (c->followTicks)
        updateCommands();
}

void Form6::backToPreviousSpot()
{
    // If the tuner has nothing to go back to, the selection and the remembered spot stay as they
    // are.
    if (!m_tuner->tuneBack())
        return;
    // m_selectedSpot holds a spot's id, not a row number, since rows shift as spots come and go.
    // The row is selected first because the tuning works on the selection.
    selectRow(m_model->findRow(QStringLiteral("id"), m_selectedSpot));
    TuneToSelectedSpot(false);
    // Cleared last, as the search above needs it. At 0 updateCommands() greys command 1038.
    m_selectedSpot = 0;
}

void Form6::addSpotToNotepad()
{
    if (currentRow() < 0)
        return;
    // The line break comes first, so each spot starts a line of its own. Fields are joined whether
    // filled or not: an empty note leaves two spaces between frequency and time.
    m_s->appendToNotepad(QStringLiteral("\r\nDX: ") + currentField(QStringLiteral("dx")) +
                         QLatin1Char(' ') + currentField(QStringLiteral("freqstr")) +
                         QLatin1Char(' ') + currentField(QStringLiteral("note")) +
                         QLatin1Char(' ') + currentField(QStringLiteral("webtime")) +
                         QLatin1Char(' ') + currentField(QStringLiteral("webdate")));
}

// Sets every state afresh instead of following single changes, so it can be called at any time and
// in any number. A new command with a tick or a greyed state needs its line here.
void Form6::updateCommands()
{
    const auto tick = [this](int id, bool on) { m_commands->tick(id, on); };
    const auto enable = [this](int id, bool on) { m_commands->enable(id, on); };
    tick(1023, m_filter.filter().engaged);
    tick(1027, m_hold);
    tick(1107, m_hold);
    enable(1029, !m_tuner->history().isEmpty());
    enable(1030, !m_hold);
    tick(1031, m_webCancelled);
    for (int id : {1032, 1033, 1034})
        enable(id, m_tuner->rotorOK());
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false while
    // the whole window is not shown, and the tick would be lost.
    tick(1035, !m_shortcutBar->isHidden());
    tick(1037, !m_header->isHidden());
    enable(1038, m_selectedSpot > 0);
    tick(1042, m_gridMerge);
    for (const WebSource &s : WebSources())
        tick(s.id, m_selectedSpotSource == s.id);
    tick(1065, showIncoming());
    tick(1066, !m_status->isHidden());
    // Compared as a number, as the swap reads it ("1.0" is 1).
    tick(1072, LeadingValue(m_reverse) == 1);
    for (const auto &[id, order] : SortCommands)
        tick(id, m_g.SpotGrid.order() == order);
    // The reverse of the handler's id - 1088: choice 2 ticks 1090.
    for (int i = 0; i < 4; ++i)
        tick(1088 + i, m_g.SpotManager.AltTooltips() == i);
    tick(1093, m_moveColumns);
    tick(1095, IsWindowOutside(m_g, qint32(OutsideWindowToken::DXSpotManager)));
    tick(1097, m_model->value(currentRow(), QStringLiteral("keep")).toInt() != 0);
    tick(1104, m_g.SpotManager.AutoTune());
    // Command 1106 sets order 0, so it is greyed once that order is in use.
    enable(1106, m_g.SpotGrid.order() != 0);
}

void Form6::GetWebSpots()
{
    // Lifts the stopped mark only; m_webCancelled, which ticks 1031, is left alone.
    m_webStopped = false;
    if (m_s->intake())
        m_s->intake()->getWebSpots();
}

void Form6::GetSendoraSpots()
{
    if (m_s->intake())
        m_s->intake()->getSendoraSpots();
}

void Form6::askSpotsNow()
{
    // The time is set in UTC before any request goes out, and even if neither source is switched
    // on.
    m_g.SpotList->setLastUpdate(QDateTime::currentDateTimeUtc());
    if (m_g.WebClusterEnable)
        GetWebSpots();
    if (m_g.SendoraSpotEnable)
        GetSendoraSpots();
}

void Form6::SelectWebSource(int id)
{
    const QString site =
        setting(QStringLiteral("WebClusterSite"), QStringLiteral("http://www.dxsummit.fi"));
    // The address has to be in place before GetWebSpots() fetches, and FixCaption() reads it back
    // for the title, so it comes last.
    m_g.SpotManager.chooseWebCluster(WebSourceAddress(id, site, m_g.WebClusterURLCustom));
    m_selectedSpotSource = id;
    GetWebSpots();
    FixCaption();
}

void Form6::ShowPropagation(const QString &)
{
    m_s->notice(QStringLiteral("Ham CAP is not installed, or version too old"));
}

} // namespace velorin::spots::manager
