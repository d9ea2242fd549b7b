/*
 * Opens a menu on the word at the pane's caret, which it selects and remembers, and hands that
 * word to the menu's commands until the menu has closed. The closing work waits one turn of the
 * event loop after the hide, so a triggered command still reads the remembered word.
 */
#include "main/modes/digital/receivepopup.h"

#include "main/modes/digital/receivepane.h"

#include <QMenu>
#include <QTextEdit>
#include <QTimer>

namespace velorin::modes {

ReceivePopup::ReceivePopup(QMenu *menu, QTextEdit *pane, const ReceivePane &words)
    : QObject(menu), m_menu(menu), m_pane(pane), m_words(words)
{
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        // The triggered command runs after the hide.
        QTimer::singleShot(0, this, [this] {
            // Cleared before closed() goes out: a slot that asks selectedText() then gets the
            // pane's own selection, empty by now.
            m_open = false;
            QTextCursor end = m_pane->textCursor();
            end.movePosition(QTextCursor::End);
            m_pane->setTextCursor(end);
            emit closed();
        });
    });
}

bool ReceivePopup::openOnWord(const QPoint &globalPos)
{
    int start = 0;
    const QString word = m_words.wordAt(m_pane->textCursor().position(), &start);
    if (word.isEmpty()) {
        // No word, no menu: the caret goes back to the end all the same.
        m_pane->moveCursor(QTextCursor::End);
        return false;
    }
    QTextCursor c = m_pane->textCursor();
    c.setPosition(start);
    c.setPosition(start + int(word.size()), QTextCursor::KeepAnchor);
    m_pane->setTextCursor(c);
    m_word = word;
    m_open = true;
    m_menu->popup(globalPos);
    return true;
}

QString ReceivePopup::selectedText() const
{
    return m_open ? m_word : m_pane->textCursor().selectedText();
}

} // namespace velorin::modes
