/*
 * Checks the award registry against the counts the award windows make. One list of contacts fills
 * the logbook of a RegistryFixture; for each award the slots from slotOf, the number from
 * workedSlots and the count of the window's own function must agree. ExpectedAwards holds the
 * slots worked out by hand and the call for the window count. The other tests check the names and
 * their order, and that windows do not share an opener, a form or a command.
 */
#include "main/awards/awards.h"
#include "main/awards/dxccsummary.h"
#include "main/awards/mapawards.h"
#include "main/awards/tests/fixture.h"
#include "main/awards/wazcount.h"
#include "main/logbook/dbconnection.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::awards;
using namespace velorin::awards::testing;

namespace {

// The columns are QVariant so that a contact can hold NULL, an empty string or a text, which the
// awards may have to tell apart from a valid value.
struct Contact
{
    QVariant dxcc;
    QVariant state;
    QVariant cqzone;
    const char *continent;
    QString log = QStringLiteral("Main");
};

// Contacts that count for some awards and not for others: a lower-case or
// Hawaiian state on the lower 48, Alaska and Hawaii without a state, a zone
// out of range, a continent code no award knows, another log.
const QList<Contact> &Contacts()
{
    // The last contact is the only one outside the log Main. Its zone 24 and continent AF occur
    // nowhere else, so either of them in a result shows that the log was not respected.
    static const QList<Contact> contacts = {
        {291, "MA", "5", "NA"},
        {291, "ma", "5", "NA"},
        {291, "CT", "4", "NA"},
        {291, "HI", "5", "NA"},
        {6, QVariant(), "1", "NA"},
        {110, QString(), "31", "OC"},
        {223, QVariant(), "14", "EU"},
        {339, QVariant(), "25", "AS"},
        {1, QVariant(), "41", "XX"},
        {1, QVariant(), QVariant(), ""},
        {339, QVariant(), "24", "AF", QStringLiteral("Other")},
    };
    return contacts;
}

// Entities 6 and 110 are added because the contacts refer to them, and the entities not marked
// deleted are set in use before the contacts go in.
struct RegistryFixture : AwardFixture
{
    RegistryFixture()
    {
        addEntity(6, QStringLiteral("KL"), QStringLiteral("Alaska"));
        addEntity(110, QStringLiteral("KH6"), QStringLiteral("Hawaii"));
        BandPlanExec(*this, QStringLiteral("UPDATE prefixes SET use = 1 WHERE deleted = 0"));
        for (const Contact &c : Contacts()) {
            Qso q;
            q.dxcc = c.dxcc;
            q.state = c.state;
            q.cqzone = c.cqzone;
            q.log = c.log;
            const qint32 id = addContact(q);
            // The continent is written afterwards by id, directly into the row addContact made.
            exec(QStringLiteral("UPDATE MainLog SET continent = ? WHERE id = ?"),
                 {QString::fromLatin1(c.continent), id});
        }
    }

    AwardLogbook main() const { return {logbook, bandPlan, LogScope::current("Main")}; }

    // The distinct slots the award gives the current log's contacts.
    QSet<QString> slotKeys(const Award &award) const
    {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        // The whole row is read, since each award's slotOf picks the columns it needs from the
        // record.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM MainLog WHERE log_name = 'Main'")));
        QSet<QString> out;
        // An empty slot means the contact does not count for the award. The set folds repeats, so
        // several contacts from MA give one slot.
        while (q.next())
            if (const QString slot = award.slotOf(q.record()); !slot.isEmpty())
                out << slot;
        return out;
    }
};

// Each award's own count of the mixed award, as its window asks for it.
struct Expected
{
    const char *name;
    QSet<QString> slotKeys;
    std::function<int(const RegistryFixture &)> windowCount;
};

// The slots follow from Contacts(). DXCC has six entities, as 291, 339 and 1 occur more than once.
// WAS gets AK from entity 6 and HI from 110, although neither contact has a state. WAC leaves out
// the codes "XX" and "". WAZ leaves out zone 41, as zones end at 40, and the contact without a
// zone.
const QList<Expected> &ExpectedAwards()
{
    static const QList<Expected> e = {
        {"DXCC",
         {"291", "6", "110", "223", "339", "1"},
         [](const RegistryFixture &f) {
             DxccSummaryInput in;
             in.logbookPath = f.logbook;
             in.bandPlanPath = f.bandPlan;
             in.award = QStringLiteral("Mixed");
             in.scope = LogScope::current("Main");
             in.modes = ReadWazModes(f.bandPlan);
             return CountDxccSummary(in, nullptr).value().worked.at(0);
         }},
        {"WAS",
         {"MA", "CT", "AK", "HI"},
         [](const RegistryFixture &f) {
             // The window splits its slots into worked, pending and confirmed, so the three have
             // to be added to match the number of slots, here 4.
             WasRequest r;
             r.logbookPath = f.logbook;
             r.award = QStringLiteral("Basic Mixed");
             r.endorsement = QStringLiteral("None");
             r.scope = LogScope::current("Main");
             const MapTotals t = ComputeWas(r, nullptr).value().totals;
             return t.worked + t.pending + t.confirmed;
         }},
        {"WAC",
         {"NA", "OC", "EU", "AS"},
         [](const RegistryFixture &f) {
             WacRequest r;
             r.logbookPath = f.logbook;
             r.award = QStringLiteral("Basic Mixed");
             r.endorsement = QStringLiteral("none");
             r.scope = LogScope::current("Main");
             const MapTotals t = ComputeWac(r, nullptr).value().totals;
             return t.worked + t.pending + t.confirmed;
         }},
        {"WAZ",
         {"5", "4", "1", "31", "14", "25"},
         [](const RegistryFixture &f) {
             return CountWazZones(f.logbook, QStringLiteral("Mixed"), ReadWazModes(f.bandPlan),
                                  LogScope::current("Main"), nullptr)
                 .value()
                 .worked.at(0);
         }},
    };
    return e;
}

TEST(AwardRegistry, HoldsTheFourAwardsByNameInTheMenuOrder)
{
    // The order of the list is part of what is checked, and AwardNamed must return the very object
    // the list holds, or nullptr for a name it does not know.
    QStringList names;
    for (const Award *a : Awards())
        names << a->name();
    EXPECT_EQ(names, (QStringList{"DXCC", "WAS", "WAC", "WAZ"}));
    for (const Award *a : Awards())
        EXPECT_EQ(AwardNamed(a->name()), a);
    EXPECT_EQ(AwardNamed(QStringLiteral("IOTA")), nullptr);
}

TEST(AwardRegistry, EachAwardCountsTheContactsAsItsWindowDoes)
{
    RegistryFixture f;
    for (const Expected &e : ExpectedAwards()) {
        SCOPED_TRACE(e.name);
        const Award *award = AwardNamed(QLatin1String(e.name));
        ASSERT_TRUE(award);
        QString error;
        // The tables are brought up to date first, as the checks that follow look for them and
        // count the same logbook.
        ASSERT_TRUE(award->refreshTables(f.logbook, &error)) << error.toStdString();
        for (const QString &table : award->tables())
            EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"),
                               {table})
                          .toInt(),
                      1)
                << table.toStdString();
        // Three independent ways to one result: the slots contact by contact, the registry's
        // number, and the window's function. Comparing the slots as a set shows which one is
        // wrong, where a number would only show that something is.
        EXPECT_EQ(f.slotKeys(*award), e.slotKeys);
        const std::optional<int> worked = award->workedSlots(f.main(), &error);
        ASSERT_TRUE(worked) << error.toStdString();
        EXPECT_EQ(*worked, e.slotKeys.size());
        EXPECT_EQ(*worked, e.windowCount(f));
    }
}

TEST(AwardRegistry, EveryWindowHasItsOwnOpenerFormAndCommand)
{
    // The sets live outside the loop over the awards, so a repeat is found between two awards as
    // well as within one.
    QSet<QString> openers, forms;
    QSet<int> commands;
    for (const Award *a : Awards()) {
        SCOPED_TRACE(a->name().toStdString());
        const QList<AwardWindow> windows = a->windows();
        ASSERT_FALSE(windows.isEmpty());
        for (const AwardWindow &w : windows) {
            EXPECT_FALSE(openers.contains(QLatin1String(w.opener))) << w.opener;
            EXPECT_FALSE(forms.contains(QLatin1String(w.insideForm))) << w.insideForm;
            EXPECT_FALSE(commands.contains(w.command)) << w.command;
            openers << QLatin1String(w.opener);
            forms << QLatin1String(w.insideForm);
            commands << w.command;
        }
        // An award may have no output opener; if it names one, it must be the opener of one of its
        // own windows.
        if (!a->outputOpener().isEmpty())
            EXPECT_TRUE(std::any_of(windows.begin(), windows.end(), [&](const AwardWindow &w) {
                return a->outputOpener() == QLatin1String(w.opener);
            }));
    }
}

} // namespace
