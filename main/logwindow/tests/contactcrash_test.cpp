#include "logwindowfixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>

namespace velorin::testing {
namespace {

class ContactCrash : public LogWindowTest
{};

// A writer killed at any moment leaves a sound logbook: every contact it
// reported stored is there and whole, and no row is half written.
TEST_F(ContactCrash, KilledWriterLeavesOnlyWholeContacts)
{
    QRandomGenerator random(20261217);
    qint64 reported = 0;
    for (int round = 0; round < 5; ++round) {
        QProcess writer;
        writer.setProgram(QStringLiteral(CONTACT_WRITER));
        writer.setArguments({g.Log.path()});
        writer.start();
        ASSERT_TRUE(writer.waitForStarted());
        // Kill it after a random number of its reports, between two of them
        // or in the middle of the next insert.
        const int killAfter = 1 + int(random.bounded(40));
        int seen = 0;
        while (seen < killAfter) {
            if (!writer.canReadLine())
                ASSERT_TRUE(writer.waitForReadyRead(10000));
            while (writer.canReadLine()) {
                const QByteArray line = writer.readLine();
                ASSERT_TRUE(line.startsWith("stored ")) << line.toStdString();
                ++seen;
            }
        }
        writer.kill();
        writer.waitForFinished();
        reported += seen;
        // The writer's later reports that were still in the pipe.
        while (writer.canReadLine())
            if (writer.readLine().startsWith("stored "))
                ++reported;

        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
    }
    const auto stored = rows();
    EXPECT_GE(stored.size(), reported);
    for (const QVariantMap &r : stored) {
        const QString n = r["call"].toString().mid(1).chopped(1);
        EXPECT_EQ(r["his_name"], QStringLiteral("Name ") + n);
        EXPECT_EQ(r["qth"], QStringLiteral("QTH ") + n);
        EXPECT_TRUE(r["comment"].toString().endsWith(n));
        EXPECT_EQ(r["comment"].toString().size(), 2000 + n.size());
        EXPECT_EQ(r["band"], QStringLiteral("20M"));
    }
}

} // namespace
} // namespace velorin::testing
