/*
 * Checks the editing rules for a logged contact without a window or a call database. Facts stands
 * in for the look-up with a table of fixed answers, Rows builds the row list, and Prompts records
 * the questions put to the user and gives preset answers. The tests pass these to the functions
 * under test and compare the rows, the outcome and the exact question texts afterwards. Rows are
 * read back by index, so their order in a test's list is part of its expectations.
 */
#include "main/logcompanions/qsoedit/qsoeditrows.h"
#include "main/logcompanions/qsoedit/qsofieldchecks.h"
#include "main/logcompanions/qsoedit/qsolookup.h"
#include "main/logcompanions/qsoedit/qsosave.h"

#include <QHash>
#include <QMessageBox>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// A callsign control that knows a few answers; everything else is "not found".
CallFacts Facts(const QHash<QString, QString> &answers)
{
    // The answers are captured by value, so the returned object may outlive the table it was built
    // from. A key is the getter name and its argument joined by a bar, as in "GetCQZone|W1AW".
    CallFacts f;
    f.ask = [answers](const QString &getter, const QString &argument) {
        const QString key = getter + QLatin1Char('|') + argument;
        // Testing for the key keeps a known but empty answer apart from an unknown one:
        // "GetQSLManager|VE3XYZ" is listed with an empty text and returns that, not "not found".
        return answers.contains(key) ? answers.value(key) : QStringLiteral("not found");
    };
    return f;
}

QsoEditRows Rows(const QList<std::pair<QString, QVariant>> &values)
{
    QsoEditRows rows;
    // The counter gives the rows rising order numbers from 0, so they keep the order in which the
    // test lists them.
    int order = 0;
    for (const auto &[caption, value] : values)
        rows.append({caption, value, order++, QString()});
    return rows;
}

// The checks' prompts as a test answers them; an empty one says nothing and
// answers Yes.
struct TestCheckPrompts final : CheckPrompts
{
    // The callbacks sit in a nested struct because a data member called warn or speak could not
    // share the class scope with the method of that name.
    struct
    {
        std::function<void(const QString &text)> warn;
        std::function<bool(const QString &text)> askReplace;
        std::function<int(const QString &text)> askUpdate;
        std::function<void(const QString &text)> speak;
    } on;

    void warn(const QString &text) const override
    {
        if (on.warn)
            on.warn(text);
    }
    bool askReplace(const QString &text) const override
    {
        return on.askReplace ? on.askReplace(text) : true;
    }
    int askUpdate(const QString &text) const override
    {
        return on.askUpdate ? on.askUpdate(text) : int(QMessageBox::Yes);
    }
    void speak(const QString &text) const override
    {
        if (on.speak)
            on.speak(text);
    }
};

// Keeps warnings and questions together in one list, so a test can count both as prompts. The
// callbacks made by get() hold a pointer to this object, which must therefore outlive what get()
// returns. Spoken text is not recorded.
struct Prompts
{
    QStringList asked;
    bool replace = true;
    int update = QMessageBox::Yes;
    TestCheckPrompts get()
    {
        TestCheckPrompts p;
        p.on.warn = [this](const QString &t) { asked << t; };
        p.on.askReplace = [this](const QString &t) {
            asked << t;
            return replace;
        };
        p.on.askUpdate = [this](const QString &t) {
            asked << t;
            return update;
        };
        return p;
    }
};

const QHash<QString, QString> W1AW{{"GetCountryFromDXCC|291", "United States"},
                                   {"GetContinentFromDXCC|291", "NA"},
                                   {"GetCQZone|W1AW", "05"},
                                   {"GetITUZone|W1AW", "08"}};

} // namespace

TEST(QsoEditRowsTest, DatesTimesAndYlShowAsTheGridShowsThem)
{
    // The end time is midnight on 30 December 1899, which stands for no end time, so both end rows
    // must come out blank. The null "yl" must read as "N", not as an empty cell.
    const QVariantMap contact{{"time_start", "2021-01-05T14:30:59Z"},
                              {"time_end", "1899-12-30T00:00:00Z"},
                              {"yl", QVariant()},
                              {"call", "W1AW"}};
    // Date and time rows have no field name of their own; the caption alone selects the part of
    // time_start or time_end. The seconds are cut, not rounded: 14:30:59 gives "1430".
    EXPECT_EQ(EditRowValue("Date", "", contact).toString(), "5 Jan 2021");
    EXPECT_EQ(EditRowValue("Time", "", contact).toString(), "1430");
    EXPECT_EQ(EditRowValue("Date End", "", contact).toString(), "");
    EXPECT_EQ(EditRowValue("Time End", "", contact).toString(), "");
    EXPECT_EQ(EditRowValue("YL", "YL", contact).toString(), "N");
    EXPECT_EQ(EditRowValue("Call", "call", contact).toString(), "W1AW");
    EXPECT_EQ(EditTimeText("2021-01-05T00:05:00Z"), "0005");
    // Midnight on 1 January 1900 also counts as no end time, while one minute later on the same
    // day is a real one.
    EXPECT_FALSE(HasEndTime("1900-01-01T00:00:00Z"));
    EXPECT_TRUE(HasEndTime("1900-01-01T00:01:00Z"));
    EXPECT_EQ(EditRowValue("YL", "YL", {{"yl", 1}}).toString(), "Y");

    // The third number of an entry is its position. Call has 2, Date 0 and Time 1, so the rows
    // must come back as Date, Time, Call although Call is listed first.
    const QsoEditRows rows =
        BuildQsoEditRows({{"Call", "call", 2}, {"Date", "", 0}, {"Time", "", 1}}, contact);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).caption, "Date");
    EXPECT_EQ(rows.at(2).caption, "Call");
}

TEST(QsoEditRowsTest, SpeechSpellsNumbersButNotDates)
{
    // In a spelled number a blank follows each digit, the last one included, hence the blank at
    // the end of the expected text. A lone "0" for the band is spoken as it is.
    EXPECT_EQ(CurrentValueSpeech("Frequency R", "14025"), "Frequency R: current value: 1 4 0 2 5 ");
    EXPECT_EQ(CurrentValueSpeech("Date", "5 Jan 2021"), "Date: current value: 5 Jan 2021");
    EXPECT_EQ(CurrentValueSpeech("Name", ""), "Name: current value: blank");
    EXPECT_EQ(CurrentValueSpeech("Band", "0"), "Band: current value: 0");
}

TEST(QsoFieldChecksTest, OutcomesOfTheChecks)
{
    // An empty outcome means that the checks passed. The field "questions" counts the recorded
    // prompts, so a plain warning counts as one too.
    struct Case
    {
        const char *name;
        QVariant call, dxcc, country;
        int update;
        const char *outcome;
        bool changed;
        int questions;
    };
    // The two spellings of the bad number outcome are different results. With a small "n" the user
    // is warned once and the save is blocked; with a capital "N" nothing is asked and the save may
    // go on. Comparisons must therefore stay case-sensitive.
    const Case cases[] = {
        {"empty call", "", "291", "United States", QMessageBox::Yes, "Bad callsign", false, 1},
        {"empty number", "W1AW", "", "United States", QMessageBox::Yes, "Bad DXCC number", false,
         1},
        {"letters", "W1AW", "abc", "", QMessageBox::Yes, "Bad DXCC number", false, 1},
        {"zero", "W1AW", "0", "", QMessageBox::Yes, "Bad DXCC number", false, 1},
        {"digits then letters", "W1AW", "291x", "", QMessageBox::Yes, "Bad DXCC Number", false, 0},
        {"null number", "W1AW", QVariant(), "", QMessageBox::Yes, "Bad DXCC Number", false, 0},
        {"all agree", "W1AW", "291", "United States", QMessageBox::Yes, "", false, 0},
        {"US state form kept", "W1AW", "291", "US: CT", QMessageBox::Yes, "", false, 0},
        {"country differs, yes", "W1AW", "291", "Canada", QMessageBox::Yes, "", true, 1},
        {"country differs, no", "W1AW", "291", "Canada", QMessageBox::No, "NO", false, 1},
        {"country differs, cancel", "W1AW", "291", "Canada", QMessageBox::Cancel, "Cancelled", true,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The DXCC number is at index 2 and the country at index 3; the assertions below rely on
        // these positions. Continent and zones already agree with the W1AW answers, so they raise
        // no prompt of their own.
        QsoEditRows rows = Rows({{"Call", c.call},
                                 {"QSL-R", ""},
                                 {"DXCC Num", c.dxcc},
                                 {"Country", c.country},
                                 {"Continent", "NA"},
                                 {"CQ Zone", "05"},
                                 {"ITU Zone", "08"},
                                 {"QSL-S", ""}});
        Prompts p;
        p.update = c.update;
        const CheckResult r = CheckQsoFields(rows, Facts(W1AW), p.get());
        EXPECT_EQ(r.outcome, QLatin1String(c.outcome));
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(p.asked.size(), c.questions) << p.asked.join('|').toStdString();
        // A save is allowed for an empty outcome, for "NO" and for the capital "Number" spelling.
        // The other outcomes in the table must hold it back.
        EXPECT_EQ(ChecksAllowSave(r.outcome), QByteArray(c.outcome).isEmpty() ||
                                                  QByteArray(c.outcome) == "NO" ||
                                                  QByteArray(c.outcome) == "Bad DXCC Number");
        if (QByteArray(c.outcome) == "Bad DXCC number") {
            EXPECT_EQ(r.focusRow, 2);
        }
        // The looked-up country is in the row after each of the three answers; what the answer
        // changes is the outcome and the changed flag.
        if (QByteArray(c.name).startsWith("country differs")) {
            EXPECT_EQ(rows.at(3).value.toString(), "United States");
        }
    }
}

TEST(QsoFieldChecksTest, QslBlanksZonesAndUnknownCalls)
{
    // The two QSL rows differ in kind: an empty text becomes a single blank, while a null value
    // stays null. The CQ zone differs from the looked-up "05" as text, so it is asked about,
    // whereas the empty ITU zone is filled with "08" without a question.
    QsoEditRows rows = Rows({{"Call", "W1AW"},
                             {"QSL-R", ""},
                             {"QSL-S", QVariant()},
                             {"DXCC Num", "291"},
                             {"CQ Zone", " 5 "},
                             {"ITU Zone", ""}});
    Prompts p;
    p.replace = false;
    CheckResult r = CheckQsoFields(rows, Facts(W1AW), p.get());
    EXPECT_EQ(rows.at(1).value.toString(), " ");
    EXPECT_TRUE(rows.at(2).value.isNull());
    // Asked, answered No: the zone keeps its value, padded to two digits.
    ASSERT_EQ(p.asked.size(), 1);
    EXPECT_EQ(p.asked.at(0), "Do you want to replace CQ Zone 5 with 05 based on lookup?");
    EXPECT_EQ(rows.at(4).value.toString(), "05");
    EXPECT_EQ(rows.at(5).value.toString(), "08");
    EXPECT_TRUE(r.changed);

    // An unknown call: "not found" is no zone, nothing asked or stored.
    QsoEditRows unknown =
        Rows({{"Call", "ZZ9ZZZ"}, {"DXCC Num", "291"}, {"CQ Zone", "14"}, {"ITU Zone", ""}});
    // The answers are left at Yes here, so a zone that stayed unchanged shows that no replacement
    // was tried, not that one was refused.
    Prompts q;
    r = CheckQsoFields(unknown, Facts(W1AW), q.get());
    EXPECT_TRUE(q.asked.isEmpty());
    EXPECT_EQ(unknown.at(2).value.toString(), "14");
    EXPECT_EQ(unknown.at(3).value.toString(), "");
    EXPECT_FALSE(r.changed);
}

// An entity changed takes its continent and zones along: the rows the
// window does not show are written beside the shown ones; a shown zone of
// a call that is not of the new entity is the entity's.
TEST(QsoFieldChecksTest, AnEntityChangedTakesItsContinentAndZones)
{
    // The call itself belongs to entity 110 with zones 31 and 61. Once the number is edited to
    // 291, the zones must come from the getters that take the entity number, giving 05 and 08.
    const CallFacts facts = Facts({{"GetQuickPrefixDXCCNumber|KH6ABC", "110"},
                                   {"GetCQZone|KH6ABC", "31"},
                                   {"GetITUZone|KH6ABC", "61"},
                                   {"GetCountryFromDXCC|291", "United States"},
                                   {"GetContinentFromDXCC|291", "NA"},
                                   {"GetCQZoneFromDXCC|291", "05"},
                                   {"GetITUZoneFromDXCC|291", "08"},
                                   {"GetContinentFromDXCC|110", "OC"}});
    const QVariantMap hawaii{{"call", "KH6ABC"}, {"dxcc", 110}, {"continent", "OC"}};
    const auto followers = [&](const QsoEditRows &rows) {
        QStringList out;
        // Turns the follower rows into "field=value" texts, so that a whole result can be compared
        // as one list, order included.
        for (const QsoEditRow &r : EntityFollowers(rows, hawaii, facts))
            out << r.field + QLatin1Char('=') + r.value.toString();
        return out;
    };
    // In the second case the CQ zone has a row of its own, so it is missing from the followers: a
    // shown field is left to the checks and is not written twice.
    const struct
    {
        QsoEditRows rows;
        QStringList written;
    } cases[] = {
        {Rows({{"Call", "KH6ABC"}, {"DXCC Num", "291"}}),
         {"continent=NA", "cqzone=05", "ituzone=08"}},
        {Rows({{"Call", "KH6ABC"}, {"DXCC Num", "291"}, {"CQ Zone", "31"}}),
         {"continent=NA", "ituzone=08"}},
        // The entity unchanged, none, or not a number: nothing beside.
        {Rows({{"Call", "KH6ABC"}, {"DXCC Num", "110"}}), {}},
        {Rows({{"Call", "KH6ABC"}}), {}},
        {Rows({{"Call", "KH6ABC"}, {"DXCC Num", "29x"}}), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(followers(c.rows), c.written);

    QsoEditRows shown = Rows({{"Call", "KH6ABC"},
                              {"DXCC Num", "291"},
                              {"Continent", "OC"},
                              {"CQ Zone", "31"},
                              {"ITU Zone", "61"}});
    Prompts p;
    CheckQsoFields(shown, facts, p.get());
    EXPECT_EQ(shown.at(2).value.toString(), "NA");
    EXPECT_EQ(shown.at(3).value.toString(), "05");
    EXPECT_EQ(shown.at(4).value.toString(), "08");
    // The order matters as well: the zone questions come first, CQ before ITU, and the general
    // update question closes the run.
    EXPECT_EQ(p.asked,
              (QStringList{"Do you want to replace CQ Zone 31 with 05 based on lookup?",
                           "Do you want to replace ITU Zone 61 with 08 based on lookup?",
                           "Update Country or Continent based on DXCC number, or zones based on "
                           "call lookup?"}));
}

TEST(QsoLookupTest, FillsEmptyRowsAndTakesNotFoundAsNoAnswer)
{
    // Names and places are stored in capitals on purpose, so that the expected "John" and
    // "Toronto" prove the change of case, while the state "ON" has to stay as it is.
    const QHash<QString, QString> known{
        {"GetFirstName|VE3XYZ", "JOHN"},    {"GetCity|VE3XYZ", "TORONTO"},
        {"GetState|VE3XYZ", "ON"},          {"GetQuickPrefixCountry|VE3XYZ", "Canada"},
        {"GetAddress|VE3XYZ", "1 Main St"}, {"GetQuickCountry|VE3XYZ", "Canada"},
        {"GetCQZone|VE3XYZ", "04"},         {"GetITUZone|VE3XYZ", "09"},
        {"GetQSLManager|VE3XYZ", ""},
    };
    // The zone "04/05" offers two choices and is narrowed to the looked-up "04". The IOTA row is
    // filled already and must survive the look-up.
    QsoEditRows rows = Rows({{"Name", ""},
                             {"QTH", ""},
                             {"QSL Address", ""},
                             {"CQ Zone", "04/05"},
                             {"ITU Zone", "09"},
                             {"Grid Square", ""},
                             {"IOTA", "NA-001"},
                             {"QSL Manager", ""}});
    EXPECT_TRUE(FillRowsFromCall(rows, "VE3XYZ", Facts(known), {}));
    EXPECT_EQ(rows.at(0).value.toString(), "John");
    EXPECT_EQ(rows.at(1).value.toString(), "Toronto, ON Canada");
    EXPECT_EQ(rows.at(2).value.toString(), "1 Main St\r\nCanada");
    EXPECT_EQ(rows.at(3).value.toString(), "04");
    EXPECT_EQ(rows.at(5).value.toString(), "") << "not found fills nothing";
    EXPECT_EQ(rows.at(6).value.toString(), "NA-001");

    // The United States stays off the address; Russia (holding "us") does not.
    for (const auto &[country, expected] :
         {std::pair{"United States", "2 Elm St"}, std::pair{"Russia", "2 Elm St\r\nRussia"}}) {
        QsoEditRows a = Rows({{"QSL Address", ""}});
        FillRowsFromCall(
            a, "K1ABC",
            Facts({{"GetAddress|K1ABC", "2 Elm St"}, {"GetQuickCountry|K1ABC", country}}), {});
        EXPECT_EQ(a.at(0).value.toString(), QString::fromUtf8(expected));
    }

    // A known manager rewrites the address as the manager's.
    QsoEditRows m = Rows({{"QSL Manager", "W2XYZ"}, {"QSL Address", "old"}});
    EXPECT_TRUE(FillRowsFromCall(
        m, "P40A",
        Facts({{"GetAddress|W2XYZ", "3 Oak Rd"}, {"GetQuickCountry|W2XYZ", "United States"}}), {}));
    EXPECT_EQ(m.at(1).value.toString(), "P40A via W2XYZ\r\n3 Oak Rd");
}

TEST(QsoSaveTest, BandsAreNormalised)
{
    // A bare number gets an "M", a unit already typed is kept, and letters become capitals: "20"
    // gives "20M", "70CM" stays and "unk" gives "UNK".
    for (const auto &[typed, stored] :
         {std::pair{"20", "20M"}, std::pair{"2m", "2M"}, std::pair{"1.25", "1.25M"},
          std::pair{".7", ".7M"}, std::pair{"70CM", "70CM"}, std::pair{"SAT", "SAT"},
          std::pair{"unk", "UNK"}})
        EXPECT_EQ(NormalisedBand(typed), QLatin1String(stored)) << typed;
}
