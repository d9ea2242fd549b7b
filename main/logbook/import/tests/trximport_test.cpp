/*
 * Checks the import of TRX Manager logs in three parts: the frequency conversion, the copying of
 * rows into MainLog, and the opening of the database file. The copying tests hand TrxImport rows
 * from memory through testing::TrxRows, so they need no Jet database. Each then runs start and
 * runToEnd and reads the stored rows back with ImportFolder.
 */
#include "importfixture.h"
#include "main/logbook/import/trximport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace velorin {
namespace {

using testing::ImportFolder;

using Rows = testing::TrxRows;

TEST(TrxImport, FrequenciesInTenHertzUnits)
{
    const struct
    {
        const char *mhz;
        qint64 units;
    } cases[] = {{"14.025", 1402500},
                 {"14", 1400000},
                 {"0.1357", 13570},
                 {"7.0005", 700050},
                 {"14.0251234", 1402512},
                 // Digits below 10 Hz are cut off, not rounded.
                 {"14.074578", 1407457},
                 {"3.999995", 399999},
                 {"7,0749999", 707499},
                 {"", -1},
                 // As a comma-decimal locale writes them.
                 {"14,025", 1402500},
                 {"7,0005", 700050},
                 // The logbook's frequencies are 32-bit: the 24 GHz band is past them.
                 {"21474.83647", 2147483647},
                 {"21474.83648", -1},
                 {"24048.1", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(TrxFrequency(c.mhz), c.units) << c.mhz;
}

// The second row is sparse on purpose: most fields are absent, mode is empty and freq is null, so
// it shows what the import puts in for each of these.
TEST(TrxImport, CopiesEveryRowFieldByField)
{
    ImportFolder f;
    QList<QHash<QString, QVariant>> rows = {
        {{"call", "K1AB"},
         {"date_on", "2024-01-15 12:30:00"},
         {"date_off", "2024-01-15 12:34:56"},
         {"mode", "CW"},
         {"freq", "14.025"},
         {"rst_sent", "599"},
         {"rst_rcvd", "579"},
         {"band", "20M"},
         {"qsl_via", "W1XX"}},
        {{"call", "DL1A"}, {"mode", ""}, {"freq", QVariant()}},
    };
    TrxImportOptions o{f.logbook, "TRX"};
    TrxImport run(o, std::make_unique<Rows>(rows));
    QString message;
    ASSERT_TRUE(run.start("/home/op/trx/log.mdb", &message)) << message.toStdString();
    run.runToEnd(10);
    ASSERT_EQ(run.status(), TrxImport::Status::Done);
    EXPECT_EQ(run.endMessage(), "2 log entries converted.");
    const QList<QVariantMap> stored = f.rows();
    ASSERT_EQ(stored.size(), 2);
    // The report sent lands in my_rst and the one received in his_rst; two different values, 599
    // and 579, would show a swap.
    EXPECT_EQ(stored[0]["my_rst"].toString(), "599");
    EXPECT_EQ(stored[0]["his_rst"].toString(), "579");
    EXPECT_EQ(stored[0]["rx_frequency"].toInt(), 1402500);
    EXPECT_EQ(stored[0]["qsl_manager"].toString(), "W1XX");
    // Jet's dates take the log's own form, to sort with the logged contacts.
    EXPECT_EQ(stored[0]["time_start"].toString(), "2024-01-15T12:30:00Z");
    EXPECT_EQ(stored[0]["time_end"].toString(), "2024-01-15T12:34:56Z");
    EXPECT_EQ(stored[0]["source"].toString(), "TRX Manager direct import");
    // An empty mode becomes "UNK", while the null frequency stays null.
    EXPECT_EQ(stored[1]["mode"].toString(), "UNK");
    EXPECT_TRUE(stored[1]["rx_frequency"].isNull());
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM MainLog WHERE log_name = 'TRX' AND event = 1"), 2);
}

// A value the logbook's field cannot take leaves the field at its default
// (null) instead of standing there as text no reader understands.
TEST(TrxImport, AValueTheFieldCannotTakeLeavesItsDefault)
{
    // Each case puts one field beside a valid call and names the column it should reach. A null in
    // stored means the column must be null: "99999999999" is a number but does not fit 32 bits,
    // and "last Tuesday" is no date. "291,0" passes, since the comma is read as a decimal mark and
    // the value is whole.
    const struct
    {
        const char *field;
        QVariant value;
        const char *column;
        QVariant stored;
    } cases[] = {
        {"dxcc", "291", "dxcc", 291},
        {"dxcc", "291,0", "dxcc", 291},
        {"dxcc", "K", "dxcc", QVariant()},
        {"dxcc", "99999999999", "dxcc", QVariant()},
        {"date_on", "2024-01-15 12:30:00", "time_start", "2024-01-15T12:30:00Z"},
        {"date_on", "last Tuesday", "time_start", QVariant()},
        {"date_off", "99/99/99", "time_end", QVariant()},
        {"freq", "14.025", "rx_frequency", 1402500},
        {"freq", "24048.1", "rx_frequency", QVariant()},
    };
    for (const auto &c : cases) {
        // A new logbook for each case keeps the count at one row.
        ImportFolder f;
        TrxImport run(TrxImportOptions{f.logbook, "TRX"},
                      std::make_unique<Rows>(QList<QHash<QString, QVariant>>{
                          {{"call", "K1AB"}, {QLatin1String(c.field), c.value}}}));
        QString message;
        ASSERT_TRUE(run.start("log.mdb", &message)) << message.toStdString();
        run.runToEnd(10);
        // A value that cannot be taken must not stop the run or lose the row; only its field is
        // left out.
        ASSERT_EQ(run.status(), TrxImport::Status::Done) << c.field;
        const QList<QVariantMap> stored = f.rows();
        ASSERT_EQ(stored.size(), 1) << c.field;
        const QVariant v = stored[0][QLatin1String(c.column)];
        // Null is compared first, because a null and an empty text look the same once turned into
        // strings. The values are then compared as text, so the integer type the database returns
        // does not matter.
        EXPECT_EQ(v.isNull(), c.stored.isNull())
            << c.field << " " << c.value.toString().toStdString();
        if (!c.stored.isNull()) {
            EXPECT_EQ(v.toString(), c.stored.toString()) << c.field;
        }
    }
}

// Both a file with other content and a path with no file must give a null source, which is the
// caller's sign not to build a TrxImport.
TEST(TrxImport, AFileThatIsNoJetDatabaseIsRefused)
{
    ImportFolder f;
    QString error;
    EXPECT_EQ(OpenTrxManagerLog(f.write("log.mdb", "not a database at all"), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(OpenTrxManagerLog(f.dir.filePath("missing.mdb"), &error), nullptr);
}

} // namespace
} // namespace velorin
