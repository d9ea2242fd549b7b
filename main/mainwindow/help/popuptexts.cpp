/*
 * Reads a topic file into a hash from lower-cased "form.control" names to texts, and finds which
 * file to read. fromFile loads and decodes, fromText cuts the rows into topics, and text looks one
 * up by the same kind of key.
 */
#include "main/mainwindow/help/popuptexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/filecase.h"

namespace velorin {

namespace {

// A topic file is a few dozen kilobytes; anything far larger is no topic file.
constexpr qint64 kLargestFile = 1024 * 1024;

QString Key(const QString &topic)
{
    return topic.toLower();
}

} // namespace

PopupTexts PopupTexts::fromFile(const QString &path)
{
    QFile file(path);
    // A missing file has size 0 and is turned away by open instead.
    if (file.size() > kLargestFile || !file.open(QIODevice::ReadOnly))
        return {};
    return fromText(QString::fromUtf8(file.readAll()));
}

PopupTexts PopupTexts::fromText(const QString &text)
{
    PopupTexts texts;
    QString topic;
    QStringList lines;
    bool inTopic = false;
    // Closes the topic read so far. Blank rows go at both ends but stay inside, and the rows are
    // cleared even when the topic is dropped, or they would run into the next one.
    const auto finish = [&] {
        while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
            lines.removeLast();
        while (!lines.isEmpty() && lines.constFirst().trimmed().isEmpty())
            lines.removeFirst();
        if (inTopic && !topic.isEmpty() && !lines.isEmpty() && !texts.m_topics.contains(Key(topic)))
            texts.m_topics.insert(Key(topic), lines.join(QLatin1Char('\n')));
        lines.clear();
    };
    QString all = text;
    // The mark is not white space, so trimmed() would leave it and a .topic on the first row would
    // go unseen.
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    const QStringList rows = all.split(QLatin1Char('\n'));
    for (QString row : rows) {
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        const QString trimmed = row.trimmed();
        // ".topic" alone has size 6 and opens a nameless topic, which finish drops; ".topicality"
        // has a letter at index 6 and stays text.
        if (trimmed.startsWith(QLatin1String(".topic"), Qt::CaseInsensitive) &&
            (trimmed.size() == 6 || trimmed.at(6).isSpace())) {
            finish();
            inTopic = true;
            topic = trimmed.mid(6).trimmed();
            continue;
        }
        if (inTopic)
            lines << row.trimmed();
    }
    // No .topic row follows the last topic to close it.
    finish();
    return texts;
}

QString PopupTexts::text(const QString &form, const QString &control) const
{
    if (form.isEmpty() || control.isEmpty())
        return {};
    return m_topics.value(Key(form + QLatin1Char('.') + control));
}

QString PopupTextPath(const QString &helpFolder)
{
    if (!helpFolder.isEmpty()) {
        const QString own =
            platform::FindPathAnyCase(QDir(helpFolder).filePath(QLatin1String(kPopupTextFile)));
        if (QFileInfo(own).isFile())
            return own;
    }
    return QStringLiteral(":/help/") + QLatin1String(kPopupTextFile);
}

} // namespace velorin
