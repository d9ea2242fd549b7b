/*
 * Shows how one US state stands for the chosen awards, as a coloured grid. A state arrives from a
 * call, typed in the menu box or followed by the timer, or from the state list. All of them pass
 * through LookupState, which settles iDXCC and sState and then has PreparePic lay out and draw the
 * grid. A callbook may answer later, so a look-up serial and m_callbookWait tie its answer to the
 * look-up that asked. Closing stores the window's parameters first, then shuts off the timer,
 * drawing and late answers.
 */
#include "main/awards/wasstatus.h"

#include "main/awards/awardsql.h"
#include "main/awards/awardwindowframe.h"
#include "main/awards/wasawardsdialog.h"
#include "main/awards/wasstatusquery.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/storedtables.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/altmenukeys.h"
#include "main/core/widgets/itemchoice.h"
#include "main/logbook/modetable.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidgetAction>
#include <memory>

namespace velorin::awards {

Form86::Form86(Globals &g, std::unique_ptr<Form86Services> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form86"));
    setWindowTitle(QStringLiteral("WAS Status"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Fills m_tools and m_bands, which the lines below read by name. A name not in the hash yields
    // a null pointer, so this has to run first.
    buildControls();
    // Load: the saved parameters, or the defaults of a first opening.
    m_saved = ParseWasStatusParms(m_g.AwardLayouts.wasStatusParms());
    // The public fields are the working values from here on; m_saved stays as read and serves only
    // for the opening size and position.
    saward = m_saved.saward;
    sEndorsements = m_saved.sEndorsements;
    bAutoLookup = m_saved.autoLookup;
    bShowStateList = m_saved.showStateList;
    readModes();
    // The mode groups are copies, so a saved mode table has to refresh them. Nothing is redrawn
    // here; the next coloured draw uses the new lists.
    RereadWhenSaved(*m_g.Tables, StoredTable::Modes, this, [this] { readModes(); });
    // Menu ticks and flags are separate state, brought level here. Later ToolClick copies the tick
    // into the flag.
    m_tools.value(QStringLiteral("puAuto"))->setChecked(bAutoLookup);
    m_tools.value(QStringLiteral("puStateList"))->setChecked(bShowStateList);
    // PreparePic and setStatusCaption use m_frame without a null check, so it exists before the
    // first resize or draw.
    m_frame = new AwardWindowFrame(this);
    connect(m_frame, &AwardWindowFrame::firstShown, this, [this] { place(); });
    connect(m_frame, &AwardWindowFrame::activated, this, [this] { Form_Activate(); });
    resize(TwipsToPixels(m_saved.width), TwipsToPixels(m_saved.height));
    // Alt+V and Alt+L open the window's menus; every other Alt key stops here.
    new AltMenuKeys(this, m_bar,
                    {{Qt::Key_V, m_tools.value(QStringLiteral("mnuView")),
                      m_bands.value(QStringLiteral("puView")), 5},
                     {Qt::Key_L, m_tools.value(QStringLiteral("mnuLookup")),
                      m_bands.value(QStringLiteral("puLookup")), 50}},
                    nullptr, true);
}

// The window can be deleted without a close event, for instance along with its parent. A busy
// pointer still up for the callbook then comes down here, while m_s still exists.
Form86::~Form86()
{
    endCallbookWait();
}

void Form86::readModes()
{
    m_phoneModes = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("PHONE"));
    m_digitalModes = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("RTTY"));
}

void Form86::buildControls()
{
    m_bar = new QMenuBar(this);
    m_bar->setObjectName(QStringLiteral("ActiveBar1"));
    // The bar has to lie inside the window: the picture and list are placed below its height, and
    // eventFilter needs its mouse presses.
    m_bar->setNativeMenuBar(false);
    QMenu *view = m_bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("puView"));
    view->menuAction()->setObjectName(QStringLiteral("mnuView"));
    QMenu *lookup = m_bar->addMenu(QStringLiteral("&Lookup"));
    lookup->setObjectName(QStringLiteral("puLookup"));
    lookup->menuAction()->setObjectName(QStringLiteral("mnuLookup"));
    m_bands.insert(QStringLiteral("puView"), view);
    m_bands.insert(QStringLiteral("puLookup"), lookup);
    m_tools.insert(QStringLiteral("mnuView"), view->menuAction());
    m_tools.insert(QStringLiteral("mnuLookup"), lookup->menuAction());
    addTool(view, "puStateList", "&State List", true);
    addTool(view, "puStatusKey", "Status &Key (WSC)", true);
    addTool(view, "mnuAwards", "&Awards...", false);
    addTool(view, "mnuAllLogs", "All &Logs", true);
    m_text = new QLineEdit(lookup);
    m_text->setObjectName(QStringLiteral("mnuText"));
    // A QWidgetAction lets the edit box sit inside the menu. setDefaultWidget gives it ownership
    // of m_text, and the menu owns the action in turn.
    auto *textAction = new QWidgetAction(lookup);
    textAction->setObjectName(QStringLiteral("mnuTextAction"));
    textAction->setDefaultWidget(m_text);
    lookup->addAction(textAction);
    // The box's edit: a typed call of two characters or more is looked up.
    connect(m_text, &QLineEdit::returnPressed, this, [this] { TextEdited(m_text->text()); });
    addTool(lookup, "puAuto", "&Auto", true);

    m_pic = new canvas::Pic(this);
    m_pic->setObjectName(QStringLiteral("Pic1"));
    // Pic1_MouseAction reads the status from a pixel's colour; smoothed letter edges would put
    // blended colours into the cells.
    m_pic->setTextAntialiased(false);
    m_pic->setFontName(QStringLiteral("Arial"));
    m_pic->setFrameShape(QFrame::NoFrame);
    m_pic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_pic, &canvas::Pic::MouseAction, this,
            [this](int action, int, int x, int y) { Pic1_MouseAction(action, x, y); });

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->addItems(WasStateListItems());
    // Only the width lasts. PreparePic keeps it for the list and the layout, and sets the height
    // to that of the picture.
    m_list->setGeometry(0, 0, 150, 100);
    m_list->hide();
    // The list's selection stays on the state the picture shows.
    LeftButtonSelectsOnly(m_list);
    // A state chosen with the keys is shown as a clicked one.
    OnItemChosen(m_list, this, [this](QListWidgetItem *item) { List1_Click(m_list->row(item)); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Checks for a new focus call five times a second, but not before Form_Activate starts it.
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &Form86::Timer1_Timer);
    // A click on the bar's own items is a tool click as well as the opening
    // of their menus.
    m_bar->installEventFilter(this);
}

QAction *Form86::addTool(QMenu *band, const char *name, const char *caption, bool check)
{
    return AddBandTool(band, name, caption, check, m_tools,
                       [this](const QString &tool) { ToolClick(tool); });
}

bool Form86::checked(const char *tool) const
{
    const QAction *a = m_tools.value(QLatin1String(tool));
    return a && a->isChecked();
}

void Form86::setPictureFont(const QString &face)
{
    m_pic->setFontName(face);
}

// Waits for the frame's first showing because the geometry belongs to the frame's host, which can
// be another widget than this one. Without a stored position only the size is set.
void Form86::place()
{
    if (m_saved.hasPosition)
        m_frame->setTwipsGeometry(QRect(m_saved.left, m_saved.top, m_saved.width, m_saved.height));
    else
        m_frame->host()->resize(TwipsToPixels(m_saved.width), TwipsToPixels(m_saved.height));
}

void Form86::setStatusCaption(const QString &text)
{
    const QString caption = QStringLiteral("WAS Status: ") + text;
    setWindowTitle(caption);
    if (m_frame->host() != this)
        m_frame->host()->setWindowTitle(caption);
}

// --- Events -------------------------------------------------------------------------

void Form86::Form_Activate()
{
    // WA_DeleteOnClose deletes the form some time after the close, so an activation can still
    // arrive; it must not restart the stopped timer.
    if (m_closed)
        return;
    m_timer->start();
}

void Form86::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// A drag of the window edge brings many resize events, so the grid is drawn blank and no status is
// asked. The colours return with the next PreparePic(false).
void Form86::Form_Resize()
{
    PreparePic(true);
}

bool Form86::knowsTool(const QString &name) const
{
    // the two checks act by the picture drawn again after every tool
    static const QSet<QString> names{"mnuAwards", "mnuLookup",   "puAuto",    "puStateList",
                                     "mnuView",   "puStatusKey", "mnuAllLogs"};
    return names.contains(name);
}

void Form86::ToolClick(const QString &tool)
{
    if (!KnowsOrReportsTool(*this, *this, tool))
        return;
    if (tool == QLatin1String("mnuAwards")) {
        Dialog24 dialog(saward, sEndorsements, this);
        // Each apply redraws the grid blank through chooseAwards while the dialog is open; the
        // coloured draw follows at the end of this method, after exec returns.
        connect(&dialog, &Dialog24::applied, this, &Form86::chooseAwards);
        dialog.exec();
    } else if (tool == QLatin1String("mnuLookup")) {
        if (m_text->text().size() >= 2)
            LookupState(m_text->text(), false);
    } else if (tool == QLatin1String("puAuto")) {
        bAutoLookup = checked("puAuto");
    } else if (tool == QLatin1String("puStateList")) {
        bShowStateList = checked("puStateList");
    } else if (tool == QLatin1String("mnuView")) {
        openBand(QStringLiteral("puView"), 10);
    }
    PreparePic(false);
}

void Form86::TextEdited(const QString &text)
{
    if (text.size() < 2)
        return;
    const WasLookupActivity::Scope lookup(m_g.wasLookup());
    LookupState(text.toUpper(), false);
}

void Form86::Timer1_Timer()
{
    // sLastFocusCall stays untouched while the web page is being built, so a call that changed
    // meanwhile is picked up by a later tick.
    if (m_g.focus().call() == sLastFocusCall || m_g.instantWeb().building())
        return;
    const WasLookupActivity::Scope lookup(m_g.wasLookup());
    sLastFocusCall = m_g.focus().call();
    // setText does not emit returnPressed, so filling the box starts no look-up by itself. The box
    // follows the focus call even with Auto off.
    m_text->setText(sLastFocusCall);
    if (bAutoLookup)
        LookupState(sLastFocusCall, false);
}

void Form86::List1_Click(int index)
{
    const QString item = m_list->item(index) ? m_list->item(index)->text() : QString();
    if (item.isEmpty())
        return;
    // The item's first word is the state: a text such as "OH Ohio" gives "OH".
    sState = item.section(QLatin1Char(' '), 0, 0);
    // LookupState resolves no prefix for a list choice, so both sState and iDXCC must be set
    // before it is called.
    iDXCC = WasStateEntity(sState);
    LookupState(QString(), true);
}

void Form86::Pic1_MouseAction(int action, int x, int y)
{
    if (action != 5)
        return;
    // Uses the grid of the last layout that fitted, which is the one on screen.
    const WasCellQuery cell = WasCellAt(x, y, m_layout.grid, saward, sEndorsements);
    // The status is read back from the pixel instead of being asked again; PickColor supplies the
    // Picked values used below.
    if (!m_pic->PickColor(QString(), x, y))
        return;
    // Only a status colour asks the log window for anything.
    const int status =
        WasPixelStatus(m_pic->PickedRed(), m_pic->PickedGreen(), m_pic->PickedBlue());
    if (status == 0)
        return;
    AwardContactsRequest request;
    request.dxcc = iDXCC;
    request.qslFilter = status;
    request.filter = WasCellFilter(cell, sState);
    request.allLogs = checked("mnuAllLogs");
    m_s->showContacts(request);
}

// For a list choice the caller has already set sState and iDXCC, and the call is empty. Otherwise
// the entity comes from the prefix, and the state from the first source that has it: the log, the
// entity number itself, then the callbook.
void Form86::LookupState(const QString &callText, bool fromList)
{
    const WasLookupActivity::Scope lookup(m_g.wasLookup());
    // The callbook answer carries this number. If look-up 7 is waiting when look-up 8 starts, the
    // answer to 7 finds 8 here and is dropped.
    const int serial = ++m_lookupSerial;
    // The answer to an earlier look-up will be dropped and so cannot end its own wait; its busy
    // pointer has to come down now.
    endCallbookWait();
    const QString call = callText.toUpper();
    // Text that is empty or no number becomes 0, which matches none of the entities below.
    if (!fromList)
        iDXCC = m_s->quickDxccNumber(call).trimmed().toInt();
    DebugTrace(QStringLiteral("WAS ES DXCC lookup for ") + call + QStringLiteral(" found ") +
               QString::number(iDXCC));
    // For any other entity nothing is drawn here, and sState and the caption stay as they were.
    if (iDXCC == 291 || iDXCC == 6 || iDXCC == 110) {
        QString error;
        // Comes before LoggedWasState, which reads the same log. A failure is only traced and the
        // look-up goes on.
        if (!FillMissingWasStates(m_g.Log.path(), &error))
            DebugTrace(QStringLiteral("WAS ES state fill: ") + error);
        QString state;
        if (fromList) {
            state = sState;
        } else if (const auto logged = LoggedWasState(m_g.Log.path(), call, iDXCC)) {
            state = *logged;
        } else if (iDXCC == 6 || iDXCC == 110) {
            // Each of these two entities is a single state, so the number alone settles it and no
            // callbook is asked.
            m_s->busy(true);
            state = iDXCC == 6 ? QStringLiteral("AK") : QStringLiteral("HI");
            m_s->busy(false);
        } else {
            // Held until the callbook answers, also when it does so later.
            m_s->busy(true);
            // The local scope ends when this method returns, so a member keeps the look-up marked
            // as running. It is set before callbookState because the answer may come within that
            // call and must find a wait to end.
            m_callbookWait = std::make_unique<WasLookupActivity::Scope>(m_g.wasLookup());
            // The form can be deleted before the answer comes, so the callback holds a guarded
            // pointer that then turns null.
            QPointer<Form86> alive(this);
            m_s->callbookState(call, [alive, serial, call](const QString &found) {
                if (!alive || alive->m_lookupSerial != serial)
                    return;
                DebugTrace(QStringLiteral("WAS ES State lookup for ") + call +
                           QStringLiteral(" found ") + found);
                // The wait ends first, since showFoundState switches the busy pointer on and off
                // for itself.
                alive->endCallbookWait();
                alive->showFoundState(found);
                alive->endLookup(call);
            });
            // The callback finishes this look-up; going on would run endLookup before the state is
            // known, and a second time with the answer.
            return;
        }
        showFoundState(state);
    }
    endLookup(call);
}

// May be called repeatedly: the reset pointer makes the next call do nothing, so close followed by
// destruction sends one busy(false), not two.
void Form86::endCallbookWait()
{
    // Only the pointer this look-up put up comes down.
    if (!m_callbookWait)
        return;
    m_callbookWait.reset();
    m_s->busy(false);
}

void Form86::showFoundState(const QString &state)
{
    if (state.isEmpty()) {
        setStatusCaption(QStringLiteral("Call Not Found"));
        sState.clear();
        PreparePic(false);
    } else {
        // Set before PreparePic, which takes the state for its queries from sState.
        sState = state;
        setStatusCaption(state);
        m_s->busy(true);
        PreparePic(false);
        m_s->busy(false);
    }
}

void Form86::endLookup(const QString &call)
{
    // Taken before SetFocusCallSign, so a focus call newly set from here still counts as a change
    // at the next timer tick. A list choice has no call and leaves the focus alone.
    sLastFocusCall = m_g.focus().call();
    if (!call.isEmpty())
        SetFocusCallSign(m_g, call);
}

void Form86::chooseAwards(const QString &awards, const QString &endorsements)
{
    saward = awards;
    sEndorsements = endorsements;
    PreparePic(true);
}

// --- The picture --------------------------------------------------------------------

void Form86::PreparePic(bool blank)
{
    if (m_closed)
        return;
    // The layout is worked out anew from the window size, the choices and the list tick at each
    // draw; `blank` decides only whether statuses are asked.
    WasPictureFrame frame;
    const QRect outer = m_frame->twipsGeometry();
    frame.windowWidth = outer.width();
    frame.windowHeight = outer.height();
    frame.barHeight = m_bar->sizeHint().height();
    frame.listWidth = m_list->width() * TwipsPerPixel;
    frame.showList = bShowStateList;
    frame.twipsPerPixelX = frame.twipsPerPixelY = TwipsPerPixel;
    // Comes before both draws because it may change an empty saward, and rows and captions must
    // come from the same string.
    const WasPictureLayout layout = LayOutWasPicture(*m_pic, frame, saward, sEndorsements);
    // A window too small keeps the picture it has.
    if (!layout.fits)
        return;
    // Stored only when it fits, so clicks are still matched to the picture that stayed on screen.
    m_layout = layout;
    const int top = m_bar->sizeHint().height();
    const QRect pic = layout.picture;
    m_pic->setGeometry(TwipsToPixels(pic.x()), top + TwipsToPixels(pic.y()),
                       layout.pictureWidthPx(), layout.pictureHeightPx());
    if (bShowStateList) {
        m_list->setGeometry(0, top, m_list->width(), layout.pictureHeightPx());
        m_list->show();
    } else {
        m_list->hide();
    }
    if (blank) {
        DrawWasPicture(*m_pic, layout, saward, sEndorsements, {}, checked("puStatusKey"));
        return;
    }
    const bool allLogs = checked("mnuAllLogs");
    const LogScope scope = allLogs ? LogScope::all(m_g.Log.allLogSelected(), m_g.Log.logName())
                                   : LogScope::current(m_g.Log.logName());
    // An empty All Logs choice is said once a redraw, not once a cell.
    if (allLogs && scope.noneSelected && !sState.isEmpty())
        m_s->inform(NoLogsSelectedMessage());
    // Built for each coloured draw, so a changed log, log choice or mode table takes effect at the
    // next one.
    WasStatusQueries queries(m_g.Log.path(), m_phoneModes, m_digitalModes, scope);
    const int dxcc = iDXCC;
    const QString state = sState;
    DrawWasPicture(
        *m_pic, layout, saward, sEndorsements,
        [&](const QString &band, const QString &modeKey) {
            return queries.colour(band, state, modeKey, dxcc);
        },
        checked("puStatusKey"));
    ++m_colouredDraws;
}

void Form86::openBand(const QString &name, int dx)
{
    QMenu *menu = m_bands.value(name);
    if (!menu)
        return;
    const QPoint at = mapToGlobal(QPoint(dx, m_bar->sizeHint().height()));
    // popup returns at once, unlike exec, so ToolClick goes on to its redraw while the menu is
    // open.
    menu->popup(at);
}

bool Form86::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_bar) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QAction *item = m_bar->actionAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && item && item->isEnabled()) {
            if (item == m_tools.value(QStringLiteral("mnuLookup")))
                ToolClick(QStringLiteral("mnuLookup"));
            else if (item == m_tools.value(QStringLiteral("mnuView")))
                PreparePic(false); // the bar opens the band itself
        }
        // Not consumed, so the bar still handles the press and opens its menu.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void Form86::closeEvent(QCloseEvent *event)
{
    // Runs first, while the window still has the geometry to be stored.
    Form_QueryUnload();
    m_timer->stop();
    // From here on PreparePic and Form_Activate return at once.
    m_closed = true;
    // A callbook answer still on its way finds no lookup to end.
    ++m_lookupSerial;
    endCallbookWait();
    event->accept();
}

void Form86::Form_QueryUnload()
{
    WasStatusParms p;
    // A minimised window has no useful geometry, so the stored rectangle is kept.
    if (m_frame->minimised()) {
        const QString &stored = m_g.AwardLayouts.wasStatusParms();
        const WasStatusParms current = ParseWasStatusParms(stored);
        if (stored.contains(QLatin1Char('|'))) {
            p.left = current.left;
            p.top = current.top;
            p.width = current.width;
            p.height = current.height;
        } else {
            // Twips: at 15 to the pixel, 7500 by 3500 is 500 by about 233 pixels.
            p.left = 2000;
            p.top = 3000;
            p.width = 7500;
            p.height = 3500;
        }
    } else {
        const QRect t = m_frame->twipsGeometry();
        p.left = t.x();
        p.top = t.y();
        p.width = t.width();
        p.height = t.height();
    }
    // The choices are current in either case; only the rectangle may come from the stored text.
    p.saward = saward;
    p.sEndorsements = sEndorsements;
    p.autoLookup = bAutoLookup;
    p.showStateList = bShowStateList;
    m_g.AwardLayouts.keepWasStatusParms(FormatWasStatusParms(p));
}

} // namespace velorin::awards
