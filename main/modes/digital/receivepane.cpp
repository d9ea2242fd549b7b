#include "main/modes/digital/receivepane.h"

#include "main/modes/digital/receivedcalls.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace velorin::modes {

namespace {

// Words longer than this are never call signs; the look back stops there.
constexpr int LongestWord = 11;
// What the pane keeps of a long session: its newest characters, the oldest
// let go a tenth at a time.
constexpr int KeptCharacters = 100000;

} // namespace

ReceivePane::ReceivePane(QTextEdit *pane, CallWords &words, QObject *parent)
    : QObject(parent), m_pane(pane), m_words(words)
{}

bool ReceivePane::atBottom() const
{
    const QScrollBar *bar = m_pane->verticalScrollBar();
    return bar->value() >= bar->maximum() - endSlack;
}

void ReceivePane::receive(QChar c)
{
    if (c == QLatin1Char('\r') || c.isNull())
        return;
    insert(c, textColour, true);
}

void ReceivePane::echo(QChar c)
{
    if (c.isNull())
        return;
    insert(c, sentColour, false);
}

void ReceivePane::insert(QChar c, const QColor &colour, bool received)
{
    QScrollBar *bar = m_pane->verticalScrollBar();
    const bool bottom = atBottom();
    const int saved = bar->value();
    m_pane->setUpdatesEnabled(false);
    QTextCursor cursor(m_pane->document());
    cursor.movePosition(QTextCursor::End);
    m_format.setForeground(colour);
    // A carriage return makes the new line; the line feed after it is
    // part of the same line break.
    const bool lfAfterCr = c == QLatin1Char('\n') && m_lastWasCr;
    m_lastWasCr = c == QLatin1Char('\r');
    if (!lfAfterCr)
        cursor.insertText(QString(c), m_format);
    if (received && EndsReceivedWord(c))
        testWord();
    if (const int held = m_pane->document()->characterCount() - 1;
        held > KeptCharacters + KeptCharacters / 10) {
        QTextCursor front(m_pane->document());
        front.setPosition(held - KeptCharacters, QTextCursor::KeepAnchor);
        front.removeSelectedText();
    }
    // The caret ends after the new text: a reader's selection ends there.
    cursor.movePosition(QTextCursor::End);
    if (const QTextCursor caret = m_pane->textCursor();
        caret.hasSelection() || caret.position() != cursor.position())
        m_pane->setTextCursor(cursor);
    bar->setValue(bottom ? bar->maximum() : saved);
    m_pane->setUpdatesEnabled(true);
}

void ReceivePane::testWord()
{
    const QTextDocument *doc = m_pane->document();
    const int wordEnd = doc->characterCount() - 2; // the character just added
    // The word around the character before it: after a full stop, the
    // word the full stop ended.
    const int caret = wordEnd - 1;
    if (caret < 0)
        return;
    int start = caret;
    while (start > 0 && caret - start <= LongestWord && !PartsWords(doc->characterAt(start - 1)))
        --start;
    int end = caret;
    while (end < wordEnd && !PartsWords(doc->characterAt(end)))
        ++end;
    const int length = end - start;
    if (length < 4 || length > LongestWord)
        return;
    QString word;
    for (int i = start; i < end; ++i)
        word += doc->characterAt(i);
    if (!m_words.isCallSign(word))
        return;
    const bool worked = m_words.isWorkedBefore(word);
    QTextCursor cursor(m_pane->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(worked ? workedColour : callColour);
    cursor.mergeCharFormat(f);
}

QString ReceivePane::wordAt(int position, int *start) const
{
    const QTextDocument *doc = m_pane->document();
    const int last = doc->characterCount() - 1;
    int from = qBound(0, position, last);
    int to = from;
    while (from > 0 && !PartsWords(doc->characterAt(from - 1)))
        --from;
    while (to < last && !PartsWords(doc->characterAt(to)))
        ++to;
    if (start)
        *start = from;
    QString word;
    for (int i = from; i < to; ++i)
        word += doc->characterAt(i);
    return word;
}

void ReceivePane::clear()
{
    m_pane->clear();
    m_lastWasCr = false;
}

} // namespace velorin::modes
