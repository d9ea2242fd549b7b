/*
 * Runs the callbook fill against a real logbook file and a callbook that answers from fixed
 * records. Each test adds contacts, lets a CallbookFillRun step through their ids, stores the
 * result and reads the contacts back from the file. Stepping and storing are separate calls: the
 * run is stepped to its end first, then stored. Most tests go through fill(); those that look at
 * the run between steps or after it build the run themselves.
 */
#include "callbookfixture.h"
#include "editorfixture.h"
#include "main/logbookwindows/editor/callbookfill.h"

namespace velorin::testing {
namespace {

using G = CallbookGetter;

class CallbookFill : public EditorTest
{
protected:
    // The base makes the logbook file and must run first. The records differ where the tests need
    // it: capitals and blanks to tidy, a county with a colon, a country inside and outside the
    // United States, and a manager with a record of its own.
    void SetUp() override
    {
        EditorTest::SetUp();
        callbook.add(QStringLiteral("DL1ABC"), {{G::FirstName, "HANS"},
                                                {G::FullName, "HANS MUELLER"},
                                                {G::City, " BERLIN "},
                                                {G::State, "BE"},
                                                {G::QuickPrefixCountry, "Germany: Berlin"},
                                                {G::Address, "Hauptstr. 1\r\n10115 Berlin"},
                                                {G::QuickCountry, "Germany"},
                                                {G::County, "Mitte:Berlin"},
                                                {G::PrefixCountry, "Germany"},
                                                {G::CqZone, "14"},
                                                {G::ItuZone, "28"},
                                                {G::GridSquare, "JO62qm"},
                                                {G::Email, "hans@example.org"}});
        callbook.add(QStringLiteral("UA3XYZ"), {{G::FirstName, "IVAN"},
                                                {G::Address, "Box 1, Moscow"},
                                                {G::QuickCountry, "European Russia"}});
        callbook.add(QStringLiteral("W1AW"), {{G::FirstName, "HIRAM"},
                                              {G::Address, "225 Main St, Newington CT"},
                                              {G::QuickCountry, "United States"}});
        callbook.add(QStringLiteral("VK9XX"), {{G::QslManager, "via K1MGR"},
                                               {G::Address, "Island address"},
                                               {G::QuickCountry, "Christmas Island"}});
        callbook.add(QStringLiteral("K1MGR"),
                     {{G::Address, "1 Manager Rd, Boston MA"}, {G::QuickCountry, "United States"}});
    }

    QList<FieldRow> rows(const QStringList &captions) const
    {
        // The rows carry a caption and their position, but no typed value and no data field, so
        // the run has only the caption to tell it which column to fill.
        QList<FieldRow> out;
        for (const QString &c : captions)
            out.append({c, {}, int(out.size()), {}});
        return out;
    }

    // Works only with a callbook that answers at once. With answerLater set, step() asks nothing
    // more while it waits and atEnd() stays false, so this loop would not end. A failed ASSERT
    // leaves this helper only; the calling test goes on.
    void fill(const QStringList &captions, const QList<qint64> &ids, bool fullName = false)
    {
        CallbookFillRun run(logbook, rows(captions), ids, callbook, fullName);
        while (!run.atEnd())
            run.step();
        ASSERT_TRUE(run.store()) << run.error().toStdString();
    }

    FixtureCallbook callbook;
};

TEST_F(CallbookFill, FillsEmptyFieldsFromTheFixtureRecord)
{
    // The record holds ITU zone 28, so the 27 here would show if it were overwritten. The CQ zone
    // 14/15 names two zones and gives way to the record's 14.
    const qint64 empty = add({{QStringLiteral("call"), QStringLiteral("DL1ABC")},
                              {QStringLiteral("cqzone"), QStringLiteral("14/15")},
                              {QStringLiteral("ituzone"), QStringLiteral("27")}});
    const qint64 named = add({{QStringLiteral("call"), QStringLiteral("DL1ABC")},
                              {QStringLiteral("his_name"), QStringLiteral("Johannes")}});
    fill({"Name", "QTH", "QSL Address", "County", "Country", "CQ Zone", "ITU Zone", "Grid Square",
          "Email", "Frequency R"},
         {empty, named});
    // Answers are tidied on the way in: HANS becomes Hans, the blanks around BERLIN go, and the
    // county keeps only what stands before the colon of Mitte:Berlin.
    const QVariantMap r = contact(empty);
    EXPECT_EQ(r["his_name"], QStringLiteral("Hans"));
    EXPECT_EQ(r["qth"], QStringLiteral("Berlin, BE Germany"));
    EXPECT_EQ(r["qsl_address"], QStringLiteral("Hauptstr. 1\r\n10115 Berlin\r\nGermany"));
    EXPECT_EQ(r["county"], QStringLiteral("Mitte"));
    EXPECT_EQ(r["country"], QStringLiteral("Germany"));
    EXPECT_EQ(r["cqzone"], QStringLiteral("14")) << "a zone with / is replaced";
    EXPECT_EQ(r["ituzone"], QStringLiteral("27")) << "a zone without / stays";
    EXPECT_EQ(r["gridsquare"], QStringLiteral("JO62qm"));
    EXPECT_EQ(r["his_email"], QStringLiteral("hans@example.org"));
    EXPECT_EQ(contact(named)["his_name"], QStringLiteral("Johannes"));
    // One clear for each of the two contacts, though both have the same call.
    EXPECT_EQ(callbook.clears, 2);
}

// An answer longer than its column is cut to the column's size, never
// between the two halves of a character written as two units.
TEST_F(CallbookFill, ALongAnswerIsCutBetweenWholeCharacters)
{
    // One character of two UTF-16 units. After 99 letters the answer is 101 units long, and a cut
    // at 100 would keep half of the pair, so the whole character has to go.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    callbook.add(QStringLiteral("EA1ZZ"), {{G::Email, QString(99, QLatin1Char('e')) + face}});
    const qint64 id = add({{QStringLiteral("call"), QStringLiteral("EA1ZZ")}});
    fill({"Email"}, {id});
    EXPECT_EQ(contact(id)["his_email"], QString(99, QLatin1Char('e')));
}

TEST_F(CallbookFill, FullNameSetting)
{
    const qint64 id = add({{QStringLiteral("call"), QStringLiteral("DL1ABC")}});
    // The setting chooses the record's full name, HANS MUELLER, where the other tests get the
    // first name alone.
    fill({"Name"}, {id}, true);
    EXPECT_EQ(contact(id)["his_name"], QStringLiteral("Hans Mueller"));
}

TEST_F(CallbookFill, NotFoundIsNoAnswer)
{
    // This call has no record, so the fixture gives the text "not found" for these getters. That
    // text must not end up in the contact as if it were data.
    const qint64 id = add({{QStringLiteral("call"), QStringLiteral("ZZ9ZZZ")}});
    fill({"Name", "QTH", "County", "Country", "State", "IOTA", "QSL Address", "Age"}, {id});
    const QVariantMap r = contact(id);
    for (const char *f :
         {"his_name", "qth", "county", "country", "state", "iota", "qsl_address", "his_age"})
        EXPECT_TRUE(r[f].toString().isEmpty()) << f << " " << r[f].toString().toStdString();
}

TEST_F(CallbookFill, CountryLineDroppedOnlyForTheUnitedStates)
{
    // Both records name a country. Only the Russian one is added as a last line of the address.
    const qint64 ru = add({{QStringLiteral("call"), QStringLiteral("UA3XYZ")}});
    const qint64 us = add({{QStringLiteral("call"), QStringLiteral("W1AW")}});
    fill({"QSL Address"}, {ru, us});
    EXPECT_EQ(contact(ru)["qsl_address"], QStringLiteral("Box 1, Moscow\r\nEuropean Russia"));
    EXPECT_EQ(contact(us)["qsl_address"], QStringLiteral("225 Main St, Newington CT"));
}

TEST_F(CallbookFill, ManagerAddressReplacesTheAddress)
{
    // The contact already has an address, which would keep an ordinary field from being filled. A
    // manager overrides that: K1MGR is taken out of "via K1MGR", looked up in turn, and its
    // address is written below a line naming both calls.
    const qint64 id = add({{QStringLiteral("call"), QStringLiteral("VK9XX")},
                           {QStringLiteral("qsl_address"), QStringLiteral("old address")}});
    fill({"QSL Manager", "QSL Address"}, {id});
    const QVariantMap r = contact(id);
    EXPECT_EQ(r["qsl_manager"], QStringLiteral("via K1MGR"));
    EXPECT_EQ(r["qsl_address"], QStringLiteral("VK9XX via K1MGR\r\n1 Manager Rd, Boston MA"));
}

// A callbook on the web: each step waits for its answers without holding
// the window, the call's first, then the manager's.
TEST_F(CallbookFill, AStepWaitsForTheCallThenTheManager)
{
    const qint64 id = add({{QStringLiteral("call"), QStringLiteral("VK9XX")},
                           {QStringLiteral("qsl_address"), QStringLiteral("old address")}});
    // Must be set before the first step, since the fixture decides at each look-up whether to hold
    // the answer back.
    callbook.answerLater = true;
    CallbookFillRun run(logbook, rows({"QSL Manager", "QSL Address"}), {id}, callbook, false);
    run.step();
    EXPECT_TRUE(run.waiting());
    EXPECT_FALSE(run.atEnd());
    run.step(); // while it waits: nothing more is asked
    EXPECT_EQ(callbook.lookedUp, QStringList{QStringLiteral("VK9XX")});
    // The first answer makes the run ask for the manager at once, without another step, so it is
    // still waiting afterwards.
    ASSERT_TRUE(callbook.answerNext());
    EXPECT_TRUE(run.waiting());
    ASSERT_TRUE(callbook.answerNext());
    EXPECT_FALSE(run.waiting());
    // The last answer alone brings the run to its end; store() is allowed only from here.
    EXPECT_TRUE(run.atEnd());
    EXPECT_EQ(callbook.lookedUp, (QStringList{QStringLiteral("VK9XX"), QStringLiteral("K1MGR")}));
    ASSERT_TRUE(run.store()) << run.error().toStdString();
    EXPECT_EQ(contact(id)["qsl_address"],
              QStringLiteral("VK9XX via K1MGR\r\n1 Manager Rd, Boston MA"));
}

TEST_F(CallbookFill, VanishedContactIsSkippedAndReported)
{
    const qint64 a = add({{QStringLiteral("call"), QStringLiteral("DL1ABC")}});
    const qint64 gone = add({{QStringLiteral("call"), QStringLiteral("W1AW")}});
    // Added first and deleted afterwards, so the run is given an id that was once real. It stands
    // before the good contact to show that the run carries on past it.
    exec(QStringLiteral("DELETE FROM MainLog WHERE id = ?"), {gone});
    CallbookFillRun run(logbook, rows({"Name"}), {gone, a}, callbook, false);
    while (!run.atEnd())
        run.step();
    ASSERT_TRUE(run.store());
    EXPECT_EQ(run.vanished(), QList<qint64>{gone});
    EXPECT_EQ(contact(a)["his_name"], QStringLiteral("Hans"));
    EXPECT_EQ(run.lastId(), a);
}

} // namespace
} // namespace velorin::testing
