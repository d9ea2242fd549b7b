#include "main/core/alertqueues.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// A rule pass and a watch scan in one turn queue many entries: each kind
// is told once, on the next turn, and only where something was queued.
TEST(AlertQueues, ABurstIsToldOnceOnTheNextTurn)
{
    AlertQueues queues;
    QSignalSpy announced(&queues, &AlertQueues::announcementsQueued);
    QSignalSpy popped(&queues, &AlertQueues::popupsQueued);
    QSignalSpy due(&queues, &AlertQueues::mailDue);
    QSignalSpy waiting(&queues, &AlertQueues::mailWaiting);
    queues.announce(QStringLiteral("K1ABC"));
    queues.announce(QStringLiteral("~W2"), AlertQueues::AnnounceDestination::Phone);
    queues.queuePopups(QStringLiteral("|K1ABC|14025.00|"));
    queues.queuePopups(QString());
    queues.queueMail(QStringLiteral("K1ABC on 14025.00\r\n"));
    queues.sendMailNow();
    queues.sendMailNow();
    EXPECT_EQ(announced.count() + popped.count() + due.count(), 0)
        << "the writers' turn ends first";
    QCoreApplication::processEvents();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(popped.count(), 1);
    EXPECT_EQ(due.count(), 1);
    EXPECT_EQ(waiting.count(), 0);
    EXPECT_EQ(queues.announcements(), QStringLiteral("K1ABC~W2"));
    EXPECT_EQ(queues.announceDestination(), AlertQueues::AnnounceDestination::Phone);

    // Nothing queued, nothing told; the next entry is told on its own turn.
    queues.announce(QString());
    queues.mailSent(queues.mail().size());
    queues.sendMailAfterTest();
    QCoreApplication::processEvents();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(waiting.count(), 0);
    queues.announceTone();
    QCoreApplication::processEvents();
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(queues.announcements(), QStringLiteral("|")) << "the tone stands alone";
}

// Consumers take from the front; an own spot's mail goes ahead of the rules'.
TEST(AlertQueues, TakersConsumeAndAnOwnSpotLeadsTheMail)
{
    AlertQueues queues;
    queues.announce(QStringLiteral("K1ABC W2XYZ"));
    const QString first = queues.takeAnnouncements([](QString &q) {
        const QString word = q.section(QLatin1Char(' '), 0, 0);
        q.remove(0, word.size() + 1);
        return word;
    });
    EXPECT_EQ(first, QStringLiteral("K1ABC"));
    EXPECT_EQ(queues.announcements(), QStringLiteral("W2XYZ"));
    // Each writer leads with "|"; waiting pairs and new ones make one list.
    queues.queuePopups(QStringLiteral("|A|14025.00|"));
    queues.queuePopups(QStringLiteral("|B|7012.00|"));
    EXPECT_EQ(queues.takePopups(), QStringLiteral("|A|14025.00|B|7012.00|"));
    EXPECT_TRUE(queues.popups().isEmpty());

    queues.queueMail(QStringLiteral("rule\r\n"));
    queues.queueMailFirst(QStringLiteral("own\r\n"));
    EXPECT_EQ(queues.mail(), QStringLiteral("own\r\nrule\r\n"));
    queues.queueMail(QStringLiteral("later\r\n"));
    queues.mailSent(11); // what one sending took
    EXPECT_EQ(queues.mail(), QStringLiteral("later\r\n"));
    // A line put ahead while a sending is out stays when it has gone.
    EXPECT_EQ(queues.mailForSending(), QStringLiteral("later\r\n"));
    queues.queueMailFirst(QStringLiteral("own\r\n"));
    queues.queueMail(QStringLiteral("last\r\n"));
    queues.mailSent(7);
    EXPECT_EQ(queues.mail(), QStringLiteral("own\r\nlast\r\n"));
}

} // namespace
