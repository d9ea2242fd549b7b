// The log window's frame: its load and close with the state they keep, the
// log style, the entry arrangement, the layout and the activation.
#include "calldata/lookup/pellumcontrol.h"
#include "main/canvas/canvasattributes.h"
#include "main/core/dbconnection.h"
#include "main/core/focuscall.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logstyleview.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowkeys.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/rigreports.h"
#include "main/logwindow/splitterpos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace velorin {

namespace {

const QString kSettings = QStringLiteral("Settings");

// The log style editor's choice whether the window shows the QSO history.
qint32 ShowHistorySetting(const Globals &g)
{
    bool ok = false;
    const qint32 v =
        g.Settings ? g.Settings->get(kSettings, QStringLiteral("ALShowHistory"), 0).toInt(&ok) : 0;
    return ok ? v : 0;
}

QColor FromBgr(qint32 bgr)
{
    return canvas::ColourFromNumber(bgr);
}

} // namespace

int Form23::twipsToPixels(int twips, bool vertical) const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? (vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX()) : 96.0;
    return int(std::lround(twips * dpi / 1440.0));
}

int Form23::pixelsToTwips(int pixels, bool vertical) const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? (vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX()) : 96.0;
    return int(std::lround(pixels * 1440.0 / dpi));
}

QWidget *Form23::hostWindow() const
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return frame;
    return window();
}

// SIDE PANE: the one place the side pane is made: the shortcut bar with
// its seven panels, placed in Splitter1 by the layout.
QWidget *Form23::createSidePane()
{
    m_sidePane = new SidePanelHost(*this, m_g, this);
    return m_sidePane;
}

// SIDE PANE: the load builds the panels into the window's bar (attached
// mode), shows the items that were showing ("ALShortcutStatus") with the
// expanded item count, and opens the pane as it was left.
void Form23::restoreSidePane()
{
    if (m_g.LogSidebarAttached)
        m_sidePane->BuildSidePanels();
    else
        SetSplitterPos(m_splitter1, 100);
    m_sidePane->restoreState(m_logView.shownSidePanels(), lShortcutCount);
    // An outside bar left from before holds no panels of this window: the
    // pane's opening below shows it afresh.
    if (bALFolderShows && !m_g.LogSidebarAttached && m_sidePane->outsideShown())
        m_sidePane->unloadOutsideBar(true);
    if (bALFolderShows) {
        setSidePaneOpen(true);
    } else {
        m_grid->setSidePanelsShown(false);
        SetSplitterPos(m_splitter1, 100);
    }
}

// SIDE PANE: what the close stores of the bar, and the panels unloaded.
std::pair<QString, qint32> Form23::sidePaneState() const
{
    return {m_sidePane->shortcutStatus(), m_sidePane->expandedCount()};
}

void Form23::unloadSidePane()
{
    // The outside bar goes with the window that its panels serve; it comes
    // back at the next load as the window leaves it now.
    if (m_sidePane->outsideShown())
        m_sidePane->unloadOutsideBar(true);
    m_sidePane->UnloadSidePanels();
}

void Form23::setSidePaneSplit(int percent)
{
    SetSplitterPos(m_splitter1, percent);
}

void Form23::setSidePaneOpen(bool open)
{
    bALFolderShows = open;
    m_sidePane->ToggleSidePane();
    // The history tree is filled only while the pane shows: fill it now.
    if (m_grid->sidePanelsShown())
        CallTree();
}

bool Form23::sidePaneShows() const
{
    if (!m_splitter1 || !m_sidePane)
        return false; // still being built
    return m_g.LogSidebarAttached ? SplitterPos(m_splitter1) < 100 : m_sidePane->outsideShown();
}

// --- Load and close ------------------------------------------------------

void Form23::readFrameSettings()
{
    const auto number = [this](const char *key, qint32 def, qint32 low, qint32 high) {
        if (!m_g.Settings)
            return def;
        bool ok = false;
        const qint32 v = m_g.Settings->get(kSettings, QLatin1String(key), def).trimmed().toInt(&ok);
        return ok && v >= low && v <= high ? v : def;
    };
    constexpr qint32 Big = 10'000'000;
    m_grid->setQslNowMode(number("ALQSLNow", 0, 0, 3));
    lSplitterPos = number("ALSplitterPos", 75, 0, 100);
    lNotesSplitterPos = number("ALNotesSplitter", 75, 0, 100);
    const QString folder =
        m_g.Settings ? m_g.Settings->get(kSettings, QStringLiteral("ALFolderShows"), QString())
                     : QString();
    bALFolderShows = folder.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                     folder == QLatin1String("1") || folder == QLatin1String("-1");
    iorder = number("TreeOrder", 1, 0, 100);
    iWindowState = number("LogWindowState", 0, 0, 2);
    lLastSplitterPos = number("ALSplitter", 90, 0, 100);
    lShowHistory = number("ALShowHistory", 0, -Big, Big);
    lHotTracking = number("ALHotTracking", 0, -Big, Big);
    lCommentBoxHeight = 1000;
    lLogTop = number("LogTop", 0, -Big, Big);
    lLogLeft = number("LogLeft", 200, -Big, Big);
    lLogHeight = number("LogHeight", 5000, 0, Big);
    lLogWidth = number("LogWidth", 8000, 0, Big);
    m_sizeStored = m_g.Settings && m_g.Settings->contains(kSettings, QStringLiteral("LogWidth"));
    lShortcutCount = number("ALShortcutCount", 1, 0, 7);
    m_logView.setShownSidePanels(
        m_g.Settings ? m_g.Settings->get(kSettings, QStringLiteral("ALShortcutStatus"), QString())
                     : QString());
}

void Form23::Form_Load()
{
    bLogChanged = true;
    bStartNow = true;
    m_timer->stop();
    m_logView.setWindowOpen(true);
    bLoading = true;
    bSkipStyleChoice = true;
    readFrameSettings();
    trace(QStringLiteral("Adv Log Open: top %1; left %2; state %3")
              .arg(lLogTop)
              .arg(lLogLeft)
              .arg(iWindowState));
    SetSplitterPos(m_splitter1, lSplitterPos);
    SetSplitterPos(m_splitter20, lNotesSplitterPos);
    // The layout file, with the built-in style's layout from the first run on.
    m_layouts = NamedLayoutStore(NamedLayoutStore::pathFor(
        m_g.DataPath, QCoreApplication::applicationDirPath(), QStringLiteral("VelorinLog")));
    trace(QStringLiteral("Grid layout: ") + m_layouts.path());
    QString error;
    const QStringList names = m_layouts.names(&error);
    if (error.isEmpty() && !names.contains(kBuiltInLogStyle) && !m_g.DataPath.isEmpty() &&
        !m_layouts.store(kBuiltInLogStyle, BuiltInGridLayout(), &error))
        trace(QStringLiteral("AL Load error: ") + error + QStringLiteral(" at 2"));
    m_grid->fillStyleChooser();
    m_style->GetLogStyle(m_g.Log.logName());
    m_style->SetGridFont();
    // Tips of the boxes the operator fills most.
    if (m_g.DisplayToolTips) {
        m_call->setToolTip(QStringLiteral("Call of station worked"));
        m_boxes.value(QStringLiteral("His_Nametext"))
            ->setToolTip(QStringLiteral("Name of operator worked"));
        m_boxes.value(QStringLiteral("QTHtext"))
            ->setToolTip(QStringLiteral("QTH of station worked"));
        m_grid->styleChooser()->setToolTip(QStringLiteral("Available log styles"));
    }
    setWindowTitle(QStringLiteral("Log: ") + m_g.Log.logName());
    // The callsign control keeps the eQSL account for all its users.
    const QString eqsl = OpenSecret(m_g, QStringLiteral("EQSLParms"), m_g.EQSLParms);
    const int bar = int(eqsl.indexOf(QLatin1Char('|')));
    if (m_s->pellum() && bar >= 0)
        m_s->pellum()->SetEQSLParms(eqsl.left(bar), eqsl.mid(bar + 1));
    m_grid->historyTree()->setPalette([this] {
        QPalette p = m_grid->historyTree()->palette();
        p.setColor(QPalette::Text, FromBgr(lGridFore));
        p.setColor(QPalette::Base, FromBgr(lGridBack));
        return p;
    }());
    restoreSidePane();
    bSidebarAttachedBuilt = m_g.LogSidebarAttached;
    m_focusHandedOver = true; // the first activation takes the focus call
    m_keys->watch(*this);
}

void Form23::placeHost()
{
    QWidget *host = hostWindow();
    if (!host || (host == this && !isWindow()))
        return;
    int left = lLogLeft;
    if (left == 0) {
        // A fifth of the main window's width.
        const QWidget *main = host->parentWidget() ? host->parentWidget()->window() : nullptr;
        left = main ? pixelsToTwips(main->width()) / 5 : 0;
    }
    QRect r(twipsToPixels(left), twipsToPixels(lLogTop, true),
            twipsToPixels(lLogWidth == 0 ? 7800 : lLogWidth), twipsToPixels(lLogHeight, true));
    if (!m_sizeStored) {
        // The first opening shows the whole entry row and some contacts,
        // within the main window.
        const int frameWidth = host->width() - width();
        const int frameHeight = host->height() - height();
        int w = twipsToPixels(m_arrangement.areaRight + 600) + frameWidth;
        int h = twipsToPixels(m_arrangement.areaBottom + 6000, true) + frameHeight;
        if (const QWidget *room = host->parentWidget(); room && host != this) {
            w = std::min(w, room->width() - r.x());
            h = std::min(h, room->height() - r.y());
        }
        r.setWidth(std::max(r.width(), w));
        r.setHeight(std::max(r.height(), h));
    }
    host->setGeometry(r);
    if (iWindowState == 2)
        host->setWindowState(host->windowState() | Qt::WindowMaximized);
    else if (iWindowState == 1)
        host->setWindowState(host->windowState() | Qt::WindowMinimized);
}

void Form23::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    QWidget::closeEvent(event);
}

void Form23::Form_QueryUnload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A closed window does no more work until it is deleted: its clock
    // would still act on settings changed since its last tick (and bring
    // the outside bar back for panels that are going).
    m_timer->stop();
    // Contacts cut and not yet pasted wait in the holding log: a close
    // leaves them there.
    m_logView.setAllContacts(true);
    SettingsStore *s = m_g.Settings.get();
    const auto save = [s](const char *key, const QVariant &value) {
        if (s)
            s->save(kSettings, QLatin1String(key), value);
    };
    unloadSidePane();
    const auto [shortcutStatus, shortcutCount] = sidePaneState();
    save("ALShortcutStatus", shortcutStatus);
    save("ALShortcutCount", shortcutCount);
    save("ALQSLNow", m_grid->qslNowMode());
    const QString call = m_call->text();
    if (!IsNoCall(call) && call.size() > 2)
        SetFocusCallSign(m_g, call);
    QWidget *host = hostWindow();
    const Qt::WindowStates state = host ? host->windowState() : Qt::WindowNoState;
    iWindowState = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    const QRect r = host ? host->geometry() : geometry();
    trace(QStringLiteral("Adv Log close: top %1; left %2; state %3")
              .arg(pixelsToTwips(r.y(), true))
              .arg(pixelsToTwips(r.x()))
              .arg(iWindowState));
    // Only the normal state is remembered: a maximised close keeps the last
    // normal rectangle.
    if (iWindowState == 0) {
        lLogTop = pixelsToTwips(r.y(), true);
        lLogLeft = pixelsToTwips(r.x());
        lLogHeight = pixelsToTwips(r.height(), true);
        lLogWidth = pixelsToTwips(r.width());
        const int pos = SplitterPos(m_splitter1);
        if (pos <= 99)
            save("ALSplitterPos", pos);
        save("ALFolderShows", bALFolderShows ? QStringLiteral("True") : QStringLiteral("False"));
        save("TreeOrder", iorder);
        save("LogLeft", lLogLeft);
        save("LogWindowState", 0);
        save("LogTop", lLogTop);
        save("LogWidth", lLogWidth);
        save("LogHeight", lLogHeight);
        if (lShowHistory == 1)
            save("ALSplitter", lLastSplitterPos);
    }
    QString error;
    if (!m_g.Log.style().isEmpty() && !m_g.DataPath.isEmpty() &&
        !m_layouts.store(m_g.Log.style(), m_grid->currentLayout(), &error))
        trace(QStringLiteral("AL QUn err: ") + error);
    m_style->SaveCurrentLogStyle();
    m_logView.setWindowOpen(false);
    sCall.clear();
    save("ALNotesSplitter", lNotesSplitterPos);
}

void Form23::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QWidget *host = hostWindow();
    if (!host || !(host->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        if (m_comments->isVisible())
            lCommentBoxHeight = pixelsToTwips(m_comments->height(), true);
    resizeme();
}

// --- Layout --------------------------------------------------------------

void Form23::resizeme()
{
    const int heightTw = pixelsToTwips(height(), true);
    const int widthTw = pixelsToTwips(width());
    if (heightTw < 3400)
        return;
    const bool scrolls = m_area->width() > m_view->viewport()->width();
    const int viewTw = m_arrangement.areaBottom + (scrolls ? 300 : 100);
    // The whole entry area when there is room; a low window scrolls it.
    const int viewPx = twipsToPixels(viewTw, true);
    m_view->setMaximumHeight(viewPx);
    m_view->setMinimumHeight(std::min(viewPx, twipsToPixels(600, true)));
    if (viewTw + 600 < heightTw) {
        const int callHeight = m_call->height();
        m_text1->setFixedHeight(2 * callHeight);
        SetSplitterPos(m_splitter20, m_comments->isVisibleTo(this) ? lNotesSplitterPos : 100);
    }
    if (widthTw > 5000) {
        if (!m_g.LogSidebarAttached || !bALFolderShows) {
            SetSplitterPos(m_splitter1, 100);
        } else {
            SetSplitterPos(m_splitter1, lSplitterPos);
            ShowCallComments(m_call->text());
        }
    }
}

void Form23::Splitter1_Moved()
{
    const int pos = SplitterPos(m_splitter1);
    lLastSplitterPos = pos;
    if (pos < 100)
        lSplitterPos = pos;
}

void Form23::Splitter20_Moved()
{
    const int pos = SplitterPos(m_splitter20);
    if (pos < 100)
        lNotesSplitterPos = pos;
}

QFont Form23::measureFont() const
{
    // The captions are measured in the log font they are shown in.
    QFont f = font();
    if (!m_g.LogFontName.isEmpty())
        f.setFamily(m_g.LogFontName);
    if (m_g.LogFontSize > 0)
        f.setPointSize(m_g.LogFontSize);
    return f;
}

void Form23::SetModeAndRST(const QString &sent, const QString &received, QString &mode)
{
    if (!sStyleMode.isEmpty())
        mode = sStyleMode;
    // Until the PSK engine reports a speed "BPSK" stays as it is.
    if (mode == QLatin1String("BPSK") && m_g.Psk.speed() > 0)
        mode = QStringLiteral("PSK") + QString::number(qint64(m_g.Psk.speed()));
    if (!sent.isEmpty() || !received.isEmpty()) {
        setBoxText(QStringLiteral("My_RSTtext"), received);
        setBoxText(QStringLiteral("His_RSTtext"), sent);
    } else {
        const QString report = DefaultReportForMode(mode);
        setBoxText(QStringLiteral("My_RSTtext"), report);
        setBoxText(QStringLiteral("His_RSTtext"), report);
    }
    const QString wanted = (mode.isEmpty() ? m_g.Rig().sMode : mode).toUpper();
    int i = 0;
    while (i < m_mode->count() - 1 && m_mode->itemText(i) != wanted)
        ++i;
    if (m_mode->count() > 0) {
        m_mode->setCurrentIndex(i);
        // A mode chosen by code counts as picked, as a click would.
        m_rigReports->Modetext_Click();
    }
}

// --- Entry arrangement ---------------------------------------------------

void Form23::ArrangeEditFields()
{
    lShowHistory = ShowHistorySetting(m_g);
    // The next radio report writes both frequency boxes again.
    lShownFrequency = 0;
    lShownSplitFrequency = 0;
    lRxFrequency = 0;
    lTxFrequency = 0;
    const QVariantMap row = LogStyleRow(m_g.Log.path(), m_g.Log.style()).value_or(QVariantMap{});
    const StyleLook look = ReadStyleLook(row);
    if (look.labelAbove)
        bLabelAbove = *look.labelAbove;
    sStyleMode.clear();
    const QList<EditFieldRow> table = BuildEditFieldTable(m_grid->columnInfos(), row, &sStyleMode);

    // Everything is measured in twips in the call box's and window's fonts.
    const QFont boxFont = m_call->font();
    const QFontMetrics boxMetrics(boxFont);
    const QFontMetrics windowMetrics(m_windowFont);
    EntryMetrics metrics;
    metrics.textWidth = [this, windowMetrics](const QString &t) {
        return pixelsToTwips(windowMetrics.horizontalAdvance(t));
    };
    metrics.callHeight = pixelsToTwips(boxMetrics.height(), true) + 100;
    metrics.labelHeight = pixelsToTwips(boxMetrics.height(), true);
    m_mode->setFont(boxFont);
    metrics.comboHeight = pixelsToTwips(m_mode->sizeHint().height(), true);
    auto *yl = m_boxes.value(QStringLiteral("YLCheck"));
    yl->setFont(boxFont);
    metrics.checkHeight = pixelsToTwips(yl->sizeHint().height(), true);
    m_arrangement = ArrangeEntryFields(table, bLabelAbove, metrics);

    const auto px = [this](const QRect &tw) {
        return QRect(twipsToPixels(tw.x()), twipsToPixels(tw.y(), true), twipsToPixels(tw.width()),
                     twipsToPixels(tw.height(), true));
    };
    for (const PlacedField &f : std::as_const(m_arrangement.fields)) {
        QWidget *box = m_boxes.value(f.box);
        QLabel *label = m_labels.value(f.box);
        if (!box || !label)
            continue;
        if (!f.shown) {
            box->hide();
            label->hide();
            continue;
        }
        // What is typed stays: the style's mode goes only into an empty box.
        if (f.box == QLatin1String("Modetext") && !sStyleMode.isEmpty() &&
            m_mode->currentText().isEmpty())
            m_mode->setEditText(sStyleMode);
        box->setFont(boxFont);
        label->setFont(boxFont);
        label->setText(f.labelText);
        label->setGeometry(px(f.labelRect));
        box->setGeometry(px(f.boxRect));
        label->show();
        box->show();
    }
    m_text1->setFont(boxFont);
    m_text1->setVisible(m_arrangement.commentShown);
    m_labels.value(QStringLiteral("Text1"))->setVisible(m_arrangement.commentShown);
    if (m_arrangement.commentShown && m_text1->text().isEmpty())
        m_text1->setText(m_arrangement.commentDefault.toString());
    m_comments->setFont(boxFont);
    m_comments->setVisible(m_arrangement.gridCommentShown);
    m_defaultsIntoEmptyOnly = true;
    m_lookup->FillEditDefaults();
    m_defaultsIntoEmptyOnly = false;
    // The tab order: line by line, then the comment, the grid and mK1.
    QWidget *previous = nullptr;
    for (const QString &name : std::as_const(m_arrangement.tabOrder)) {
        QWidget *w = name == QLatin1String("TDBGrid1") ? m_grid->view()
                     : name == QLatin1String("mK1")    ? m_comments
                                                       : m_boxes.value(name);
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    m_panes[0]->setText(QStringLiteral("Log Style: ") + m_g.Log.style());
    QPalette tree = m_grid->historyTree()->palette();
    tree.setColor(QPalette::Text, FromBgr(lGridFore));
    tree.setColor(QPalette::Base, FromBgr(lGridBack));
    m_grid->historyTree()->setPalette(tree);
    m_area->resize(twipsToPixels(m_arrangement.areaRight + 100),
                   twipsToPixels(m_arrangement.areaBottom + 100, true));
}

// --- The entry area ------------------------------------------------------

void Form23::EnterEditField(QWidget *box, QWidget *label)
{
    if (!label || !box || !m_area->isAncestorOf(box))
        return;
    // The field's label comes into view, with 200 twips before it.
    const int leftTw = pixelsToTwips(label->x());
    m_view->horizontalScrollBar()->setValue(leftTw < 400 ? 0 : twipsToPixels(leftTw - 200));
}

void Form23::entryAreaClicked(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The style editor rearranges the window itself when it saves.
        m_grid->OpenLogStyleEditor();
        lShowHistory = ShowHistorySetting(m_g);
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    for (const char *item : {"puLogHide", "tbLogEditQSO", "puLogTune"})
        if (QAction *a = m_grid->popupItem(QLatin1String(item)))
            a->setEnabled(false);
    m_grid->popup()->popup(event->globalPosition().toPoint());
    m_grid->view()->unsetCursor();
}

// --- Activation ----------------------------------------------------------

bool Form23::LogbookHoldsContacts() const
{
    bool any = false;
    ForEachRow(m_g.Log.path(), QStringLiteral("SELECT 1 FROM MainLog LIMIT 1"), {},
               [&any](const QSqlQuery &) { any = true; });
    return any;
}

void Form23::requestTextQuery(const QString &text)
{
    m_textQuery = text;
    m_textQueryWaiting = true;
}

void Form23::Form_Activate()
{
    // An activation the window system queued before the close can arrive
    // after it: a closed window takes no focus call and restarts no clock.
    if (m_unloaded)
        return;
    pAdvLogHasFocus = true;
    // Column moving never survives a switch of windows.
    if (m_grid->movingColumns())
        m_grid->popupChosen(QStringLiteral("puMoveColumns"));
    const QString focus = GetFocusCallSign(m_g);
    const bool black = startBoxBlack();
    const bool automatic = m_g.LogFromRadio;
    // Read before the clearing below, which drops a focus call still waiting.
    const bool focusPending = m_focusHandedOver;
    // No focus call while the logbook holds contacts (of any log, whatever
    // the grid shows now): the entry stays as it is.
    const bool emptyLogSkip = focus.isEmpty() && LogbookHoldsContacts();
    if (!emptyLogSkip && (black || automatic) &&
        ((focus != sCall && m_g.LogUseFocusCall == 0) || m_call->text().isEmpty())) {
        if (focus != sCall) {
            ClearEditBoxes();
            QString mode;
            SetModeAndRST(QString(), QString(), mode);
        }
        // The focus call replaces the call as typing would: the station
        // boxes of the call before go with it.
        if (focusPending) {
            setCallAsTyped(focus);
            if (m_grid->model().rowCount() > 0)
                m_grid->setCurrentRow(m_grid->model().rowCount() - 1);
        }
    }
    const bool request = !m_textQuery.isEmpty() && m_textQueryWaiting;
    if (black && automatic &&
        ((m_call->text() != sCall && sCall != QLatin1String("new")) || request)) {
        if (request) {
            sCall = tDXCall = tcall = m_textQuery;
            QString text = m_textQuery;
            MakeQuery(m_g.Log.logName(), true, text);
            m_textQuery.clear();
            m_textQueryWaiting = false;
            sCall.clear();
        } else {
            sCall = tDXCall = tcall = m_textQuery;
            setCallAsTyped(focus);
            QString call = focus;
            MakeQuery(m_g.Log.logName(), true, call);
        }
    } else if (black && focusPending && automatic) {
        setCallAsTyped(focus);
        QString call = focus;
        MakeQuery(m_g.Log.logName(), true, call);
    }
    // A window that opens on no call shows its log, not an empty grid.
    if (!m_openedOnLog) {
        m_openedOnLog = true;
        const QString call = m_call->text().trimmed();
        if (!m_grid->model().hasQuery() || IsNoCall(call))
            m_grid->ShowCurrentLog();
    }
    m_focusHandedOver = false;
    bLoading = false;
    bSkipStyleChoice = false;
    m_shownLogName.clear();
    m_grid->view()->viewport()->update();
    if (!m_timer->isActive())
        m_timer->start();
    ShowCallComments(m_call->text());
}

void Form23::Form_Deactivate()
{
    pAdvLogHasFocus = false;
}

} // namespace velorin
