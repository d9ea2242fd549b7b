// The DXCC award window: its controls, layout, placement, keys,
// activation and closing. Menus and commands are in dxccawardcommands.cpp,
// the order preview and the output in dxccawardoutput.cpp.
#include "main/awards/dxccaward.h"

#include "main/awards/awardcategories.h"
#include "main/awards/awardwindowframe.h"
#include "main/awards/entitygrid.h"
#include "main/awards/entitymodel.h"
#include "main/awards/logviewgrid.h"
#include "main/awards/logviewmodel.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/altmenukeys.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace velorin::awards {

namespace {

// Rounds to the nearest pixel, whereas plain integer division would cut off the rest.
int Px(int twips)
{
    return int(std::lround(double(twips) / TwipsPerPixel));
}

// Position and size are rounded separately, so a control keeps the same pixel size wherever it
// stands.
QRect PxRect(const QRect &twips)
{
    return QRect(Px(twips.left()), Px(twips.top()), Px(twips.width()), Px(twips.height()));
}

// The width the window opens with when nothing is saved: the grid's
// designed width and its frame.
constexpr int DefaultWidth = 10215 + 320;

// Where the Alt keys open their menus, in pixels right of the window's edge.
constexpr int ViewMenuOffset = 5, MaintenanceMenuOffset = 45, ReportsMenuOffset = 115;

} // namespace

Form70::Form70(Globals &g, std::unique_ptr<Form70Services> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services)),
      m_award(new DxccAwardController(g, this, *this, this)),
      m_prompts(AwardPrompts::forWindow(this)), m_layout(AwardWindowDesignLayout())
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form70"));
    setWindowTitle(QStringLiteral("DXCC Award"));
    // The log the table is built for. Form_Activate compares it with the open log to notice a
    // change.
    m_currentLog = g.Log.logName();
    // The order of these steps counts. The controls must exist before wireAward connects them and
    // hands the grids to the controller, and restoreView comes before load so that the saved flags
    // and composite choice are set by then.
    buildControls();
    buildMenus();
    wireAward();
    restoreView();
    m_award->load();
    // Setting the index by code doesn't raise activated(), so this shows the category without
    // starting the handler that a choice by the operator runs.
    m_combo1->setCurrentIndex(m_award->categoryIndex());
    m_grid1->resetHeaderToggles();
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    m_grid1->setFont(arial);
    m_grid2->setFont(arial);
    SetAwardViewTools();
    if (g.DisplayToolTips) {
        m_check1->setToolTip(QStringLiteral("Set list to DXCC Record Sheet order"));
        m_command1->setToolTip(QStringLiteral("Find latest QSO for each entity"));
        m_combo1->setToolTip(QStringLiteral("List of DXCC Awards and views"));
    }
    EnableDxccTools(true);
    setColumnCaption(EntityTableModel::ConfirmedColumn, QStringLiteral("Confirmed"));
    setColumnShown(EntityTableModel::ConfirmedColumn, false);
    m_grid1->show();
    m_grid2->hide();
    m_award->setSavedWorkedEntities(checked("mnuWorkedEntities"));
    // The captions take the room their font needs beside the designed widths.
    for (auto [widget, rect] : {std::pair{static_cast<QWidget *>(m_label1), &m_layout.label1},
                                {m_check1, &m_layout.check1},
                                {m_command1, &m_layout.command1},
                                {m_command2, &m_layout.command2}})
        rect->setWidth(std::max(rect->width(), widget->sizeHint().width() * TwipsPerPixel));
    // The key preview: every key of the window passes here first, and the
    // keys a control made later (a cell's editor) leaves come up to the window.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    applyLayout();
}

Form70::~Form70() = default;

void Form70::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_activeBar2 = new QMenuBar(this);
    m_activeBar2->setObjectName(QStringLiteral("ActiveBar2"));
    // Keeps the bar inside the window on every platform; keyDown places the Alt menus by this
    // bar's height.
    m_activeBar2->setNativeMenuBar(false);
    layout->setMenuBar(m_activeBar2);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    layout->addWidget(m_client, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);
    const char *tips[] = {"Entities found (Active/Deleted)",
                          "Confirmed/worked found (Active/Deleted)",
                          "QSL's submitted (Active/Deleted)", "QSL's checked (Active/Deleted)", ""};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setToolTip(QLatin1String(tips[i]));
        panel->setFrameShape(QFrame::StyledPanel);
        m_statusBar->addWidget(panel, i == 4 ? 2 : 1);
        m_panels << panel;
        // A click on a panel closes the contact list.
        panel->installEventFilter(this);
    }

    // The two grids and the preview pane get the same rectangle in applyLayout, so which of them
    // is seen depends on show and hide alone.
    m_grid1 = new EntityGrid(m_client);
    m_grid2 = new LogViewGrid(m_client);
    m_prt1 = new printing::PreviewPane(QStringLiteral("prt1"), m_client);
    m_prt1->setObjectName(QStringLiteral("prt1Pane"));
    m_prt1->hide();
    connect(m_prt1, &printing::PreviewPane::printFailed, this,
            [this](const QString &reason) { notice(reason, QMessageBox::Warning); });
    // The sheet's title prints at 14 points, its footer at 6.
    printing::PrintSurface *surface = m_prt1->surface();
    // Header and footer share one font setting, so each signal has to set the size just before its
    // own part. Set once, it would print both at the same size.
    connect(surface, &printing::PrintSurface::BeforeHeader, this,
            [surface] { surface->setHeaderFontSize(14); });
    connect(surface, &printing::PrintSurface::BeforeFooter, this,
            [surface] { surface->setHeaderFontSize(6); });
    m_gridPrintSettings = new printing::PrintSurface(this);
    m_gridPrintSettings->setObjectName(QStringLiteral("gridPrintSettings"));
    // A child widget that isn't hidden explicitly would appear together with its parent.
    m_gridPrintSettings->hide();

    m_combo1 = new QComboBox(m_client);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    // The entries follow the category list one for one, so an index of this box is used as the
    // category index.
    for (const AwardCategory &c : AwardCategories())
        m_combo1->addItem(c.caption, c.itemData);
    m_label1 = NamedChild<QLabel>("Label1", "Award", m_client);
    m_check1 = NamedChild<QCheckBox>("Check1", "&DXCC Order Preview", m_client);
    m_command1 = NamedChild<QPushButton>("Command1", "Auto &Select", m_client);
    m_command2 = NamedChild<QPushButton>("Command2", "Refresh", m_client);
    m_command2->setToolTip(QStringLiteral("Rebuild display"));
    m_bar = new QProgressBar(m_client);
    m_bar->setObjectName(QStringLiteral("Bar"));
    m_bar->setTextVisible(false);
    // progressChanged goes straight to setValue, so its numbers are read on this scale: 250 is a
    // quarter done.
    m_bar->setRange(0, 1000);
    m_bar->hide();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // Only set up here. enableLookupTimer starts it and closeEvent stops it.
    m_timer1->setInterval(200);
    connect(m_timer1, &QTimer::timeout, this, &Form70::lookupTick);

    connect(m_combo1, &QComboBox::activated, this, [this](int index) {
        // A build in progress finishes first; the list shows what is built.
        if (busy()) {
            m_combo1->setCurrentIndex(m_award->categoryIndex());
            return;
        }
        m_award->setCategoryIndex(index);
        m_award->categoryClicked();
    });
    connect(m_check1, &QCheckBox::toggled, this, &Form70::Check1_Click);
    connect(m_command1, &QPushButton::clicked, this, &Form70::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &Form70::RefreshAwardGrid);
    // The window is no dialog: a button the focus is on takes Enter only so.
    LetReturnPressButtons(this);
}

void Form70::wireAward()
{
    m_award->attachGrids(m_grid1, m_grid2);
    connect(m_award, &DxccAwardController::captionChanged, this, [this](const QString &caption) {
        // Inside an MDI area the caption on show is the sub-window's, so it is set there as well;
        // standing alone the window is its own host.
        setWindowTitle(caption);
        if (host() != this)
            host()->setWindowTitle(caption);
    });
    connect(m_award, &DxccAwardController::statusPanelChanged, this,
            [this](int panel, const QString &text) {
                // Panels are numbered from 1; a number without a panel is ignored.
                if (panel >= 1 && panel <= m_panels.size())
                    m_panels[panel - 1]->setText(text);
            });
    connect(m_award, &DxccAwardController::viewFlagsChanged, this, &Form70::pullViewFlags);
    connect(m_award, &DxccAwardController::busyChanged, m_bar, [this](bool on) {
        // Reset before it is shown, so the bar doesn't appear with the end of the last run.
        if (on)
            m_bar->setValue(0);
        m_bar->setVisible(on);
    });
    connect(m_award, &DxccAwardController::progressChanged, m_bar, &QProgressBar::setValue);
    connect(m_grid1, &AwardGrid::popupRequested, this, [this](const QPoint &at) {
        preparePopup();
        m_activeBar1->popup(at);
    });
    connect(m_grid2, &AwardGrid::popupRequested, this, [this](const QPoint &at) {
        preparePopup();
        m_activeBar1->popup(at);
    });
}

void Form70::setAwardMenuStates()
{
    SetAwardViewTools();
}

void Form70::setCompositeMenuStates()
{
    SetCompositeViewTools();
}

void Form70::setLogViewMenuStates()
{
    SetLogViewTools();
}

void Form70::refreshAwardGrid()
{
    RefreshAwardGrid();
}

void Form70::enableLookupTimer()
{
    m_timer1->start();
}

void Form70::clearOrderPreview()
{
    // toggled() is raised only by a real change, so Check1_Click runs only if the preview was on.
    m_check1->setChecked(false);
}

void Form70::removeSubmittedStatus()
{
    // Goes through deleteKey and not straight to RemoveSubmittedStatus, so the checks on category,
    // order preview and record sheet hold here too.
    deleteKey();
}

void Form70::chooseCompositeAwards()
{
    // No value leaves the present choice alone. An empty string would still be a value and be
    // taken over.
    if (const std::optional<QString> chosen = chooseComposite())
        setActiveAwards(*chosen);
}

void Form70::setPrompts(std::shared_ptr<AwardPrompts> prompts)
{
    Q_ASSERT(prompts);
    // Copied first and moved afterwards; the other way round the window would be left with a null
    // pointer. Window and controller share the one object.
    m_prompts = prompts;
    m_award->setPrompts(std::move(prompts));
}

void Form70::setToday(const QDate &today)
{
    m_today = today;
    // The model keeps a date of its own, so both have to be set for window and table to agree.
    m_award->entityModel()->setToday(today);
}

QDate Form70::today() const
{
    // Without a date set, the clock is read at each call, so a window left open past midnight
    // moves on to the new day.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void Form70::notice(const QString &text, QMessageBox::Icon icon) const
{
    m_prompts->notice(text, icon);
}

QMessageBox::StandardButton Form70::ask(const QString &text) const
{
    return m_prompts->message(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
}

bool Form70::busy() const
{
    return m_award->busy();
}

// --- Saved view and placement ------------------------------------------------

void Form70::restoreView()
{
    const QString saved = m_g.AwardLayouts.form70Settings();
    m_saved = ParseForm70Settings(saved);
    if (!m_saved.problems.isEmpty())
        TraceAlways(QStringLiteral("Form70Settings \"") + saved +
                    QStringLiteral("\" not fully used (") + m_saved.problems +
                    QStringLiteral("); defaults taken for the rest"));
    // With nothing saved the parsed choice is no real choice, so the composite string is left as
    // it is.
    if (!saved.isEmpty())
        setActiveAwards(m_saved.activeAwards);
    const ViewFlags flags = RestoreViewFlags(m_saved.flags);
    // Tools and flags are matched by index, so ViewFlagTools() and the flag array must keep the
    // same order.
    for (int i = 0; i < ViewFlagCount; ++i)
        setChecked(ViewFlagTools()[i], flags[i]);
    pushViewFlags();
}

QWidget *Form70::host() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    // The method is const but callers move and retitle the host, so the constness is dropped for
    // the window itself.
    return const_cast<Form70 *>(this);
}

int Form70::twipsWidth() const
{
    // Measured on the host: in an MDI area this takes in the sub-window's caption and frame, which
    // LayOutAwardWindow counts as part of the size.
    return host()->width() * TwipsPerPixel;
}

int Form70::twipsHeight() const
{
    return host()->height() * TwipsPerPixel;
}

int Form70::twipsLeft() const
{
    return host()->x() * TwipsPerPixel;
}

int Form70::twipsTop() const
{
    return host()->y() * TwipsPerPixel;
}

// Takes each corner value from the saved settings, else from the corner kept at the last close,
// else from a fraction of the screen. A kept 0 counts as nothing kept, while a saved 0 is used. On
// a 1920 by 1080 screen with neither, the window opens at 640, 135 pixels. Width and height have
// no kept value and fall back to the design.
void Form70::place()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
    const WindowPlace &kept = m_g.places().of(PlacedWindow::AwardDxccSummary);
    const int left =
        m_saved.left.value_or(kept.left != 0 ? kept.left : area.width() * TwipsPerPixel / 3);
    const int top =
        m_saved.top.value_or(kept.top != 0 ? kept.top : area.height() * TwipsPerPixel / 8);
    const int width = m_saved.width.value_or(DefaultWidth);
    const int height = m_saved.height.value_or(AwardWindowDesignHeight);
    host()->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void Form70::applyLayout()
{
    // The last layout goes in as the start of the next, which carries the widened captions along
    // and keeps the tops when the window gets too low. At a width of 10535 the grid becomes 10385
    // wide and Refresh starts at 9335. The award list would start at 7020 and end at 10035, under
    // Refresh, so it moves left to 6245 and ends 75 before the button.
    m_layout = LayOutAwardWindow(m_layout, twipsWidth(), twipsHeight(),
                                 m_statusBar->sizeHint().height() * TwipsPerPixel,
                                 m_activeBar2->sizeHint().height() * TwipsPerPixel);
    const QRect grid = PxRect(m_layout.grid1);
    m_grid1->setGeometry(grid);
    m_grid2->setGeometry(grid);
    m_prt1->setGeometry(grid);
    m_command2->setGeometry(PxRect(m_layout.command2));
    m_combo1->setGeometry(PxRect(m_layout.combo1));
    // Works in pixels after the conversion, so rounding can't cut the text again.
    m_label1->setGeometry(WholeLabelRect(PxRect(m_layout.label1), m_label1->sizeHint().width()));
    m_check1->setGeometry(PxRect(m_layout.check1));
    m_command1->setGeometry(PxRect(m_layout.command1));
    m_bar->setGeometry(PxRect(m_layout.bar));
}

void Form70::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void Form70::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events also come when a hidden window returns. Placing it again would undo where the
    // operator has put it.
    if (m_placed)
        return;
    m_placed = true;
    place();
    // Run after place() because it reads the host's size, and called directly since a host that
    // already has that size gets no resize event.
    applyLayout();
    // The watch and the timer below may both report the first showing, so Form_Activate has to
    // stand being called twice.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Form70::Form_Activate);
    // The first activation comes once the window is on screen.
    QTimer::singleShot(0, this, &Form70::Form_Activate);
}

// --- Activation and closing --------------------------------------------------

void Form70::Form_Activate()
{
    // The notice further down opens a message box, and closing it activates the window again.
    // Without this guard that would start a second pass inside the first.
    if (m_activating)
        return;
    m_activating = true;
    // The table is built on the first activation and not in the constructor, so the window can be
    // on screen before the work starts.
    if (m_firstActivation) {
        m_firstActivation = false;
        m_award->buildEntityTable(false, true);
    }
    m_grid1->resetHeaderToggles();
    pushViewFlags();
    m_award->recomputeAwardRef();
    m_award->setWindowLoading(false);
    m_award->showViewStatus();
    // With All Logs on, the open log makes no difference. During a build nothing is changed, and
    // since m_currentLog keeps its old value the next activation asks again.
    if (!checked("mnuAllLogs") && m_g.Log.logName() != m_currentLog && !busy()) {
        notice(QStringLiteral("Data is shown for ") + m_currentLog +
                   QStringLiteral(" but you have opened a different log.\r\nClick OK to update "
                                  "the display."),
               QMessageBox::Warning);
        // The choices on show belong to the log the table was built for:
        // they are stored there before the window follows the new log.
        if (m_award->selectionsChanged())
            m_award->saveSelections();
        // Must change before the pass ends, or each later activation would show the same notice.
        m_currentLog = m_g.Log.logName();
        RefreshAwardGrid();
    }
    m_activating = false;
}

void Form70::closeEvent(QCloseEvent *event)
{
    m_g.places().keepCorner(PlacedWindow::AwardDxccSummary, twipsLeft(), twipsTop());
    // While the order preview is on the grid holds only part of the table.
    if (!m_check1->isChecked() && !busy())
        m_award->saveSelections();
    const ViewFlags flags = viewFlags();
    m_award->setSelectionsChanged(false);
    // A minimised or maximised host doesn't have the size to open with next time, so the settings
    // saved earlier stay. Height goes in before width here; both are plain integers, so the
    // compiler wouldn't notice a swap.
    if (!(host()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        m_g.AwardLayouts.keepForm70Settings(FormatForm70Settings(
            twipsLeft(), twipsTop(), twipsHeight(), twipsWidth(), sActiveAwards(), flags));
    // Closing may only hide the window, and a running timer would go on looking up calls for it.
    m_timer1->stop();
    event->accept();
}

// --- Keys ----------------------------------------------------------------------

bool Form70::eventFilter(QObject *watched, QEvent *event)
{
    // Sees the events of the window and of the controls that existed when the filters were
    // installed. Mouse presses are noticed and passed on. A key goes to keyDown, and a true result
    // keeps it from the control.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && (watched == m_client || m_panels.contains(watched)))
        m_grid1->hideContactList();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    // Every key once, at the control that has the focus, or at the window
    // when a control made later passes up a key it leaves.
    QWidget *focus = QApplication::focusWidget();
    auto *key = static_cast<QKeyEvent *>(event);
    // A key that a control leaves is passed up to the window as the same event object. If the
    // filter has already handled it at the focused control, the stored pointer and focus match and
    // it is let go. If not, as with a cell editor made later, this is its first sight and keyDown
    // gets it. The pointer is only compared here, never followed.
    if (watched == this && type == QEvent::KeyPress && focus && focus != this &&
        isAncestorOf(focus))
        return !(key == m_keySeen && focus == m_keySeenAt) && keyDown(key);
    // Parents between the focused control and the window have the filter as well and see the same
    // key on its way up; they are passed over. With no focus at all the window stands in.
    if (watched != focus && !(focus == nullptr && watched == this))
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        // The window's own keys come before the main window's shortcuts.
        // The menu bar claims its letters even while its items are off.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const int k = key->key();
        const bool alt = mods == Qt::AltModifier && altKeyTool(k);
        const bool plain = mods == Qt::NoModifier &&
                           (k == Qt::Key_Delete || k == Qt::Key_Home || k == Qt::Key_End);
        // Accepting the override makes Qt deliver the key as an ordinary key press, which then
        // arrives at keyDown, and no shortcut runs.
        if (alt || plain)
            event->accept();
        return false;
    }
    m_keySeen = key;
    m_keySeenAt = focus;
    return keyDown(key);
}

bool Form70::keyDown(QKeyEvent *key)
{
    // Tries the window's own keys first and offers the rest to the function keys. True means the
    // key is used up; false lets the focused control have it.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
    const auto passOn = [this, key, k] {
        const bool modifierOnly = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt ||
                                  k == Qt::Key_Meta || k == Qt::Key_AltGr;
        // A modifier pressed alone isn't offered, since it is only the start of a combination.
        return !modifierOnly && m_s->handleFunctionKey(*key);
    };
    if (mods == Qt::AltModifier) {
        if (k == Qt::Key_C && altKeyTool(k)->isEnabled()) {
            runTool(QStringLiteral("mnuClose"));
            return true;
        }
        // Each letter with its menu and the distance from the bar's left edge at which the menu
        // opens.
        const struct
        {
            Qt::Key key;
            const char *band;
            int offset;
        } menus[] = {{Qt::Key_V, "puView", ViewMenuOffset},
                     {Qt::Key_M, "puMaintenance", MaintenanceMenuOffset},
                     {Qt::Key_P, "puReports", ReportsMenuOffset}};
        for (const auto &m : menus)
            if (k == m.key && altKeyTool(k)->isEnabled()) {
                QMenu *band = m_bands.value(QLatin1String(m.band));
                band->popup(m_activeBar2->mapToGlobal(QPoint(m.offset, m_activeBar2->height())));
                // popup() returns at once, so the focus is moved while the menu is still open.
                m_grid1->setFocus();
                return true;
            }
        // A letter of the bar whose item is off belongs to a button that
        // shows it (the sheet preview's "&Print..."), which the bar would hide.
        if (altKeyTool(k))
            if (QAbstractButton *button = AccessKeyButton(*this, k)) {
                button->click();
                return true;
            }
    }
    if (mods == Qt::NoModifier && (k == Qt::Key_Home || k == Qt::Key_End)) {
        // A combo box uses Home and End for its own list, so they are left to it.
        if (qobject_cast<QComboBox *>(QApplication::focusWidget()))
            return false;
        AwardGrid *grid = m_grid1->isVisible() ? static_cast<AwardGrid *>(m_grid1)
                                               : static_cast<AwardGrid *>(m_grid2);
        // Rows count from 0: with 120 rows End goes to 119. An empty table makes that -1.
        grid->goToRow(k == Qt::Key_Home ? 0 : grid->model()->rowCount() - 1);
        return true;
    }
    if (k == Qt::Key_Escape) {
        // Here, not in the grid: the function keys may take Esc for the radio.
        QWidget *focus = QApplication::focusWidget();
        // With the focus in the grid the list closes, but Esc still goes on to the function keys
        // and, if they leave it, to the control.
        if (focus == m_grid1 || m_grid1->isAncestorOf(focus))
            m_grid1->hideContactList();
        QWidget *list = m_grid1->contactList();
        if (list && (focus == list || list->isAncestorOf(focus))) {
            // Hiding the list moves the focus on: the key ends here, or
            // the window would take it a second time at the new focus.
            m_grid1->hideContactList();
            // The result is dropped on purpose: whether or not a function key took Esc, it must
            // end here.
            passOn();
            return true;
        }
        return passOn();
    }
    if (mods == Qt::NoModifier && k == Qt::Key_Delete) {
        // Here, not in the grid as well: one press removes one contact.
        if (m_combo1->currentIndex() >= 2)
            deleteKey();
        // The function keys are still told, but Delete counts as used either way, so the focused
        // control doesn't act on it too.
        passOn();
        return true;
    }
    return passOn();
}

QAction *Form70::altKeyTool(int key) const
{
    switch (key) {
    case Qt::Key_C:
        return tool(QStringLiteral("mnuClose"));
    case Qt::Key_V:
        return tool(QStringLiteral("mnuView"));
    case Qt::Key_M:
        return tool(QStringLiteral("mnuMaintenance"));
    case Qt::Key_P:
        return tool(QStringLiteral("mnuReports"));
    default:
        // Null marks a letter that isn't the bar's. The callers use that as a test, separate from
        // whether the item is enabled.
        return nullptr;
    }
}

void Form70::deleteKey()
{
    // Checked again although keyDown has done so, because removeSubmittedStatus comes here
    // directly.
    if (m_award->categoryIndex() < 2)
        return;
    // The order preview holds only part of the table, and a record sheet on
    // show is what goes in; nothing is taken out of the award while either
    // is on.
    if (m_check1->isChecked() || m_prt1->isVisible())
        return;
    RemoveSubmittedStatus(false);
}

// --- The lookup timer ----------------------------------------------------------

void Form70::lookupTick()
{
    const QString focus = GetFocusCallSign(m_g);
    // The timer fires every 200 ms, but the grid moves only when the call changes. Otherwise the
    // operator would be pulled back to the same row while scrolling.
    if (focus == m_lastFocusCall)
        return;
    // Stored before the lookup, so a call that matches no row is looked up once and not at every
    // tick.
    m_lastFocusCall = focus;
    // A result that isn't a number becomes 0, which matches only a row whose own number also reads
    // as 0.
    const qint16 dxcc = qint16(m_s->quickDxccNumber(focus).toInt());
    const EntityTableModel *model = m_award->entityModel();
    // The first matching row wins. Without a match the grid stays where it is.
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->entityRow(r).dxcc.toInt() == dxcc) {
            m_grid1->goToRow(r);
            return;
        }
}

printing::PrintSurface *Form70::prt1() const
{
    return m_prt1->surface();
}

} // namespace velorin::awards
