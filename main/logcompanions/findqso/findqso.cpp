/*
 * Runs the modal search dialog over the log window's grid and stamps QSL flags on the contact it
 * stands on. Find reads the boxes into FindFields, has BuildFindCriteria turn them into conditions
 * and lets the grid run the query; Next and Previous then only move the grid's current row. The
 * dialog keeps no list of hits: position and count are read from the grid each time. A changed
 * stamp is pending in m_qslChanged until it is written, dropped by a further search or step, or
 * asked about in Done. m_closing keeps the closing work from running twice.
 */
#include "main/logcompanions/findqso/findqso.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/labelclickfocus.h"
#include "main/core/widgets/typedlist.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"
#include "main/mainwindow/help/popuphelp.h"
#include "main/mainwindow/windowopener.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace velorin::findqso {

namespace {

// Must match the words BuildFindCriteria skips, letter for letter: it compares them exactly, so a
// default spelt differently would become a search condition.
const QString Ignore = QStringLiteral("IGNORE");
const QString IgnoreFlag = QStringLiteral("I");

QComboBox *Combo(const char *name, const QStringList &items, QWidget *parent)
{
    // The list is a suggestion: the box is editable, and currentText() returns what was typed. The
    // first item added becomes the current text, which loadState later replaces.
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    KeepTypedText(c);
    c->addItems(items);
    return c;
}

QLineEdit *Line(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton *Button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A focused button takes Enter; elsewhere Enter is Find's.
    b->setAutoDefault(true);
    return b;
}

// The windows' 3D-light colour: the found contact's row.
const QColor FoundRowColour(227, 227, 227);

} // namespace

Dialog8::Dialog8(Globals &g, LogWindowPort &log, QWidget *parent)
    : QDialog(parent), m_g(g), m_log(log)
{
    setObjectName(QStringLiteral("Dialog8"));
    setWindowTitle(QStringLiteral("Find QSO"));
    setModal(true);
    // loadState writes into the widgets made here, so it has to come second. It also reads the
    // current row, so the log window must already have its grid.
    buildControls();
    loadState();
    PopupHelp::attach(this);
}

void Dialog8::buildControls()
{
    auto *search = new QGroupBox(QStringLiteral("Search"), this);
    search->setObjectName(QStringLiteral("Frame1"));
    m_callLabel = new QLabel(QStringLiteral("Find &Call"), search);
    m_callLabel->setObjectName(QStringLiteral("Label1"));
    m_call = Line("Text1", search);
    m_callLabel->setBuddy(m_call);
    m_whole = new QRadioButton(QStringLiteral("Whole Call"), search);
    m_whole->setObjectName(QStringLiteral("Option1"));
    m_firstPart = new QRadioButton(QStringLiteral("First Part of Call"), search);
    m_firstPart->setObjectName(QStringLiteral("Option2"));
    m_anywhere = new QRadioButton(QStringLiteral("Anywhere in Call"), search);
    m_anywhere->setObjectName(QStringLiteral("Option3"));
    auto *searchLayout = new QVBoxLayout(search);
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_callLabel, m_call, m_whole, m_firstPart, m_anywhere})
        searchLayout->addWidget(w);
    searchLayout->addStretch();

    auto *update = new QGroupBox(QStringLiteral("QSL Update"), this);
    update->setObjectName(QStringLiteral("Frame2"));
    auto *sentLabel = new QLabel(QStringLiteral("QSL Sent"), update);
    sentLabel->setObjectName(QStringLiteral("Label2"));
    m_qslSent = Combo("Combo1", {"Y", "N", "P", "R", "I"}, update);
    auto *receivedLabel = new QLabel(QStringLiteral("QSL Received"), update);
    receivedLabel->setObjectName(QStringLiteral("Label3"));
    m_qslReceived = Combo("Combo2", {"Y", "N", "R", "I"}, update);
    // Every stamp marks the contact for export; the operator is not asked.
    m_export = new QCheckBox(QStringLiteral("Mark for Future Export"), update);
    m_export->setObjectName(QStringLiteral("Check1"));
    m_export->setVisible(false);
    m_setPN = Button("Command3", QStringLiteral("&Set P-N"), update);
    m_save = Button("Command5", QStringLiteral("Save"), update);
    auto *updateLayout = new QGridLayout(update);
    updateLayout->addWidget(sentLabel, 0, 0, Qt::AlignRight);
    updateLayout->addWidget(m_qslSent, 0, 1);
    updateLayout->addWidget(receivedLabel, 1, 0, Qt::AlignRight);
    updateLayout->addWidget(m_qslReceived, 1, 1);
    updateLayout->addWidget(m_export, 2, 0, 1, 2);
    updateLayout->addWidget(m_setPN, 3, 0);
    updateLayout->addWidget(m_save, 3, 1);
    updateLayout->setRowStretch(4, 1);

    m_advanced = new QGroupBox(QStringLiteral("Advanced Search"), this);
    m_advanced->setObjectName(QStringLiteral("Frame3"));
    m_after = Line("Text2", m_advanced);
    m_after->setPlaceholderText(QStringLiteral("dd-mm-yyyy"));
    m_before = Line("Text3", m_advanced);
    m_before->setPlaceholderText(QStringLiteral("dd-mm-yyyy"));
    m_comment = Line("Text4", m_advanced);
    m_band = Combo("Combo6",
                   {Ignore, "160M", "80M", "75M", "40M", "30M", "20M", "17M", "15M", "12M", "10M",
                    "6M", "2M", "1.25M", "SAT"},
                   m_advanced);
    m_mode = Combo("Modetext", {}, m_advanced);
    m_continent = Combo("Combo3", {Ignore, "NA", "SA", "OC", "AS", "EU", "AF"}, m_advanced);
    m_qslSentWanted = Combo("Combo4", {IgnoreFlag, "Y", "N", "P", "R"}, m_advanced);
    m_qslReceivedWanted = Combo("Combo5", {IgnoreFlag, "Y", "N", "R"}, m_advanced);
    auto *advancedLayout = new QGridLayout(m_advanced);
    // A caption takes the given column and its box the next one, so the two halves of the panel
    // start at columns 0 and 2. The buddy lets a caption's Alt key reach its box.
    const auto labelled = [&](int row, int column, const QString &caption, QWidget *box) {
        auto *label = new QLabel(caption, m_advanced);
        label->setBuddy(box);
        advancedLayout->addWidget(label, row, column, Qt::AlignRight);
        advancedLayout->addWidget(box, row, column + 1);
    };
    labelled(0, 0, QStringLiteral("&QSO After"), m_after);
    labelled(1, 0, QStringLiteral("&Before"), m_before);
    labelled(2, 0, QStringLiteral("Comment"), m_comment);
    labelled(3, 0, QStringLiteral("Band"), m_band);
    labelled(0, 2, QStringLiteral("Mode"), m_mode);
    labelled(1, 2, QStringLiteral("Continent"), m_continent);
    labelled(2, 2, QStringLiteral("QSL S (I = ignore)"), m_qslSentWanted);
    labelled(3, 2, QStringLiteral("QSL R (I = ignore)"), m_qslReceivedWanted);

    m_find = Button("Command6", QStringLiteral("&Find"), this);
    m_find->setDefault(true);
    m_next = Button("Command2", QStringLiteral("&Next"), this);
    m_previous = Button("Command7", QStringLiteral("&Previous"), this);
    m_more = Button("Command4", QStringLiteral(">>"), this);
    m_done = Button("OKButton", QStringLiteral("Done"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_next);
    buttons->addWidget(m_previous);
    buttons->addStretch();
    buttons->addWidget(m_more);
    buttons->addWidget(m_done);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    m_count = new QLabel(m_status);
    m_count->setObjectName(QStringLiteral("Panel1"));
    m_status->addWidget(m_count, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(search);
    top->addWidget(update);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_advanced);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    // Ties the dialog to its layout's size hint, so it shrinks and grows by itself when the
    // advanced panel is hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_find, &QPushButton::clicked, this, &Dialog8::Find);
    connect(m_next, &QPushButton::clicked, this, &Dialog8::Next);
    connect(m_previous, &QPushButton::clicked, this, &Dialog8::Previous);
    connect(m_more, &QPushButton::clicked, this, &Dialog8::ToggleAdvanced);
    connect(m_done, &QPushButton::clicked, this, &Dialog8::Done);
    connect(m_setPN, &QPushButton::clicked, this, &Dialog8::SetPN);
    connect(m_save, &QPushButton::clicked, this, &Dialog8::Save);
    for (QComboBox *box : {m_qslSent, m_qslReceived}) {
        // A stamp typed is no change to ask about.
        ChoiceOnlyFromList(box);
        // activated comes from a choice by the operator and not from setEditText, so filling the
        // box in loadState leaves no pending stamp; SetPN has to set the flag itself.
        connect(box, &QComboBox::activated, this, [this] { m_qslChanged = true; });
        QLineEdit *edit = box->lineEdit();
        connect(edit, &QLineEdit::textEdited, this, [edit](const QString &text) {
            const QString upper = text.toUpper();
            if (upper == text)
                return;
            // setText moves the cursor to the end, which would disturb typing in the middle of the
            // text. It does not emit textEdited, so this handler is not entered again.
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        });
    }
    // A left click on the caption is no click into the box itself: the
    // focus chooses the call's start.
    FocusBuddyOnClick(m_callLabel, Qt::OtherFocusReason);
    // The label's filter catches Alt+C before QLabel hands the focus to its buddy; the box's
    // filter picks how much of the call is selected on entry.
    m_callLabel->installEventFilter(this);
    m_call->installEventFilter(this);
}

void Dialog8::loadState()
{
    LogGrid &g = grid();
    m_whole->setChecked(true);
    const int row = g.currentRow();
    // Without a current row the box starts empty; otherwise it offers the call the grid stands on.
    m_call->setText(row >= 0 ? g.model().value(row, QStringLiteral("call")).toString() : QString());
    // Connected after the text is filled in, so the filling does not count as an edit. A changed
    // call no longer belongs to the listed hits, and Next stays off until Find or a step turns it
    // on again.
    connect(m_call, &QLineEdit::textChanged, this, [this] { m_next->setEnabled(false); });
    stepButtons();
    m_qslChanged = false;
    // Comes before setAdvanced, so the size hint used for the placing counts the advanced panel
    // even if it is folded away next.
    placeOnScreen();
    setAdvanced(m_g.Companions.searchAdvanced());
    // Replaces the "Y" that the combo took from its first item. Without this, Save would offer a
    // stamp the operator never chose.
    m_qslSent->setEditText(QStringLiteral(" "));
    m_qslReceived->setEditText(QStringLiteral(" "));
    m_export->setChecked(true);
    m_band->setEditText(Ignore);
    m_continent->setEditText(Ignore);
    m_qslSentWanted->setEditText(IgnoreFlag);
    m_qslReceivedWanted->setEditText(IgnoreFlag);
    showFoundCount();
    m_mode->addItem(Ignore);
    m_mode->addItems(ModeShortNames(m_g.BandPlanDb));
    m_mode->setCurrentIndex(0);
}

void Dialog8::placeOnScreen()
{
    // Positions are kept in twips; 0 means "not set".
    const WindowPlace &kept = m_g.places().of(PlacedWindow::Search);
    const int top = kept.top != 0 ? kept.top : m_g.MainWindowHeight / 10;
    const int left = kept.left != 0 ? kept.left : m_g.MainWindowWidth / 5;
    QList<QRect> areas;
    for (const QScreen *s : QGuiApplication::screens())
        areas << s->availableGeometry();
    const QRect wanted(left / TwipsPerPixel, top / TwipsPerPixel, sizeHint().width(),
                       sizeHint().height());
    // The place is the inside of the window, as it is kept at the close: a
    // frame the window manager adds is not known before the first showing.
    setGeometry(PlaceOnVisibleArea(wanted, areas, sizeHint()));
}

LogGrid &Dialog8::grid() const
{
    // Dereferenced without a check: the log window must have a grid for as long as the dialog
    // lives.
    return *m_log.grid();
}

int Dialog8::rowCount() const
{
    // Without a query there are no hits, so the count reads 0 and both step buttons stay off.
    return grid().model().hasQuery() ? grid().model().rowCount() : 0;
}

bool Dialog8::advancedOpen() const
{
    // isVisible() would be false until the dialog itself is on screen, even with the panel open.
    // isHidden() reports the panel's own state, so it can be relied on before the first showing.
    return !m_advanced->isHidden();
}

void Dialog8::setAdvanced(bool open)
{
    m_advanced->setVisible(open);
    m_more->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
}

void Dialog8::ToggleAdvanced()
{
    // Only a click stores the new state; loadState calls setAdvanced directly and so restores the
    // panel without writing the setting back.
    const bool open = !advancedOpen();
    setAdvanced(open);
    m_g.Companions.keepSearchAdvanced(open);
}

FindFields Dialog8::fields() const
{
    // The texts go out untrimmed and even from a closed panel; BuildFindCriteria trims them and
    // decides by `advanced` which ones count.
    FindFields f;
    f.call = m_call->text();
    f.match = m_firstPart->isChecked()  ? CallMatch::FirstPart
              : m_anywhere->isChecked() ? CallMatch::Anywhere
                                        : CallMatch::Whole;
    f.advanced = advancedOpen();
    f.after = m_after->text();
    f.before = m_before->text();
    f.comment = m_comment->text();
    f.band = m_band->currentText();
    f.mode = m_mode->currentText();
    f.continent = m_continent->currentText();
    f.qslSent = m_qslSentWanted->currentText();
    f.qslReceived = m_qslReceivedWanted->currentText();
    return f;
}

QslStamp Dialog8::stamp() const
{
    return {m_qslSent->currentText(), m_qslReceived->currentText(), m_export->isChecked()};
}

void Dialog8::emptySelection()
{
    grid().view()->clearSelection();
    // Remembered so that finishClosing clears the selection again, but leaves it alone when the
    // dialog was opened and closed without a search or step.
    m_selectionEmptied = true;
}

void Dialog8::showFoundCount()
{
    m_count->setText(QStringLiteral("QSOs found: ") + QString::number(rowCount()));
}

void Dialog8::stepButtons()
{
    const int row = grid().currentRow();
    const int count = rowCount();
    // With 3 hits, row 0 gives Next alone, row 1 both and row 2 Previous alone. No current row
    // (-1), or one beyond the hits, turns both off.
    m_next->setEnabled(row >= 0 && row < count - 1);
    m_previous->setEnabled(row > 0 && row < count);
}

void Dialog8::selectCallText(int length)
{
    // Capped at the text's length: asking for 50 characters of "K1ABC" selects its 5.
    m_call->setSelection(0, std::min<int>(length, m_call->text().size()));
}

void Dialog8::focusCall(int length)
{
    // A box that already has the focus gets no FocusIn event, so the length must not be left in
    // m_focusSelection, where a later, unrelated entry would use it up.
    if (m_call->hasFocus()) {
        selectCallText(length);
        return;
    }
    // Set before setFocus, whose FocusIn event makes eventFilter take this length instead of the
    // usual 20.
    m_focusSelection = length;
    m_call->setFocus(Qt::OtherFocusReason);
    selectCallText(length);
}

void Dialog8::Find()
{
    // Spaces count as empty, as they do in BuildFindCriteria. Past this point a search without a
    // date error has at least the call condition.
    if (m_call->text().trimmed().isEmpty()) {
        message(QStringLiteral("Please enter callsign characters"), QMessageBox::NoIcon,
                QMessageBox::Ok);
        return;
    }
    BusyPointer busy;
    emptySelection();
    // A new search drops a stamp not yet written. The stamp boxes keep their text, so Save can
    // still write it to the contact found.
    m_qslChanged = false;
    const FindCriteria criteria = BuildFindCriteria(fields());
    if (!criteria.error.isEmpty()) {
        message(criteria.error, QMessageBox::Warning, QMessageBox::Ok);
    } else if (!criteria.conditions.isEmpty()) {
        // The filter is meant for the next query, so it has to be set before MakeQuery runs.
        grid().setNextQueryFilter(criteria.conditions);
        QString all = QStringLiteral("*");
        m_log.grid()->MakeQuery(m_g.Log.logName(), false, all);
    }
    // After the query, which paints its own highlight: the found row takes
    // the light one, and so does the row a refused date leaves current.
    QPalette p = grid().view()->palette();
    p.setColor(QPalette::Highlight, FoundRowColour);
    p.setColor(QPalette::HighlightedText, Qt::black);
    grid().view()->setPalette(p);
    // With no hits, or while the log view shows all contacts, the current row and the step buttons
    // are not touched here.
    if (rowCount() > 0 && !m_log.logView().allContacts()) {
        grid().setCurrentRow(0);
        m_next->setEnabled(true);
        m_previous->setEnabled(false);
    }
    m_qslChanged = false;
    showFoundCount();
    // A focused button takes Enter, so Enter now closes the dialog instead of repeating the
    // search.
    m_done->setFocus();
}

void Dialog8::Next()
{
    BusyPointer busy;
    emptySelection();
    const int row = grid().currentRow();
    const int count = rowCount();
    // With 3 hits on row 1, the step goes to row 2, the last one: Next turns off, the focus
    // returns to the call box with up to 50 characters selected, and Previous turns on. One click
    // further would move nothing.
    if (row + 1 < count) {
        grid().setCurrentRow(row + 1);
        m_next->setEnabled(true);
    } else {
        m_next->setEnabled(false);
    }
    grid().view()->viewport()->update();
    showFoundCount();
    if (count > 0) {
        // Read again because the step may have changed it; the buttons must follow where the grid
        // really stands.
        const int now = grid().currentRow();
        if (now < count - 1) {
            m_next->setEnabled(true);
            m_next->setFocus();
        } else {
            m_next->setEnabled(false);
            focusCall(50);
        }
        m_previous->setEnabled(now > 0);
    }
    m_qslChanged = false;
}

void Dialog8::Previous()
{
    BusyPointer busy;
    emptySelection();
    const int row = grid().currentRow();
    // False on the first row, without a current row and when the row lies beyond the hits; the
    // grid then stays where it is.
    const bool moved = row > 0 && row < rowCount();
    if (moved) {
        grid().setCurrentRow(row - 1);
        m_next->setEnabled(true);
    }
    grid().view()->viewport()->update();
    showFoundCount();
    // Landing on the first contact leaves Previous on; the next click only
    // turns it off.
    m_previous->setEnabled(moved);
    m_qslChanged = false;
}

void Dialog8::SetPN()
{
    m_qslSent->setEditText(QStringLiteral("P"));
    m_qslReceived->setEditText(QStringLiteral("N"));
    m_export->setChecked(true);
    // setEditText does not count as an operator's choice, so the stamp is marked pending here.
    // Nothing is written until Save or Done.
    m_qslChanged = true;
}

bool Dialog8::writeStamp()
{
    LogGrid &g = grid();
    // Taken before the refresh below: the row number may change with it, but the id still finds
    // the same contact.
    const qint64 id = g.currentId();
    QString error;
    // Writes whatever the boxes hold, whether or not a change is pending, since Save calls this
    // without looking at m_qslChanged.
    const StampResult r = WriteQslStamp(m_g.Log.path(), id, stamp(), &error);
    if (r == StampResult::Failed) {
        // The stamp stays pending so that Done asks again.
        message(QStringLiteral("The QSL status could not be saved.\n\n") + error,
                QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    m_qslChanged = false;
    // Any other outcome is no failure: the stamp is settled, Done may close, and with nothing
    // written the grid needs no refresh.
    if (r != StampResult::Written)
        return true;
    ContactsWritten(m_g.Log, GridListing::AlreadyListed);
    // Refreshing and going back to the contact is not a move by the operator, so both steps run
    // inside one call without row effects.
    g.withoutRowEffects([&g, id] {
        g.model().refresh();
        g.setCurrentRow(g.model().rowOfId(id));
    });
    return true;
}

void Dialog8::Save()
{
    writeStamp();
}

void Dialog8::Done()
{
    // Cancel and a failed write both return before m_closing is set, so the dialog carries on as
    // if Done had not been pressed. No closes it without writing the stamp.
    if (m_qslChanged) {
        const int answer =
            message(QStringLiteral("Save QSL/Export settings?"), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        // A stamp that could not be written keeps the dialog open.
        if (answer == QMessageBox::Yes && !writeStamp())
            return;
    }
    // Set before the dialog goes away, so that a reject or close event arriving on the way out
    // does not repeat finishClosing.
    m_closing = true;
    finishClosing();
    QDialog::done(QDialog::Accepted);
}

void Dialog8::reject()
{
    // QDialog::closeEvent calls reject() on a visible dialog. Without this branch the close box
    // would end up in Done and ask its question after all. Escape arrives with m_closing unset and
    // is treated like the Done button.
    if (m_closing) {
        QDialog::reject();
        return;
    }
    Done();
}

void Dialog8::closeEvent(QCloseEvent *event)
{
    // The close box asks nothing and drops an unwritten stamp.
    if (!m_closing) {
        // Must be set before QDialog::closeEvent, which comes back through reject().
        m_closing = true;
        finishClosing();
    }
    QDialog::closeEvent(event);
}

void Dialog8::finishClosing()
{
    if (m_selectionEmptied) {
        // The search left no rows chosen by the operator; the current row
        // stays where the search put it.
        grid().view()->clearSelection();
    }
    // Keeps the inside of the window in twips, the same corner that placeOnScreen restores with
    // setGeometry; the frame's corner would make the dialog wander by the frame's width at each
    // opening.
    m_g.places().keepCorner(PlacedWindow::Search, qRound(double(geometry().x()) * TwipsPerPixel),
                            qRound(double(geometry().y()) * TwipsPerPixel));
}

bool Dialog8::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_callLabel && event->type() == QEvent::Shortcut) {
        // Alt+C: the call box, its text chosen.
        focusCall(50);
        // Handled here, so QLabel does not also move the focus to its buddy.
        return true;
    }
    if (watched == m_call && event->type() == QEvent::FocusIn && !IsPopupFocusChange(event)) {
        // A menu popping up over the box and giving the focus back is no entry.
        const int length = std::exchange(m_focusSelection, 20);
        // A mouse click puts the cursor where the operator pointed, so no selection is made over
        // it. Tabbing into "K1ABC" selects all 5 characters, while a longer text has its first 20
        // selected.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
            // After the box's own selection on focus.
            QMetaObject::invokeMethod(
                this, [this, length] { selectCallText(length); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

int Dialog8::message(const QString &text, int icon, int buttons) const
{
    // The message box needs a writable parent widget, while fields of the dialog stay unchanged;
    // hence the cast in a const method. The result is the button pressed, which Done compares with
    // Yes and Cancel.
    return m_log.services().messageBox(const_cast<Dialog8 *>(this), text, icon, buttons);
}

bool ShowFindQso(Globals &g, LogWindowPort &log)
{
    // Lives on the stack while exec() blocks, so `g` and `log`, which it holds by reference,
    // outlast it. The result is true however the dialog was closed.
    Dialog8 dialog(g, log, log.portWidget().window());
    dialog.exec();
    return true;
}

} // namespace velorin::findqso
