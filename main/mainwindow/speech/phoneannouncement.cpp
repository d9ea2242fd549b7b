/*
 * Reads spot announcements from a compact text in which letters and digits stand for themselves
 * and marks for set words, bands or sound files. Both readers consume the caller's queue from the
 * front: one takes a single step and names a recorded clip, the other empties the queue into one
 * phrase. Either sets stopAfterFile on "~" and neither clears it, so resetting the flag is up to
 * the caller.
 */
#include "main/mainwindow/speech/phoneannouncement.h"

#include "main/core/speechtext.h"

namespace velorin {

namespace {

// "!20 rest": the band number up to the next blank; the queue keeps "+rest".
int takeBand(QString &queue)
{
    // The "!" is already gone. "20 |K" returns 20 and leaves "+|K", so the next step says
    // "meters". Without a blank the whole rest is taken as the number, and text that is no number
    // gives 0.
    const qsizetype space = queue.indexOf(QLatin1Char(' '));
    const QString number = space < 0 ? queue : queue.left(space);
    queue = QLatin1Char('+') + (space < 0 ? QString() : queue.mid(space + 1));
    return number.toInt();
}

// "*name*rest": the file name; the queue keeps what follows it.
QString takeFile(QString &queue)
{
    // Without a closing "*" the whole rest is the name and the queue ends up empty.
    const qsizetype end = queue.indexOf(QLatin1Char('*'));
    const QString name = end < 0 ? queue : queue.left(end);
    queue = end < 0 ? QString() : queue.mid(end + 1);
    return name;
}

} // namespace

AnnouncementClip TakeAnnouncementClip(QString &queue, bool &stopAfterFile)
{
    AnnouncementClip out;
    if (queue.isEmpty())
        return out;
    const QChar c = queue.at(0).toUpper();
    queue.remove(0, 1);
    const ushort code = c.unicode();
    auto clip = [&](int table, int number) {
        out.kind = AnnouncementClip::Kind::Clip;
        out.table = table;
        out.clip = number;
    };
    if (code >= 65 && code <= 122) {
        // "A" (65) is clip 1 and "K" (75) clip 11; "[" (91) falls in this range too and gives 27.
        clip(1, code - 64);
    } else if (code >= 48 && code <= 62) {
        // "0" is clip 1 and "9" clip 10; codes 58 to 62 run on to 11 to 15.
        clip(2, code - 47);
    } else if (c == QLatin1Char('!')) {
        static const int bands[][2] = {{160, 20}, {80, 21}, {40, 22}, {30, 23}, {20, 24},
                                       {17, 25},  {15, 26}, {12, 27}, {10, 28}};
        const int band = takeBand(queue);
        // Stays 33 for a band outside the table, such as 6.
        int number = 33;
        for (const auto &b : bands)
            if (b[0] == band)
                number = b[1];
        clip(2, number);
    } else if (c == QLatin1Char('\'')) {
        // Removes the later apostrophes too, so this clip comes once for all that is queued.
        queue.remove(QLatin1Char('\''));
        clip(2, 15);
    } else if (c == QLatin1Char('+')) {
        clip(2, 29);
    } else if (c == QLatin1Char('-')) {
        clip(2, 18);
    } else if (c == QLatin1Char('.')) {
        clip(2, 12);
    } else if (c == QLatin1Char('/')) {
        clip(2, 11);
    } else if (c == QLatin1Char('|')) {
        queue.remove(QLatin1Char('|'));
        clip(2, 36);
    } else if (c == QLatin1Char('~')) {
        // Yields no clip: the kind stays None and only the flag changes.
        stopAfterFile = true;
    } else if (c == QLatin1Char('*')) {
        out.kind = AnnouncementClip::Kind::File;
        out.file = TakeClipFileMarker(queue);
    }
    return out;
}

QString TakeAnnouncementMarkup(QString &queue, bool &stopAfterFile,
                               const std::function<void(const QString &file)> &playFile)
{
    const QString p = SpeechPause();
    QString phrase;
    while (!queue.isEmpty()) {
        const QChar c = queue.at(0);
        queue.remove(0, 1);
        const ushort code = c.unicode();
        QString w;
        // "[" lies inside this range but has its own words further down.
        if (code >= 48 && code <= 122 && c != QLatin1Char('[')) {
            w = SpellCallPhonetically(QString(c));
        } else if (c == QLatin1Char('!')) {
            static const char *const words[][2] = {
                {"10", "ten"},       {"12", "twelve"}, {"15", "fifteen"},
                {"17", "seventeen"}, {"20", "twenty"}, {"30", "thirty"},
                {"40", "forty"},     {"80", "eighty"}, {"160", "one sixty"}};
            // A band without a word still leaves " on ", followed by "meters" from the "+" that
            // takeBand puts back.
            const QString band = QString::number(takeBand(queue));
            w = p + QStringLiteral(" on ");
            for (const auto &row : words)
                if (band == QLatin1String(row[0]))
                    w += QLatin1String(row[1]);
        } else if (c == QLatin1Char('\'')) {
            w = p + QStringLiteral("new DX") + p;
        } else if (c == QLatin1Char('+')) {
            w = QStringLiteral("meters") + p;
        } else if (c == QLatin1Char('-')) {
            w = QStringLiteral("dash");
        } else if (c == QLatin1Char('.')) {
            w = QStringLiteral("point");
        } else if (c == QLatin1Char('/')) {
            w = QStringLiteral("portable");
        } else if (c == QLatin1Char('[')) {
            w = p + QStringLiteral(" on ");
        } else if (c == QLatin1Char('|')) {
            w = QStringLiteral("beep");
        } else if (c == QLatin1Char('~')) {
            w = p;
            stopAfterFile = true;
        } else if (c == QLatin1Char('*')) {
            const QString name = takeFile(queue);
            // The name has left the queue even when it is not played, so it is never spelled out.
            if (!name.isEmpty() && !stopAfterFile && playFile)
                playFile(name);
        }
        phrase += QLatin1Char(' ') + w;
    }
    // Drops each "beep" that has something after it and keeps one at the very end: "|K|" gives "
    // Keylo beep".
    if (!phrase.trimmed().isEmpty())
        phrase.remove(QStringLiteral("beep "));
    return phrase;
}

} // namespace velorin
