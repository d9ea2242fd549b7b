#include "main/spots/manager/spotmanager.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/tunehistory.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/logoperations.h"
#include "main/radio/rigdesk.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/rules/spotlistquery.h"
#include "main/spots/sendspot.h"
#include "main/spots/spotintake.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBox>

// The spot manager's commands: its menus and context menu, what each
// command does and the ticks and greyed states they show.
namespace velorin::spots::manager {

namespace {

// The list orders of commands 1073..1087.
constexpr std::pair<int, int> kOrderCommands[] = {
    {1073, 0}, {1074, 1},   {1075, 2}, {1076, 3},   {1077, 90},  {1078, 40},  {1079, 50}, {1080, 6},
    {1081, 7}, {1082, 200}, {1083, 6}, {1084, 100}, {1085, 400}, {1086, 500}, {1087, 600}};

} // namespace

QAction *Form6::addCommand(QMenu *menu, int id, const QString &caption, bool checkable)
{
    auto *a = new QAction(caption, this);
    a->setData(id);
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, [this, id] { execute(id); });
    if (menu)
        menu->addAction(a);
    m_commands.insert(id, a);
    return a;
}

void Form6::buildCommands()
{
    QMenu *spots = m_bars->addMenu(QStringLiteral("&Spots"));
    addCommand(spots, 1027, QStringLiteral("&Hold"), true);
    addCommand(spots, 1030, QStringLiteral("&Get Web Spots Now"));
    addCommand(spots, 1031, QStringLiteral("&Stop Web Spots"), true);
    spots->addSeparator();
    addCommand(spots, 1039, QStringLiteral("Send &DX Spot..."));
    addCommand(spots, 1047, QStringLiteral("Delete &Old Spots"));
    addCommand(spots, 1062, QStringLiteral("Delete &All Spots"));
    addCommand(spots, 1063, QStringLiteral("&Notify Rules..."));
    addCommand(spots, 1038, QStringLiteral("&Back to Previous Spot"));
    m_tuneHistory = spots->addMenu(QStringLiteral("&Tune History"));
    addCommand(nullptr, 1029, QStringLiteral("&Tune History"));
    m_commands.value(1029)->setMenu(m_tuneHistory);
    spots->addSeparator();
    addCommand(spots, 1043, QStringLiteral("&Next Folder"));
    addCommand(spots, 1044, QStringLiteral("&Previous Folder"));
    addCommand(spots, 1046, QStringLiteral("&Go to Folder..."));
    addCommand(spots, 1045, QStringLiteral("&Folder Preferences..."));
    spots->addSeparator();
    addCommand(spots, 1064, QStringLiteral("Spot &Dupe Rules..."));

    QMenu *filter = m_bars->addMenu(QStringLiteral("&Filter"));
    addCommand(filter, 1023, QStringLiteral("&Quick Filter"), true);
    addCommand(filter, 1024, QStringLiteral("&Band Filter..."));
    addCommand(filter, 1025, QStringLiteral("&Reset All Filters"));

    QMenu *view = m_bars->addMenu(QStringLiteral("&View"));
    addCommand(view, 1035, QStringLiteral("&Folder Bar"), true);
    addCommand(view, 1037, QStringLiteral("&Header"), true);
    addCommand(view, 1066, QStringLiteral("&Status Bar"), true);
    addCommand(view, 1065, QStringLiteral("&Incoming Text"), true);
    addCommand(view, 1042, QStringLiteral("&Merge Cells"), true);
    addCommand(view, 1072, QStringLiteral("S&wap Header Labels"), true);
    addCommand(view, 1094, QStringLiteral("&Entity Status"));
    QMenu *colours = view->addMenu(QStringLiteral("Header &Colours"));
    addCommand(colours, 1068, QStringLiteral("Style &1"));
    addCommand(colours, 1070, QStringLiteral("Style &2"));
    addCommand(colours, 1069, QStringLiteral("Style &3"));
    addCommand(colours, 1071, QStringLiteral("Style &4"));
    QMenu *tips = view->addMenu(QStringLiteral("&Tips"));
    const char *const tipNames[] = {"&None", "&Spot Details", "&Underlying Rule", "&Worked Status"};
    for (int i = 0; i < 4; ++i)
        addCommand(tips, 1088 + i, QLatin1String(tipNames[i]), true);

    QMenu *sort = m_bars->addMenu(QStringLiteral("S&ort"));
    for (const auto &[id, order] : kOrderCommands) {
        const auto [by, name] = spots::SpotListOrder(order);
        addCommand(sort, id, name.isEmpty() ? QStringLiteral("as received") : name, true);
    }

    QMenu *web = m_bars->addMenu(QStringLiteral("&Web Source"));
    for (const WebSource &s : WebSources())
        addCommand(web, s.id, QLatin1String(s.name), true);

    QMenu *rotor = m_bars->addMenu(QStringLiteral("&Rotor"));
    addCommand(rotor, 1032, QStringLiteral("&Short Path"));
    addCommand(rotor, 1033, QStringLiteral("&Long Path"));
    addCommand(rotor, 1034, QStringLiteral("S&top"));

    // The context menu's items.
    addCommand(nullptr, 1095, QStringLiteral("&Outside"), true);
    addCommand(nullptr, 1294, QStringLiteral("&Send Telnet/Packet Cmd...      Ctrl+X"));
    addCommand(nullptr, 1295, QStringLiteral("Add Spot to &Notepad"));
    addCommand(nullptr, 1093, QStringLiteral("&Move Columns"), true);
    addCommand(nullptr, 1096, QStringLiteral("Print Pre&view..."));
    addCommand(nullptr, 1097, QStringLiteral("Stic&ky Spot"), true);
    addCommand(nullptr, 1098, QStringLiteral("Set &Priority..."));
    addCommand(nullptr, 1099, QStringLiteral("&Clear Priority"));
    addCommand(nullptr, 1100, QStringLiteral("Send Sp&ot...                              Ctrl+S"));
    addCommand(nullptr, 1101, QStringLiteral("&Add Spot to Spot List"));
    addCommand(nullptr, 1102, QStringLiteral("&Delete Spot"));
    addCommand(nullptr, 1103, QStringLiteral("Spotter Distance &List..."));
    addCommand(nullptr, 1104, QStringLiteral("AutoT&une"), true);
    addCommand(nullptr, 1105, QStringLiteral("Add to DX &Tracker"));
    addCommand(nullptr, 1106, QStringLiteral("&Reset Order"));
    addCommand(nullptr, 1107, QStringLiteral("&Hold"), true);
    addCommand(nullptr, 1108, QStringLiteral("&Instant Web"));
    addCommand(nullptr, 1109, QStringLiteral("&Edit Entity..."));
    addCommand(nullptr, 1110, QStringLiteral("D&X Atlas..."));
    addCommand(nullptr, 1111, QStringLiteral("Propa&gation..."));
    for (QMenu *m : m_bars->findChildren<QMenu *>())
        connect(m, &QMenu::aboutToShow, this, &Form6::updateCommands);
}

QMenu *Form6::contextMenu()
{
    auto *menu = new QMenu(QStringLiteral("Popup"), this);
    menu->setObjectName(QStringLiteral("Popup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    static const struct
    {
        int id;
        bool group;
    } items[] = {{1095, false}, {1294, true},  {1295, false}, {1093, true},  {1096, false},
                 {1097, true},  {1098, false}, {1099, false}, {1100, true},  {1101, false},
                 {1102, false}, {1103, false}, {1104, true},  {1105, false}, {1106, true},
                 {1107, false}, {1108, false}, {1109, true},  {1110, false}, {1111, false}};
    for (const auto &item : items) {
        if (item.group)
            menu->addSeparator();
        menu->addAction(m_commands.value(item.id));
    }
    updateCommands();
    return menu;
}

void Form6::toggleHold()
{
    if (m_hold) {
        m_userHold = false;
        m_hold = false;
        m_g.SpotHold = false;
        if (m_s->intake())
            m_s->intake()->setUserHold(false);
    } else {
        m_hold = true;
        m_userHold = true;
        m_g.SpotHold = true;
        if (m_s->intake())
            m_s->intake()->setUserHold(true);
    }
    updateCommands();
}

void Form6::stopWeb()
{
    QAction *a = m_commands.value(1031);
    if (!m_webStopped) {
        m_s->webOperations(false);
        m_webStopped = true;
        if (m_s->intake())
            m_s->intake()->setStopped(true);
        m_s->voicePurge();
        // The busy state clears only when the batch in hand has ended.
        m_busy->hide();
        m_country->show();
    } else {
        m_s->webOperations(true);
        m_webStopped = false;
        if (m_s->intake())
            m_s->intake()->setStopped(false);
        m_country->show();
    }
    a->setChecked(m_webStopped);
}

void Form6::execute(int id)
{
    radio::RigDesk desk(m_g);
    for (const auto &[command, order] : kOrderCommands)
        if (id == command) {
            BuildSpotListQuery(order);
            updateCommands();
            return;
        }
    if (id >= 1048 && id <= 1061) {
        m_g.FolderCountsChanged = true;
        DeleteSpots(m_g.SpotListDb, m_g);
        SelectWebSource(id);
        m_g.LastWebSpotNumber = 0;
        BuildSpotListQuery(m_g.GridIndex);
        updateCommands();
        return;
    }
    if (id >= 1088 && id <= 1091) {
        m_g.AltTooltips = qint16(id - 1088);
        updateCommands();
        return;
    }
    if (id >= 10000 && id <= 10010) {
        const int row = id - 10000;
        const QList<TuneHistoryEntry> &h = m_g.TuneHistory;
        if (row < 1 || row > h.size())
            return;
        const TuneHistoryEntry &e = h.at(row - 1);
        if (QAction *a = m_commands.value(id))
            SetFocusCallSign(m_g, CallFromHistoryCaption(a->text()));
        else
            SetFocusCallSign(m_g, e.call);
        m_s->radio().setFrequencyDirect(e.frequency);
        if (e.split > 0)
            desk.tuneSplit(e.split);
        else
            desk.endSplit();
        return;
    }
    const int row = currentRow();
    const bool any = m_model->rowCount() > 0;
    switch (id) {
    case 1023:
        ToggleQuickFilter();
        break;
    case 1024:
        OpenBandFilter();
        break;
    case 1025:
        ResetAllFilters();
        break;
    case 1103:
        OpenSpotterDistance();
        break;
    case 1027:
    case 1107:
        toggleHold();
        break;
    case 1030:
        m_g.LastSpotUpdate = QDateTime::currentDateTimeUtc();
        if (m_g.WebClusterEnable)
            GetWebSpots();
        if (m_g.SendoraSpotEnable)
            GetSendoraSpots();
        break;
    case 1031:
        stopWeb();
        break;
    case 1032:
        turnRotor(false);
        break;
    case 1033:
        turnRotor(true);
        break;
    case 1034:
        m_s->radio().stopRotor(m_g.Antennas.CurrentRotorCode);
        break;
    case 1035:
        FolderView();
        break;
    case 1037:
        m_header->setVisible(m_header->isHidden());
        break;
    case 1038:
        if (m_prevFrequency > 0) {
            desk.tune(m_prevFrequency);
            desk.newMode(m_prevMode);
            selectRow(m_model->findRow(QStringLiteral("id"), m_selectedSpot));
            TuneToSelectedSpot(false);
            m_selectedSpot = 0;
        }
        break;
    case 1039:
    case 1100:
        m_s->sendSpot(m_g.SpotDestination);
        break;
    case 1101:
        m_s->sendSpot(spots::ToLocalList);
        break;
    case 1042:
        m_gridMerge = !m_gridMerge;
        applyGridMerge();
        break;
    case 1043:
        m_folders->NextFolder();
        FixCaption();
        break;
    case 1044:
        m_folders->PreviousFolder();
        FixCaption();
        break;
    case 1045:
        openFolderPreferences();
        break;
    case 1046:
        openGoToFolder();
        break;
    case 1064:
        openDupeRules();
        break;
    case 1047:
        m_s->cleanUpSpots();
        RerunSpotRules();
        break;
    case 1062:
        DeleteSpots(m_g.SpotListDb, m_g);
        BuildSpotListQuery(m_g.GridIndex);
        break;
    case 1063:
        m_s->openNotifyRules();
        FixCaption();
        // The edited rules run also when the folder on show lists no spot.
        RerunSpotRules(true);
        m_g.MapSpotsChanged = true;
        hostWindow()->raise();
        m_grid->setFocus();
        break;
    case 1065:
        ShowIncomingText(!m_showIncoming);
        break;
    case 1066:
        m_status->setVisible(m_status->isHidden());
        break;
    case 1068:
        SetStatusStyle(1);
        break;
    case 1069:
        SetStatusStyle(3);
        break;
    case 1070:
        SetStatusStyle(2);
        break;
    case 1071:
        SetStatusStyle(4);
        break;
    case 1072:
        m_reverse = m_reverse == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
        applyHeaderLabels();
        break;
    case 1093:
        m_moveColumns = !m_moveColumns;
        m_grid->horizontalHeader()->setSectionsMovable(m_moveColumns);
        break;
    case 1095:
        m_s->moveOutside();
        return; // the window may be gone
    case 1096:
        Printme6();
        break;
    case 1097:
        if (row >= 0) {
            if (m_model->value(row, QStringLiteral("keep")).toInt() != 0)
                ClearSpotSticky();
            else
                SetSpotSticky();
        }
        break;
    case 1098:
        SetSpotPriority(true);
        break;
    case 1099:
        SetSpotPriority(false);
        break;
    case 1102:
        DeleteSelectedSpot();
        break;
    case 1104:
        m_g.AutoTune = !m_g.AutoTune;
        // The Bands panel's AutoTune button shows the same choice.
        if (m_bandsPanel)
            if (PanelButton *b = m_bandsPanel->button(QStringLiteral("AutoTune")))
                b->setOn(m_g.AutoTune);
        break;
    case 1105:
        if (any)
            addToTracker(row);
        break;
    case 1106:
        BuildSpotListQuery(0);
        break;
    case 1108:
        if (any) {
            SetFocusCallSign(m_g, currentField(QStringLiteral("dx")).trimmed());
            m_s->openInstantWeb();
        }
        break;
    case 1094:
        m_s->openEntityStatus();
        break;
    case 1110:
        m_dxAtlasFollow = !m_dxAtlasFollow;
        if (m_dxAtlasFollow && !showSpotOnDXAtlas())
            showMessage(QStringLiteral("DX Atlas could not be started: it does not run on this "
                                       "system."));
        break;
    case 1111:
        if (row >= 0)
            ShowPropagation(currentField(QStringLiteral("dx")));
        break;
    case 1294:
        openClusterCommand();
        break;
    case 1295:
        if (row >= 0)
            m_s->appendToNotepad(QStringLiteral("\r\nDX: ") + currentField(QStringLiteral("dx")) +
                                 QLatin1Char(' ') + currentField(QStringLiteral("freqstr")) +
                                 QLatin1Char(' ') + currentField(QStringLiteral("note")) +
                                 QLatin1Char(' ') + currentField(QStringLiteral("webtime")) +
                                 QLatin1Char(' ') + currentField(QStringLiteral("webdate")));
        break;
    default:
        return; // not a command of this window
    }
    updateCommands();
}

void Form6::updateCommands()
{
    auto tick = [this](int id, bool on) {
        if (QAction *a = m_commands.value(id))
            a->setChecked(on);
    };
    auto enable = [this](int id, bool on) {
        if (QAction *a = m_commands.value(id))
            a->setEnabled(on);
    };
    tick(1023, m_filter.filter().engaged);
    tick(1027, m_hold);
    tick(1107, m_hold);
    enable(1029, !m_g.TuneHistory.isEmpty());
    enable(1030, !m_hold);
    tick(1031, m_webStopped);
    for (int id : {1032, 1033, 1034})
        enable(id, m_rotorOK);
    tick(1035, !m_shortcutBar->isHidden());
    tick(1037, !m_header->isHidden());
    enable(1038, m_selectedSpot > 0);
    tick(1042, m_gridMerge);
    for (const WebSource &s : WebSources())
        tick(s.id, m_selectedSpotSource == s.id);
    tick(1065, m_showIncoming);
    tick(1066, !m_status->isHidden());
    tick(1072, m_reverse == QLatin1String("1"));
    for (const auto &[id, order] : kOrderCommands)
        tick(id, m_g.GridIndex == order);
    for (int i = 0; i < 4; ++i)
        tick(1088 + i, m_g.AltTooltips == i);
    tick(1093, m_moveColumns);
    tick(1095, IsWindowOutside(m_g, qint32(OutsideWindowToken::DXSpotManager)));
    tick(1097, m_model->value(currentRow(), QStringLiteral("keep")).toInt() != 0);
    tick(1104, m_g.AutoTune);
    enable(1106, m_g.GridIndex != 0);
}

void Form6::GetWebSpots()
{
    m_webStopped = false;
    if (m_s->intake())
        m_s->intake()->getWebSpots();
}

void Form6::GetSendoraSpots()
{
    if (m_s->intake())
        m_s->intake()->getSendoraSpots();
}

void Form6::SelectWebSource(int id)
{
    const QString site =
        setting(QStringLiteral("WebClusterSite"), QStringLiteral("http://www.dxsummit.fi"));
    m_g.WebClusterURL = WebSourceAddress(id, site, m_g.WebClusterURLCustom);
    m_selectedSpotSource = id;
    GetWebSpots();
    FixCaption();
}

void Form6::ShowPropagation(const QString &)
{
    showMessage(QStringLiteral("Ham CAP is not installed, or version too old"));
}

} // namespace velorin::spots::manager
