/*
 * Shows one DXCC entity's worked and confirmed cells, either beside a list of entities or as a
 * compact chart alone. The entity comes from the list, the call box, the focus call or a timer
 * that follows that call; these paths resolve a DXCC number and end in ShowEntityStatus, which
 * reads the log and paints over the kept empty chart. DrawStatusChart does the layout, and a
 * resize is only noted for the timer to carry out. Moving the list's current row shows an entity
 * by itself, so code that must avoid this holds m_quietMove during the move.
 */
#include "main/awards/entitystatuswindow.h"

#include "main/awards/awardwindowframe.h"
#include "main/awards/entitystatuschart.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/storedtables.h"
#include "main/core/textencoders.h"
#include "main/core/widgets/altmenukeys.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

namespace velorin::awards {

namespace {

// Rounds to the nearest pixel for values of zero and above. At 15 twips to the pixel, 100 twips
// give (100 + 7) / 15 = 7.
constexpr int Px(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

constexpr int kGridLeft = 8;
constexpr int kGridWidth = 201;
constexpr int kLegendWidth = 401; // 6015 twips
constexpr int kLegendHeight = 30; // 455 twips

// The colour is kept twice, in the style sheet for painting and in the property "fillColour" for
// reading back; setSwatch has to change both. The parent owns the frame.
QFrame *Swatch(QWidget *parent, const char *name, const QRect &box, const QColor &colour)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(box);
    f->setStyleSheet(QStringLiteral("QFrame { background: %1; border: 1px solid black; "
                                    "border-radius: 4px; }")
                         .arg(colour.name()));
    f->setProperty("fillColour", colour);
    return f;
}

// The chart's colour numbers hold red in the lowest byte, the reverse of QRgb: 0x0000FF is pure
// red. Passing such a number straight to QColor would swap red and blue.
QColor RgbOf(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

// --- Entity list ---------------------------------------------------------------------

EntityListModel::EntityListModel(QObject *parent) : QAbstractTableModel(parent) {}

// Order 2 sorts by prefix, any other value by country without regard to case; rowid keeps equal
// names in a fixed order. The rows are gathered first and swapped in within the reset, so a view
// never sees a half-filled list. After a failed read the model holds just what was read before the
// failure, and the result is false.
bool EntityListModel::load(const QString &bandPlanPath, int order)
{
    QList<Row> rows;
    const bool ok = ForEachRow(
        bandPlanPath,
        order == 2 ? QStringLiteral("SELECT country, prefix, dxcc FROM prefixes "
                                    "ORDER BY prefix, rowid")
                   : QStringLiteral("SELECT country, prefix, dxcc FROM prefixes "
                                    "ORDER BY country COLLATE NOCASE, rowid"),
        {}, [&](const QSqlQuery &q) {
            rows << Row{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()};
        });
    beginResetModel();
    m_rows = rows;
    endResetModel();
    return ok;
}

int EntityListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EntityListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant EntityListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const Row &r = m_rows.at(index.row());
    return index.column() == 0 ? r.country : r.prefix;
}

QVariant EntityListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Entity") : QStringLiteral("Prefix");
}

// The first match in the present order wins. The -1 for no match can go straight to moveToRow,
// which ignores it.
int EntityListModel::findCountry(const QString &country) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).country.compare(country, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// When several rows carry the same number the first one is taken, so the row found can depend on
// the sort order.
int EntityListModel::findDxcc(int dxcc) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).dxcc == dxcc)
            return i;
    return -1;
}

int EntityListModel::findInitial(QChar letter, bool byPrefix) const
{
    const QChar wanted = letter.toLower();
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString &text = byPrefix ? m_rows.at(i).prefix : m_rows.at(i).country;
        // Rows with an empty text are passed over before their first character is read.
        if (!text.isEmpty() && text.at(0).toLower() == wanted)
            return i;
    }
    return -1;
}

// --- The window ------------------------------------------------------------------------

Form49::Form49(Globals &g, std::unique_ptr<Form49Services> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    NameAwardWindow(this, QStringLiteral("Form49"), QStringLiteral("DXCC Entity Status"));
    m_compact = m_g.AwardLayouts.entityStatusSize() == 1;
    m_listOrder = 1;
    // Stays set until the first timer tick. Until then listRowChanged ignores row changes, so
    // filling the list cannot show an entity or change the focus call.
    m_loading = true;
    // Must come before the first use of tool(), which finds the menu actions by name.
    buildControls();
    loadEntityList();
    // Read once now and again after each save of the modes table. A save changes m_modes only; the
    // chart uses the new groups the next time an entity is shown.
    const auto readModes = [this] { m_modes = ReadAwardModeGroups(m_g.BandPlanDb); };
    readModes();
    RereadWhenSaved(*m_g.Tables, StoredTable::Modes, this, readModes);
    RereadWhenSaved(*m_g.Tables, StoredTable::Entities, this, [this] { reloadEntityList(); });
    // A compact window opens at the unit size of its last close.
    m_widthTwips = m_compact && m_g.AwardLayouts.entityStatusWidth() > 0 ? 5725 : 3437;
    m_autoFollow = m_g.AwardLayouts.entityStatusAuto();
    tool(QStringLiteral("puAuto"))->setChecked(m_autoFollow);
    tool(QStringLiteral("puAllLogs"))
        ->setChecked(m_g.Settings &&
                     StoredFlag(*m_g.Settings, QStringLiteral("EntityStatusAllLogs"), false));
    // The compact layout draws with m_metrics as it finds them, so they are worked out from the
    // width first. The full layout sets its own.
    if (m_compact) {
        m_layoutPending = false;
        ScaleCompactChart();
    }
    DrawStatusChart();
    m_frame = new AwardWindowFrame(this);
    connect(m_frame, &AwardWindowFrame::firstShown, this, [this] {
        // The first layout ran while m_frame was still null, so an enclosing MDI window is placed
        // and sized here, once it exists. A kept coordinate of 0 counts as none: on a 1024 by 768
        // screen the corner then falls at 1024 / 3 = 341 and 768 / 8 = 96 pixels.
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
        const WindowPlace &kept = m_g.places().of(PlacedWindow::AwardDxcc);
        const int left = kept.left != 0 ? kept.left : area.width() * TwipsPerPixel / 3;
        const int top = kept.top != 0 ? kept.top : area.height() * TwipsPerPixel / 8;
        host()->move(left / TwipsPerPixel, top / TwipsPerPixel);
        if (host() != this)
            host()->resize(m_content + (host()->size() - host()->contentsRect().size()));
    });
    connect(m_frame, &AwardWindowFrame::activated, this, [this] { Form_Activate(); });
    // Alt+V and Alt+L open the window's menus before the main window's
    // menus of the same letters; the other Alt keys go on to the main window.
    const auto menu = [this](const char *name) { return findChild<QMenu *>(QLatin1String(name)); };
    new AltMenuKeys(this, m_bar,
                    {{Qt::Key_V, menu("puView")->menuAction(), menu("puView"), 5},
                     {Qt::Key_L, menu("puLookup")->menuAction(), menu("puLookup"), 50}},
                    nullptr, false);
    // An empty last call differs from any focus call, so with Auto on the first tick follows the
    // focus at once.
    m_lastCall.clear();
    m_timer->start();
}

Form49::~Form49() = default;

void Form49::buildControls()
{
    m_bar = new QMenuBar(this);
    m_bar->setObjectName(QStringLiteral("ActiveBar2"));
    m_bar->setNativeMenuBar(false);
    // The name is the action's object name, the key tool() searches for and the case ToolClick
    // chooses by, so it has to be in knowsTool's set too. The signal `triggered` comes after a
    // checkable action has flipped its tick, and setChecked does not raise it; ToolClick relies on
    // both.
    const auto addTool = [this](QMenu *menu, const char *name, const char *caption, bool check) {
        QAction *a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        a->setCheckable(check);
        const QString tool = QLatin1String(name);
        connect(a, &QAction::triggered, this, [this, tool] { ToolClick(tool); });
        return a;
    };
    QMenu *view = m_bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("puView"));
    addTool(view, "puDisplayDXCCList", "&DXCC Entity List", true);
    addTool(view, "puRefresh", "&Refresh", false);
    addTool(view, "puAllLogs", "&All Logs", true);
    QMenu *lookup = m_bar->addMenu(QStringLiteral("&Lookup"));
    lookup->setObjectName(QStringLiteral("puLookup"));
    addTool(lookup, "puAuto", "&Auto", true);
    // The ticks are set from the members just before a menu opens, because the view can also
    // change through "Next Size", which has no tick of its own.
    connect(view, &QMenu::aboutToShow, this,
            [this] { tool(QStringLiteral("puDisplayDXCCList"))->setChecked(!m_compact); });
    connect(lookup, &QMenu::aboutToShow, this,
            [this] { tool(QStringLiteral("puAuto"))->setChecked(m_autoFollow); });
    m_text = new QLineEdit(m_bar);
    m_text->setObjectName(QStringLiteral("mnuText"));
    m_text->setFixedWidth(90);
    m_bar->setCornerWidget(m_text, Qt::TopRightCorner);
    connect(m_text, &QLineEdit::returnPressed, this, [this] { CallBoxEntered(m_text->text()); });

    m_rightMouse = new QMenu(this);
    m_rightMouse->setObjectName(QStringLiteral("puRightMouse"));
    addTool(m_rightMouse, "puNext", "Next Size", false);

    m_model = new EntityListModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setModel(m_model);
    MakePickOnlyGrid(*m_grid);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setColumnWidth(0, 130);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    new WindowKeyPreview(this, *this);
    MarkPassesItsOwnKeyReleases(*this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &Form49::HeaderClick);
    // setModel gives the view its selection model, so this connection has to come after it. Mouse,
    // keys and moveToRow all arrive here when the current row changes.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) { listRowChanged(now.isValid() ? now.row() : -1); });
    connect(m_grid, &QTableView::clicked, this, [this] { m_grid->setFocus(); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_rightMouse->popup(m_grid->viewport()->mapToGlobal(at)); });

    m_pic = new canvas::Pic(this);
    m_pic->setObjectName(QStringLiteral("Pic1"));
    // No border until the full view gives it one.
    m_pic->setFrameShape(QFrame::NoFrame);
    m_pic->setLineWidth(1);
    m_pic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pic->setForeColor(0);
    connect(m_pic, &canvas::Pic::MouseAction, this, [this](int action, int, int x, int y) {
        if (action == 2)
            m_rightMouse->popup(QCursor::pos());
        else if (action == 1)
            ChartClick(x, y);
    });

    m_legend = new QWidget(this);
    m_legend->setObjectName(QStringLiteral("Picture1"));
    m_legend->resize(kLegendWidth, kLegendHeight);
    QFont legendFont = m_legend->font();
    legendFont.setPointSizeF(8);
    m_legend->setFont(legendFont);
    const auto label = [this](const char *name, const char *text, int left, int top) {
        auto *l = new QLabel(QLatin1String(text), m_legend);
        l->setObjectName(QLatin1String(name));
        l->move(left, top);
        return l;
    };
    // The QRP label and swatch are not in m_fullOnly; they vanish in the compact view because the
    // legend that holds them is hidden.
    label("Label5", "QRP", 0, 2);
    m_shape4 = Swatch(m_legend, "Shape4", QRect(24, 0, 25, 17), Qt::white);
    m_fullOnly << label("Label1", "Worked", 88, 0);
    m_fullOnly << Swatch(m_legend, "Shape1", QRect(136, 0, 17, 17), RgbOf(WorkedColour));
    m_fullOnly << label("Label2", "QSL Sent", 168, 0);
    m_fullOnly << Swatch(m_legend, "Shape2", QRect(224, 0, 17, 17), RgbOf(QslSentColour));
    m_fullOnly << label("Label4", "Confirmed", 256, 0);
    m_fullOnly << Swatch(m_legend, "Shape3", QRect(312, 0, 17, 17), RgbOf(ConfirmedColour));

    // The chart's shadow along its right and bottom edges, full view only.
    for (const char *name : {"Line2", "Line3"}) {
        auto *line = new QFrame(this);
        line->setObjectName(QLatin1String(name));
        line->setAutoFillBackground(true);
        line->setBackgroundRole(QPalette::Mid);
        m_fullOnly << line;
        (name[4] == '2' ? m_shadowRight : m_shadowBottom) = line;
    }

    m_label6 = new QLabel(
        QStringLiteral("Click Header to set order. List includes deleted entities."), this);
    m_label6->setObjectName(QStringLiteral("Label6"));
    m_label6->setWordWrap(true);
    m_label6->resize(kGridWidth, 34);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Each tick follows the focus call, carries out a noted layout and, the first time, shows the
    // opening entity.
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &Form49::Timer1_Timer);
    // Starting it again restarts the second, and ChartClick overwrites m_pendingClick, so of
    // several quick clicks on cells with a status only the last one opens the contacts.
    m_clickTimer = new QTimer(this);
    m_clickTimer->setSingleShot(true);
    m_clickTimer->setInterval(1000);
    connect(m_clickTimer, &QTimer::timeout, this, [this] {
        // The log window lists the request once the chart has been seen.
        m_g.focus().setCall(QString());
        m_s->showContacts(m_pendingClick);
    });
    setFont(QFont(QStringLiteral("Arial"), 10));
}

// Null for an unknown name. The callers use the result directly, so a name passed here must be one
// that buildControls has added.
QAction *Form49::tool(const QString &name) const
{
    for (QAction *a : findChildren<QAction *>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QWidget *Form49::host() const
{
    // The outside twin lives in a window of its own that holds this one.
    if (!qobject_cast<QMdiSubWindow *>(parentWidget()) && window() != this)
        return window();
    // Before the constructor has made m_frame this is the window itself. The cast is needed
    // because the method is const but the caller moves and resizes what it gets.
    return m_frame ? m_frame->host() : const_cast<Form49 *>(this);
}

bool Form49::isActive() const
{
    // Within an MDI area isActiveWindow is true for every subwindow while the main window is
    // active, so the area is asked as well which subwindow is the active one.
    return isActiveWindow() &&
           (!qobject_cast<QMdiSubWindow *>(parentWidget()) ||
            static_cast<QMdiSubWindow *>(parentWidget())->mdiArea()->activeSubWindow() ==
                parentWidget());
}

void Form49::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    if (host() != this)
        host()->setWindowTitle(caption);
}

void Form49::setSwatch(CellStatus status)
{
    const QColor colour =
        status == CellStatus::None ? QColor(Qt::white) : RgbOf(StatusColour(status));
    m_shape4->setStyleSheet(QStringLiteral("QFrame { background: %1; border: 1px solid black; "
                                           "border-radius: 4px; }")
                                .arg(colour.name()));
    m_shape4->setProperty("fillColour", colour);
}

int Form49::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A row outside the list, such as the -1 of a failed search, leaves the current row as it is. A
// real change runs listRowChanged before setCurrentIndex returns, unless m_quietMove is set.
void Form49::moveToRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->scrollTo(m_model->index(row, 0));
}

// Can open a message, so it is called once for each time an entity is shown. With All Logs on but
// no log chosen, the empty scope is still returned after the message and the reading goes ahead
// with it.
LogScope Form49::scope()
{
    if (!tool(QStringLiteral("puAllLogs"))->isChecked())
        return LogScope::current(m_g.Log.logName());
    LogScope s = LogScope::all(m_g.Log.allLogSelected(), m_g.Log.logName());
    if (s.noneSelected)
        m_s->inform(NoLogsSelectedMessage());
    return s;
}

// --- Layout --------------------------------------------------------------------------

void Form49::ScaleCompactChart()
{
    if (m_compact)
        m_metrics = CompactChartMetrics(m_widthTwips);
}

// The window is not moved off the screen while it is laid out: nothing is
// painted before this returns, so the operator never sees a half-drawn
// chart. The metrics are plain ints: even the widest screen keeps every
// size and coordinate far inside their range, so none can overflow.
void Form49::DrawStatusChart()
{
    // While this is set, resizeEvent ignores the sizes given below; otherwise each layout would
    // ask for the next one.
    m_layoutBusy = true;
    const auto done = qScopeGuard([this] { m_layoutBusy = false; });
    ++m_layouts;
    const int top = m_bar->sizeHint().height();
    QSize content;
    if (!m_compact) {
        m_metrics = ChartMetrics{};
        DrawEmptyChart(*m_pic, m_metrics, false);
        const int left = kGridLeft + kGridWidth + Px(100);
        // With the default metrics this is Px(375 * 15 - 50) = 372 pixels wide and 13 * 16 + 20 =
        // 228 high. That height holds 13 of the 17 award rows, so the vertical scroll bar is left
        // on to reach the rest.
        const int width =
            Px((13 * m_metrics.columnWidth + m_metrics.columnLeft) * TwipsPerPixel - 50);
        const int height = 13 * m_metrics.rowHeight + m_metrics.rowTop;
        m_pic->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pic->setGeometry(left, top, width, height);
        // A single fixed border from now on; the compact view keeps it.
        m_pic->setFrameShape(QFrame::Box);
        m_grid->setGeometry(kGridLeft, top, kGridWidth, height);
        m_legend->move(left + width / 2 - kLegendWidth / 2, top + height + Px(100));
        m_label6->move(Px(300), top + height + Px(50));
        // Five pixels wide, centred on the canvas's right and bottom edges.
        m_shadowRight->setGeometry(left + width - 2, top + Px(100), 5, height - Px(100) + 3);
        m_shadowBottom->setGeometry(left + Px(100), top + height - 2, width - Px(100) + 3, 5);
        for (QWidget *w : m_fullOnly)
            w->show();
        m_grid->show();
        m_label6->show();
        m_legend->show();
        m_widthTwips = width * TwipsPerPixel + kGridWidth * TwipsPerPixel + 600;
        // The host's frame brings the real title bar; the figure adds how
        // much taller it is than the 19 pixels the sums allow for.
        m_heightTwips = height * TwipsPerPixel + kLegendHeight * TwipsPerPixel + 600 +
                        m_g.CaptionHeightDelta + 25 * TwipsPerPixel;
        // The sum in twips gives 372 * 15 + 201 * 15 + 600 = 9195, or 613 pixels, against 216 +
        // 372 + 8 = 596 for the chart's right edge; the larger one is taken so the chart is never
        // cut off.
        content = QSize(std::max(Px(m_widthTwips), left + width + 8),
                        top + height + Px(100) + kLegendHeight + 30);
        setCaption(QStringLiteral("DXCC Entity Status"));
    } else {
        for (QWidget *w : m_fullOnly)
            w->hide();
        m_grid->hide();
        m_label6->hide();
        m_legend->hide();
        const int width = ChartPictureWidth(m_metrics, true);
        // Shows the header, four rows and half of the fifth, and with the scroll bar off the rest
        // stays out of view. The half is cut down to whole pixels: rows of 11 give int(49.5) = 49.
        const int height = int(4.5 * m_metrics.rowHeight) + m_metrics.rowTop;
        m_pic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pic->setGeometry(0, top, width, height);
        DrawEmptyChart(*m_pic, m_metrics, true);
        // Replaces the width asked for with the one the whole-pixel metrics really need, so the
        // window settles on a size that fits its columns.
        m_widthTwips = CompactWindowWidthTwips(m_metrics);
        m_heightTwips = height * TwipsPerPixel + 500 + 25 * TwipsPerPixel;
        content = QSize(Px(m_widthTwips), top + height + 4);
    }
    m_pic->ShowBitmap(QString(), 1);
    m_pic->verticalScrollBar()->setValue(0);
    m_content = content;
    if (host() != this) {
        // The frame is measured before this window changes size; taken afterwards, the difference
        // would mix the old outer size with the new inner one.
        const QSize frame = host()->size() - size();
        resize(content);
        host()->resize(content + frame);
    } else {
        resize(content);
    }
    // The size really obtained can differ from the one asked for, for instance through a size
    // limit. resizeEvent accepts either as laid out.
    m_laidOut = size();
    // DrawEmptyChart has wiped the cells, so the compact view fills them again here.
    if (m_compact)
        ShowCompactEntity();
}

void Form49::ShowCompactEntity()
{
    // An empty call box is filled with the operator's own call. When the call has no entity only
    // the caption changes, and the chart keeps what it showed.
    QString call = m_text->text().toUpper();
    if (m_text->text().isEmpty()) {
        m_text->setText(m_g.MyCall);
        call = m_g.MyCall;
    }
    const int n = m_s->quickDxcc(call);
    if (n < 1) {
        setCaption(EntityNotFoundCaption());
        return;
    }
    const QString name = m_s->quickPrefixCountry(call);
    setCaption(EntityStatusCaption(name, n));
    ShowEntityStatus(n);
}

// --- Showing an entity ---------------------------------------------------------------------

void Form49::ShowEntityStatus(int dxcc)
{
    m_pic->setForeColor(0);
    // ChartClick asks for the contacts of this entity later.
    m_currentEntity = dxcc;
    // Back to the empty chart before anything is filled: the flood fills start from white cells,
    // and colours of the last entity must not remain.
    m_pic->CopyBitmap(QStringLiteral("base"), QString());
    m_status = EntityStatusResult{};
    setSwatch(CellStatus::None);
    // The scope first: its message about an empty All Logs choice comes
    // before the busy pointer.
    const LogScope logs = scope();
    const BusyPointer busy;
    QString error;
    const std::optional<EntityStatusResult> r =
        ComputeEntityStatus(m_g.Log.path(), dxcc, logs, m_modes, &error);
    // A failed reading and an entity without contacts both leave the empty chart and a white
    // swatch. In the compact view the corner then stays grey and without " QRP".
    if (r && r->contacts > 0) {
        m_status = *r;
        setSwatch(m_status.qrp);
        PaintStatusCells(*m_pic, m_status, m_metrics, m_compact);
    }
    // Drawn last and in either case, so that the frames lie over the coloured cells and do not get
    // in the way of the fills.
    MarkSpotBandAward();
    m_pic->ShowBitmap(QString(), 1);
}

void Form49::MarkSpotBandAward()
{
    DrawSpotMarks(*m_pic, m_metrics, SpotMarkRow(m_g.focus().spotMode()),
                  SpotMarkColumn(m_g.focus().spotBand()));
    m_pic->ShowBitmap(QString(), 1);
}

// Works in two ways. A number other than 0 takes the name from the list's current row, so that row
// must already be the entity's. With 0 the call box decides, or the operator's own call when it is
// empty, and the list is moved to match.
void Form49::ShowEntityByNumber(int dxcc)
{
    QString name;
    if (dxcc != 0) {
        const int row = currentRow();
        name = row >= 0 ? m_model->row(row).country : QString();
    } else {
        QString call = m_text->text().toUpper();
        if (m_text->text().isEmpty()) {
            m_text->setText(m_g.MyCall);
            call = m_g.MyCall;
        }
        dxcc = m_s->quickPrefixDxcc(call);
        name = m_s->quickPrefixCountry(call);
        // Without this the move would run listRowChanged, which calls back into this method and,
        // in an active window, replaces the typed call with the row's prefix.
        const QScopedValueRollback quiet(m_quietMove, true);
        moveToRow(m_model->findDxcc(dxcc));
    }
    if (dxcc < 1) {
        setCaption(EntityNotFoundCaption());
        return;
    }
    setCaption(EntityStatusCaption(name, dxcc));
    ShowEntityStatus(dxcc);
}

void Form49::SelectEntityRow(int dxcc)
{
    moveToRow(m_model->findDxcc(dxcc));
}

void Form49::listRowChanged(int row)
{
    if (m_loading || m_quietMove || row < 0 || row >= m_model->rowCount())
        return;
    const EntityListModel::Row r = m_model->row(row);
    // Only in the active window does a row change set the call box and the focus call. Asked once,
    // before the work below, so both uses see the same answer.
    const bool active = isActive();
    if (active) {
        m_text->setText(r.prefix);
        SetFocusCallSign(m_g, r.prefix);
    }
    // Noted as already followed: the prefix is now the focus call, and the next tick would
    // otherwise look it up and perhaps show another entity than the row chosen.
    m_lastCall = r.prefix;
    ShowEntityByNumber(r.dxcc);
    if (active)
        m_grid->setFocus();
}

void Form49::CallBoxEntered(const QString &text)
{
    // A single character is ignored; it is too short to look up as a call.
    if (text.size() <= 1)
        return;
    const QString call = text.toUpper();
    const int n = m_s->quickDxcc(call);
    if (n < 1) {
        setCaption(EntityNotFoundCaption());
        return;
    }
    const QString name = m_s->quickPrefixCountry(call);
    // The 0 leaves the number out of the caption, and the flag keeps an "&" in the name as it is.
    setCaption(EntityStatusCaption(name, 0, true));
    ShowEntityStatus(n);
    // This move is not a quiet one. If the row changes, listRowChanged shows the entity from the
    // list, so the caption gains its number and, in the active window, the call box takes the
    // row's prefix.
    SelectEntityRow(n);
}

// --- Activation, timer, menus ------------------------------------------------------------

void Form49::Form_Activate()
{
    m_pic->ShowBitmap(QString(), 1);
    const QString focus = GetFocusCallSign(m_g);
    if (!focus.isEmpty()) {
        m_text->setText(focus);
        m_s->clearQuickCheck();
        const int n = m_s->quickPrefixDxcc(focus);
        const QString name = m_s->quickPrefixCountry(focus);
        // ChartClick sets the flag, so the activation after a click on the chart keeps the clicked
        // entity instead of jumping to that of the focus call. It holds for one activation with a
        // focus call.
        if (n > 0 && !m_skipFocusSelect) {
            {
                // The focus call stays the operator's, not the row's prefix.
                const QScopedValueRollback quiet(m_quietMove, true);
                moveToRow(m_model->findCountry(name));
            }
            const int row = currentRow();
            if (row >= 0)
                ShowEntityByNumber(m_model->row(row).dxcc);
        }
        m_skipFocusSelect = false;
    }
    if (m_grid->isVisible())
        m_grid->setFocus();
}

void Form49::logRowMoved()
{
    followStep(true);
}

// Timer and log window share this step. The timer's call stops early while call and radio mode are
// unchanged, or the log would be read twice a second; a moved log row always goes through, even
// with the same call.
void Form49::followStep(bool rowMoved)
{
    const QString focus = GetFocusCallSign(m_g);
    if (focus.isEmpty() || !m_autoFollow)
        return;
    if (focus == m_lastCall && !rowMoved && m_g.Rig().sMode == m_lastMode)
        return;
    // Noted before the lookup, so a call without an entity is tried once and not again on every
    // tick.
    m_lastMode = m_g.Rig().sMode;
    m_lastCall = focus;
    m_text->setText(focus);
    // The logbook goes first: an entity logged for the call counts before the one its prefix
    // suggests. The prefix is asked only when the log gives 0.
    int n = LoggedEntityOfCall(m_g.Log.path(), focus);
    if (n == 0)
        n = m_s->quickPrefixDxcc(focus);
    if (n < 1) {
        setCaption(EntityNotFoundCaption());
        return;
    }
    {
        const QScopedValueRollback quiet(m_quietMove, true);
        moveToRow(m_model->findDxcc(n));
    }
    const QString name = m_s->countryFromDxcc(n);
    setCaption(EntityStatusCaption(name, n));
    ShowEntityStatus(n);
}

void Form49::Timer1_Timer()
{
    followStep(false);
    // Any number of size changes between two ticks end in one layout, so dragging the window's
    // edge does not redraw the chart at every step. The metrics have to be scaled before it is
    // drawn.
    if (m_layoutPending) {
        m_layoutPending = false;
        ScaleCompactChart();
        DrawStatusChart();
    }
    // Comes after the follow step, which may just have put the focus call into the box that
    // ShowEntityByNumber(0) reads. From here on row changes in the list count.
    if (m_loading) {
        m_loading = false;
        ShowEntityByNumber(0);
    }
}

bool Form49::knowsTool(const QString &name) const
{
    // Has to hold each name ToolClick handles; a name left out is turned away before it gets
    // there.
    static const QSet<QString> names{"puAuto", "puRefresh", "puAllLogs", "puDisplayDXCCList",
                                     "puNext"};
    return names.contains(name);
}

void Form49::ToolClick(const QString &name)
{
    if (!KnowsOrReportsTool(*this, *this, name))
        return;
    if (name == QLatin1String("puAuto")) {
        // The member leads and the tick is set from it, whatever the action has done to its own
        // tick.
        m_autoFollow = !m_autoFollow;
        tool(name)->setChecked(m_autoFollow);
    } else if (name == QLatin1String("puRefresh")) {
        ShowEntityByNumber(0);
    } else if (name == QLatin1String("puAllLogs")) {
        // The tick has already changed, so scope() picks the new choice. Used in both views: it
        // looks the call box up again and leaves the list's row alone.
        ShowCompactEntity();
    } else if (name == QLatin1String("puDisplayDXCCList")) {
        // The tick already shows the new wish here, so it is read, not flipped. "Next Size" below
        // has no tick and flips the member.
        m_compact = !tool(name)->isChecked();
        viewChanged();
    } else if (name == QLatin1String("puNext")) {
        m_compact = !m_compact;
        viewChanged();
    }
}

void Form49::viewChanged()
{
    tool(QStringLiteral("puDisplayDXCCList"))->setChecked(!m_compact);
    // The layout comes first, since it makes the "base" of the new size that the entity is then
    // painted on. The box takes the focus call next; if that is empty, ShowEntityByNumber puts in
    // the operator's own call.
    DrawStatusChart();
    const QString focus = GetFocusCallSign(m_g);
    m_text->setText(focus);
    ShowEntityByNumber(0);
    const int n = m_s->quickPrefixDxcc(focus);
    if (n > 0) {
        const QScopedValueRollback quiet(m_quietMove, true);
        moveToRow(m_model->findCountry(m_s->quickPrefixCountry(focus)));
    }
}

void Form49::HeaderClick(int column)
{
    // Column 1 is the prefix. The order also decides which column a typed letter searches.
    m_listOrder = column == 1 ? 2 : 1;
    loadEntityList();
}

void Form49::loadEntityList()
{
    const QScopedValueRollback quiet(m_quietMove, true);
    m_model->load(m_g.BandPlanDb, m_listOrder);
    // Filled again, the list has no current row, and the focus arriving
    // must not make its first one current as if the operator had chosen it.
    ClearCurrentEntry(m_grid);
}

void Form49::reloadEntityList()
{
    // The number is taken before loading because the rows may shift or go. The move back is quiet,
    // so the chart is not read again; an entity no longer in the list leaves no row current.
    const int row = currentRow();
    const int dxcc = row >= 0 && row < m_model->rowCount() ? m_model->row(row).dxcc : 0;
    loadEntityList();
    const QScopedValueRollback quiet(m_quietMove, true);
    if (dxcc != 0)
        moveToRow(m_model->findDxcc(dxcc));
}

void Form49::ChartClick(int x, int y)
{
    // Set before any return below, so a click that asks for no contacts also keeps the next
    // activation from changing the entity.
    m_skipFocusSelect = true;
    const QString band = ChartBandAt(x, m_metrics);
    const QString award = ChartAwardAt(y, m_metrics);
    // The cell's status is read back from the colour of the clicked pixel, which is why the
    // chart's status colours have to be the ones WasPixelStatus knows.
    m_pic->PickColor(QString(), x, y);
    const int kind = WasPixelStatus(m_pic->PickedRed(), m_pic->PickedGreen(), m_pic->PickedBlue());
    // Only a cell with a status stands for contacts; anything else asks for none.
    if (kind == 0 || band.isEmpty() || award.isEmpty() || m_currentEntity < 1)
        return;
    // The whole request is fixed at the click. A change of entity or of All Logs during the second
    // before the contacts open does not alter it.
    m_pendingClick.dxcc = m_currentEntity;
    m_pendingClick.qslFilter = kind;
    m_pendingClick.filter = ChartCellFilter(band, award);
    m_pendingClick.allLogs = tool(QStringLiteral("puAllLogs"))->isChecked();
    ShowEntityStatus(m_currentEntity);
    m_clickTimer->start();
}

// --- Events --------------------------------------------------------------------------------

void Form49::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout's own sizes ask for nothing; any other asks for one layout.
    // Dragged back to the laid-out size, the layout asked for meanwhile
    // still takes the width the window has now.
    if (m_layoutBusy)
        return;
    // A hidden widget gets its resize event only when it is shown, long after m_layoutBusy has
    // been cleared. Comparing with the sizes of the last layout recognises such a late event.
    const bool laidOut = event->size() == m_content || event->size() == m_laidOut;
    if (laidOut && !m_layoutPending)
        return;
    // The next tick works out the compact metrics from this width; only the last one before the
    // tick counts.
    m_widthTwips = width() * TwipsPerPixel;
    m_layoutPending = true;
}

void Form49::contextMenuEvent(QContextMenuEvent *event)
{
    // The chart's own right button has opened the menu already; the press
    // comes here once more as the canvas passes the menu request on.
    if (event->reason() == QContextMenuEvent::Mouse && m_pic->geometry().contains(event->pos()))
        return;
    m_rightMouse->popup(event->globalPos());
}

bool Form49::windowKeyPressed(QKeyEvent &event)
{
    return m_s->handleKeyDown(event);
}

bool Form49::windowKeyReleased(QKeyEvent &event)
{
    // The release is always reported as not used up, whatever handleKeyUp makes of it.
    m_s->handleKeyUp(event);
    return false;
}

bool Form49::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_grid)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The program's own keys go first, so a key taken there never reaches the letter search.
        // Returning true from this filter keeps the key from the grid.
        if (m_s->handleKeyDown(*key))
            return true;
        // With Shift, Ctrl or Alt held no letter searches, the view's own
        // type-ahead neither.
        if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return IsTypeAheadKey(*key);
        // The table view's own Home and End move between columns of the same row; here they go to
        // the first and last entity. In an empty list both ask for a row that does not exist, and
        // moveToRow does nothing.
        if (key->key() == Qt::Key_Home) {
            moveToRow(0);
            return true;
        }
        if (key->key() == Qt::Key_End) {
            moveToRow(m_model->rowCount() - 1);
            return true;
        }
        // Qt's codes for these keys equal the capital letters, so the code can serve as the
        // character. The search runs over the prefixes when the list is sorted by them and over
        // the countries otherwise.
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
            moveToRow(m_model->findInitial(QChar(key->key()), m_listOrder == 2));
            return true;
        }
        // Only a letter finds an entity: the view's own type-ahead would
        // jump on a digit.
        return IsTypeAheadKey(*key);
    }
    // A release reaches the radio's keys through the window's preview alone.
    return QWidget::eventFilter(watched, event);
}

void Form49::Form_QueryUnload()
{
    // The corner the window was moved to at its load, frame included.
    const QPoint t = host()->pos();
    m_g.places().keepCorner(PlacedWindow::AwardDxcc, t.x() * TwipsPerPixel, t.y() * TwipsPerPixel);
    // The width is kept as a 16-bit number and capped to fit: 2200 pixels are 33000 twips at 15
    // each and are stored as 32767, where a plain cast would turn them negative. The constructor
    // tests only whether the kept width is above 0.
    m_g.AwardLayouts.keepEntityStatusView(m_compact,
                                          qint16(std::min(width() * TwipsPerPixel, 32767)));
    m_g.AwardLayouts.keepEntityStatusAuto(m_autoFollow);
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, QStringLiteral("EntityStatusAllLogs"),
                     tool(QStringLiteral("puAllLogs"))->isChecked());
}

void Form49::closeEvent(QCloseEvent *event)
{
    // Stopped first, so no further tick follows a call or lays out the window once its place and
    // view have been stored.
    m_timer->stop();
    Form_QueryUnload();
    event->accept();
}

} // namespace velorin::awards
