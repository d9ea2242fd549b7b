#include "main/logwindow/entryfocus.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/conversions.h"
#include "main/core/focuscallstate.h"
#include "main/core/globals.h"
#include "main/core/speechtext.h"
#include "main/core/widgets/focusedtext.h"
#include "main/core/widgets/screentwips.h"
#include "main/logwindow/countylist.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryrules.h"
#include "main/radio/rigdesk.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace velorin {

EntryFocus::EntryFocus(Globals &g, const EntryFocusBoxes &boxes, const CallBoxMarks &marks)
    : m_g(g), m_e(boxes), m_marks(marks)
{}

QString EntryFocus::boxText(const QString &box) const
{
    return EntryBoxText(m_e.boxes.value(box));
}

bool EntryFocus::editedSinceEntered(const QString &box) const
{
    return m_undoBox != m_e.boxes.value(box) || boxText(box) != sUndoText;
}

bool EntryFocus::Calltext_GotFocus()
{
    m_marks.gridClicked = false;
    if (m_g.LogFromRadio &&
        EntryColour(m_e.boxes.value(QStringLiteral("Time_starttext"))) != EntryBlack &&
        m_g.focus().contactInProgress())
        return false;
    EnterEditField(&m_e.call, m_e.labels.value(QStringLiteral("Calltext")));
    sUndoText = m_e.call.text();
    m_undoBox = &m_e.call;
    m_marks.startNow = !m_e.call.text().isEmpty() && !m_marks.changeBypass;
    m_marks.changeBypass = false;
    return true;
}

void EntryFocus::Calltext_LostFocus()
{
    m_g.focus().showWorkedBefore(m_e.call.text());
    // Towards the grid, or a call from the history panel: no look-up.
    if (m_marks.gridClicked || m_marks.changeBypass)
        return;
    // Country and heading found while typing stay.
    const QString call = m_e.call.text();
    if (!call.isEmpty() && m_g.LogLookupType == 2 && m_marks.startNow) {
        if (call.size() > 2 && !call.contains(QLatin1Char('*')))
            m_g.focus().setCall(call);
        emit lookUpWanted();
    }
    if (m_g.contestSerial().value() > 0)
        emit editFieldWanted(QStringLiteral("serial_sent"),
                             QString::number(m_g.contestSerial().value()));
}

void EntryFocus::speakKey(int key)
{
    if (!m_g.Sound.speechAvailable() || !m_g.SpeakControl.contains(QLatin1String("|al|")))
        return;
    // Letter keys report the capital's code and the number row the digit's.
    if (key < 0x20 || key > 0x7E)
        return;
    emit keyToSpeak(SpellCallPhonetically(QString(QChar(key)).toUpper()));
}

void EntryFocus::keyInBox(QObject *box, const QKeyEvent &key)
{
    if (box == &m_e.call)
        speakKey(key.key());
}

void EntryFocus::showYlInBoxColour()
{
    QWidget *yl = m_e.boxes.value(QStringLiteral("YLCheck"));
    if (!yl)
        return;
    QPalette p = yl->palette();
    p.setColor(QPalette::Window, canvas::ColourFromNumber(m_e.boxColour));
    yl->setPalette(p);
}

void EntryFocus::enterInBox(const QWidget *box)
{
    // The YL box keeps the focus when Enter only looks the call up: black
    // would still mark it as being edited.
    if (box && box == m_e.boxes.value(QStringLiteral("YLCheck")))
        showYlInBoxColour();
}

void EntryFocus::boxGotFocus(const QString &box)
{
    // The box selects its text as it gets the focus; the clock must not select
    // it again under keys already typed.
    oLastActiveControl = m_e.boxes.value(box);
    if (box == QLatin1String("Calltext")) {
        // The call of a started contact is not selected, also not by the
        // box's own selection on Tab: a key typed would replace it.
        QTimer::singleShot(0, &m_e.call,
                           Calltext_GotFocus() ? &QLineEdit::selectAll : &QLineEdit::deselect);
        return;
    }
    if (box == QLatin1String("His_RSTtext"))
        bHisRSTHasFocus = true;
    if (box == QLatin1String("My_RSTtext"))
        bMyRSTHasFocus = true;
    QWidget *w = m_e.boxes.value(box);
    if (box == QLatin1String("YLCheck")) {
        // The check box has no text to select: black marks its focus.
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::black);
        w->setPalette(p);
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (box == QLatin1String("His_Nametext"))
            e->setText(ToProperCase(e->text()));
        QTimer::singleShot(0, e, &QLineEdit::selectAll);
    }
    // Every box with a text remembers it for the Edit menu's undo: the list
    // boxes as much as the text boxes.
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
        sUndoText = EntryBoxText(w);
        m_undoBox = w;
    }
    // The list boxes, the comment box, the export flag and the amplifier box
    // have no entry step: they neither move the entry area nor start the
    // contact.
    if (qobject_cast<QComboBox *>(w) || box == QLatin1String("Text1") ||
        box == QLatin1String("Export_Flagtext") || box == QLatin1String("Amplifiertext"))
        return;
    // The entry area follows the focus.
    EnterEditField(w, m_e.labels.value(box));
    // The start is stamped when the operator moves on from a typed call.
    if (!m_e.call.text().isEmpty() && m_marks.startNow && m_g.LogStartTimeType == 1 &&
        boxText(box) != m_e.call.text()) {
        m_marks.startNow = false;
        m_g.focus().setContactInProgress(true);
        emit contactStarted();
    }
}

void EntryFocus::boxLostFocus(const QString &box)
{
    auto *e = qobject_cast<QLineEdit *>(m_e.boxes.value(box));
    if (box == QLatin1String("Calltext"))
        return Calltext_LostFocus();
    if (box == QLatin1String("YLCheck"))
        return showYlInBoxColour();
    if (box == QLatin1String("His_Nametext") || box == QLatin1String("QTHtext"))
        e->setText(ToProperCase(e->text()));
    else if (box == QLatin1String("IOTAtext"))
        e->setText(e->text().toUpper());
    else if (box == QLatin1String("Statetext")) {
        Statetext_Validate();
        e->setText(e->text().toUpper());
    } else if (box == QLatin1String("His_RSTtext"))
        bHisRSTHasFocus = false;
    else if (box == QLatin1String("My_RSTtext"))
        bMyRSTHasFocus = false;
    else if (box == QLatin1String("Rx_Frequencytext"))
        emit frequencyBoxLeft(false);
    else if (box == QLatin1String("Tx_Frequencytext"))
        emit frequencyBoxLeft(true);
    else if (box == QLatin1String("TX_Powertext") && !e->text().isEmpty())
        radio::RigDesk(m_g).rigPower(e->text());
}

void EntryFocus::Statetext_Validate()
{
    if (!m_e.county || !m_e.county->currentText().isEmpty())
        return;
    const QString st = boxText(QStringLiteral("Statetext")).trimmed();
    m_e.county->clear();
    if (st.size() != 2)
        return;
    m_e.county->addItems(CountiesOfState(m_g.DataPath, st));
    m_e.county->setCurrentIndex(-1);
    m_e.county->setEditText(QString());
}

void EntryFocus::UndoText()
{
    // The box with the focus now gets back what it held when it got it; a
    // control without a text (the YL box, the grid) is left alone.
    const FocusedText active(m_e.window.focusWidget());
    if (active.isText() && active.control() == m_undoBox)
        active.setText(sUndoText);
}

void EntryFocus::focusMoved()
{
    QWidget *active = QApplication::focusWidget();
    if (!active || !m_e.window.isAncestorOf(active))
        return;
    // A list box's editor stands for its list box.
    if (auto *c = qobject_cast<QComboBox *>(active->parentWidget()); c && c->lineEdit() == active)
        active = c;
    if (active != oLastActiveControl) {
        oLastActiveControl = active;
        if (auto *e = qobject_cast<QLineEdit *>(active))
            e->selectAll();
        else if (auto *c = qobject_cast<QComboBox *>(active); c && c->lineEdit())
            c->lineEdit()->selectAll();
    }
    if (m_g.Sound.speechAvailable() && m_g.SpeakControl.contains(QLatin1String("|al|")) &&
        active->objectName() != sLastSpokenControl) {
        sLastSpokenControl = active->objectName();
        emit controlToSpeak(sLastSpokenControl.toLower());
    }
}

void EntryFocus::EnterEditField(QWidget *box, QWidget *label)
{
    if (!label || !box || !m_e.area.isAncestorOf(box))
        return;
    // The field's label comes into view, with 200 twips before it.
    const int leftTw = ScreenPixelsToTwips(m_e.window, label->x());
    m_e.view.horizontalScrollBar()->setValue(
        leftTw < 400 ? 0 : ScreenTwipsToPixels(m_e.window, leftTw - 200));
}

} // namespace velorin
