/*
 * Lets the operator choose what a printed log contains, shows a short sample of it on one print
 * surface (prt1) and lays the log itself out on a second one (prt) for paging, printing or export.
 * Ticks in List3 become flags and columns in ApplyDesignItems; query turns these into SQL,
 * contentFor reads the rows and a LogDocumentBuilder draws them. The sample is drawn within the
 * call, while the print preview runs in m_builder and reports through signals, so code that
 * replaces or discards it cancels that builder first or refuses while it runs. Design, filter and
 * page choices live in state handed in from outside the window, so load resets what must not carry
 * over from an earlier opening.
 */
#include "main/designers/log/logdesigner.h"

#include "main/core/globals.h"
#include "main/core/namedlayouts.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/log/logdocument.h"
#include "main/designers/log/printedlogquery.h"
#include "main/logbook/dbconnection.h"
#include "main/logbookwindows/logfiles/logcopy.h"
#include "main/logwindow/entryarrangement.h"
#include "main/printing/printsurface.h"

#include "main/core/settingkeys.h"
#include "platform/privatefile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace velorin::designers::log {

namespace {

// Limits the contacts read for the print preview and for the export. The question in buildPreview
// spells the 5000 out in its text, so the two must change together.
constexpr int PreviewCap = 5000;
// The designer's sample reads no more contacts than this, which keeps the new layout after each
// tick short.
constexpr int DesignerRows = 50;

const QString DesignerCaption = QStringLiteral("Log Designer");
const QString PreviewCaption = QStringLiteral("Log Print Preview");
const QString NoRecords = QStringLiteral("No records found, filter has been removed.");
// Marks the list entries that stand for grid columns. load puts it before the caption and
// applyDefaultDesign cuts it off again to look the caption up.
const QString DataPrefix = QStringLiteral("DATA: ");

// The ids tie a tool to its branch in toolClick, and knowsTool must list them too. "save",
// "miZoom", "miNormal" and "miPageLayout" also stand in the other bar; toolClick tells the two
// uses apart by the current view, not by the id.
QList<ToolSpec> PrintTools()
{
    return {
        {"print", "Print...", "Print", "Print current file"},
        {"save", "&Save", "Save Log", "Saves current active file"},
        {"miFilter", "Filter", "Filter (Target) Log", ""},
        {"miAllLogs", "All Logs", "Show All Logs", ""},
        {"miFirst", "First", "First Log Entry", "", true},
        {"miPrevious", "Previous", "Go to Previous Call", ""},
        {"miPage", "1 of 1", "", ""},
        {"miNext", "Next", "Go to Next Call", ""},
        {"miLast", "Last", "Last Log Entry", ""},
        {"miNormal", "Normal", "Page Width View", "View normal", true},
        {"miPageLayout", "Page Layout", "Page View", "View page layout"},
        {"twopages", "Two Pages", "", ""},
        {"thumbnail", "Thumbnail", "", ""},
        {"miZoom", "Zoom", "Zoom", ""},
        {"miClose", "Close", "Back to Designer", "", true},
    };
}

QList<ToolSpec> PreviewTools()
{
    return {
        {"printpreview", "Print Preview", "Print Preview", "Print preview current file"},
        {"open", "&Open", "Open", "Opens or finds a file"},
        {"save", "&Save", "Save Log", "Saves current active file"},
        {"miNormal", "Normal", "Page Width View", "View normal", true},
        {"miPageLayout", "Page Layout", "Page View", "View page layout"},
        {"miZoom", "Zoom", "Zoom", ""},
    };
}

// One menu serves both lists: List3 opens it in the designer and DBList1 in the print preview.
QList<ToolSpec> RightMouseTools()
{
    return {{"miLogSettings", "Log Settings...", "", ""},
            {"miDefineFilter", "Report Filter...", "", ""}};
}

// The visible columns of a grid layout in display order, "date_time" left out.
QStringList OfferedCaptions(const QJsonObject &layout)
{
    QStringList out;
    for (const QJsonValue &v : layout.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString caption = o.value(QStringLiteral("caption")).toString();
        // A column without a "visible" entry counts as visible, so only an explicit false hides
        // it.
        if (!o.value(QStringLiteral("visible")).toBool(true) ||
            caption == QLatin1String("date_time"))
            continue;
        out << caption;
    }
    return out;
}

// The first flag that is set wins: call, then date, then log window. contactClicked tests the same
// flags in the same order for its status text, so a change here belongs there too.
ReportOrder OrderOf(const Globals &g)
{
    if (g.Reports.OrderByCall())
        return ReportOrder::Call;
    if (g.Reports.OrderByDate())
        return ReportOrder::DateTime;
    if (g.Report.OrderByLog())
        return ReportOrder::LogWindow;
    return ReportOrder::AsEntered;
}

} // namespace

// The controls must exist before load, which fills them and draws the first sample. The links are
// needed from load onwards, and the assertion checks them in debug builds only.
Form30::Form30(Globals &g, std::shared_ptr<LogDesignerState> state,
               std::unique_ptr<LogDesignerLinks> links, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(state)), m_links(std::move(links))
{
    Q_ASSERT(m_links);
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(DesignerCaption);
    buildControls();
    load();
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Form30::activate);
}

Form30::~Form30()
{
    // A layout still running is stopped here, while the surface it draws on exists; child widgets
    // are destroyed later, in QWidget's own destructor.
    if (m_builder)
        m_builder->cancel();
}

// --- Controls ----------------------------------------------------------------------

void Form30::buildBars()
{
    ActiveBar1 = new DesignerBar(this);
    PrintBand =
        ActiveBar1->addBand(QStringLiteral("Print"), QStringLiteral("Print"), PrintTools(), this);
    PreviewBand = ActiveBar1->addBand(QStringLiteral("Preview"), QStringLiteral("Preview"),
                                      PreviewTools(), this);
    // The percentages stand in a group of their own.
    QList<ToolSpec> zoom = PreviewZoomTools();
    // Assigning the comparison sets the mark on "pu400" and clears it on the other entries, so
    // exactly one group begins in the menu.
    for (ToolSpec &t : zoom)
        t.newGroup = t.id == QLatin1String("pu400");
    ActiveBar1->addPopupBand(QStringLiteral("ZoomBand"), QStringLiteral("Zoom"), zoom);
    ActiveBar1->addPopupBand(QStringLiteral("RightMouse"), QStringLiteral("RightMouse"),
                             RightMouseTools());
    connect(ActiveBar1, &DesignerBar::ToolClick, this, &Form30::toolClick);
    // The Zoom tool's arrow drops its menu down; the tool itself zooms in.
    ActiveBar1->dropDown(QStringLiteral("miZoom"), QStringLiteral("ZoomBand"));
}

// Both print surfaces are put in the same row with the same stretch. load, previewMode and
// designerMode hide one and show the other, so the visible one gets the space.
void Form30::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildBars();
    outer->addWidget(PreviewBand);
    outer->addWidget(PrintBand);
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    List3 = new QListWidget(this);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setContextMenuPolicy(Qt::CustomContextMenu);
    // Its menu and the font button act on the item the left button chose.
    LeftButtonSelectsOnly(List3);
    left->addWidget(List3, 1);
    Command1 = NamedChild<QPushButton>("Command1", "Refresh", this);
    Command2 = NamedChild<QPushButton>("Command2", "Header Font...", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    left->addLayout(buttons);
    Label4 = NamedChild<QLabel>("Label4", "Starting Page Number", this);
    // Every opening numbers its pages from 1 again.
    Text2 = new QLineEdit(QStringLiteral("1"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Label3 = NamedChild<QLabel>("Label3", "Log Title", this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto *boxes = new QGridLayout;
    boxes->addWidget(Label4, 0, 0);
    boxes->addWidget(Text2, 0, 1);
    boxes->addWidget(Label3, 1, 0, 1, 2);
    boxes->addWidget(Text1, 2, 0, 1, 2);
    left->addLayout(boxes);
    body->addLayout(left, 0);
    DBList1 = new QListWidget(this);
    DBList1->setObjectName(QStringLiteral("DBList1"));
    DBList1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBList1->setMaximumWidth(140);
    body->addWidget(DBList1);
    prt1 = new printing::PrintSurface(this);
    prt1->setObjectName(QStringLiteral("prt1"));
    prt = new printing::PrintSurface(this);
    prt->setObjectName(QStringLiteral("prt"));
    body->addWidget(prt1, 1);
    body->addWidget(prt, 1);
    outer->addLayout(body, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    StatusBar1->addWidget(Panel1, 1);
    StatusBar1->addWidget(Panel2, 1);
    outer->addWidget(StatusBar1);
    List3->setMinimumWidth(200);

    // Qt sends this signal for changes made by code as well. Code that ticks many entries
    // therefore blocks the list's signals; otherwise each entry would mark the design as changed
    // and lay the sample out again.
    connect(List3, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // The flag swallows a single change and then drops, so the tick after that counts as the
        // operator's again.
        if (bListSetByCode) {
            bListSetByCode = false;
            return;
        }
        // The preview is laid out again at once.
        const BusyPointer busy;
        setFontButton(item->text());
        m_s->bDesignChanged = true;
        ApplyDesignItems();
    });
    // The current item can be null, for instance when the list is emptied, so the button then
    // keeps its caption.
    connect(List3, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            setFontButton(item->text());
    });
    connect(List3, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (!inPreview())
            ActiveBar1->popupAt(QStringLiteral("RightMouse"), List3->mapToGlobal(at));
    });
    connect(DBList1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (inPreview())
            ActiveBar1->popupAt(QStringLiteral("RightMouse"), DBList1->mapToGlobal(at));
    });
    // A click on the current contact finds it again too. The row shown
    // picked is the one found: only the left button moves it.
    LeftButtonSelectsOnly(DBList1);
    // The guard keeps contactClicked from running while startPrintDocument refills the list, when
    // the rows do not yet belong to a document that has been laid out.
    OnItemChosen(DBList1, this, [this](QListWidgetItem *item) {
        if (!m_fillingContacts)
            contactClicked(DBList1->row(item));
    });
    connect(Command1, &QPushButton::clicked, this, &Form30::ApplyDesignItems);
    connect(Command2, &QPushButton::clicked, this, &Form30::chooseElementFont);
    // The window is no dialog: a button the focus is on takes Enter only so.
    LetReturnPressButtons(this);
    // textEdited fires for typing only, so the setText in openDesign does not come back through
    // this handler.
    connect(Text1, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_s->design.title = t; });
    // Each edit of the page number goes through the whole of ApplyDesignItems, because contentFor
    // reads the number from the box when the sample is built.
    connect(Text2, &QLineEdit::textEdited, this, &Form30::ApplyDesignItems);
    // A zoom change on either surface clears the ticks of all four view tools. Code that sets a
    // zoom and wants a tool ticked must therefore tick it afterwards, as load and toolClick do.
    for (printing::PrintSurface *s : {prt, prt1})
        connect(s, &printing::PrintSurface::ZoomChanged, this, [this] {
            for (const char *id : {"twopages", "thumbnail", "miNormal", "miPageLayout"})
                ActiveBar1->setChecked(QLatin1String(id), false);
        });
    connect(prt, &printing::PrintSurface::PreviewPageChanged, this, [this] { setPageIndicator(); });
}

void Form30::tell(const QString &text, int icon)
{
    // Callers such as buildPreview hold a BusyPointer when they get here; this object lasts as
    // long as the message is open.
    const NormalPointer normal;
    m_links->notice(text, icon);
}

int Form30::ask(const QString &text, int icon, int buttons)
{
    const NormalPointer normal;
    return m_links->ask(text, icon, buttons);
}

// Modal: the operator works in it under the normal pointer.
void Form30::reportSettings(qint16 page)
{
    const NormalPointer normal;
    m_links->openReportSettings(page);
}

void Form30::status(const QString &text)
{
    Panel1->setText(text);
}

// --- Load ----------------------------------------------------------------------------

void Form30::load()
{
    // The selection flag belongs to the globals and outlives the window, so a selection from an
    // earlier opening is dropped here.
    m_g.Report.setUseSelection(false);
    // The log's columns, its design and the first preview are read here.
    const BusyPointer busy;
    if (m_g.DisplayToolTips) {
        prt1->setToolTip(QStringLiteral("Log preview"));
        List3->setToolTip(QStringLiteral("List items to include in log"));
        Command2->setToolTip(QStringLiteral("Specify font for selected item"));
        Command1->setToolTip(QStringLiteral("Refresh print preview"));
    }
    ActiveBar1->setToolTipsShown(m_g.DisplayToolTips);
    prt->hide();
    DBList1->hide();
    // The zoom modes, as toolClick pairs them with its tools: 0 goes with a percentage, 1 is the
    // thumbnail, 2 two pages, 3 the page layout and 4 the normal view.
    prt->setZoomMode(3);
    prt1->setZoomMode(3);
    ActiveBar1->setChecked(QStringLiteral("miPageLayout"), true);
    ActiveBar1->setBandVisible(QStringLiteral("Print"), false);
    ActiveBar1->setChecked(QStringLiteral("miAllLogs"), m_s->bAllLogs);
    // The filter is the Filter tool's, and a new window shows it off: every
    // road to the preview prints without the filter of an earlier opening,
    // which is still kept for the tool to offer.
    m_s->filterOn = false;
    // The two surfaces keep separate page settings: the design's for the sample on prt1, the
    // preview's for prt.
    prt1->setPaperSize(m_s->design.paper);
    prt1->setPageOrientation(m_s->design.orientation);
    prt->setPaperSize(m_s->previewPaper);
    prt->setPageOrientation(m_s->previewOrientation);

    // The open log window's grid columns as they stand, else the current
    // log style's stored ones.
    std::optional<QJsonObject> layout = m_links->logGridLayout();
    // Fallbacks in order: the open log window's layout, the stored layout of the current style
    // ("All Fields" when no style is named), and the built-in one when that style is not stored.
    if (!layout) {
        const NamedLayoutStore layouts(NamedLayoutStore::pathFor(
            m_g.DataPath, m_links->programFolder(), QStringLiteral("VelorinLog")));
        const QString style =
            m_g.Log.style().isEmpty() ? QStringLiteral("All Fields") : m_g.Log.style();
        layout = layouts.load(style).value_or(BuiltInGridLayout());
    }
    // The fixed entries come first and the grid's columns after them, so row 0, which
    // finishOpening selects, is a fixed entry as long as there are any.
    for (const QString &item : LogDesignFixedItems())
        List3->addItem(item);
    // Each caption adds a list entry and a table row together. A caption the printed log does not
    // know is offered too, but its table row keeps an empty caption.
    for (const QString &caption : OfferedCaptions(*layout)) {
        List3->addItem(DataPrefix + caption);
        AddLogColumn(vLogColumns, caption);
    }
    {
        // Both setFlags and setCheckState send itemChanged, which would start a layout for each
        // entry before the design has been read.
        const QSignalBlocker quiet(List3);
        for (int i = 0; i < List3->count(); ++i) {
            List3->item(i)->setFlags(List3->item(i)->flags() | Qt::ItemIsUserCheckable);
            // Setting a state, even the unticked one, is what makes Qt draw the check box; the
            // flag alone shows none.
            List3->item(i)->setCheckState(Qt::Unchecked);
        }
    }

    // The introduction is the current log's comment.
    DbConnection c(m_g.Log.path());
    // Without an open logbook or a matching row the introduction stays as it was. The query lives
    // in the inner block, so it is gone before its connection closes.
    if (c.isOpen()) {
        QSqlQuery q(c.db());
        // The log's name in any letter case, as the contact queries take it.
        q.prepare(QStringLiteral("SELECT Comment FROM LogList WHERE Log_Name = ? COLLATE NOCASE "
                                 "ORDER BY rowid LIMIT 1"));
        q.addBindValue(m_g.Log.logName());
        if (q.exec() && q.next())
            m_introText = q.value(0).toString();
    }

    // The order flags follow the stored order.
    m_g.Reports.setLogOrder(m_g.Reports.LogOrder());
    // The log window's order has its own flag in Report, apart from the call and date flags in
    // Reports, and is set here from the stored value 4.
    m_g.Report.setOrderByLog(m_g.Reports.LogOrder() == 4);

    // A design not saved to a file does not outlive its window.
    if (!m_g.Reports.LogDefaultScript().isEmpty())
        openDesign(m_g.Reports.LogDefaultScript());
    else
        applyDefaultDesign();
    ActiveBar1->RecalcLayout();
    if (!m_s->sDesignName.isEmpty())
        showView(false);
}

void Form30::applyDefaultDesign()
{
    {
        // Ticks are only added here, never removed, so this relies on load having unticked the
        // list. With the signals blocked, the single ApplyDesignItems at the end draws the result
        // once.
        const QSignalBlocker quiet(List3);
        for (int i = 0; i < List3->count(); ++i) {
            const QString t = List3->item(i)->text();
            // The log's own columns too (those it prints even when empty):
            // a new design prints the contacts, not only a header.
            const PrintedColumn *column =
                t.startsWith(DataPrefix) ? PrintedColumnFor(t.mid(DataPrefix.size())) : nullptr;
            // "Log" is compared whole while the other words may stand anywhere: "Header: Log Name"
            // is ticked through "Header", but an entry such as "Log: Grid Lines" matches nothing
            // and stays off. The comparison minds letter case.
            if (t.contains(QLatin1String("Header")) || t.contains(QLatin1String("Title")) ||
                t.contains(QLatin1String("Intro")) || t == QLatin1String("Log") ||
                (column && !column->leftOutWhenEmpty))
                List3->item(i)->setCheckState(Qt::Checked);
        }
    }
    // The fonts must be in the design before ApplyDesignItems below, since that call copies the
    // design into the sample it draws.
    LogDesign &d = m_s->design;
    d.fntHeader = LogElementFont{QStringLiteral("Arial"), 12};
    d.fntTitle = LogElementFont{QStringLiteral("Arial"), 14};
    d.fntIntro = LogElementFont{QStringLiteral("Arial"), 14};
    d.fntLog = LogElementFont{QStringLiteral("Arial"), 6};
    ApplyDesignItems();
}

void Form30::checkItem(const QString &text)
{
    // Only an exact match is ticked, letter case included, and only the first one. A text the list
    // does not offer, such as a column missing from the current grid, is passed over;
    // ApplyDesignItems then leaves it out of checkedItems. The caller blocks the list's signals.
    for (int i = 0; i < List3->count(); ++i)
        if (List3->item(i)->text() == text) {
            List3->item(i)->setCheckState(Qt::Checked);
            return;
        }
}

QWidget *Form30::host() const
{
    // Placement works on the widget around this one if there is a parent, and on the window itself
    // if not. The cast is needed because this const method hands out a widget that callers move.
    return parentWidget() ? parentWidget() : const_cast<Form30 *>(this);
}

// The stored place (twips): 10500 by 6800 at 500 from the left and a tenth of
// the main window's height from the top when none is stored.
void Form30::placeHost()
{
    QWidget *host = this->host();
    if (!m_g.Settings)
        return;
    // A missing key and a stored 0 give the same result, so 0 means "use the default" in the
    // calculation below.
    const auto stored = [this](const char *key) {
        return StoredWhole(*m_g.Settings, QLatin1String(key), 0).value_or(0);
    };
    const int width = stored("LogDesignerWidth");
    const int height = stored("LogDesignerHeight");
    const int left = stored("LogDesignerLeft");
    const int top = stored("LogDesignerTop");
    const int twips = 15;
    // Twips become pixels by whole division by 15: with nothing stored, left is 500 / 15 = 33,
    // width 10500 / 15 = 700 and height 6800 / 15 = 453.
    host->setGeometry((left ? left : 500) / twips, (top ? top : m_g.MainWindowHeight / 10) / twips,
                      (width ? width : 10500) / twips, (height ? height : 6800) / twips);
    // The normal geometry is set before maximising, so the window has a size to return to when it
    // is restored.
    if (stored("LogDesignWindowState") == 2)
        host->showMaximized();
}

// Kept only from a normal window, so a maximised one does not become the
// size; from the print preview, the design's place it was built from.
void Form30::savePlacement()
{
    const QWidget *host = this->host();
    if (!m_g.Settings || host->isMaximized() || host->isMinimized())
        return;
    const int twips = 15;
    SettingsStore &s = *m_g.Settings;
    const bool preview = inPreview();
    // In the print preview the host's present size is that of the preview. The place noted by
    // query is stored instead, provided one has been noted.
    const QRect r = preview && m_savedDesignPlace.isValid() ? m_savedDesignPlace : host->geometry();
    StoreSetting(s, QStringLiteral("LogDesignerLeft"), r.x() * twips);
    // A maximised or minimised window has already left this method, so the state stored is the
    // normal one.
    StoreSetting(s, QStringLiteral("LogDesignWindowState"), 0);
    StoreSetting(s, QStringLiteral("LogDesignerTop"), r.y() * twips);
    StoreSetting(s, QStringLiteral("LogDesignerWidth"), r.width() * twips);
    StoreSetting(s, QStringLiteral("LogDesignerHeight"), r.height() * twips);
}

bool Form30::event(QEvent *e)
{
    // The place is applied at the first show only; a later hide and show leaves the window where
    // the operator moved it.
    if (e->type() == QEvent::Show && !m_placed) {
        m_placed = true;
        placeHost();
    }
    if (e->type() == QEvent::Show)
        activate();
    return QWidget::event(e);
}

void Form30::activate()
{
    // Drops a pending "set by code" mark, so that the operator's next tick after coming back is
    // not swallowed by the itemChanged handler.
    bListSetByCode = false;
}

// --- Design state ------------------------------------------------------------------

void Form30::ApplyDesignItems()
{
    // The design is rebuilt from the ticks, not adjusted: the loop only switches things on, so
    // every flag and column has to be cleared first, or an entry just unticked would stay in
    // force.
    LogDesign &d = m_s->design;
    d.bHeaderCall = d.bHeaderLogName = d.bHeaderPageNumber = false;
    d.bTitle = d.bIntro = d.bLog = false;
    m_s->bGridLines = m_s->bComments = m_s->bEmptyColumns = false;
    for (LogColumn &c : vLogColumns)
        c.chosen = false;
    d.checkedItems.clear();
    for (int i = 0; i < List3->count(); ++i) {
        const QListWidgetItem *item = List3->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // The list's own spelling is kept here, because checkItem looks for the exact text when a
        // design is opened. The comparisons below use the lower-case copy.
        d.checkedItems << item->text();
        const QString t = item->text().toLower();
        if (t == QLatin1String("header: call"))
            d.bHeaderCall = true;
        else if (t == QLatin1String("header: log name"))
            d.bHeaderLogName = true;
        else if (t == QLatin1String("header: page number"))
            d.bHeaderPageNumber = true;
        else if (t == QLatin1String("title"))
            d.bTitle = true;
        else if (t == QLatin1String("introduction"))
            d.bIntro = true;
        else if (t == QLatin1String("log"))
            d.bLog = true;
        else if (t == QLatin1String("log: grid lines"))
            m_s->bGridLines = true;
        else if (t == QLatin1String("log: comments"))
            m_s->bComments = true;
        else if (t == QLatin1String("log: empty columns"))
            m_s->bEmptyColumns = true;
        else if (const int row = LogColumnRowForItem(vLogColumns, item->text()); row >= 0)
            vLogColumns[row].chosen = true;
    }
    // The title is taken before the refresh, so the design holds what the box shows whichever way
    // this method was reached.
    d.title = Text1->text();
    RefreshDesignPreview();
}

void Form30::setFontButton(const QString &entry)
{
    // The button's caption doubles as the record of which font is being edited: chooseElementFont
    // reads it back. A caption changed here must be changed there too, or the button does nothing.
    const QString e = entry.toLower();
    if (e.startsWith(QLatin1String("header: ")))
        Command2->setText(QStringLiteral("Header Font..."));
    else if (e == QLatin1String("title"))
        Command2->setText(QStringLiteral("Title Font..."));
    else if (e == QLatin1String("introduction"))
        Command2->setText(QStringLiteral("Intro Font..."));
    else
        Command2->setText(QStringLiteral("Log Font..."));
}

void Form30::chooseElementFont()
{
    const QString caption = Command2->text().toLower();
    LogDesign &d = m_s->design;
    LogElementFont *f = caption == QLatin1String("header font...")  ? &d.fntHeader
                        : caption == QLatin1String("title font...") ? &d.fntTitle
                        : caption == QLatin1String("intro font...") ? &d.fntIntro
                        : caption == QLatin1String("log font...")   ? &d.fntLog
                                                                    : nullptr;
    if (!f)
        return;
    // The font dialog works from a copy, so cancelling leaves the design's font as it was.
    LogElementFont start = *f;
    if (f == &d.fntHeader) {
        // The header starts from the font the designer preview draws it in.
        const QFont shown = prt1->HeaderFont;
        start.sName = shown.family();
        // The surface's size may be fractional while the design keeps whole points: 11.5 becomes
        // 12.
        start.iSize = qint16(std::lround(shown.pointSizeF()));
        start.bBold = shown.bold();
        start.bItalic = shown.italic();
        start.bStrike = shown.strikeOut();
        // A negative colour means that the surface has none of its own; the colour already in the
        // design is then kept.
        if (prt1->HeaderColor >= 0)
            start.lColor = prt1->HeaderColor;
    }
    if (const std::optional<LogElementFont> chosen = m_links->chooseFont(start))
        *f = *chosen;
}

// --- Queries and documents ---------------------------------------------------------

int Form30::qsoCount() const
{
    DbConnection c(m_g.Log.path());
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE log_name = ? COLLATE NOCASE"));
    q.addBindValue(m_g.Log.logName());
    // A closed logbook and a failed query give 0, the same as an empty log.
    return c.isOpen() && q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// Besides building the SQL this has three effects the callers count on: it notes the window's
// place for designerMode and savePlacement, writes the resulting range back to Report, and tells
// the operator when there are no contacts. Callers therefore just return on noContacts and show no
// message of their own.
PrintedLogQuery Form30::query(bool designer)
{
    // A maximised or minimised window is not noted, so the last normal place is kept.
    if (const QWidget *h = host(); !h->isMaximized() && !h->isMinimized())
        m_savedDesignPlace = h->geometry();
    PrintedLogInputs in;
    in.columns = vLogColumns;
    in.comments = m_s->bComments;
    in.emptyColumns = m_s->bEmptyColumns;
    in.designerMode = designer;
    in.allLogs = m_s->bAllLogs;
    // The sample ignores both selection and filter. In the print preview a selection outranks the
    // filter: with both set, useSelection is true and filterActive false.
    in.useSelection = !designer && m_g.Report.useSelection();
    in.logName = m_g.Log.logName();
    in.filterActive = !designer && m_s->filterOn && !in.useSelection;
    in.filterSql = m_g.Report.filterSql();
    // The values travel beside the filter's SQL, not inside it, and contentFor binds q.binds again
    // when it counts.
    in.filterValues = m_g.Report.filterValues();
    in.order = OrderOf(m_g);
    in.logGridOrder = m_links->logGridOrder();
    in.first = m_g.Report.firstQso();
    in.last = m_g.Report.lastQso();
    DbConnection c(m_g.Log.path());
    PrintedLogQuery q = c.isOpen() ? BuildPrintedLogQuery(c.db(), in) : PrintedLogQuery{};
    // An unreadable logbook is treated as one without contacts, so the callers have a single
    // failure to check.
    if (!c.isOpen())
        q.noContacts = true;
    // With a selection the first and last numbers in Report stay untouched, so they are still
    // there for a preview made without it.
    if (!q.noContacts && !in.useSelection) {
        m_g.Report.setRange(q.first, q.last);
    }
    if (q.noContacts)
        tell(QStringLiteral("No log entries have been found."), QMessageBox::Information);
    return q;
}

LogDocumentContent Form30::contentFor(const PrintedLogQuery &q, int limit, bool designer,
                                      bool *more, int *total)
{
    // Collects in one object all that a document needs, so the builder and the export can work
    // without asking the window again. It replaces m_printedIds each time, for the sample as well
    // as for the print preview.
    LogDocumentContent c;
    // The page header's default face is the design's once it has been used.
    SettleHeaderFont(m_s->design.fntHeader);
    c.design = m_s->design;
    c.design.title = Text1->text();
    c.gridLines = m_s->bGridLines;
    c.myCall = m_g.MyCall;
    c.logName = m_g.Log.logName();
    // The header names all logs in both previews, though the designer lists
    // the current log's contacts only.
    c.allLogs = m_s->bAllLogs;
    c.introText = m_introText;
    // The number used last goes in along with the box's text, and the result is kept for the next
    // call.
    m_firstPageNumber = FirstPageNumber(Text2->text(), m_firstPageNumber);
    c.firstPageNumber = m_firstPageNumber;
    c.version = m_g.VersionText;
    c.today = QDate::currentDate();
    c.headings = PrintedHeadings(q);
    DbConnection db(m_g.Log.path());
    QString error;
    // A read error is reported, but the content is still made from the rows that arrived.
    const QList<PrintedRow> rows = ReadPrintedRows(db.db(), q, limit, more, &error);
    if (!error.isEmpty())
        tell(QStringLiteral("The logbook could not be read: ") + error, QMessageBox::Warning);
    // Position i here is the contact in c.rows[i]. buildPreview looks at this list right after the
    // call to learn whether anything was found.
    m_printedIds.clear();
    for (const PrintedRow &r : rows) {
        c.rows << r.values;
        m_printedIds << r.id;
    }
    if (total) {
        *total = int(rows.size());
        // Counting costs a second query, so it runs only when the limit cut the rows off. With
        // 7200 contacts and a limit of 5000, the total is first 5000 and then becomes 7200; if the
        // count fails it stays at 5000.
        if (more && *more) {
            QSqlQuery count(db.db());
            // The finished query is wrapped whole, so the count obeys the same filter and range.
            // Its values must be bound again in the same order.
            count.prepare(QStringLiteral("SELECT COUNT(*) FROM (") + q.sql + QLatin1Char(')'));
            for (const QVariant &v : q.binds)
                count.addBindValue(v);
            if (count.exec() && count.next())
                *total = count.value(0).toInt();
        }
    }
    return c;
}

void Form30::RefreshDesignPreview()
{
    // The print preview that follows takes the page as the designer shows it.
    m_s->previewOrientation = m_s->design.orientation = prt1->PageOrientation();
    // Runs in designer mode, so the sample shows the current log without filter or selection.
    PrintedLogQuery q = query(true);
    if (q.noContacts)
        return;
    LogDocumentContent content = contentFor(q, DesignerRows, true);
    // Headings without rows deserve a message. With no headings, no column was chosen and the lack
    // of rows says nothing about the log.
    if (content.rows.isEmpty() && !content.headings.isEmpty())
        tell(QStringLiteral("No log items have been found."), QMessageBox::Information);
    // This builder is a local that ends with the call, so the layout is done through run() here.
    // startPrintDocument keeps its builder in m_builder and uses start() instead.
    LogDocumentBuilder build(*prt1, std::move(content));
    connect(&build, &LogDocumentBuilder::status, this, &Form30::status);
    build.run();
}

void Form30::importLogSelection()
{
    if (!m_g.Report.useSelection())
        return;
    // An empty optional and an empty list differ: the first means there is no log window to ask,
    // while the second is passed on as a selection of no contacts.
    const std::optional<QList<qint64>> ids = m_links->logSelection();
    if (!ids)
        return; // the log window is closed: LogTemp keeps what it held
    int missing = 0;
    QString error;
    if (!CopySelectedToLogTemp(m_g.Log.path(), *ids, &missing, &error) && !error.isEmpty())
        tell(QStringLiteral("The selected contacts could not be copied: ") + error,
             QMessageBox::Warning);
}

void Form30::PrintPreview()
{
    // The earlier layout is stopped before the page and zoom of the surface it draws on are
    // changed.
    if (m_builder && m_builder->running())
        m_builder->cancel();
    // The page number box is hidden here because previewMode's list of controls does not include
    // it; designerMode shows it again.
    Text2->hide();
    showView(true);
    // The preview takes its paper from the designer's surface. ResizePage does not pass through
    // here, so a page set up on prt itself is kept there.
    prt->setPaperSize(prt1->PaperSize());
    if (ActiveBar1->isChecked(QStringLiteral("miNormal")))
        prt->setZoomMode(4);
    else if (ActiveBar1->isChecked(QStringLiteral("miPageLayout")))
        prt->setZoomMode(3);
    // The selection is copied here and not in buildPreview, so that ResizePage can build again
    // from the contacts already copied, even if the log window's selection has changed since.
    if (m_g.Report.useSelection()) {
        const BusyPointer busy;
        importLogSelection();
    }
    buildPreview(true);
}

void Form30::buildPreview(bool askCap)
{
    if (m_builder && m_builder->running())
        m_builder->cancel();
    // Up to the cap of contacts are read before the document is built.
    const BusyPointer busy;
    PrintedLogQuery q = query(false);
    if (q.noContacts)
        return;
    bool more = false;
    int total = 0;
    LogDocumentContent content = contentFor(q, PreviewCap, false, &more, &total);
    // Reads the log again without the filter when a read found nothing. It works on the local
    // variables by reference, so q, content, more and total all describe the new read afterwards.
    const auto fallBack = [&](bool dropSelection) {
        tell(NoRecords, QMessageBox::Information);
        if (dropSelection)
            m_g.Report.setUseSelection(false);
        m_s->filterOn = false;
        ActiveBar1->setChecked(QStringLiteral("miFilter"), false);
        m_g.Report.setRange(1, 0);
        q = query(false);
        content = contentFor(q, PreviewCap, false, &more, &total);
    };
    // contentFor has just refilled m_printedIds, so an empty list means that this query gave no
    // rows. This first time the selection is dropped as well as the filter.
    if (m_printedIds.isEmpty())
        fallBack(true);
    DBList1->show();
    // ResizePage passes false for askCap, so turning the page does not repeat a question the
    // operator has already answered.
    if (askCap && more) {
        const int answer =
            ask(QStringLiteral("Velorin has found ") + QString::number(total) +
                    QStringLiteral(" log entries.  Only the first 5000 (about 50 "
                                   "pages) will be printed.\r\n\r\nOpen Report "
                                   "Settings window to set filter?"),
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancelling leaves before startPrintDocument, so no new document is laid out. No goes on
        // with the first 5000 contacts.
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            reportSettings(0);
            m_s->filterOn = true;
            ActiveBar1->setChecked(QStringLiteral("miFilter"), true);
            // The settings window may have switched to the selected contacts, in which case they
            // have to be copied before the query below reads them.
            if (m_g.Report.useSelection())
                importLogSelection();
            q = query(false);
            if (q.noContacts)
                return;
            content = contentFor(q, PreviewCap, false, &more, &total);
            // The selection is kept this time, unlike in the first fallback; only the filter and
            // the range are reset.
            if (m_printedIds.isEmpty())
                fallBack(false);
        }
    }
    startPrintDocument(std::move(content));
}

// Takes the content by value and moves it into the builder, so up to 5000 rows are not copied. The
// contact list must be filled before that move, because the content is spent afterwards.
void Form30::startPrintDocument(LogDocumentContent content)
{
    {
        // Filling the list picks no contact.
        const QSignalBlocker quiet(DBList1);
        const QScopedValueRollback filling(m_fillingContacts, true);
        DBList1->clear();
        // List row i stands for content.rows[i], the same index as in rowPages and rowTops. When
        // the call column is not printed, the index is -1 and the list stays empty.
        const int callColumn = int(content.headings.indexOf(QStringLiteral("CALL")));
        if (callColumn >= 0)
            for (const QStringList &row : content.rows)
                DBList1->addItem(row.value(callColumn));
        // The list starts on the first contact, so that taking the focus (the
        // design controls hide) picks none.
        if (DBList1->count() > 0)
            DBList1->setCurrentRow(0);
    }
    previewMode();
    // The places of the old document must not be used for the new one; the finished handler fills
    // both lists again.
    m_rowPages.clear();
    m_rowTops.clear();
    // The orientation of the last designer refresh or page re-layout.
    prt->setPageOrientation(m_s->previewOrientation);
    // The surface and the content must agree on the orientation, so both get the preview's and not
    // the one saved with the design.
    content.design.orientation = m_s->previewOrientation;
    m_builder = std::make_unique<LogDocumentBuilder>(*prt, std::move(content));
    // Close stays disabled until the finished handler enables it again, which it does after a
    // cancelled layout too.
    ActiveBar1->setEnabled(QStringLiteral("miClose"), false);
    connect(m_builder.get(), &LogDocumentBuilder::status, this, &Form30::status);
    connect(m_builder.get(), &LogDocumentBuilder::pageProduced, this,
            [this] { setPageIndicator(); });
    // The row places are copied out of the builder, and contactClicked reads the copies once
    // nothing is running. After a cancelled layout they cover only the rows placed until then.
    connect(m_builder.get(), &LogDocumentBuilder::finished, this, [this](bool cancelled) {
        ActiveBar1->setEnabled(QStringLiteral("miClose"), true);
        m_rowPages = m_builder->rowPages();
        m_rowTops = m_builder->rowTops();
        status(cancelled ? QStringLiteral("Preview cancelled")
                         : QStringLiteral("Done (") + QString::number(prt->PageCount()) +
                               QStringLiteral(" pages)"));
        setPageIndicator();
    });
    // Started last, with all signals connected, so that no page or status message is missed.
    m_builder->start();
}

bool Form30::building() const
{
    return m_builder && m_builder->running();
}

bool Form30::inPreview() const
{
    return m_inPreview;
}

// The view is kept apart from the caption: the design's name is in that.
void Form30::showView(bool preview)
{
    // Sets only the flag and the caption; previewMode and designerMode switch the controls.
    // sDesignName already carries its brackets, giving a caption like "Log Designer (name)".
    m_inPreview = preview;
    if (preview)
        setWindowTitle(PreviewCaption);
    else
        setWindowTitle(m_s->sDesignName.isEmpty()
                           ? DesignerCaption
                           : DesignerCaption + QLatin1Char(' ') + m_s->sDesignName);
}

QStringList Form30::contactCalls() const
{
    QStringList out;
    for (int i = 0; i < DBList1->count(); ++i)
        out << DBList1->item(i)->text();
    return out;
}

void Form30::ResizePage()
{
    // The same contacts as before: filter, the copied selection and the cap
    // kept. The page is the one just set up on prt, not the designer's.
    m_s->previewOrientation = prt->PageOrientation();
    // startPrintDocument puts previewOrientation back on prt, so the new orientation has to be
    // stored before this call, or it would be undone. With false, the question about the cap is
    // not asked.
    buildPreview(false);
}

void Form30::contactClicked(int row)
{
    if (row < 0 || row >= DBList1->count())
        return;
    // List rows count from 0 and contact numbers from 1, so row 0 is contact 1.
    m_g.Report.pickContact(row + 1);
    const QString order = m_g.Reports.OrderByCall()   ? QStringLiteral(" in Call order")
                          : m_g.Reports.OrderByDate() ? QStringLiteral(" in Time order")
                          : m_g.Report.OrderByLog()   ? QStringLiteral(" in Log order")
                                                      : QStringLiteral(" in order as entered");
    Panel2->setText(QStringLiteral("QSO Number ") + QString::number(row + 1) + order);
    // While the document is being laid out its own pages count, not the last
    // document's.
    const bool laying = building();
    // References, not copies: while the layout runs they show the builder's lists as far as they
    // have grown.
    const QList<int> &pages = laying ? m_builder->rowPages() : m_rowPages;
    const QList<int> &tops = laying ? m_builder->rowTops() : m_rowTops;
    // A row that has no page yet lies past the end of the list. With 120 rows placed, a click on
    // row 150 gets the request to wait; once the layout is over, the same click says that the
    // contact is not in this preview.
    if (row >= pages.size()) {
        tell(laying ? QStringLiteral("Please wait, still processing Print Preview.")
                    : DBList1->item(row)->text() + QStringLiteral(" not in this Print Preview."),
             QMessageBox::Information);
        return;
    }
    // pages[row] is covered by the check above. The tops are read with value, which gives 0 when
    // the list is shorter.
    prt->showPreviewPlace(pages[row], tops.value(row));
    setPageIndicator();
}

// --- Modes and bars ----------------------------------------------------------------

void Form30::previewMode()
{
    // Only shows and hides controls, so a repeated call from a rebuild changes nothing. The flag
    // and caption are set by showView.
    prt->show();
    ActiveBar1->setBandVisible(QStringLiteral("Preview"), false);
    for (QWidget *w :
         std::initializer_list<QWidget *>{List3, Command1, Label4, Command2, Text1, Label3, prt1})
        w->hide();
    ActiveBar1->setBandVisible(QStringLiteral("Print"), true);
    ActiveBar1->RecalcLayout();
}

void Form30::designerMode()
{
    // The builder has to stop before the document is discarded, since both work on prt.
    if (m_builder)
        m_builder->cancel();
    prt->DiscardDocument();
    // Carries the preview's view over to the designer's surface. With a percentage or another view
    // in force neither tool is ticked, and prt1 keeps its own zoom.
    if (ActiveBar1->isChecked(QStringLiteral("miNormal")))
        prt1->setZoomMode(4);
    else if (ActiveBar1->isChecked(QStringLiteral("miPageLayout")))
        prt1->setZoomMode(3);
    prt->hide();
    DBList1->hide();
    ActiveBar1->setBandVisible(QStringLiteral("Preview"), true);
    ActiveBar1->setBandVisible(QStringLiteral("Print"), false);
    // The filter and the selection end with the preview, so the next one starts from all contacts
    // of the chosen range unless they are set again.
    ActiveBar1->setChecked(QStringLiteral("miFilter"), false);
    m_s->filterOn = false;
    m_g.Report.setUseSelection(false);
    prt1->show();
    ActiveBar1->RecalcLayout();
    showView(false);
    for (QWidget *w :
         std::initializer_list<QWidget *>{Text1, Label3, List3, Text2, Label4, Command1, Command2})
        w->show();
    // Back at the size and place the last build started from, not maximised.
    QWidget *h = host();
    // The window has to be back to normal first, as the geometry set below is meant for a normal
    // window.
    if (h->isMaximized() || h->isMinimized() || h->isFullScreen())
        h->showNormal();
    if (m_savedDesignPlace.isValid())
        h->setGeometry(m_savedDesignPlace);
}

void Form30::setPageIndicator()
{
    // The indicator is a tool in the Print bar, so it is looked up by its id and passed over when
    // it is not found.
    if (QAction *page = ActiveBar1->tool(QStringLiteral("miPage")))
        page->setText(QString::number(prt->PreviewPage()) + QStringLiteral(" of ") +
                      QString::number(prt->PageCount()));
}

void Form30::setViewTool(const QString &id)
{
    // At most one of the four ends up ticked. An empty id matches none and clears them all, which
    // is what the percentage zooms need.
    for (const char *tool : {"miNormal", "miPageLayout", "twopages", "thumbnail"})
        ActiveBar1->setChecked(QLatin1String(tool), id == QLatin1String(tool));
}

// Must name each id that toolClick handles, because toolClick turns away the rest before its
// branches are reached. Percentage tools are recognised by ZoomPercentOfTool and need no entry.
bool Form30::knowsTool(const QString &name) const
{
    static const QSet<QString> names{
        "miLogSettings", "miDefineFilter", "miFilter", "puFullPage", "puPageWidth", "open",
        "printpreview", "miAllLogs", "save", "miZoom", "print", "thumbnail", "twopages", "miNormal",
        "miPageLayout", "miClose", "miFirst", "miPrevious", "miNext", "miLast",
        // the page indicator: a caption, a click on it does nothing
        "miPage"};
    return names.contains(name) || ZoomPercentOfTool(name);
}

void Form30::toolClick(const QString &id)
{
    if (!KnowsOrReportsTool(*this, *this, id))
        return;
    // Zoom In and the two page views act on the surface in view. The percentage and full page
    // tools set both, so their zoom holds when the view changes.
    printing::PrintSurface *shown = inPreview() ? prt : prt1;
    const bool preview = inPreview();
    if (id == QLatin1String("miLogSettings")) {
        reportSettings(3);
        if (preview)
            PrintPreview();
    } else if (id == QLatin1String("miDefineFilter") ||
               (id == QLatin1String("miFilter") &&
                !ActiveBar1->isChecked(QStringLiteral("miFilter")))) {
        if (m_builder)
            m_builder->cancel();
        reportSettings(0);
        m_s->filterOn = true;
        ActiveBar1->setChecked(QStringLiteral("miFilter"), true);
        // From the designer's right-hand menu only the filter is set and the designer stays open.
        // The Filter tool, or the menu used within the preview, lays the log out at once.
        if (preview || id == QLatin1String("miFilter"))
            PrintPreview();
    } else if (id == QLatin1String("miFilter")) {
        if (m_builder)
            m_builder->cancel();
        m_s->filterOn = false;
        ActiveBar1->setChecked(QStringLiteral("miFilter"), false);
        m_g.Report.setUseSelection(false);
        // Without a filter the range spans the current log: with 250 contacts it becomes 1 to 250.
        m_g.Report.setRange(1, qsoCount());
        PrintPreview();
    } else if (id == QLatin1String("puFullPage") || id == QLatin1String("puPageWidth")) {
        const int mode = id == QLatin1String("puFullPage") ? 3 : 4;
        prt1->setZoomMode(mode);
        prt->setZoomMode(mode);
        setViewTool(mode == 3 ? QStringLiteral("miPageLayout") : QStringLiteral("miNormal"));
    } else if (const std::optional<int> percent = ZoomPercentOfTool(id)) {
        // The percentage is given first and mode 0 after it, so that the surface follows the
        // percentage and not a page view.
        for (printing::PrintSurface *s : {prt1, prt}) {
            s->setZoomPercent(*percent);
            s->setZoomMode(0);
        }
        setViewTool(QString());
    } else if (id == QLatin1String("open")) {
        OpenAskingToSave();
    } else if (id == QLatin1String("printpreview")) {
        // Cancel, or a save that did not succeed, leaves the designer as it is.
        if (!askToSave())
            return;
        if (m_builder)
            m_builder->cancel();
        PrintPreview();
    } else if (id == QLatin1String("miAllLogs")) {
        m_s->bAllLogs = !m_s->bAllLogs;
        ActiveBar1->setChecked(id, m_s->bAllLogs);
        PrintPreview();
    } else if (id == QLatin1String("save")) {
        SaveAsLog();
    } else if (id == QLatin1String("miZoom")) {
        // Each click adds 20 points to the present percentage, so 100 becomes 120, whichever mode
        // was in force.
        shown->setZoomPercent(shown->ZoomPercent() + 20);
        shown->setZoomMode(0);
        setViewTool(QString());
    } else if (id == QLatin1String("print")) {
        DoPrint();
    } else if (id == QLatin1String("thumbnail") || id == QLatin1String("twopages")) {
        // These two tools stand in the Print bar only, so they act on prt without looking at the
        // view.
        prt->setZoomMode(id == QLatin1String("thumbnail") ? 1 : 2);
        setViewTool(id);
    } else if (id == QLatin1String("miNormal") || id == QLatin1String("miPageLayout")) {
        shown->setZoomMode(id == QLatin1String("miNormal") ? 4 : 3);
        setViewTool(id);
    } else if (id == QLatin1String("miClose")) {
        designerMode();
    } else if (id == QLatin1String("miFirst") || id == QLatin1String("miPrevious") ||
               id == QLatin1String("miNext") || id == QLatin1String("miLast")) {
        // The page goes in with the document's page count, and the indicator is renewed straight
        // afterwards.
        prt->setPreviewPage(TurnedPage(id, prt->PreviewPage(), prt->PageCount()));
        setPageIndicator();
    }
}

// --- Files -------------------------------------------------------------------------

bool Form30::askToSave()
{
    if (!m_s->bDesignChanged)
        return true;
    const int answer = ask(QStringLiteral("Save changes to Log Design?"), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    // A save that did not happen, cancelled or not written, stops the
    // command: going on would replace the design or drop its changed mark.
    if (answer == QMessageBox::Yes && saveDesign() != Saving::Saved)
        return false;
    // The design as it stands is what the command goes on with.
    m_s->bDesignChanged = false;
    return true;
}

void Form30::SaveAsLog()
{
    saveDesign();
}

Form30::Saving Form30::saveDesign()
{
    // The view decides what is saved: the laid-out log as a web page or rich text in the preview,
    // the design file in the designer. saveTo makes the same choice, so the view must not change
    // between the two.
    const bool preview = inPreview();
    const QString folder = m_g.DataPath + QStringLiteral("/logs");
    // Counts from 1 in the order of the filter text: 1 is HTML and 2 rich text. saveTo picks both
    // the ending and the format by it.
    int filterIndex = 1;
    QString path;
    path = preview ? m_links->saveFile(QStringLiteral("Save Log As"), folder,
                                       QStringLiteral("HTML (Web) File (*.htm);;Rich Text "
                                                      "File (*.rtf)"),
                                       QString(), &filterIndex)
                   : m_links->saveFile(QStringLiteral("Save Log Design As"), folder,
                                       QStringLiteral("Log Design File (*.ldf)"),
                                       m_g.Reports.LogDefaultScript(), &filterIndex);
    if (path.isEmpty())
        return Saving::Cancelled; // the design stays marked as changed
    return saveTo(path, filterIndex) ? Saving::Saved : Saving::Failed;
}

bool Form30::saveTo(const QString &chosen, int filterIndex)
{
    QString path = chosen;
    const bool preview = inPreview();
    if (preview) {
        if (filterIndex != 1 && filterIndex != 2)
            return false;
        if (!path.contains(QLatin1Char('.')))
            path += filterIndex == 1 ? QStringLiteral(".htm") : QStringLiteral(".rtf");
        // The export is written from the contacts the preview holds; a log
        // that has none left by now writes nothing.
        const PrintedLogQuery q = query(false);
        if (q.noContacts)
            return false;
        // The rows are read from the logbook again under the preview's cap, with the filter or
        // selection in force, and m_printedIds follows this read.
        const LogDocumentContent c = contentFor(q, PreviewCap, false);
        const QByteArray bytes = filterIndex == 1 ? LogDocumentHtml(c) : LogDocumentRtf(c);
        velorin::platform::PrivateSaveFile f(path);
        // The chain stops at the first failure, so commit is reached only after every byte has
        // been written.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
            tell(QStringLiteral("The log could not be saved as ") + path + QStringLiteral(": ") +
                     f.errorString(),
                 QMessageBox::Warning);
            return false;
        }
        return true;
    }
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".ldf");
    // The file is written from a copy. Title, orientation and paper come from the controls, which
    // may be ahead of the stored design.
    LogDesign d = m_s->design;
    d.title = Text1->text();
    d.orientation = prt1->PageOrientation();
    d.paper = prt1->PaperSize();
    QString error;
    if (!WriteLogDesignFile(path, d, &error)) {
        tell(QStringLiteral("The log design could not be saved as ") + path + QStringLiteral(": ") +
                 error,
             QMessageBox::Warning);
        return false;
    }
    // The path is remembered as the default script, so the next window's load opens this design in
    // place of the built-in one.
    m_g.Reports.setLogDefaultScript(path);
    m_s->sDesignName = QLatin1Char('(') + LogDesignName(path) + QLatin1Char(')');
    showView(false);
    m_s->bDesignChanged = false;
    return true;
}

void Form30::OpenAskingToSave()
{
    if (askToSave())
        OpenLogDesignFile();
}

void Form30::OpenLogDesignFile()
{
    QString path;
    path = m_links->openFile(QString(), m_g.DataPath + QStringLiteral("/logs"),
                             QStringLiteral("Log Design Files (*.ldf)"));
    if (path.isEmpty()) {
        // The empty path also clears the stored script, and load uses applyDefaultDesign when
        // there is none.
        finishOpening(QString());
        return;
    }
    openDesign(path);
}

// A cancelled dialog ends as a read design does: the list back on its first
// entry, the design and the stored script following the list.
void Form30::finishOpening(const QString &path)
{
    // Making the first entry current also sets the font button's caption through
    // currentItemChanged.
    if (List3->count() > 0)
        List3->setCurrentRow(0);
    // Reads the ticks, the title box and prt1's page, so the caller must have put the opened
    // design into these controls beforehand.
    ApplyDesignItems();
    m_g.Reports.setLogDefaultScript(path);
}

void Form30::openDesign(const QString &path)
{
    m_s->sDesignName = QLatin1Char('(') + LogDesignName(path) + QLatin1Char(')');
    showView(false);
    QFile file(path);
    if (!file.exists()) {
        tell(QStringLiteral("Design Script ") + path + QStringLiteral(" not found."),
             QMessageBox::Warning);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("Design Script ") + path + QStringLiteral(" could not be read: ") +
                 file.errorString(),
             QMessageBox::Warning);
        return;
    }
    // A design file is small; anything past 16 MB is not one.
    const QByteArray text = file.read(16 * 1024 * 1024);
    const LogDesign read = ReadLogDesignText(text, m_s->design);
    {
        // With the signals blocked the ticks are changed without a layout in between;
        // finishOpening draws the result once. All ticks are cleared first, so none of the
        // previous design's remain.
        const QSignalBlocker quiet(List3);
        for (int i = 0; i < List3->count(); ++i)
            List3->item(i)->setCheckState(Qt::Unchecked);
        for (const QString &item : read.checkedItems)
            checkItem(item);
    }
    m_s->design = read;
    Text1->setText(read.title);
    // Paper and orientation must be on prt1 before finishOpening, because RefreshDesignPreview
    // copies the surface's orientation back into the design. Set any later, the orientation just
    // read would be overwritten by the old one.
    prt1->setPaperSize(read.paper);
    prt1->setPageOrientation(read.orientation);
    finishOpening(path);
}

// --- Printing ------------------------------------------------------------------------

void Form30::DoPrint()
{
    // A print asked for while the preview is still laid out would print part of it.
    if (building()) {
        tell(QStringLiteral("Please wait, still processing Print Preview."),
             QMessageBox::Information);
        return;
    }
    if (prt->PageCount() == 0) {
        tell(QStringLiteral("There is no print preview to print yet: choose Print Preview first."),
             QMessageBox::Information);
        return;
    }
    // The dialog is offered the pages from the one in view to the last: with page 3 of 12 showing,
    // 3 and 12. It gets pointers, so the operator's own range comes back in the same variables.
    int from = prt->PreviewPage(), to = prt->PageCount();
    printing::OfferAllPagesOneCopy(prt->printer());
    if (!m_links->printDialog(*prt, &from, &to))
        return;
    // "Print to file" saves the log as a web page or rich text instead.
    if (printing::TakeSaveAsPrintFile(prt->printer())) {
        SaveAsLog();
        return;
    }
    if (!prt->PrintPages(prt->printer(), from, to))
        tell(QStringLiteral("The log could not be printed: ") + prt->LastError(),
             QMessageBox::Warning);
}

// The main window's Print Preview.
void Form30::PrintmeLog()
{
    PrintPreview();
}

void Form30::ShowPrinterDialog(const QString &control)
{
    // Any name other than "prt1" means the print preview's surface.
    printing::PrintSurface *s = control == QLatin1String("prt1") ? prt1 : prt;
    m_links->pageSetup(*s);
    // The page just set up is copied into the state, because load and startPrintDocument set the
    // surfaces from there; a change left on the surface alone would be lost at the next build.
    if (s == prt) {
        m_s->previewPaper = prt->PaperSize();
        m_s->previewOrientation = prt->PageOrientation();
    } else {
        m_s->design.paper = prt1->PaperSize();
        m_s->design.orientation = prt1->PageOrientation();
    }
}

int Form30::prtPaperSize() const
{
    return prt->PaperSize();
}

void Form30::setPrtPaperSize(int code)
{
    prt->setPaperSize(code);
    // Kept in the state as well, so a window opened later starts with the same paper.
    m_s->previewPaper = code;
}

int Form30::prt1PaperSize() const
{
    return prt1->PaperSize();
}

void Form30::setPrt1PaperSize(int code)
{
    prt1->setPaperSize(code);
    m_s->design.paper = code;
}

int Form30::prtOrientation() const
{
    return prt->PageOrientation();
}

void Form30::setPrtOrientation(int orientation)
{
    prt->setPageOrientation(orientation);
    // Must go into the state too, since startPrintDocument puts this orientation back on prt for
    // each new document.
    m_s->previewOrientation = orientation;
}

// --- Keys and closing --------------------------------------------------------------

void Form30::keyPressEvent(QKeyEvent *event)
{
    // Escape is used up only while a layout runs; at other times it goes on to QWidget like the
    // other keys.
    if (event->key() == Qt::Key_Escape && m_builder && m_builder->running()) {
        m_builder->cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form30::closeEvent(QCloseEvent *event)
{
    // Closing is refused while the builder runs, because the steps below discard the document it
    // is still drawing.
    if (building()) {
        tell(QStringLiteral("Please wait, still processing Print Preview."),
             QMessageBox::Information);
        event->ignore();
        return;
    }
    if (m_s->bDesignChanged) {
        const int answer = ask(QStringLiteral("Save changes to Log Design?"), QMessageBox::Question,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The window stays open on Cancel and also when Yes did not lead to a finished save, so
        // the changes are not lost with it.
        if (answer == QMessageBox::Cancel ||
            (answer == QMessageBox::Yes && saveDesign() != Saving::Saved)) {
            event->ignore();
            return;
        }
    }
    // Yes saved the design and No dropped its changes: nothing is left to ask.
    m_s->bDesignChanged = false;
    m_s->design.title = Text1->text();
    // The place is stored while the preview flag still holds, because savePlacement decides by it
    // which geometry to keep.
    savePlacement();
    prt->DiscardDocument();
    prt1->DiscardDocument();
    event->accept();
}

} // namespace velorin::designers::log
