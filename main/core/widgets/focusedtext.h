#pragma once

#include <QPointer>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace velorin {

// The text control an Edit command acts on, found from the widget with the
// focus: a line edit, the line edit of an editable combo box or of a spin
// box (the box itself holds the focus), a plain or a rich text edit (or its
// viewport). Anything else is no text control and every command does nothing.
class FocusedText
{
public:
    explicit FocusedText(QWidget *focus);

    bool isText() const { return !m_control.isNull(); }
    // The control as the window knows it: the combo box, the spin box, the
    // edit itself.
    QWidget *control() const { return m_control; }
    bool readOnly() const;
    QString text() const;
    QString selectedText() const;

    // The selection onto the clipboard as plain text, the clipboard emptied
    // first when `emptyFirst`.
    void copy(bool emptyFirst = true) const;
    // The selection onto the clipboard (not emptied first) and out of the text.
    void cut() const;
    // The clipboard's text in place of the selection, the caret behind it.
    void paste() const;
    // `text` in place of the selection, the caret behind it.
    void insert(const QString &text) const;
    void removeSelection() const;
    // The text selected from its start, `upTo` characters at most (all of
    // it when negative).
    void selectAll(int upTo = -1) const;
    // The whole text replaced (an undo to what the control held before).
    void setText(const QString &text) const;

private:
    QPointer<QWidget> m_control;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QTextEdit *m_rich = nullptr;
};

} // namespace velorin
