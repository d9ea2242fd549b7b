#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QPoint;
class QTextEdit;

namespace velorin::modes {

class ReceivePane;

// The receive pane's pop-up menu: it opens on the word at the caret, its
// commands act on that word, and once it closes the caret goes back to the
// end of the pane, after the chosen command has run.
class ReceivePopup : public QObject
{
    Q_OBJECT

public:
    ReceivePopup(QMenu *menu, QTextEdit *pane, const ReceivePane &words);

    // Selects the word at the caret and opens the menu at `globalPos`;
    // false, the menu shut, when no word stands there.
    bool openOnWord(const QPoint &globalPos);
    // The word the menu opened on while it is open; otherwise what the
    // reader selected in the pane.
    QString selectedText() const;

signals:
    // The menu has closed and the caret is back at the end.
    void closed();

private:
    QMenu *m_menu;
    QTextEdit *m_pane;
    const ReceivePane &m_words;
    QString m_word;
    bool m_open = false;
};

} // namespace velorin::modes
