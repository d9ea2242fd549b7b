/*
 * Checks the editor's grid rules without a window or a logbook: which columns become rows, how
 * typed text and dates are read, and what the check of the typed values accepts, changes or
 * refuses. The check reaches entities, modes, questions and warnings through a services interface,
 * which TestFieldCheckServices answers from functions and values a test sets. The large table at
 * the end runs each case with fresh rows and fresh services.
 */
#include "main/logbookwindows/editor/fieldgrid.h"
#include "main/logbookwindows/editor/fieldvalidation.h"

#include <QMessageBox>
#include <functional>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

// The check's services as a test sets them; an empty one knows no entity
// and no mode and cancels at an unknown mode.
struct TestFieldCheckServices final : FieldCheckServices
{
    // Kept in a struct of their own because a data member cannot share its name with a method of
    // the same class.
    struct
    {
        std::function<EntityFacts(qint16 dxcc)> entity;
        QStringList modes;
        std::function<int(const QString &mode)> askUnknownMode;
        std::function<QString(const QString &mode)> addMode;
        std::function<void(const QString &shown, const QString &spoken)> warn;
        QLocale locale;
    } on;

    EntityFacts entity(qint16 dxcc) const override
    {
        return on.entity ? on.entity(dxcc) : EntityFacts{};
    }
    // Returns a reference into this object, so the services must live as long as the list is used.
    const QStringList &modes() const override { return on.modes; }
    int askUnknownMode(const QString &mode) const override
    {
        return on.askUnknownMode ? on.askUnknownMode(mode) : int(QMessageBox::Cancel);
    }
    QString addMode(const QString &mode) const override
    {
        return on.addMode ? on.addMode(mode) : QString();
    }
    void warn(const QString &shown, const QString &spoken) const override
    {
        if (on.warn)
            on.warn(shown, spoken);
    }
    QLocale locale() const override { return on.locale; }
};

TEST(FieldGrid, VisibleColumnsInDisplayOrder)
{
    // Each column gives caption, data field, visibility and display position. QTH is hidden and
    // shares position 1 with Name, so only Name may appear there; the rest are listed out of order
    // to prove the sorting.
    const QList<FieldRow> rows = LoadFieldGrid({{"Call", "call", true, 2},
                                                {"Date", "", true, 0},
                                                {"QTH", "qth", false, 1},
                                                {"Name", "his_name", true, 1}});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].caption, QStringLiteral("Date"));
    EXPECT_EQ(rows[1].caption, QStringLiteral("Name"));
    EXPECT_EQ(rows[1].dataField, QStringLiteral("his_name"));
    EXPECT_EQ(rows[2].caption, QStringLiteral("Call"));
    EXPECT_TRUE(rows[2].value.isEmpty());
}

TEST(FieldGrid, CapitalsOnlyInCallModeAndSatelliteRows)
{
    // The caption decides: the same kind of typing is put in capitals for a call or a satellite
    // name and left alone for a name.
    EXPECT_EQ(TypedText(QStringLiteral("Call"), QStringLiteral("dl1abc/p")),
              QStringLiteral("DL1ABC/P"));
    EXPECT_EQ(TypedText(QStringLiteral("Satellite Name"), QStringLiteral("ao-7")),
              QStringLiteral("AO-7"));
    EXPECT_EQ(TypedText(QStringLiteral("Name"), QStringLiteral("bob")), QStringLiteral("bob"));
}

TEST(TypedDates, ReadInTheOperatorsLocale)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    // The same text can mean two days: 02/03/2020 is 3 February in the United States and 2 March
    // in the United Kingdom. Year-first dates read alike in both locales tried, a two-digit 20
    // means 2020, and dashes may replace the British slashes. Text that is no real day, such as
    // 31-02-2020, gives a null date.
    const struct
    {
        QLocale locale;
        const char *text;
        QDate expected;
    } cases[] = {
        {us, "02/03/2020", QDate(2020, 2, 3)},
        {gb, "02/03/2020", QDate(2020, 3, 2)},
        {de, "02.03.2020", QDate(2020, 3, 2)},
        {de, "2.3.20", QDate(2020, 3, 2)},
        {gb, "02-03-2020", QDate(2020, 3, 2)},
        {us, "2020-02-03", QDate(2020, 2, 3)},
        {de, "2020-02-03", QDate(2020, 2, 3)},
        {gb, "3 Feb 2020", QDate(2020, 2, 3)},
        {us, "Feb 3, 2020", QDate(2020, 2, 3)},
        {gb, "31-02-2020", QDate()},
        {us, "<>", QDate()},
        {de, "", QDate()},
        {us, "13/13/2020", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadTypedDate(QLatin1String(c.text), c.locale), c.expected)
            << c.text << " in " << c.locale.name().toStdString();
}

TEST(TypedDates, LeadingWholeNumber)
{
    // Reading stops at the first character that is neither digit nor blank, and no digits at all
    // give 0. Blanks are skipped even between digits, so " 2 30" is 230.
    EXPECT_EQ(LeadingWholeNumber(QStringLiteral("291abc")), 291);
    EXPECT_EQ(LeadingWholeNumber(QStringLiteral("  0")), 0);
    EXPECT_EQ(LeadingWholeNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(LeadingWholeNumber(QStringLiteral(" 2 30")), 230);
}

// One case of the table: the rows typed, the answers the operator gives, and the outcome expected.
struct Check
{
    const char *name;
    QList<std::pair<const char *, const char *>> rows; // caption, typed value
    // Zero stands for a case where no question is expected to matter; any other value also makes
    // the loop check that the question was asked.
    int modeAnswer = QMessageBox::Cancel;
    // What the Add Mode window returns; empty means that no mode was added.
    const char *added = "";
    bool bad;
    QList<std::pair<const char *, const char *>> after; // caption, value after the check
    const char *warning = "";
    // The row the check points at, -1 for none. Bad dates leave it at -1; a bad DXCC number gives
    // its row, as 1 where "Call" stands above it.
    int focus = -1;
};

TEST(ValidateFieldGrid, Table)
{
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    // The order of rows matters in the mode cases. With "XYZ" added, the check goes on and reports
    // the "<>" date below; with nothing added, the mode becomes UNK and the check ends there
    // without a warning. In the DXCC cases 291abc counts as 291, which rewrites zone 5 as 05 and
    // 07 as 08, while "US: Ohio" is kept as a country. Entity 999 is unknown here, so country and
    // continent are emptied.
    const QList<Check> checks = {
        {"good start date", {{"Date", "17/12/2026"}}, 0, "", false, {}},
        {"start date <>", {{"Date", "<>"}}, 0, "", true, {}, "QSO starting date is invalid."},
        {"start date 31-02",
         {{"Date", "31-02-2020"}},
         0,
         "",
         true,
         {},
         "QSO starting date is invalid."},
        {"one character end date passes", {{"Date End", "5"}}, 0, "", false, {}},
        {"end date <>", {{"Date End", "<>"}}, 0, "", true, {}, "QSO ending date is invalid."},
        {"times pass unchecked", {{"Time", "9x"}, {"Time End", "<>"}}, 0, "", false, {}},
        {"other captions are not checked", {{"QSO Date", "nonsense"}}, 0, "", false, {}},
        {"dxcc 0",
         {{"Call", ""}, {"DXCC Num", "0"}},
         0,
         "",
         true,
         {},
         "DXCC Num field must have a valid DXCC number.",
         1},
        {"dxcc letters",
         {{"DXCC Num", "abc"}},
         0,
         "",
         true,
         {},
         "DXCC Num field must have a valid DXCC number.",
         0},
        {"dxcc blanks then 0",
         {{"DXCC Num", "  0"}},
         0,
         "",
         true,
         {},
         "DXCC Num field must have a valid DXCC number.",
         0},
        {"dxcc 291abc fills the entity rows",
         {{"Country", ""},
          {"Continent", ""},
          {"CQ Zone", "5"},
          {"ITU Zone", "07"},
          {"DXCC Num", "291abc"}},
         0,
         "",
         false,
         {{"Country", "United States"},
          {"Continent", "NA"},
          {"CQ Zone", "05"},
          {"ITU Zone", "08"},
          {"DXCC Num", "291abc"}}},
        {"a US state country stays",
         {{"Country", "US: Ohio"}, {"DXCC Num", "291"}},
         0,
         "",
         false,
         {{"Country", "US: Ohio"}}},
        {"an entity that does not exist empties country and continent",
         {{"Country", "Mars"}, {"Continent", "XX"}, {"DXCC Num", "999"}},
         0,
         "",
         false,
         {{"Country", ""}, {"Continent", ""}}},
        {"lower-case known mode", {{"Mode", "cw"}}, 0, "", false, {{"Mode", "CW"}}},
        {"unknown mode, No", {{"Mode", "xyz"}}, QMessageBox::No, "", false, {{"Mode", "UNK"}}},
        {"unknown mode, Cancel", {{"Mode", "xyz"}}, QMessageBox::Cancel, "", true, {}},
        {"unknown mode added",
         {{"Mode", "xyz"}, {"Date", "<>"}},
         QMessageBox::Yes,
         "XYZ",
         true,
         {{"Mode", "XYZ"}},
         "QSO starting date is invalid."},
        {"unknown mode not added ends the check",
         {{"Mode", "xyz"}, {"Date", "<>"}},
         QMessageBox::Yes,
         "",
         false,
         {{"Mode", "UNK"}}},
        {"empty rows pass", {{"Call", ""}, {"Mode", ""}, {"Date", ""}}, 0, "", false, {}},
    };
    for (const Check &c : checks) {
        SCOPED_TRACE(c.name);
        QList<FieldRow> rows;
        for (const auto &[caption, value] : c.rows)
            rows.append({QLatin1String(caption), QLatin1String(value), int(rows.size()), {}});
        TestFieldCheckServices s;
        s.on.locale = gb;
        s.on.modes = {QStringLiteral("CW"), QStringLiteral("SSB")};
        // Only 291 exists, with country, continent, CQ zone and ITU zone in that order; any other
        // number gets empty facts.
        s.on.entity = [](qint16 dxcc) {
            return dxcc == 291 ? EntityFacts{"United States", "NA", "05", "08"} : EntityFacts{};
        };
        QStringList asked;
        s.on.askUnknownMode = [&](const QString &mode) {
            asked << mode;
            return c.modeAnswer;
        };
        s.on.addMode = [&](const QString &) { return QString::fromLatin1(c.added); };
        QString warned;
        s.on.warn = [&](const QString &shown, const QString &) { warned = shown; };
        // Starts at a value no case expects, so the check has to write the focus itself, even when
        // it is -1.
        int focus = -2;
        // The rows are changed in place, which is why the values are compared only after this
        // call.
        EXPECT_EQ(ValidateFieldGrid(rows, s, &focus), c.bad);
        EXPECT_EQ(warned, QLatin1String(c.warning));
        EXPECT_EQ(focus, c.focus);
        // Only the captions a case lists are compared, each with the first row of that caption.
        for (const auto &[caption, value] : c.after)
            for (const FieldRow &r : rows)
                if (r.caption == QLatin1String(caption)) {
                    EXPECT_EQ(r.value, QLatin1String(value)) << caption;
                    break;
                }
        if (c.modeAnswer) {
            // The typed xyz is already in capitals when the operator is asked, and the question
            // comes exactly once.
            EXPECT_EQ(asked, QStringList{QStringLiteral("XYZ")});
        }
    }
}

} // namespace
} // namespace velorin::testing
