// The award window's menu bar (ActiveBar2), the grids' pop-up menu
// (ActiveBar1), their states per view and the commands they run.
#include "main/awards/awardcategories.h"
#include "main/awards/awardlinkedits.h"
#include "main/awards/dxccaward.h"
#include "main/awards/entitygrid.h"
#include "main/awards/entitymodel.h"
#include "main/awards/logviewgrid.h"
#include "main/awards/logviewmodel.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/globals.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/rowgrid.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"
#include "platform/filecase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>

namespace velorin::awards {

namespace {

// The View items that show a column, with the column they show.
struct ColumnTool
{
    // A string literal, which lives as long as the program, so the table can be constexpr and the
    // pointer needs no owner.
    const char *tool;
    int column;
};
// Adding a View column item takes a row here and an addTool call in buildMenus: knowsTool, runTool
// and SetAwardViewTools all find their column items through this table. SetCompositeViewTools and
// EnableDxccTools keep lists of their own and need a separate look.
constexpr ColumnTool ColumnTools[] = {
    {"mnuDXCC", EntityTableModel::DxccColumn},
    {"mnuConfirmed", EntityTableModel::ConfirmedColumn},
    {"mnuQSL", EntityTableModel::CallColumn},
    {"mnuMulti", EntityTableModel::MultiColumn},
    {"mnuWorkedDate", EntityTableModel::WorkedDateColumn},
    {"mnuBand", EntityTableModel::BandColumn},
    {"mnuMode", EntityTableModel::ModeColumn},
    {"mnuSubmitted", EntityTableModel::SubColumn},
    {"mnuSubmittedDate", EntityTableModel::SubDateColumn},
    {"mnuChecked", EntityTableModel::ChkColumn},
    {"mnuCheckedDate", EntityTableModel::ChkDateColumn},
    {"mnuEntity", EntityTableModel::EntityNameColumn},
};

// Does double duty: it gives the column to show or hide, and it tells column items from other
// commands. "mnuBand" gives BandColumn, while "mnuRefresh" gives -1, which knowsTool and runTool
// read as "not a column item".
int ColumnOf(const QString &tool)
{
    for (const ColumnTool &c : ColumnTools)
        if (tool == QLatin1String(c.tool))
            return c.column;
    return -1;
}

} // namespace

// --- Building the bars -----------------------------------------------------------

QAction *Form70::addTool(QMenu *band, const char *name, const char *caption, bool check)
{
    // The window is the parent and so owns the action. That lets tools without a menu, and tools
    // placed straight on the bar, live as long as the others.
    auto *action = new QAction(QLatin1String(caption), this);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(check);
    if (band)
        band->addAction(action);
    const QString tool = QLatin1String(name);
    m_tools.insert(tool, action);
    // Qt flips a checkable action before it emits triggered. The handler flips it back, so the
    // command starts from the old state and does the change itself. An unticked Use All Logs goes
    // on, off again, and then on through runTool; when runTool stops early because a table is
    // being built, the tick is left as it was.
    connect(action, &QAction::triggered, this, [this, action, tool] {
        if (!KnowsOrReportsTool(*this, *this, tool))
            return;
        // The command toggles its own check.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        // The property is read when the action fires, not when it is connected, so buildMenus can
        // set it after addTool has returned. An action without it gives an invalid variant, which
        // counts as false and leads to runTool.
        if (action->property("popup").toBool())
            runPopupTool(tool);
        else
            runTool(tool);
    });
    return action;
}

void Form70::buildMenus()
{
    // The handler keeps the bare name pointer until the menu opens, so the names passed in must be
    // string literals and not temporary buffers.
    const auto band = [this](const char *tool, const char *name, const char *caption) {
        auto *menu = new QMenu(QLatin1String(caption), this);
        menu->setObjectName(QLatin1String(name));
        // A menu's own action is registered in m_tools like a plain tool. This is what lets
        // setEnabledTool("mnuReports", false) grey out a whole menu while the items inside keep
        // their own states.
        menu->menuAction()->setObjectName(QLatin1String(tool));
        m_tools.insert(QLatin1String(tool), menu->menuAction());
        m_bands.insert(QLatin1String(name), menu);
        connect(menu, &QMenu::aboutToShow, this,
                [this, name] { prepareBand(QLatin1String(name)); });
        return menu;
    };
    QMenu *view = band("mnuView", "puView", "&View");
    QMenu *maintenance = band("mnuMaintenance", "puMaintenance", "&Maintenance");
    QMenu *reports = band("mnuReports", "puReports", "Re&ports");
    m_activeBar2->addMenu(view);
    m_activeBar2->addMenu(maintenance);
    m_activeBar2->addMenu(reports);
    // Sits on the bar itself, with no menu to open. EnableDxccTools switches it on in just one
    // state, when the tools are disabled and the order preview is not ticked.
    m_activeBar2->addAction(addTool(nullptr, "mnuClose", "&Close"));

    addTool(view, "mnuRefresh", "&Refresh");
    addTool(view, "mnuDXCC", "D&XCC", true);
    addTool(view, "mnuConfirmed", "&Confirmed", true);
    addTool(view, "mnuQSL", "C&all", true);
    addTool(view, "mnuMulti", "&Multi", true);
    addTool(view, "mnuWorkedDate", "&Worked Date", true);
    addTool(view, "mnuBand", "&Band", true);
    addTool(view, "mnuMode", "M&ode", true);
    addTool(view, "mnuSubmitted", "&Submitted", true);
    addTool(view, "mnuSubmittedDate", "S&ubmitted Date", true);
    addTool(view, "mnuChecked", "Chec&ked", true);
    addTool(view, "mnuCheckedDate", "Ch&ecked Date", true);
    addTool(view, "mnuEntity", "Entity &Name", true);
    addTool(view, "mnuHide0", "H&ide Entities not Confirmed/Worked", true);
    addTool(view, "mnuWorkedEntities", "Worked Entities", true);
    addTool(view, "mnuAllLogs", "Use All Lo&gs", true);

    addTool(maintenance, "mnuGetConfirmed", "&Get Confirmed");
    addTool(maintenance, "mnuGetWorked", "Get &Worked");
    addTool(maintenance, "mnuAutoSelect", "&Auto Select");
    addTool(maintenance, "mnuClearAll", "&Clear All Unsubmitted");
    addTool(maintenance, "mnuClearSelected", "Clear &Selected QSO");
    addTool(maintenance, "mnuMarkSubs", "&Mark Subs");
    addTool(maintenance, "mnuMarkChks", "Ma&rk Chks");
    addTool(maintenance, "mnuClearSubs", "Clear S&ubs");
    addTool(maintenance, "mnuClearChks", "C&lear Chks");
    addTool(maintenance, "mnuEditEntity", "&Edit Entity...");

    addTool(reports, "mnuComposite", "&Composite Award Selection...");
    QMenu *arrl = band("mnuARRLForms", "puARRL", "&ARRL Forms");
    reports->addMenu(arrl);
    addTool(arrl, "mnuARRLApplication", "DXCC  &Application");
    addTool(arrl, "mnuARRLRecordSheet", "DXCC &Record Sheet");
    addTool(arrl, "mnuQRPApplication", "&QRP DXCC Application");
    addTool(arrl, "mnuQRPRecordSheet", "QR&P DXCC Record Sheet");
    addTool(arrl, "mnuMilleniumDXCCApplication", "&Millennium DXCC Application");
    addTool(arrl, "mnuMilleniumDXCCRecordSheet", "Millennium &DXCC Record Sheet");

    // Tools of the bar that no menu shows.
    addTool(nullptr, "mnuDeletedEntities", "Deleted Entities", true);
    addTool(nullptr, "mnuPrintPreview", "Print Preview");
    addTool(nullptr, "mnuPrintSettings", "Print Settings...");
    addTool(nullptr, "mnuPossibleMulti", "Possible Multi");

    // The pop-up is not added to the menu bar and has no aboutToShow handler here. Its item states
    // come from preparePopup, which has to run before it is shown.
    m_activeBar1 = new QMenu(this);
    m_activeBar1->setObjectName(QStringLiteral("ActiveBar1"));
    const auto popupTool = [this](const char *name, const char *caption) {
        addTool(m_activeBar1, name, caption)->setProperty("popup", true);
    };
    popupTool("puRemoveThisContact", "&Remove this Contact");
    popupTool("puSubmitThisContact", "&Submit this Contact");
    popupTool("puEditEntity", "&Edit Entity...");
    popupTool("puPrint", "&Print Preview...");
    popupTool("mnuSeeLog", "Show &Log for this Call...");

    // The view checks the award data reads follow the menu.
    for (const char *flag : {"mnuWorkedEntities", "mnuAllLogs", "mnuHide0"})
        connect(tool(QLatin1String(flag)), &QAction::toggled, this, &Form70::pushViewFlags);
}

// --- Small helpers -----------------------------------------------------------------

bool Form70::checked(const char *name) const
{
    // An unknown name yields a null action and reads as unticked. The two setters below pass over
    // unknown names in the same way, so a misspelt name shows no error.
    const QAction *a = m_tools.value(QLatin1String(name));
    return a && a->isChecked();
}

// A call that really changes one of the three view checks emits toggled, and pushViewFlags then
// runs before this returns. Setting a check to the state it already has emits nothing.
void Form70::setChecked(const char *name, bool on)
{
    if (QAction *a = m_tools.value(QLatin1String(name)))
        a->setChecked(on);
}

void Form70::setEnabledTool(const char *name, bool on)
{
    if (QAction *a = m_tools.value(QLatin1String(name)))
        a->setEnabled(on);
}

// Entry i of the result belongs to the tool at place i of ViewFlagTools, so the order of that list
// decides what each entry means.
ViewFlags Form70::viewFlags() const
{
    ViewFlags f{};
    for (int i = 0; i < ViewFlagCount; ++i)
        f[i] = checked(ViewFlagTools()[i]);
    return f;
}

// Sends all three checks together, read fresh from the menu. It runs on each change of one of
// them, and the build methods also call it outright so that the award data has the current view
// before a table is made.
void Form70::pushViewFlags()
{
    AwardViewFlags f;
    f.worked = checked("mnuWorkedEntities");
    f.allLogs = checked("mnuAllLogs");
    f.hideEmpty = checked("mnuHide0");
    m_award->setViewFlags(f);
}

void Form70::pullViewFlags()
{
    // A local copy is needed because the setChecked calls below can trigger pushViewFlags, which
    // writes a half-updated set back to the award data. With the copy, the later checks still get
    // the intended values, and the last change pushes the full set.
    const AwardViewFlags f = m_award->viewFlags();
    setChecked("mnuWorkedEntities", f.worked);
    setChecked("mnuAllLogs", f.allLogs);
    setChecked("mnuHide0", f.hideEmpty);
}

void Form70::setColumnShown(int column, bool shown)
{
    m_grid1->setColumnHidden(column, !shown);
}

void Form70::setColumnCaption(int column, const QString &caption)
{
    m_award->entityModel()->setHeaderData(column, Qt::Horizontal, caption);
}

// With no current cell the index is invalid and its row is -1. The upper bound guards against an
// index beyond the model's present rows. Callers test for a negative result before they read a
// row.
int Form70::currentEntityRow() const
{
    const int row = m_grid1->currentIndex().row();
    return row >= 0 && row < m_award->entityModel()->rowCount() ? row : -1;
}

// The position is kept as the contact link and not as a row number, since a new selection or
// another sort order can move the row. Without a current row the link remembered earlier stays in
// place.
void Form70::rememberCurrentLink()
{
    const int row = currentEntityRow();
    if (row >= 0)
        m_award->setSelectedCallLink(m_award->entityModel()->entityRow(row).link());
}

void Form70::goToCallLink()
{
    const int row = m_award->entityModel()->rowOfCallLink(m_award->selectedCallLink());
    // A link of 0 or less does not count as a position, even if a row carries it. The grid then
    // stays where it is, as it does when the remembered contact is no longer in the table.
    if (row >= 0 && m_award->selectedCallLink() > 0)
        m_grid1->goToRow(row);
}

void Form70::hidePrt1()
{
    m_prt1->hide();
}

QString Form70::awardFolderFile(const QString &name) const
{
    return platform::FindPathAnyCase(m_g.DataPath + QStringLiteral("/Award/") + name);
}

std::optional<QString> Form70::chooseComposite()
{
    return m_s->chooseCompositeAwards(
        sActiveAwards(), AwardView{checked("mnuWorkedEntities"), checked("mnuAllLogs")});
}

// --- Views and states --------------------------------------------------------------

void Form70::SetAwardViewTools()
{
    // Sets the columns from the View ticks, which brings back mark columns that the composite view
    // or the order preview hid without touching their ticks. Multi is the exception: it is hidden
    // whatever its tick says, and its menu item is disabled below to match.
    setColumnShown(EntityTableModel::PrefixColumn, true);
    setColumnShown(EntityTableModel::MultiColumn, false);
    for (const ColumnTool &c : ColumnTools)
        if (c.column != EntityTableModel::MultiColumn)
            setColumnShown(c.column, checked(c.tool));
    for (const char *t : {"mnuDXCC",
                          "mnuQSL",
                          "mnuWorkedDate",
                          "mnuBand",
                          "mnuMode",
                          "mnuEntity",
                          "mnuConfirmed",
                          "mnuSubmitted",
                          "mnuSubmittedDate",
                          "mnuChecked",
                          "mnuCheckedDate",
                          "mnuHide0",
                          "mnuDeletedEntities",
                          "mnuWorkedEntities",
                          "mnuAllLogs",
                          "mnuGetConfirmed",
                          "mnuGetWorked",
                          "mnuAutoSelect",
                          "mnuClearAll",
                          "mnuClearSelected",
                          "mnuMarkSubs",
                          "mnuMarkChks",
                          "mnuClearSubs",
                          "mnuClearChks",
                          "mnuEditEntity",
                          "mnuReports"})
        setEnabledTool(t, true);
    setEnabledTool("mnuMulti", false);
    m_command1->setEnabled(true);
    m_check1->setEnabled(true);
}

void Form70::SetCompositeViewTools()
{
    setColumnShown(EntityTableModel::PrefixColumn, true);
    // These columns are hidden without changing their ticks, so SetAwardViewTools can restore the
    // operator's choice later.
    for (int c : {EntityTableModel::ConfirmedColumn, EntityTableModel::SubColumn,
                  EntityTableModel::ChkColumn, EntityTableModel::SubDateColumn,
                  EntityTableModel::ChkDateColumn})
        setColumnShown(c, false);
    for (const char *t :
         {"mnuDXCC", "mnuQSL", "mnuMulti", "mnuWorkedDate", "mnuBand", "mnuMode", "mnuEntity"})
        setColumnShown(ColumnOf(QLatin1String(t)), checked(t));
    for (const char *t : {"mnuDXCC", "mnuQSL", "mnuWorkedDate", "mnuBand", "mnuMode", "mnuEntity",
                          "mnuMulti", "mnuEditEntity", "mnuReports"})
        setEnabledTool(t, true);
    // The commands that fetch, select, mark or clear contacts are off here, as are the view checks
    // that would change the table's contents. Refresh is in neither list and keeps its state.
    for (const char *t :
         {"mnuConfirmed", "mnuSubmitted", "mnuSubmittedDate", "mnuChecked", "mnuCheckedDate",
          "mnuHide0", "mnuDeletedEntities", "mnuWorkedEntities", "mnuAllLogs", "mnuGetConfirmed",
          "mnuGetWorked", "mnuAutoSelect", "mnuClearAll", "mnuClearSelected", "mnuMarkSubs",
          "mnuMarkChks", "mnuClearSubs", "mnuClearChks"})
        setEnabledTool(t, false);
    m_command1->setEnabled(false);
    m_check1->setEnabled(true);
}

void Form70::SetLogViewTools()
{
    // Only menu states change here, no columns: these View items act on the entity grid, which is
    // hidden in the log view. The three tools enabled below are the ones the view still uses.
    for (const char *t : {"mnuDXCC",          "mnuQSL",
                          "mnuWorkedDate",    "mnuBand",
                          "mnuMode",          "mnuEntity",
                          "mnuConfirmed",     "mnuSubmitted",
                          "mnuSubmittedDate", "mnuChecked",
                          "mnuCheckedDate",   "mnuMulti",
                          "mnuHide0",         "mnuDeletedEntities",
                          "mnuGetConfirmed",  "mnuGetWorked",
                          "mnuAutoSelect",    "mnuClearAll",
                          "mnuMarkSubs",      "mnuMarkChks",
                          "mnuClearSubs",     "mnuClearChks",
                          "mnuEditEntity",    "mnuReports"})
        setEnabledTool(t, false);
    for (const char *t : {"mnuWorkedEntities", "mnuAllLogs", "mnuClearSelected"})
        setEnabledTool(t, true);
    m_command1->setEnabled(false);
    m_check1->setEnabled(false);
}

// There are three outcomes. Enabled without the order preview: menus, category list and ticked
// mark columns are on, Close is off. With the preview ticked, whatever bEnable says: menus and
// marks are off, and the check box is left alone so the operator can untick it. Disabled without
// the preview: the check box is off too, and Close is the one bar tool switched on.
void Form70::EnableDxccTools(bool bEnable)
{
    const bool preview = m_check1->isChecked();
    const struct
    {
        const char *tool;
        int column;
    } marks[] = {{"mnuChecked", EntityTableModel::ChkColumn},
                 {"mnuCheckedDate", EntityTableModel::ChkDateColumn},
                 {"mnuSubmitted", EntityTableModel::SubColumn},
                 {"mnuSubmittedDate", EntityTableModel::SubDateColumn},
                 {"mnuConfirmed", EntityTableModel::ConfirmedColumn}};
    if (bEnable && !preview) {
        for (const char *t : {"mnuView", "mnuMaintenance", "mnuReports"})
            setEnabledTool(t, true);
        setEnabledTool("mnuClose", false);
        for (const char *t :
             {"mnuQSL", "mnuDXCC", "mnuBand", "mnuMode", "mnuEntity", "mnuWorkedDate"})
            setEnabledTool(t, true);
        // The test looks at the caption's text in lower case, so a composite caption is found in
        // any spelling of case. For a composite the button is left as it is, which keeps the
        // disabled state from SetCompositeViewTools.
        if (!m_combo1->currentText().toLower().contains(QLatin1String("composite")))
            m_command1->setEnabled(true);
        // A ticked item shows its column; an unticked one leaves it as it is.
        for (const auto &m : marks)
            if (checked(m.tool))
                setColumnShown(m.column, true);
        m_check1->setEnabled(true);
        m_combo1->setEnabled(true);
        setEnabledTool("puRemoveThisContact", true);
    } else {
        for (const char *t : {"mnuView", "mnuMaintenance", "mnuReports"})
            setEnabledTool(t, false);
        // The ticks survive this, and the enabling branch relies on them to know which of these
        // columns to bring back.
        for (const auto &m : marks)
            setColumnShown(m.column, false);
        setEnabledTool("puRemoveThisContact", false);
        m_command1->setEnabled(false);
        m_combo1->setEnabled(false);
        if (preview) {
            setEnabledTool("mnuClose", false);
        } else {
            m_check1->setEnabled(false);
            setEnabledTool("mnuClose", true);
        }
    }
}

void Form70::RefreshAwardGrid()
{
    // Leaving before anything is touched matters here: a build in progress keeps its menus,
    // preview pane and remembered position.
    if (busy())
        return;
    hidePrt1();
    EnableDxccTools(true);
    const qint32 item = m_award->categoryItemData();
    // The composite and the order preview only choose again among rows already in the entity
    // table. The log view builds its own table, and the remaining categories go on to the full
    // rebuild below. The preview tick is tested before the log view is, so it wins.
    if (item == CompositeItemData || m_check1->isChecked()) {
        rememberCurrentLink();
        reselectEntities(m_check1->isChecked() ? EntitySelection::OrderPreview
                                               : EntitySelection::Composite);
        // The composite's rows keep the order of the last header click since
        // its build; the order preview keeps its own order.
        if (!m_check1->isChecked())
            m_award->entityModel()->sortByLastHeaderClick();
        goToCallLink();
        return;
    }
    if (item == LogViewItemData) {
        SetLogViewTools();
        m_award->buildLogViewTable();
        return;
    }
    // Taken before the rebuild replaces the rows; the callback at the end uses it to return to the
    // same contact.
    rememberCurrentLink();
    // Categories with a sheet other than the standard one are shown by worked contacts, so the
    // tick is forced and the column caption follows. Both must happen before the flags are pushed
    // and the build argument is read.
    if (DxccSheetFor(m_award->categoryCaption()) != DxccSheet::Standard) {
        setChecked("mnuWorkedEntities", true);
        setColumnCaption(EntityTableModel::ConfirmedColumn, QStringLiteral("Worked"));
    }
    // Unsaved choices are stored before recomputeAwardRef changes the reference and before the
    // rebuild replaces the rows that hold them.
    if (m_award->selectionsChanged())
        m_award->saveSelections();
    // The checks as they stand now, the Worked Entities tick above included,
    // so the table built is the view the window names.
    pushViewFlags();
    m_award->recomputeAwardRef();
    const bool worked = checked("mnuWorkedEntities");
    // Focus, header state and position are restored in the callback because the remembered contact
    // can be found only once the new rows are there.
    m_award->buildEntityTable(false, !worked, [this] {
        m_award->focusEntityGrid();
        m_grid1->resetHeaderToggles();
        goToCallLink();
    });
}

void Form70::ApplyWorkedEntitiesView()
{
    // These categories take the general path, which picks the right handling for each.
    // RefreshAwardGrid makes its own busy check, so this branch can come before the one below.
    if (m_award->categoryItemData() > 7090) {
        RefreshAwardGrid();
        return;
    }
    if (busy())
        return;
    if (m_award->selectionsChanged())
        m_award->saveSelections(); // under the slot of the view that was shown
    pushViewFlags();
    // The order is save, push the flags, recompute the reference, build. Recomputing before the
    // save would file the choices on show under the view being switched to.
    m_award->recomputeAwardRef();
    const bool worked = checked("mnuWorkedEntities");
    m_award->buildEntityTable(false, !worked);
    setColumnCaption(EntityTableModel::ConfirmedColumn,
                     worked ? QStringLiteral("Worked") : QStringLiteral("Confirmed"));
    m_grid1->setFocus();
}

// --- The menu bar ----------------------------------------------------------------

void Form70::prepareBand(const QString &band)
{
    // The forms may be added to or removed from the Award folder while the program runs, so their
    // presence is checked each time the menu opens and not once at start.
    if (band == QLatin1String("puReports")) {
        setEnabledTool("mnuARRLApplication",
                       QFileInfo(awardFolderFile(QStringLiteral("DXCCApplication.pdf"))).isFile());
        // Integer division drops the last digit of the reference. 70165 gives 7016 and enables the
        // ARRL record sheet, 70172 gives 7017 and enables the QRP sheet, 70180 gives 7018 and
        // enables the Millennium sheet. A value outside 7000 to 7018 leaves the three items as
        // they were.
        const qint32 v = m_award->currentAwardRef() / 10;
        if (v >= 7000 && v <= 7016) {
            setEnabledTool("mnuARRLRecordSheet", true);
            setEnabledTool("mnuQRPRecordSheet", false);
            setEnabledTool("mnuMilleniumDXCCRecordSheet", false);
        } else if (v == 7017 || v == 7018) {
            setEnabledTool("mnuARRLRecordSheet", false);
            setEnabledTool("mnuQRPRecordSheet", v == 7017);
            setEnabledTool("mnuMilleniumDXCCRecordSheet", v == 7018);
        }
        setEnabledTool("mnuQRPApplication",
                       QFileInfo(awardFolderFile(QStringLiteral("DXCCQRPApp.pdf"))).isFile());
        setEnabledTool("mnuMilleniumDXCCApplication",
                       QFileInfo(awardFolderFile(QStringLiteral("DXCCMillApp.pdf"))).isFile());
    }
    // Runs for every menu that opens, not just Reports, and so overrides what the view methods set
    // for this item. The first two entries of the category list, and an empty selection at -1,
    // switch it off.
    setEnabledTool("mnuClearSelected", m_combo1->currentIndex() >= 2);
}

bool Form70::knowsTool(const QString &name) const
{
    static const QSet<QString> names{
        // the bars' tools
        "mnuRefresh", "mnuGetConfirmed", "mnuGetWorked", "mnuClose", "mnuComposite", "mnuMarkChks",
        "mnuClearChks", "mnuMarkSubs", "mnuClearSubs", "mnuARRLApplication", "mnuQRPApplication",
        "mnuMilleniumDXCCApplication", "mnuARRLRecordSheet", "mnuQRPRecordSheet",
        "mnuMilleniumDXCCRecordSheet", "mnuPrintSettings", "mnuPrintPreview", "mnuEditEntity",
        "mnuHide0", "mnuDeletedEntities", "mnuAllLogs", "mnuWorkedEntities", "mnuClearAll",
        "mnuClearSelected", "mnuAutoSelect",
        // the pop-ups' items
        "puRemoveThisContact", "puSubmitThisContact", "puEditEntity", "puPrint", "mnuSeeLog"};
    // Column items are recognised through ColumnTools and need no entry in the set. Another new
    // command needs its name in the set as well as a branch in runTool or runPopupTool, because
    // addTool's handler checks the name before it runs anything.
    return names.contains(name) || ColumnOf(name) >= 0;
}

void Form70::runTool(const QString &name)
{
    // Comes before the busy check, so an open contact list closes even when the command itself is
    // not carried out.
    m_grid1->hideContactList();
    // The menus wait while a table is built.
    if (busy())
        return;
    // A menu leaves the focus in the cell being typed: its text counts.
    CommitTypedCell(*m_grid1);
    const auto toggle = [this](const char *t) { setChecked(t, !checked(t)); };
    if (name == QLatin1String("mnuRefresh")) {
        RefreshAwardGrid();
    } else if (name == QLatin1String("mnuGetConfirmed") || name == QLatin1String("mnuGetWorked")) {
        getEntities(name == QLatin1String("mnuGetWorked"));
    } else if (name == QLatin1String("mnuClose")) {
        closeSheet();
    } else if (name == QLatin1String("mnuComposite")) {
        // The choices are stored before the dialog opens, whether or not it is then cancelled. On
        // Cancel the active awards stay as they are.
        m_award->saveSelections();
        if (const std::optional<QString> chosen = chooseComposite())
            setActiveAwards(*chosen);
    } else if (name == QLatin1String("mnuMarkChks") || name == QLatin1String("mnuClearChks") ||
               name == QLatin1String("mnuMarkSubs") || name == QLatin1String("mnuClearSubs")) {
        markRows(name);
    } else if (name == QLatin1String("mnuARRLApplication")) {
        // Cancel stops only the change of awards: the form is still filled, with the awards that
        // were active before.
        if (const std::optional<QString> chosen = chooseComposite())
            setActiveAwards(*chosen);
        FillDxccApplicationForm(1);
    } else if (name == QLatin1String("mnuQRPApplication")) {
        FillDxccApplicationForm(2);
    } else if (name == QLatin1String("mnuMilleniumDXCCApplication")) {
        FillDxccApplicationForm(3);
    } else if (name == QLatin1String("mnuARRLRecordSheet") ||
               name == QLatin1String("mnuQRPRecordSheet") ||
               name == QLatin1String("mnuMilleniumDXCCRecordSheet")) {
        // Three cases: more than 0 rows makes the sheet, 0 tells the operator there is nothing to
        // print, and -1 ends without a message from here. The last two also skip the closing steps
        // at the end of this method.
        const int rows = SelectDxccSheetRows();
        if (rows <= 0) {
            if (rows == 0)
                notice(QStringLiteral("Nothing to print."), QMessageBox::Warning);
            return;
        }
        CreateDoc();
    } else if (name == QLatin1String("mnuPrintSettings")) {
        SetupPrinter();
    } else if (name == QLatin1String("mnuPrintPreview")) {
        Printme70(m_grid1);
    } else if (name == QLatin1String("mnuEditEntity")) {
        if (!editEntity())
            return;
    } else if (name == QLatin1String("mnuHide0") || name == QLatin1String("mnuDeletedEntities")) {
        // For mnuHide0 the toggle has already passed the new flag to the award data through
        // pushViewFlags by the time the entities are queried again.
        toggle(name == QLatin1String("mnuHide0") ? "mnuHide0" : "mnuDeletedEntities");
        m_award->requeryEntities();
    } else if (name == QLatin1String("mnuAllLogs")) {
        // The choices on show are stored for the logs the table was built
        // for before the check changes what the window reads.
        if (m_award->selectionsChanged())
            m_award->saveSelections();
        toggle("mnuAllLogs");
        RefreshAwardGrid();
    } else if (name == QLatin1String("mnuWorkedEntities")) {
        // The tick changes first, but ApplyWorkedEntitiesView can still save under the old view,
        // because the award reference is not recomputed until after that save.
        toggle("mnuWorkedEntities");
        ApplyWorkedEntitiesView();
    } else if (name == QLatin1String("mnuClearAll")) {
        RemoveSubmittedStatus(true);
    } else if (name == QLatin1String("mnuClearSelected")) {
        RemoveSubmittedStatus(false);
    } else if (name == QLatin1String("mnuAutoSelect")) {
        m_award->autoSelect();
    } else if (ColumnOf(name) >= 0) {
        toggleColumn(name);
    } else {
        return;
    }
    // Done after each command that ran to its end, not only after the Worked Entities item,
    // because a refresh or Get Confirmed can change the tick too.
    m_award->setSavedWorkedEntities(checked("mnuWorkedEntities"));
    m_award->showViewStatus();
}

void Form70::getEntities(bool worked)
{
    // Stored before the tick changes and the new table takes the place of the rows on show.
    m_award->saveSelections();
    setChecked("mnuWorkedEntities", worked);
    m_award->buildEntityTable(false, true, [this, worked] {
        setColumnCaption(EntityTableModel::ConfirmedColumn,
                         worked ? QStringLiteral("Worked") : QStringLiteral("Confirmed"));
        // The column is shown even if its View item is unticked, since it holds what the command
        // has just fetched.
        setColumnShown(EntityTableModel::ConfirmedColumn, true);
    });
}

void Form70::markRows(const QString &command)
{
    EntityTableModel *model = m_award->entityModel();
    const QVariant date = StoredDate(today());
    QList<EntityRow> changed;
    // Each row is a copy. The model stays unchanged until writeRows gets all the altered rows in
    // one call, so the loop does not work on rows that shift under it.
    for (EntityRow r : model->shownRows()) {
        if (command == QLatin1String("mnuMarkSubs")) {
            // A row already submitted is skipped so that it keeps its first date, and a row
            // without a call has no contact to submit.
            if (r.sub || r.call.isEmpty())
                continue;
            r.sub = true;
            r.subDate = date;
        } else if (command == QLatin1String("mnuMarkChks")) {
            // Only a submitted row can become checked. With sub set, chk clear and a call present,
            // the row gets chk and today's date; a row with sub clear is passed over.
            if (!r.sub || r.chk || r.call.isEmpty())
                continue;
            r.chk = true;
            r.chkDate = date;
        } else if (command == QLatin1String("mnuClearSubs")) {
            // The clearing commands apply no test and take each shown row. Clearing one mark
            // leaves the other mark and its date alone.
            r.sub = false;
            r.subDate = QVariant();
        } else {
            r.chk = false;
            r.chkDate = QVariant();
        }
        changed << r;
    }
    QString error;
    // An empty list skips the write but not the steps below. When the write fails, the method
    // leaves before the selections are flagged as changed, so nothing is saved and the totals are
    // not redrawn.
    if (!changed.isEmpty() && !model->writeRows(changed, &error)) {
        notice(QStringLiteral("The marks could not be stored: ") + error, QMessageBox::Warning);
        return;
    }
    m_award->setSelectionsChanged(true);
    m_award->saveSelections();
    m_award->showTotals();
}

void Form70::closeSheet()
{
    // Asked before the busy pointer is set, so the operator answers with the normal one. Any
    // answer but Yes closes the sheet without marking anything.
    const bool mark = ask(QStringLiteral("Do you wish to set the reported QSO's to Submitted "
                                         "with today's date?")) == QMessageBox::Yes;
    // Holds the busy pointer until the method returns. Inside this method the name hides the
    // member function busy().
    const BusyPointer busy;
    if (mark) {
        bBypass = true;
        EntityTableModel *model = m_award->entityModel();
        // The bypass is on while the rows are written in bulk and has to be off again afterwards.
        // Failures below only give a notice and do not return, so the lines that switch it off are
        // reached; keep it so when adding an exit.
        model->setBypass(true);
        const QVariant date = StoredDate(today());
        QList<EntityRow> marked;
        QList<qint64> links;
        for (EntityRow r : model->shownRows()) {
            if (!r.sub && !r.call.isEmpty()) {
                r.sub = true;
                r.subDate = date;
                marked << r;
            }
            // Links are gathered from each shown row, including rows submitted earlier, while the
            // marked list holds only rows that change now. With ten rows shown and three already
            // submitted, ten links and at most seven rows go on.
            links << r.link();
        }
        QString error;
        if (!marked.isEmpty() && !model->writeRows(marked, &error))
            notice(QStringLiteral("The marks could not be stored: ") + error, QMessageBox::Warning);
        // The contacts marked follow the Use All Logs tick, so the scope matches the logs the
        // sheet was made from. This step runs even if the marks in the table could not be stored.
        const LogScope scope = m_award->logScope(checked("mnuAllLogs"));
        const LinkEdit edit = MarkContactsSubmitted(m_g.Log.path(), links, today(), scope);
        if (!edit.ok)
            notice(QStringLiteral("The award links could not be marked submitted: ") + edit.error,
                   QMessageBox::Warning);
        model->setBypass(false);
        m_award->setSelectionsChanged(true);
    }
    m_award->saveSelections();
    bBypass = false;
    // The operator comes back to the top of the table the sheet was made from.
    m_grid1->goToRow(0);
    hidePrt1();
    // Gives the menus and the category list back and switches Close off, unless the order preview
    // is ticked, in which case the preview's restricted state applies.
    EnableDxccTools(true);
    m_award->showTotals();
}

// Returns false when there is no current row or no entity number; runTool then skips its closing
// steps. The pop-up ignores the result.
bool Form70::editEntity()
{
    const int row = currentEntityRow();
    if (row < 0)
        return false;
    // Text that is not a number converts to 0, so an empty or unreadable entity number ends here
    // as well.
    const qint32 dxcc = m_award->entityModel()->entityRow(row).dxcc.toInt();
    if (dxcc == 0)
        return false;
    const EntityTableModel *model = m_award->entityModel();
    // Several rows can share an entity number, and the editor gets the prefix of the first of
    // them. With the number 291 in rows 4 and 9 and row 9 current, row 4's prefix is passed. The
    // current row matches itself, so the search finds at least one.
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->entityRow(r).dxcc.toInt() == dxcc) {
            m_s->editEntity(model->entityRow(r).prefix);
            break;
        }
    return true;
}

void Form70::toggleColumn(const QString &name)
{
    QAction *a = tool(name);
    a->setChecked(!a->isChecked());
    const int column = ColumnOf(name);
    // The column's present hidden state is passed as the new shown state, which flips it: a hidden
    // column gives true and appears.
    setColumnShown(column, m_grid1->isColumnHidden(column));
}

// --- The grids' pop-up menu ------------------------------------------------------

void Form70::preparePopup()
{
    // The states are set in layers, and later lines override earlier ones. In the order preview
    // neither Remove nor Submit can be used, whatever the category.
    const bool preview = m_check1->isChecked();
    setEnabledTool("puSubmitThisContact", !preview);
    setEnabledTool("puRemoveThisContact", !preview);
    const int row = currentEntityRow();
    const QString call = row >= 0 ? m_award->entityModel()->entityRow(row).call : QString();
    if (call.isEmpty()) {
        setEnabledTool("puRemoveThisContact", false);
        setEnabledTool("mnuSeeLog", false);
    } else {
        setEnabledTool("mnuSeeLog", true);
    }
    setEnabledTool("puPrint", m_grid1->isVisible());
    const int index = m_combo1->currentIndex();
    // The first category entry is the only one that leaves Submit as set above; the others disable
    // it at the end. It has no use for Edit Entity or Remove, and it returns before those lines
    // could switch them on again.
    if (index == 0) {
        setEnabledTool("puEditEntity", false);
        setEnabledTool("puRemoveThisContact", false);
        return;
    }
    if (index == 1)
        setEnabledTool("puRemoveThisContact", false);
    setEnabledTool("puEditEntity", true);
    setEnabledTool("puSubmitThisContact", false);
}

void Form70::runPopupTool(const QString &name)
{
    if (busy())
        return;
    // A click in the pop-up can leave a cell half typed, so its text is stored before a command
    // reads or changes the rows.
    CommitTypedCell(*m_grid1);
    if (name == QLatin1String("puRemoveThisContact")) {
        RemoveSubmittedStatus(false);
    } else if (name == QLatin1String("puSubmitThisContact")) {
        submitLogViewContact();
    } else if (name == QLatin1String("puEditEntity")) {
        editEntity();
    } else if (name == QLatin1String("puPrint")) {
        printVisibleGrid();
    } else if (name == QLatin1String("mnuSeeLog")) {
        showLogForCall();
    }
}

void Form70::submitLogViewContact()
{
    LogViewModel *model = m_award->logViewModel();
    const int row = m_grid2->currentIndex().row();
    // The log view may have no current row, or an index past its present rows; both end here
    // without a message.
    if (row < 0 || row >= model->rowCount())
        return;
    // The contact's own entity: the entity grid is hidden in the log view.
    const LogViewRow &contact = model->logRow(row);
    if (contact.dxcc.toLongLong() == 0)
        return;
    const QString group = model->awardName(contact.mode);
    const qint32 band = contact.band.toInt();
    // Column 0 is set for every contact, so the loop below starts at 1. A contact with band 20
    // whose group has a column gets 0, that group's column and the one for band 20, if there is
    // one.
    QList<int> awards{0};
    const auto &columns = LogViewAwardColumns();
    for (int award = 1; award < LogViewAwardCount; ++award) {
        const LogViewAwardColumn &c = columns[award];
        // A column without a mode group has a null pointer, which is tested before the text is
        // compared. In the same way a column with band 0 is no band column, so a contact whose
        // band does not convert to a number cannot match it.
        const bool mode = c.group && group == QLatin1String(c.group);
        const bool bandColumn = c.band > 0 && c.band == band;
        if (mode || bandColumn)
            awards << award;
    }
    // Each award goes to the model, for what the grid shows, and to the award data, for the
    // assignment itself. The two calls belong together to keep screen and data in step.
    for (int award : awards) {
        model->setAward(row, award, true);
        m_award->assignAward(row, award, true);
    }
}

void Form70::showLogForCall()
{
    m_s->dropLogTextQuery();
    QString call;
    if (m_award->categoryItemData() > 7090) {
        const int row = m_grid2->currentIndex().row();
        if (row >= 0)
            call = m_award->logViewModel()->index(row, LogViewModel::CallColumn).data().toString();
    } else if (const int row = currentEntityRow(); row >= 0) {
        call = m_award->entityModel()->index(row, EntityTableModel::CallColumn).data().toString();
    }
    call = call.trimmed();
    // Set even when no call was found, which leaves the focus call empty. The hand-over below is
    // then skipped, but the log window opens all the same.
    SetFocusCallSign(m_g, call);
    // The log window takes the call up when it is next activated.
    if (!call.isEmpty())
        m_g.focus().handOver(FocusHandOver::Window);
    m_s->openWindow(QStringLiteral("OpenAdvancedLog"));
}

void Form70::printVisibleGrid()
{
    // The rows are selected before the grid is chosen, so an unreadable or empty table stops the
    // command before any preview opens.
    const int rows = SelectDxccSheetRows();
    if (rows < 0)
        return;
    if (rows == 0) {
        notice(QStringLiteral("Nothing to print."), QMessageBox::Warning);
        return;
    }
    // The two grids are different classes, and the conditional operator needs one common type,
    // hence the casts to their shared base.
    Printme70(m_grid1->isVisible() ? static_cast<QTableView *>(m_grid1)
                                   : static_cast<QTableView *>(m_grid2));
}

} // namespace velorin::awards
