// A click on an award window's cell lists in the log window exactly the
// contacts the cell's tally counts, for every cell of the WAS Status grid and
// of the Entity Status chart.
#include "main/awards/entitystatus.h"
#include "main/awards/wasstatusquery.h"
#include "main/awards/wastables.h"
#include "main/logbook/awardmodegroups.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/grid/logquery.h"
#include "testsupport/tempfolder.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::awards;

namespace {

// Builds a small log and checks that an award window's tally and the log window's award query
// agree, cell by cell. The fixture writes the fixed contact list into a temporary logbook. Each
// test then works out from that same list which contacts a cell should count, and compares the
// best QSL state among them with the status the tally shows. Only when the two agree does it turn
// a click position into an award filter and run it through the log query. The calls that come back
// must match the expected set, first for the cell's own status and then for any status.
struct Qso
{
    const char *call;
    int dxcc;
    const char *state;
    const char *band;
    const char *mode;
    // From here on the members have defaults, so a row of the list may stop after its mode. Rows
    // are filled by position, so changing the member order would silently move values into other
    // columns.
    const char *sat = "";
    const char *power = "100";
    const char *sent = "N";
    const char *received = "N";
    const char *propagation = "";
};

// Every mode group the award windows count by, on bands of every kind.
const QList<Qso> &Contacts()
{
    // Call signs must stay unique, because results are compared as sets of calls. The rows for
    // entity 223 feed the chart test, and those for 291 and 6 feed the WAS test. CT20 belongs to
    // neither state the WAS test visits, so it must not turn up in an MA cell. The lower-case
    // bands, state and QSL marks check that letter case makes no difference to either side.
    static const QList<Qso> contacts = {
        {"CW20", 291, "MA", "20M", "CW", "", "100", "N", "Y"},
        {"SSB20", 291, "MA", "20M", "USB", "", "100", "Y", "N"},
        {"LSB160", 291, "MA", "160M", "LSB"},
        {"RTTY20", 291, "MA", "20M", "RTTY"},
        {"FT8_40", 291, "MA", "40M", "FT8", "", "100", "Y", "N"},
        {"SSTV20", 291, "MA", "20M", "SSTV"},
        {"PKT2", 291, "MA", "2M", "PKT"},
        {"SAT2", 291, "MA", "2M", "FM", "AO-91", "50", "N", "Y"},
        {"SAT70", 291, "MA", ".7M", "CW", "SO-50"},
        {"QRP20", 291, "MA", "20M", "CW", "", "5"},
        {"QRPFT8", 291, "MA", "40M", "FT8", "", "10", "Y", "N"},
        {"EME2", 291, "MA", "2M", "CW", "", "100", "N", "N", "EME"},
        {"NOV80", 291, "MA", "80M", "NOVICE"},
        {"CW125", 291, "MA", "1.25M", "CW"},
        {"LOW20", 291, "ma", "20m", "CW"},
        {"LOWQSL30", 291, "MA", "30M", "CW", "", "100", "y", "y"},
        {"LOWSENT17", 291, "MA", "17M", "CW", "", "100", "y", "n"},
        {"CT20", 291, "CT", "20M", "CW", "", "5", "N", "Y"},
        {"AK20", 6, "AK", "20M", "CW"},
        {"G_CW20", 223, "", "20M", "CW", "", "100", "Y", "N"},
        {"G_SSB20", 223, "", "20M", "SSB", "", "100", "N", "Y"},
        {"G_FT8_15", 223, "", "15M", "FT8"},
        {"G_PSK15", 223, "", "15M", "PSK31", "", "100", "Y", "N"},
        {"G_SSTV20", 223, "", "20M", "SSTV", "", "100", "N", "Y"},
        {"G_SAT2", 223, "", "2M", "FM", "AO-91", "100", "Y", "N"},
        {"G_CW2", 223, "", "2M", "CW"},
        {"G_CW160", 223, "", "160m", "CW", "", "100", "N", "Y"},
        {"G_CW60", 223, "", "60M", "CW"},
        {"G_AM80", 223, "", "80M", "AM"},
        {"G_LOWQSL12", 223, "", "12M", "CW", "", "100", "n", "y"},
        {"G_LOWSENT17", 223, "", "17M", "CW", "", "100", "y", "n"},
    };
    return contacts;
}

// Turns an empty string into a null QVariant, which is bound as SQL NULL, so a contact without a
// state or satellite has no value in that column rather than an empty text.
QVariant Text(const char *t)
{
    return *t ? QVariant(QString::fromUtf8(t)) : QVariant();
}

class AwardClick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logbook = tmp.file(QStringLiteral("Logbook.db"));
        ASSERT_TRUE(CreateEmptyLogbook(logbook));
        DbConnection c(logbook);
        // Declared after the connection, so the query is destroyed before it.
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral(
            "INSERT INTO MainLog (call, log_name, time_start, dxcc, state, band, mode, sat_name, "
            "tx_power, qsl_sent, qsl_received, propagation_mode) "
            "VALUES (?, 'Main', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Supplies the minute of each start time, padded to two digits: the first contact gets
        // 10:00 and the twelfth 10:11. The list has to stay at 60 contacts or fewer for the times
        // to remain valid.
        int n = 0;
        for (const Qso &x : Contacts()) {
            // The values must follow the order of the placeholders. The log name is written into
            // the statement itself, so eleven values serve twelve columns.
            for (const QVariant &v :
                 {Text(x.call),
                  QVariant(QStringLiteral("2024-01-01T10:%1:00Z").arg(n++, 2, 10, QChar('0'))),
                  QVariant(x.dxcc), Text(x.state), Text(x.band), Text(x.mode), Text(x.sat),
                  Text(x.power), Text(x.sent), Text(x.received), Text(x.propagation)})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        // The column names are read from the table just created, because BuildLogQuery takes them
        // as input in Listed().
        q.exec(QStringLiteral("SELECT name FROM pragma_table_info('MainLog')"));
        while (q.next())
            columns << q.value(0).toString();
    }

    // The calls the log window lists for an award window's request.
    QSet<QString> Listed(int dxcc, int qslFilter, const QString &filter) const
    {
        // The inputs describe an award request on the same log that SetUp() filled and the tallies
        // read. The filter text comes from the clicked cell and is resolved against the same band
        // plan that supplies the tests' mode groups.
        QueryInputs in;
        in.logName = QStringLiteral("Main");
        in.awardQuery = true;
        in.awardDxcc = dxcc;
        in.awardQslFilter = qslFilter;
        in.hasAwardFilter = true;
        in.award = AwardFilterFor(filter, bandPlan);
        QSet<QString> calls;
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        // The log query yields contact ids, so each is looked up again to get its call, which is
        // what the expected sets hold.
        for (const qint64 id : ListedContactIds(logbook, BuildLogQuery(in, columns))) {
            q.prepare(QStringLiteral("SELECT call FROM MainLog WHERE id = ?"));
            q.addBindValue(id);
            if (q.exec() && q.next())
                calls << q.value(0).toString();
        }
        return calls;
    }

    velorin::testing::TempFolder tmp;
    QString logbook;
    // SHIPPED_DATABASES has to be a string literal, since it is joined to the file name at compile
    // time.
    const QString bandPlan = QStringLiteral(SHIPPED_DATABASES "/BandPlan.db");
    QStringList columns;
};

// A QSL mark is "Y" whatever its letter case.
bool MarkedYes(const char *mark)
{
    return QString::fromUtf8(mark).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// Contacts of `all` of the QSL state a cell's colour asks for: 3 confirmed,
// 2 sent and not received, 1 any.
QSet<QString> OfStatus(const QList<const Qso *> &all, int status)
{
    QSet<QString> out;
    for (const Qso *x : all) {
        const bool received = MarkedYes(x->received);
        const bool sent = MarkedYes(x->sent);
        // Status 1 takes in sent and confirmed contacts as well, while 2 leaves out those already
        // received. A contact marked "y" for both is therefore in the sets for 3 and 1, but not in
        // the one for 2.
        if (status == 1 || (status == 3 && received) || (status == 2 && sent && !received))
            out << QString::fromUtf8(x->call);
    }
    return out;
}

// The strongest QSL state among the contacts decides the cell, and an empty list gives 0. On 15 m
// in entity 223, the FT8 contact gives 1 and the PSK31 contact, sent but not received, gives 2, so
// the two together give 2.
int BestStatus(const QList<const Qso *> &all)
{
    int best = 0;
    for (const Qso *x : all)
        best = std::max(best, MarkedYes(x->received) ? 3 : MarkedYes(x->sent) ? 2 : 1);
    return best;
}

// What a WAS status cell counts, written out from the award's rules.
bool WasCellCounts(const Qso &x, const QString &band, const QString &key, const QStringList &phone,
                   const QStringList &digital)
{
    const QString mode = QString::fromUtf8(x.mode);
    const QString power = QString::fromUtf8(x.power);
    // The cell's band comes without its "M": "20" matches both "20M" and "20m", and "2" does not
    // match "20M". An empty band accepts contacts on every band.
    if (!band.isEmpty() && QString::fromUtf8(x.band).toUpper() != band + QLatin1Char('M'))
        return false;
    // A std::function rather than a plain auto lambda, because the body calls itself by name for
    // compound keys.
    const std::function<bool(const QString &)> holds = [&](const QString &k) {
        if (k.isEmpty())
            return true;
        // Splits at the first "+" and needs both sides to hold. The right side may contain further
        // "+" signs, which the recursion splits in turn.
        if (k.contains(QLatin1Char('+')))
            return holds(k.section(QLatin1Char('+'), 0, 0)) &&
                   holds(k.section(QLatin1Char('+'), 1));
        if (k == QLatin1String("PHONE"))
            return phone.contains(mode);
        // RTTY modes are taken out of the digital list here, so RTTY20 fails "DIGITAL" but holds
        // for a key "RTTY" through the plain comparison at the end.
        if (k == QLatin1String("DIGITAL"))
            return digital.contains(mode) && !mode.contains(QLatin1String("RTTY"));
        if (k == QLatin1String("PACKET"))
            return mode == QLatin1String("PKT");
        if (k == QLatin1String("EME"))
            return QString::fromUtf8(x.propagation) == QLatin1String("EME");
        if (k == QLatin1String("SAT"))
            return *x.sat != 0 || QString::fromUtf8(x.band).toUpper() == QLatin1String("SAT");
        // Power is compared as text: one character or exactly "10" passes, so 5 and 10 qualify
        // while 50 and 100 do not. What follows "QRP" is tested as a key of its own: "QRPCW" also
        // needs mode CW, and a bare "QRP" leaves an empty key, which holds.
        if (k.startsWith(QLatin1String("QRP")))
            return (power.size() == 1 || power == QLatin1String("10")) && holds(k.mid(3));
        return mode == k;
    };
    return holds(key);
}

} // namespace

TEST_F(AwardClick, EveryWasStatusCellListsTheContactsItCounts)
{
    const QStringList phone = AwardModeShorts(bandPlan, QStringLiteral("PHONE"));
    const QStringList digital = AwardModeShorts(bandPlan, QStringLiteral("RTTY"));
    // With an empty mode list the PHONE or DIGITAL key would match no contact, so the test stops
    // here.
    ASSERT_FALSE(phone.isEmpty());
    ASSERT_FALSE(digital.isEmpty());
    WasStatusQueries tally(logbook, phone, digital, LogScope::current(QStringLiteral("Main")));
    const QString awards = QStringLiteral("1234567890");
    QString endorsements;
    for (const WasEndorsement &e : WasEndorsements())
        endorsements += e.code;
    const WasGridGeometry grid{40, 20, 30, 25};
    int cellsWithContacts = 0;
    for (const auto &[dxcc, state] : {std::pair{291, "MA"}, std::pair{6, "AK"}}) {
        const QList<WasAwardRow> rows = ShownWasAwards(awards);
        const QList<WasEndorsement> cols = ShownWasEndorsements(endorsements);
        for (int r = 0; r < rows.size(); ++r) {
            // Column 0 stands before the endorsements, so column c belongs to cols.at(c - 1) and
            // the loop runs one past the list's size.
            for (int c = 0; c <= cols.size(); ++c) {
                if (c > 0 && WasCellNotApplicable(cols.at(c - 1), rows.at(r)))
                    continue;
                // The click at the cell's middle, as the window takes it.
                const WasCellQuery cell =
                    WasCellAt(grid.gridLeft + c * grid.colWidth + grid.colWidth / 2,
                              grid.gridTop + r * grid.rowHeight + grid.rowHeight / 2, grid, awards,
                              endorsements);
                // The pointers stay valid because Contacts() returns a reference to one static
                // list.
                QList<const Qso *> counted;
                for (const Qso &x : Contacts())
                    if (x.dxcc == dxcc &&
                        QString::fromUtf8(x.state).toUpper() == QLatin1String(state) &&
                        WasCellCounts(x, cell.band, cell.modeKey, phone, digital))
                        counted << &x;
                const QString where = QStringLiteral("%1 row %2 column %3 (%4,%5)")
                                          .arg(QLatin1String(state), rows.at(r).caption)
                                          .arg(c)
                                          .arg(cell.band, cell.modeKey);
                const int colour =
                    tally.colour(cell.band, QLatin1String(state), cell.modeKey, dxcc);
                // The colour is split lowest byte first: 0x123456 would be passed as 0x56, 0x34,
                // 0x12.
                const int status =
                    WasPixelStatus(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
                // A mismatch ends the test, since the lists below are requested with this status.
                ASSERT_EQ(status, BestStatus(counted)) << where.toStdString();
                if (status == 0)
                    continue;
                ++cellsWithContacts;
                EXPECT_EQ(Listed(dxcc, status, WasCellFilter(cell, QLatin1String(state))),
                          OfStatus(counted, status))
                    << where.toStdString();
                EXPECT_EQ(Listed(dxcc, 1, WasCellFilter(cell, QLatin1String(state))),
                          OfStatus(counted, 1))
                    << where.toStdString();
            }
        }
    }
    // Keeps the test from passing when nearly all cells are empty and the list comparisons are
    // skipped.
    EXPECT_GT(cellsWithContacts, 40);
}

TEST_F(AwardClick, EveryEntityStatusCellListsTheContactsItCounts)
{
    const AwardModeGroups groups = ReadAwardModeGroups(bandPlan);
    const std::optional<EntityStatusResult> tally =
        ComputeEntityStatus(logbook, 223, LogScope::current(QStringLiteral("Main")), groups);
    ASSERT_TRUE(tally.has_value());
    const ChartMetrics m;
    // The class numbers double as chart row numbers, because they are compared with the row index
    // below. The groups are tried in order, so the first that contains the mode wins, and 0 means
    // the mode is in none of them.
    const auto classOf = [&](const QString &mode) {
        return groups.phone.names.contains(mode)                                       ? 1
               : groups.cw.names.contains(mode)                                        ? 2
               : groups.rtty.names.contains(mode) || groups.psk31.names.contains(mode) ? 3
                                                                                       : 0;
    };
    int cellsWithContacts = 0;
    for (int a = 0; a < ChartAwardRows; ++a) {
        for (int b = 1; b <= 12; ++b) {
            const QList<const Qso *> counted = [&] {
                QList<const Qso *> out;
                for (const Qso &x : Contacts()) {
                    const BandPlace p = ChartBandPlace(QString::fromUtf8(x.band));
                    const int k = classOf(QString::fromUtf8(x.mode));
                    // A mode outside the groups is left out of every row, including row 0, which
                    // otherwise takes all contacts of the column.
                    if (x.dxcc != 223 || p.column != b || k == 0)
                        continue;
                    // One contact can count in several rows: in row 0, its mode class, its band's
                    // own row, the five-band row and the satellite row.
                    if (a == 0 || a == k || a == p.awardRow || (a == FiveBandRow && p.fiveBand) ||
                        (a == SatelliteRow && *x.sat != 0))
                        out << &x;
                }
                return out;
            }();
            const QString where = QStringLiteral("row %1 column %2").arg(a).arg(b);
            const QString letter = tally->cells.letter(a, b);
            const int status = letter == QLatin1String("C")   ? 3
                               : letter == QLatin1String("S") ? 2
                               : letter == QLatin1String("N") ? 1
                                                              : 0;
            ASSERT_EQ(status, BestStatus(counted)) << where.toStdString();
            // Cells that are not applicable still have their letter checked above; only the click
            // is skipped.
            if (status == 0 || !ChartCellApplicable(a, b))
                continue;
            ++cellsWithContacts;
            // The click in the cell, as the chart takes it.
            const QString band = ChartBandAt(m.columnLeft + (b - 1) * m.columnWidth + 4, m);
            const QString award = ChartAwardAt(m.rowTop + a * m.rowHeight + 2, m);
            EXPECT_EQ(Listed(223, status, ChartCellFilter(band, award)), OfStatus(counted, status))
                << where.toStdString();
            EXPECT_EQ(Listed(223, 1, ChartCellFilter(band, award)), OfStatus(counted, 1))
                << where.toStdString();
        }
    }
    EXPECT_GT(cellsWithContacts, 10);
    // The Satellite row counts the satellite contact on 2 m.
    EXPECT_EQ(tally->cells.letter(SatelliteRow, 11), QStringLiteral("S"));
}
