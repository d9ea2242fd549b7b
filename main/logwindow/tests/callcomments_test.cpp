/*
 * Checks the text CallCommentsText builds for a call from a small logbook, then its answers when
 * there is no logbook or the file cannot be read. "No comments", "no call" and "unreadable" must
 * stay three different results.
 */
#include "logbookfile.h"
#include "main/logwindow/callcomments.h"

#include <QFile>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

TEST(CallComments, TextOfTheCallsEarlierComments)
{
    TempFolder tmp;
    // 'dl1abc' is found for DL1ABC and the contact in log Other counts too, newest first; the
    // March contact's blank comment adds no entry.
    const QString logbook = LogbookWith(
        tmp, QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, comment) VALUES "
                            "('Main', 'dl1abc', '2026-01-01T10:00:00Z', 'first'), "
                            "('Other', 'DL1ABC', '2026-02-01T10:00:00Z', 'second'), "
                            "('Main', 'DL1ABC', '2026-03-01T10:00:00Z', '  ')"));
    ASSERT_FALSE(logbook.isEmpty());
    const struct
    {
        const char *call;
        const char *text;
    } cases[] = {
        {"DL1ABC", "01-Feb-2026 10:00: second\r\n\r\n01-Jan-2026 10:00: first\r\n\r\n"},
        {"G3XYZ", "No comments found for G3XYZ"},
        {"", "Comments"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CallCommentsText(logbook, QString::fromLatin1(c.call)),
                  QString::fromLatin1(c.text))
            << c.call;
    // No logbook: nothing to read, so no comments.
    EXPECT_EQ(CallCommentsText(QString(), QStringLiteral("DL1ABC")),
              QStringLiteral("No comments found for DL1ABC"));
    const QString broken = tmp.file(QStringLiteral("broken.db"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes carry no SQLite header, so the file exists but reading it fails.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(CallCommentsText(broken, QStringLiteral("DL1ABC")), std::nullopt);
    // An empty call gets its caption even from the unreadable file.
    EXPECT_EQ(CallCommentsText(broken, QString()), QStringLiteral("Comments"));
}

} // namespace
} // namespace velorin::testing
