/*
 * Lets the Edit commands treat several kinds of Qt text widget as one. The constructor sorts the
 * focused widget into a line, plain or rich pointer, of which at most one is set, and into
 * `m_control`, the widget the window knows. The methods try line, then plain, and take rich as
 * what remains, which holds only while `m_control` is set. That one is a guarded pointer and turns
 * null when the control is destroyed; the three others do not.
 */
#include "main/core/widgets/focusedtext.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace velorin {

FocusedText::FocusedText(QWidget *focus)
{
    // A null focus passes through: every cast below gives null and the object stays without a
    // control.
    QWidget *w = focus;
    // A text edit's viewport stands for its edit.
    if (auto *area = w ? qobject_cast<QAbstractScrollArea *>(w->parentWidget()) : nullptr;
        area && area->viewport() == w)
        w = area;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        m_line = e;
        QWidget *owner = e->parentWidget();
        auto *combo = qobject_cast<QComboBox *>(owner);
        // The parent's type is not enough for a combo box: the edit must also be the one the box
        // uses for its own text.
        const bool ownsIt =
            (combo && combo->lineEdit() == e) || qobject_cast<QAbstractSpinBox *>(owner);
        m_control = ownsIt ? owner : e;
    } else if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit()) {
        // A combo box that is not editable has no line edit and so counts as no text control.
        m_line = c->lineEdit();
        m_control = c;
    } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
        // The spin box keeps its line edit to itself: its only child edit.
        m_line = s->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        // Without an inner edit the control stays null too, so that a set `m_control` means one of
        // the three pointers is set.
        if (m_line)
            m_control = s;
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        m_plain = p;
        m_control = p;
    } else if (auto *r = qobject_cast<QTextEdit *>(w)) {
        m_rich = r;
        m_control = r;
    }
}

bool FocusedText::readOnly() const
{
    // Counts as read-only, so a caller that checks only this changes nothing.
    if (!m_control)
        return true;
    if (m_line)
        return m_line->isReadOnly();
    return m_plain ? m_plain->isReadOnly() : m_rich->isReadOnly();
}

QString FocusedText::text() const
{
    if (!m_control)
        return {};
    if (m_line)
        return m_line->text();
    return m_plain ? m_plain->toPlainText() : m_rich->toPlainText();
}

QString FocusedText::selectedText() const
{
    if (!m_control)
        return {};
    if (m_line)
        return m_line->selectedText();
    QString t =
        m_plain ? m_plain->textCursor().selectedText() : m_rich->textCursor().selectedText();
    // A text cursor marks its line ends with the paragraph separator.
    return t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void FocusedText::copy(bool emptyFirst) const
{
    QClipboard *board = QApplication::clipboard();
    if (!m_control || !board)
        return;
    if (emptyFirst)
        board->clear();
    board->setText(selectedText());
}

void FocusedText::cut() const
{
    // An empty selection stops here, as the copy would otherwise replace the clipboard's content
    // with empty text.
    if (!m_control || readOnly() || selectedText().isEmpty())
        return;
    copy(false);
    removeSelection();
}

void FocusedText::paste() const
{
    if (const QClipboard *board = QApplication::clipboard())
        insert(board->text());
}

void FocusedText::insert(const QString &text) const
{
    if (!m_control || readOnly())
        return;
    if (m_line)
        m_line->insert(text);
    else if (m_plain)
        m_plain->insertPlainText(text);
    else
        m_rich->insertPlainText(text);
}

void FocusedText::removeSelection() const
{
    if (!m_control || readOnly())
        return;
    if (m_line) {
        // Without a selection del() would delete the character to the right of the caret.
        if (m_line->hasSelectedText())
            m_line->del();
    } else {
        // textCursor() returns a copy, so the changed cursor is handed back for the edit to show
        // its caret there.
        QTextCursor c = m_plain ? m_plain->textCursor() : m_rich->textCursor();
        c.removeSelectedText();
        m_plain ? m_plain->setTextCursor(c) : m_rich->setTextCursor(c);
    }
}

void FocusedText::selectAll(int upTo) const
{
    const int length = int(text().size());
    // For a text of 5 characters, `upTo` 3 selects 3, while 9 and -1 both select 5.
    const int n = upTo < 0 ? length : std::min(length, upTo);
    if (m_line) {
        m_line->setSelection(0, n);
    } else if (m_plain || m_rich) {
        QTextCursor c = m_plain ? m_plain->textCursor() : m_rich->textCursor();
        c.setPosition(0);
        // The anchor stays at 0 and the caret ends at `n`.
        c.setPosition(n, QTextCursor::KeepAnchor);
        m_plain ? m_plain->setTextCursor(c) : m_rich->setTextCursor(c);
    }
}

void FocusedText::setText(const QString &text) const
{
    if (!m_control || readOnly())
        return;
    if (auto *c = qobject_cast<QComboBox *>(m_control.data())) {
        // An entry with exactly this text becomes the current one, so index and text agree; other
        // text goes into the edit field only.
        if (const int i = c->findText(text, Qt::MatchExactly); i >= 0)
            c->setCurrentIndex(i);
        c->setEditText(text);
    } else if (m_line) {
        m_line->setText(text);
    } else if (m_plain) {
        m_plain->setPlainText(text);
    } else {
        m_rich->setPlainText(text);
    }
}

} // namespace velorin
