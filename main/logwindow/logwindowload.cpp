// The log window's load and close, the entry arrangement and the activation.
#include "calldata/lookup/pellumcontrol.h"
#include "main/canvas/canvasattributes.h"
#include "main/core/dbconnection.h"
#include "main/core/focuscall.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/screentwips.h"
#include "main/core/widgets/sightclock.h"
#include "main/logbook/stationrules.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logstyleview.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowframe.h"
#include "main/logwindow/logwindowkeys.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/rigreports.h"
#include "main/logwindow/styledefaults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velorin {

namespace {

QColor FromBgr(qint32 bgr)
{
    return canvas::ColourFromNumber(bgr);
}

} // namespace

int Form23::twipsToPixels(int twips, bool vertical) const
{
    return ScreenTwipsToPixels(*this, twips, vertical);
}

int Form23::pixelsToTwips(int pixels, bool vertical) const
{
    return ScreenPixelsToTwips(*this, pixels, vertical);
}

// --- Load and close ------------------------------------------------------

void Form23::Form_Load()
{
    // Styles, layouts and panels are read while the window waits to show.
    const BusyPointer busy;
    bLogChanged = true;
    bStartNow = true;
    m_clock->stop();
    m_logView.setWindowOpen(true);
    bLoading = true;
    bSkipStyleChoice = true;
    m_frame->read();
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
    changeStyle([this] {
        m_style->GetLogStyle(m_g.Log.logName());
        m_style->SetGridFont();
    });
    // Tab passes the grid by (a click still takes the focus into it): the
    // grid would keep Tab for its own cells.
    m_grid->view()->setFocusPolicy(Qt::ClickFocus);
    // Tips of the boxes the operator fills most, and the grid's cell tips.
    m_grid->model().setCellTips(m_g.DisplayToolTips);
    if (m_g.DisplayToolTips) {
        m_call->setToolTip(QStringLiteral("Call of station worked"));
        m_boxes.value(QStringLiteral("His_Nametext"))
            ->setToolTip(QStringLiteral("Name of operator worked"));
        m_boxes.value(QStringLiteral("QTHtext"))
            ->setToolTip(QStringLiteral("QTH of station worked"));
        m_grid->styleChooser()->setToolTip(QStringLiteral("Available log styles"));
    }
    setWindowTitle(QStringLiteral("Log: ") + m_g.Log.logName());
    // The callsign control keeps the eQSL account for all its users. A text
    // without the bar names no account: the one the control holds stays.
    const QString eqsl = OpenSecret(m_g, QStringLiteral("EQSLParms"), m_g.EQSLParms);
    if (m_s->pellum() && eqsl.contains(QLatin1Char('|')))
        m_s->pellum()->SetEQSLParms(station::EqslUser(eqsl), station::EqslPassword(eqsl));
    m_grid->historyTree()->setPalette([this] {
        QPalette p = m_grid->historyTree()->palette();
        p.setColor(QPalette::Text, FromBgr(lGridFore));
        p.setColor(QPalette::Base, FromBgr(lGridBack));
        return p;
    }());
    m_frame->restoreSidePane();
    bSidebarAttachedBuilt = m_g.LogSidebarAttached;
    m_handOvers->setFocusHandedOver(true); // the first activation takes the focus call
    m_keys->watch(*this);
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
    // A contact whose look-up is still out is stored as typed: the answer
    // would find no window to fill.
    finishPendingStore();
    m_unloaded = true;
    // A closed window does no more work until it is deleted: its clock
    // would still act on settings changed since its last tick (and bring
    // the outside bar back for panels that are going).
    m_clock->stop();
    // Contacts cut and not yet pasted wait in the holding log: a close
    // leaves them there.
    m_logView.setAllContacts(true);
    // The side pane goes first: its panels follow no focus call set below.
    m_frame->store();
    const QString call = m_call->text();
    if (!IsNoCall(call) && call.size() > 2)
        SetFocusCallSign(m_g, call);
    QString error;
    if (!m_g.Log.style().isEmpty() && !m_g.DataPath.isEmpty() &&
        !m_layouts.store(m_g.Log.style(), m_grid->currentLayout(), &error))
        trace(QStringLiteral("AL QUn err: ") + error);
    m_style->SaveCurrentLogStyle();
    m_logView.setWindowOpen(false);
    sCall.clear();
}

void Form23::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_frame->resizeme();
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
        // The entry's mode: the radio's stays what the radio reports.
        m_rigReports->modeShown();
    }
}

// --- Entry arrangement ---------------------------------------------------

void Form23::ArrangeEditFields()
{
    m_frame->readShowHistory();
    // The next radio report writes both frequency boxes again.
    lShownFrequency = 0;
    lShownSplitFrequency = 0;
    m_rigReports->forgetFrequencies();
    const QVariantMap row = LogStyleRow(m_g.Log.path(), m_g.Log.style()).value_or(QVariantMap{});
    const StyleLook look = ReadStyleLook(row);
    if (look.labelAbove)
        bLabelAbove = *look.labelAbove;
    sStyleMode.clear();
    // The style's mode is fixed for the entry from here on; a mode picked in
    // the mode box takes its place until the boxes are arranged again (a
    // look-up or a cleared entry does not bring it back). None: the radio's.
    sFixedMode = row.value(QStringLiteral("mode")).toString();
    m_arrangedStyle = m_g.Log.style();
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
    showCheckBoxesInAreaColour();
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

void Form23::showCheckBoxesInAreaColour()
{
    // The focus leaving the YL box gives it a colour of its own, which the
    // area's colour of another style does not reach.
    for (const PlacedField &f : std::as_const(m_arrangement.fields)) {
        QWidget *box = m_boxes.value(f.box);
        if (f.kind != EntryPlacement::Check || !box)
            continue;
        QPalette p = box->palette();
        p.setColor(QPalette::Window, m_area->palette().color(QPalette::Window));
        box->setPalette(p);
    }
}

QSet<QString> Form23::boxesHoldingStyleDefaults() const
{
    QSet<QString> held;
    if (!sStyleMode.isEmpty() &&
        boxText(QStringLiteral("Modetext")).compare(sStyleMode, Qt::CaseInsensitive) == 0) {
        held.insert(QStringLiteral("Modetext"));
        // The reports of the style's mode go with it.
        const auto [sent, received] = defaultReports(sStyleMode);
        if (boxText(QStringLiteral("His_RSTtext")) == sent &&
            boxText(QStringLiteral("My_RSTtext")) == received)
            held += {QStringLiteral("His_RSTtext"), QStringLiteral("My_RSTtext")};
    }
    const QString comment = m_arrangement.commentDefault.toString();
    if (m_arrangement.commentShown && !comment.isEmpty() && m_text1->text() == comment)
        held.insert(QStringLiteral("Text1"));
    // The defaults of the style the entry shows, which may no longer be the
    // style in effect (another log made current) nor its row as stored now.
    const auto defaults =
        ReadStyleDefaults(m_g.Log.path(), m_arrangedStyle, m_g.contestSerial().value());
    for (const StyleDefault &d : defaults.value_or(QList<StyleDefault>{})) {
        const EntryBoxDef *box = EntryBoxForField(d.field);
        if (!box || box->rule == FillRule::FocusCall)
            continue;
        const QString filled = FilledText(*box, d.value);
        if (!filled.isEmpty() && boxText(box->box).compare(filled, Qt::CaseInsensitive) == 0)
            held.insert(box->box);
    }
    return held;
}

void Form23::takeStyleDefaults(const QSet<QString> &previous)
{
    const QString modeBox = QStringLiteral("Modetext");
    const QStringList reports{QStringLiteral("His_RSTtext"), QStringLiteral("My_RSTtext")};
    // What the operator typed (a ticked box counts, a clear one does not)
    // is put back after the new style's defaults went in. The mode is the
    // style's where it gives one.
    QHash<QString, QString> typed;
    for (const EntryBoxDef &d : EntryBoxes()) {
        const QString text = boxText(d.box);
        const bool blank =
            text.isEmpty() || (d.kind == EntryKind::Check && text == QLatin1String("0"));
        if (!previous.contains(d.box) && !blank && m_boxes.contains(d.box) &&
            (d.box != modeBox || sStyleMode.isEmpty()))
            typed.insert(d.box, text);
    }
    for (const QString &box : previous)
        if (box != QLatin1String("Text1") && box != modeBox && !reports.contains(box))
            setBoxText(box, QString());
    if (m_arrangement.commentShown &&
        (previous.contains(QStringLiteral("Text1")) || m_text1->text().isEmpty()))
        m_text1->setText(m_arrangement.commentDefault.toString());
    m_lookup->FillEditDefaults();
    // The style's mode, else the radio's (or the one last picked) in place
    // of the mode the style before gave.
    QString mode;
    if (!sStyleMode.isEmpty())
        mode = sStyleMode;
    else if (previous.contains(modeBox))
        mode = m_g.Rig().sMode;
    if (!mode.isEmpty()) {
        setBoxText(modeBox, mode);
        if (previous.contains(reports.first()) || boxText(reports.first()).isEmpty())
            SetDefaultRSTs(QString(), QString(), boxText(modeBox));
    }
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        if (boxText(it.key()) != it.value())
            setBoxText(it.key(), it.value());
}

void Form23::changeStyle(const std::function<void()> &change)
{
    // A change made inside another (the editor's Open through the chooser)
    // is taken with the outer one.
    if (m_changingStyle)
        return change();
    const QSet<QString> previous = boxesHoldingStyleDefaults();
    {
        const QScopedValueRollback changing(m_changingStyle, true);
        change();
    }
    // The entry is arranged for the style in effect whatever `change` did.
    if (m_arrangedStyle != m_g.Log.style())
        ArrangeEditFields();
    takeStyleDefaults(previous);
}

// --- The entry area ------------------------------------------------------

void Form23::entryAreaClicked(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && event->button() == Qt::LeftButton) {
        // The style editor rearranges the window itself when it saves.
        m_grid->OpenLogStyleEditor();
        return;
    }
    if (event->button() == Qt::RightButton)
        m_grid->EntryAreaRightClick(event->globalPosition().toPoint());
}

} // namespace velorin
