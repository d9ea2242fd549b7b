#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <functional>

class QTextEdit;

namespace velorin::modes {

// The receive pane of a modem window: decoded characters appended in the
// received colour, call signs coloured by the worked-before test when the
// character after them ends the word, the own transmission's echo in the
// sent colour. A reader scrolled up is not pulled down by new text. The
// pane keeps the newest 100,000 characters or so of a long session.
class ReceivePane : public QObject
{
    Q_OBJECT
public:
    // The call-sign test (which may add the call to a grab list) and the
    // worked-before test; a word of 4 to 11 characters is offered.
    class CallWords
    {
    public:
        virtual ~CallWords() = default;
        virtual bool isCallSign(const QString &word) = 0;
        virtual bool isWorkedBefore(const QString &call) = 0;
    };

    ReceivePane(QTextEdit *pane, CallWords &words, QObject *parent = nullptr);

    QColor textColour = Qt::black;
    QColor sentColour = Qt::red;
    QColor callColour = Qt::green;
    QColor workedColour = Qt::blue;
    // How near the end (in scroll units) still counts as the end.
    int endSlack = 0;

    // Both take the caret to the end first.
    // A received character: a carriage return is not shown; a line feed
    // starts a new line.
    void receive(QChar c);
    // A character of the own transmission, shown whatever it is.
    void echo(QChar c);

    // Whether the pane shows the end of its text.
    bool atBottom() const;
    // The word around a text position, parted by the word boundary set,
    // with its start.
    QString wordAt(int position, int *start = nullptr) const;
    // Empties the pane.
    void clear();

private:
    void insert(QChar c, const QColor &colour, bool received);
    void testWord();

    QTextEdit *m_pane;
    CallWords &m_words;
    QTextCharFormat m_format;
    bool m_lastWasCr = false;
};

} // namespace velorin::modes
