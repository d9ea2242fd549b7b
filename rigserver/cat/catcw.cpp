/*
 * Turns queued CW text into "KY" commands and reads the K3's buffer answer. Both builders consume
 * the caller's queue, so each call continues where the last one stopped, and an empty result means
 * there was nothing to send.
 */
#include "rigserver/cat/catcw.h"

#include "rigserver/cat/catbytes.h"

namespace tavrix::cat {

std::optional<CWBufferReading> parseCWBufferReply(const QByteArray &reply)
{
    if (!reply.startsWith("TB"))
        return std::nullopt;
    CWBufferReading r;
    if (reply.size() <= 3)
        return r;
    // One digit of waiting count, two digits of text length, then the text: "TB205HELLO;" gives 2
    // waiting and "HELLO".
    r.waiting = int(leadingNumber(reply.mid(2, 1)));
    const int count = int(leadingNumber(reply.mid(3, 2)));
    if (count > 0)
        r.decoded = QString::fromLatin1(reply.mid(5, count));
    return r;
}

QByteArray nextK3CWCommand(QString &queue, bool remote, int cwIntervalMs, bool &more)
{
    more = false;
    if (queue.isEmpty())
        return {};
    QString text;
    if (remote || queue.size() < 16) {
        text = queue;
        queue.clear();
    } else {
        text = queue.left(15);
        queue.remove(0, 15);
        more = true;
    }
    QString command = QStringLiteral("KY ") + text + QLatin1Char(';');
    int at = int(command.indexOf(QLatin1Char('>')));
    // The speed change has to close the running KY and open another for the rest: "KY CQ>TEST;"
    // becomes "KY CQ;KS040;KYWTEST;".
    if (at >= 0)
        command = command.left(at) + QStringLiteral(";KS040;KYW") + command.mid(at + 1);
    at = int(command.indexOf(QLatin1Char('<')));
    if (at >= 0) {
        // An interval of 60 ms gives 1200 / 60 = 20, sent as KS020; the test keeps a zero interval
        // from dividing.
        const int wpm = cwIntervalMs > 0 ? 1200 / cwIntervalMs : 0;
        command = command.left(at) + QStringLiteral(";KS") +
                  QString::number(wpm).rightJustified(3, QLatin1Char('0')) +
                  QStringLiteral(";KYW") + command.mid(at + 1);
    }
    // Only the first mark of each kind switches the speed; further ones are dropped here so they
    // are not keyed.
    command.remove(QLatin1Char('<'));
    command.remove(QLatin1Char('>'));
    return command.toLatin1();
}

QByteArray nextKenwoodCWCommand(QString &queue, bool remote, bool ts590, bool &more)
{
    more = false;
    if (queue.isEmpty())
        return {};
    // The speed marks of a message (">" fast, "<" back) are the K3's and the
    // WinKeyer's; a Kenwood would take them for text to key.
    queue.remove(QLatin1Char('<'));
    queue.remove(QLatin1Char('>'));
    // A queue of nothing but speed marks is empty by now and must not produce a bare KY.
    if (queue.isEmpty())
        return {};
    const qsizetype take = remote ? queue.size() : ts590 ? 20 : 15;
    QString text = queue.left(take);
    queue.remove(0, text.size());
    more = !queue.isEmpty();
    if (ts590 && !remote) {
        // Blanks are dropped after the cut, so a 20-character piece with two leading blanks goes
        // out as 18 characters and 6 of padding.
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        text = text.leftJustified(24, QLatin1Char(' '));
    }
    return (QStringLiteral("KY ") + text + QLatin1Char(';')).toLatin1();
}

} // namespace tavrix::cat
