/*
 * Checks what the award code hands to the user: the saved view text, the window layout, the
 * application form fields, the printed sheets and the edits of award links. The form tests feed
 * DxccCategoryFields made-up counts through Counter and compare the field names in order. The
 * sheet tests build rows with SheetRow, filter and sort them with UnsubmittedRows, draw them with
 * DrawSheet, and then search the pages for text or compare them with reference pictures. The link
 * tests work on a logbook from AwardFixture, where each step relies on the rows the steps before
 * it left behind.
 */
#include "main/awards/awardlinkedits.h"
#include "main/awards/awardtables.h"
#include "main/awards/awardviewstate.h"
#include "main/awards/awardwindowlayout.h"
#include "main/awards/dxccforms.h"
#include "main/awards/recordsheet.h"
#include "main/awards/statusprintout.h"
#include "main/awards/tests/fixture.h"
#include "main/printing/printsurface.h"
#include "testsupport/ownrun.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempfolder.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::Link;
using velorin::awards::testing::Qso;
using velorin::printing::PrintSurface;

namespace {

// --- Saved view and layout ------------------------------------------------------------

TEST(Form70Settings, ParsesWhatItWritesAndTakesDefaultsForWhatItCannotUse)
{
    ViewFlags flags = DefaultViewFlags();
    // The flags are saved as sixteen characters of 0 and 1; spelling out the defaults here pins
    // both the values and the order of the characters.
    EXPECT_EQ(ViewFlagsText(flags), QStringLiteral("1011111111110000"));
    flags[FlagAllLogs] = true;
    flags[FlagWorkedEntities] = true;
    const QString text =
        FormatForm70Settings(2400, 1500, 7500, 10535, QStringLiteral("10000000000000001"), flags);
    // Two flags were set, yet the text differs from the default in its last character alone. After
    // the restore below FlagAllLogs is still set and FlagWorkedEntities is not.
    EXPECT_EQ(text, QStringLiteral("2400|1500|7500|10535|10000000000000001|1011111111110001|"));
    // The fields are read in the order left, top, height, width, so height comes before width,
    // just as FormatForm70Settings takes them.
    Form70SavedState s = ParseForm70Settings(text);
    EXPECT_EQ(s.left, 2400);
    EXPECT_EQ(s.top, 1500);
    EXPECT_EQ(s.height, 7500);
    EXPECT_EQ(s.width, 10535);
    EXPECT_EQ(s.activeAwards, QStringLiteral("10000000000000001"));
    EXPECT_TRUE(s.problems.isEmpty());
    const ViewFlags back = RestoreViewFlags(s.flags);
    EXPECT_TRUE(back[FlagAllLogs]);
    EXPECT_FALSE(back[FlagWorkedEntities]) << "the window always opens in the confirmed view";

    // Fifteen or seventeen characters, or all zeros: the defaults.
    for (const char *bad :
         {"101111111111000", "10111111111100001", "0000000000000000", "", "abcdefghijklmnop"})
        EXPECT_EQ(RestoreViewFlags(QLatin1String(bad)), DefaultViewFlags()) << bad;
    // Sixteen characters with at least one 1 are taken as they stand, so mostly zeros is still a
    // usable text and does not bring back the defaults.
    EXPECT_EQ(RestoreViewFlags(QStringLiteral("0000000000001100"))[FlagHide0], true);

    // An empty award field between two bars is a valid state and parses to an empty string; the
    // flags after it are still found in their place.
    s = ParseForm70Settings(QStringLiteral("2400|1500|7500|10535||0000000000001100|"));
    EXPECT_TRUE(s.activeAwards.isEmpty());
    EXPECT_EQ(s.flags, QStringLiteral("0000000000001100"));

    // Each number is judged by itself, so one bad field does not cost the others. With
    // "2400|x|7500|10535" just the top is missing, and a height of 0 or a width of -5 is refused
    // like text that is no number.
    struct Case
    {
        const char *text;
        bool left, top, height, width;
    } cases[] = {
        {"garbage", false, false, false, false},
        {"2400|x|7500|10535||1011111111110000|", true, false, true, true},
        {"2400|1500|0|10535||1011111111110000|", true, true, false, true},
        {"2400|1500|7500|-5|", true, true, true, false},
        {"2400|1500|", true, true, false, false},
    };
    for (const Case &c : cases) {
        s = ParseForm70Settings(QLatin1String(c.text));
        EXPECT_EQ(s.left.has_value(), c.left) << c.text;
        EXPECT_EQ(s.top.has_value(), c.top) << c.text;
        EXPECT_EQ(s.height.has_value(), c.height) << c.text;
        EXPECT_EQ(s.width.has_value(), c.width) << c.text;
        // A dropped value must also leave an entry in problems, so that a default taken for it
        // does not go unnoticed.
        EXPECT_FALSE(s.problems.isEmpty()) << c.text;
    }
}

// Pins the layout as offsets from the window's width and height. The row of controls is chained
// from right to left, so moving command2 moves combo1, label1, check1 and command1 with it.
TEST(AwardWindowLayout, HeightsUpTo3000KeepTheTopsWidthsAlwaysFollow)
{
    const AwardWindowLayout design = AwardWindowDesignLayout();
    // The grid is 150 narrower than the window here as well: 10215 + 320 = 10535, less 150 gives
    // 10385.
    EXPECT_EQ(design.grid1.width(), 10215 + 320 - 150);
    // A height of exactly 3000 is the last one that leaves the vertical positions alone; 3001
    // further down is the first that moves them.
    const AwardWindowLayout low = LayOutAwardWindow(design, 12000, 3000, 300, 300);
    EXPECT_EQ(low.grid1.height(), design.grid1.height());
    EXPECT_EQ(low.command2.top(), design.command2.top());
    EXPECT_EQ(low.grid1.width(), 11850);
    EXPECT_EQ(low.command2.left(), 12000 - 1200);
    // Worked through for a width of 12000: command2 starts at 10800, combo1 at 7710, label1 at
    // 7185, check1 at 5290 and command1 at 4115.
    EXPECT_EQ(low.combo1.left(), 12000 - 1200 - 75 - 3015) << "clear of Refresh";
    EXPECT_EQ(low.label1.left(), low.combo1.left() - 450 - 75);
    EXPECT_EQ(low.check1.left(), low.label1.left() - 1695 - 200);
    EXPECT_EQ(low.command1.left(), low.check1.left() - 975 - 200);
    EXPECT_EQ(low.bar.width(), 12000 - 80);

    const AwardWindowLayout high = LayOutAwardWindow(design, 12000, 3001, 300, 315);
    // The last two arguments are both taken off the grid's height: 3001 - 1100 - 300 - 315 = 1286.
    // They differ here, 300 and 315, so that using one of them twice would show.
    EXPECT_EQ(high.grid1.height(), 3001 - 1100 - 300 - 315);
    // The tops hang on the new grid height: 1286 + 140 - 30 = 1396 for command2, which puts bar at
    // 1196, combo1 at 1416 and label1 at 1466.
    EXPECT_EQ(high.command2.top(), high.grid1.height() + 140 - 30);
    EXPECT_EQ(high.bar.top(), high.command2.top() - 200);
    EXPECT_EQ(high.combo1.top(), high.command2.top() + 20);
    EXPECT_EQ(high.label1.top(), high.combo1.top() + 50);
    EXPECT_EQ(high.check1.top(), high.command2.top());
    EXPECT_EQ(high.command1.top(), high.command2.top());
    // A width that would make the grid negative leaves it as it was.
    EXPECT_EQ(LayOutAwardWindow(design, 100, 2000, 0, 0).grid1.width(), design.grid1.width());
}

// --- Application forms ------------------------------------------------------------------

QString Value(const FormFields &f, const QString &name)
{
    for (const auto &[n, v] : f)
        if (n == name)
            return v;
    return QStringLiteral("<none>");
}

// The three form numbers name their fields differently and write different sets of them, so each
// form is checked for what it has and also for what it leaves out.
TEST(DxccForms, StationFieldsNameSplitAndCityLine)
{
    StationIdentity id;
    id.call = QStringLiteral("W1AW");
    id.name = QStringLiteral("Mary Ann Smith");
    id.address1 = QStringLiteral("225 Main St");
    id.city = QStringLiteral("Newington");
    id.country = QStringLiteral("USA");
    id.email = QStringLiteral("m@example.org");
    FormFields f = DxccIdentityFields(1, id, QStringLiteral("17/12/26"));
    // The name is split at its last space, so "Mary Ann Smith" gives "Smith" and "Mary Ann". Using
    // at() rather than Value pins the position of the two fields as well.
    EXPECT_EQ(f.at(1), qMakePair(QStringLiteral("MyLastName"), QStringLiteral("Smith")));
    EXPECT_EQ(f.at(2), qMakePair(QStringLiteral("MyFirstName"), QStringLiteral("Mary Ann")));
    EXPECT_EQ(Value(f, QStringLiteral("CertificateName")), id.name);
    EXPECT_EQ(Value(f, QStringLiteral("Adress1")), id.address1);
    EXPECT_EQ(Value(f, QStringLiteral("Address2")), QString());
    // The line keeps its separators when the parts between city and country are empty, hence the
    // comma and three spaces.
    EXPECT_EQ(Value(f, QStringLiteral("CityState")), QStringLiteral("Newington,   USA"));
    EXPECT_EQ(Value(f, QStringLiteral("Email")), id.email);
    EXPECT_EQ(f.last(), qMakePair(QStringLiteral("Date"), QStringLiteral("17/12/26")));

    id.name = QStringLiteral("Ann");
    id.address2 = QStringLiteral("Apt 2");
    f = DxccIdentityFields(2, id, {});
    EXPECT_EQ(Value(f, QStringLiteral("FirstName")), QStringLiteral("Ann"));
    // A name without a space goes wholly into the first name, and the last name field is left out
    // instead of being written empty.
    EXPECT_EQ(Value(f, QStringLiteral("LastName")), QStringLiteral("<none>"));
    // Form 2 has one street field, so both address lines are joined with a comma and a space.
    EXPECT_EQ(Value(f, QStringLiteral("Street")), QStringLiteral("225 Main St, Apt 2"));
    EXPECT_EQ(Value(f, QStringLiteral("Email")), QStringLiteral("<none>"));
    id.name = QStringLiteral("Ann Lee ");
    f = DxccIdentityFields(3, id, {});
    // A trailing space is the last space, so the split leaves an empty last name and "Ann Lee"
    // before it. Unlike the single word above, the field is written, and FullName keeps the name
    // untrimmed.
    EXPECT_EQ(Value(f, QStringLiteral("LastName")), QString());
    EXPECT_EQ(Value(f, QStringLiteral("FirstName")), QStringLiteral("Ann Lee"));
    EXPECT_EQ(Value(f, QStringLiteral("FullName")), id.name);
    EXPECT_EQ(Value(f, QStringLiteral("CertificateName")), QStringLiteral("<none>"));
}

// Pins the three tests that decide which boxes of the form are filled, at the counts where their
// answers change.
TEST(DxccForms, NewAwardAndEndorsementSteps)
{
    // s is the count already submitted and t the count it would reach. A new award needs s below
    // 100 and t at 100 or more: 99 to 100 is one, 50 to 99 and 100 to 149 are not. Starting from
    // 99, 150 is no endorsement but 151 is, while starting from 100, 150 is enough. The band test
    // differs from the general one: 205 to 210 passes for a band alone, 355 to 400 in general
    // alone.
    struct Case
    {
        int s, t;
        bool isNew, general, band;
    } cases[] = {
        {99, 100, true, false, false},   {99, 151, true, true, true},
        {99, 150, true, false, false},   {100, 149, false, false, true},
        {100, 150, false, true, true},   {180, 199, false, false, false},
        {180, 200, false, true, true},   {205, 210, false, false, true},
        {365, 400, false, false, false}, {355, 400, false, true, false},
        {50, 99, false, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsNewAward(c.s, c.t), c.isNew) << c.s << "/" << c.t;
        EXPECT_EQ(IsEndorsement(c.s, c.t), c.general) << c.s << "/" << c.t;
        EXPECT_EQ(IsBandEndorsement(c.s, c.t), c.band) << c.s << "/" << c.t;
    }
}

// Counts by slot base: {submitted, not submitted}.
AwardLinkCounter Counter(const QMap<qint32, std::pair<int, int>> &counts, int *calls = nullptr)
{
    // The map is copied into the returned function, so a temporary may be passed in, but calls is
    // kept as a pointer and its int must outlive the counter. A base that is not in the map reads
    // as {0, 0}, so a test lists just the slots that matter to it.
    return [counts, calls](qint32 base, bool submitted) -> std::optional<int> {
        if (calls)
            ++*calls;
        const auto c = counts.value(base);
        return submitted ? c.first : c.second;
    };
}

QStringList Names(const FormFields &f)
{
    // Keeps the order of the fields, so comparing the list checks the order in which the form is
    // filled as well as which boxes are ticked.
    QStringList names;
    for (const auto &[n, v] : f)
        names << n;
    return names;
}

// The flags text picks awards by position, and for a chosen award the counter gives the submitted
// and unsubmitted counts of its slot base. Their sum is the total given to the new award and
// endorsement tests.
TEST(DxccForms, CategoryBoxesThirtyMetreTextsAndFiveBand)
{
    const QStringList thirty{QStringLiteral("30MNew"), QStringLiteral("30MEndorse"),
                             QStringLiteral("30M5BandEndorse")};
    // The three 30 m texts come out even when no award is chosen, whether the flags are empty or
    // all zeros, so each expected list below has them.
    std::optional<FormFields> f = DxccCategoryFields(QString(), Counter({}));
    ASSERT_TRUE(f);
    EXPECT_EQ(Names(*f), thirty);
    EXPECT_EQ(Value(*f, QStringLiteral("30M5BandEndorse")), QStringLiteral("30M 5B Endorse"));
    f = DxccCategoryFields(QStringLiteral("00000000000000000"), Counter({}));
    EXPECT_EQ(Names(*f), thirty);

    // Mixed new with an endorsement, CW only new, 30 m by its own names.
    f = DxccCategoryFields(QStringLiteral("11000000100000000"),
                           Counter({{70010, {99, 52}}, {70030, {0, 100}}, {70080, {150, 50}}}));
    // Mixed goes from 99 to 99 + 52 = 151, which is a new award and an endorsement at once, so it
    // gets two boxes. The second flag belongs to base 70030 and ticks chkMix.2, so position and
    // box number do not run in step. 30 m goes from 150 to 200, and its box follows the three
    // fixed texts.
    EXPECT_EQ(Names(*f), (QStringList{QStringLiteral("chkMix.0"), QStringLiteral("MixA.0"),
                                      QStringLiteral("chkMix.2")} +
                          thirty + QStringList{QStringLiteral("30End")}));

    // 80 and 40 m new, 5 Band: its box without further counts, then the
    // five-band endorsements that are new awards.
    int calls = 0;
    f = DxccCategoryFields(
        QStringLiteral("00000011000000001"),
        Counter({{70060, {0, 100}}, {70070, {10, 95}}, {70100, {0, 120}}}, &calls));
    EXPECT_EQ(Names(*f),
              (QStringList{QStringLiteral("chkMix.6"), QStringLiteral("chkMix.7")} + thirty +
               QStringList{QStringLiteral("chkMix.15"), QStringLiteral("MixD2")}));
    // Two counts each for 80 and 40 m make 4, and the endorsement tests make the other 10. A
    // higher number would mean that the 5 Band box had started to count for itself.
    EXPECT_EQ(calls, 4 + 10);

    // 40 m chosen but not new clears the flag 80 m set.
    f = DxccCategoryFields(QStringLiteral("00000011000000000"),
                           Counter({{70060, {0, 100}}, {70070, {100, 5}}, {70050, {0, 200}}}));
    // 40 m has 100 submitted already and so is no new award. Base 70050 goes from 0 to 200 and
    // would qualify, but with the flag cleared its box is not written. The result thus depends on
    // 80 m being handled before 40 m.
    EXPECT_FALSE(Names(*f).contains(QStringLiteral("MixC")));
    // 80 m new and not cleared: the endorsements are tested without 5 Band.
    f = DxccCategoryFields(QStringLiteral("00000010000000000"),
                           Counter({{70060, {0, 100}}, {70050, {0, 200}}}));
    // Without 40 m the flag from 80 m stands, and the same 70050 count now yields its box.
    EXPECT_TRUE(Names(*f).contains(QStringLiteral("MixC")));
    EXPECT_FALSE(Names(*f).contains(QStringLiteral("chkMix.15")));

    // 5 Band alone, every band submitted 100 or more: no box, but the flag.
    const QMap<qint32, std::pair<int, int>> submitted{{70060, {100, 0}}, {70070, {120, 0}},
                                                      {70090, {100, 0}}, {70110, {100, 0}},
                                                      {70130, {100, 0}}, {70140, {20, 90}}};
    f = DxccCategoryFields(QStringLiteral("00000000000000001"), Counter(submitted));
    // MixD4 comes from base 70140, where 20 + 90 = 110 makes a new award. It is not one of the
    // five bands whose counts decide about the box.
    EXPECT_EQ(Names(*f), (thirty + QStringList{QStringLiteral("MixD4")}));
    // Every band worked 100 times, not all submitted: the box.
    QMap<qint32, std::pair<int, int>> worked = submitted;
    // 40 + 60 is exactly 100, so the band is complete but not yet wholly submitted, which is what
    // brings the box.
    worked[70090] = {40, 60};
    f = DxccCategoryFields(QStringLiteral("00000000000000001"), Counter(worked));
    EXPECT_EQ(Names(*f),
              (thirty + QStringList{QStringLiteral("chkMix.15"), QStringLiteral("MixD4")}));
    // One contact fewer gives 99. A single incomplete band takes away the box and MixD4 too,
    // although 70140 has not changed.
    worked[70090] = {40, 59};
    f = DxccCategoryFields(QStringLiteral("00000000000000001"), Counter(worked));
    EXPECT_EQ(Names(*f), thirty);

    // A count that cannot be read stops the fill.
    EXPECT_FALSE(
        DxccCategoryFields(QStringLiteral("1"), [](qint32, bool) { return std::optional<int>(); }));
}

// --- Record sheets -------------------------------------------------------------------------

EntityRow SheetRow(int i, int band = 20, const QString &mode = QStringLiteral("CW"))
{
    // Builds a row that is ready to be submitted, since neither sub nor chk is set. The number is
    // padded to two digits so that sorting the calls as text gives the order of i: K02AB before
    // K10AB.
    EntityRow r;
    r.dxcc = 100 + i;
    r.prefix = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
    r.country = QStringLiteral("Entity %1").arg(i);
    r.call = QStringLiteral("K%1AB").arg(i, 2, 10, QLatin1Char('0'));
    r.callLink = i;
    r.wrkDate = QStringLiteral("1999-03-05 12:00:00");
    r.band = band;
    r.mode = mode;
    return r;
}

TEST(DxccSheet, RowsOrderAndBody)
{
    QVector<EntityRow> rows;
    // The rows go in out of order, so neither of the expected orders can come from simply leaving
    // them as they are.
    rows << SheetRow(3, 20) << SheetRow(1, 1000) << SheetRow(2, 80);
    rows[2].dupeCall = QStringLiteral("K02AB");
    EntityRow done = SheetRow(4);
    done.sub = true;
    EntityRow checkedOnly = SheetRow(5);
    checkedOnly.chk = true;
    EntityRow none = SheetRow(6);
    none.call.clear();
    rows << done << checkedOnly << none;
    QVector<EntityRow> sheet = UnsubmittedRows(rows, EntityRowOrder::RecordSheet);
    // Three of the six rows are left: one already submitted, one merely checked and one without a
    // call do not belong on the sheet.
    ASSERT_EQ(sheet.size(), 3);
    EXPECT_EQ(sheet[0].call, QStringLiteral("K01AB")) << "satellite first";
    EXPECT_EQ(sheet[1].call, QStringLiteral("K03AB"));
    EXPECT_EQ(sheet[2].call, QStringLiteral("K02AB")) << "grouped cards last";
    sheet = UnsubmittedRows(rows, EntityRowOrder::Call);
    // By call the dupeCall row is no longer held back to the end, and K02AB falls between these
    // two.
    EXPECT_EQ(sheet[0].call, QStringLiteral("K01AB"));
    EXPECT_EQ(sheet[2].call, QStringLiteral("K03AB"));

    QVector<EntityRow> many;
    // One row more than the 35 that a page of the standard sheet holds; the last has band 0 to
    // test an empty band cell.
    for (int i = 1; i <= 36; ++i)
        many << SheetRow(i, i == 36 ? 0 : 20);
    // The body is a list of columns, each with one text per row, so the first index is the column
    // and at() picks the row.
    const QList<QStringList> standard = DxccSheetBody(DxccSheet::Standard, many);
    EXPECT_EQ(standard[0].at(0), QStringLiteral("1"));
    EXPECT_EQ(standard[0].at(34), QStringLiteral("35"));
    // The standard sheet numbers each page from 1 again, so row 36 is 1, while the QRP sheet below
    // counts on to 36.
    EXPECT_EQ(standard[0].at(35), QStringLiteral("1"));
    // The stored 1999-03-05 is printed day first with a two-digit year.
    EXPECT_EQ(standard[2].at(0), QStringLiteral("05 / 03 / 99"));
    EXPECT_EQ(standard[3].at(0), QStringLiteral("20"));
    EXPECT_EQ(standard[3].at(35), QString()) << "no band";
    EXPECT_EQ(DxccSheetBody(DxccSheet::Qrp, many)[0].at(35), QStringLiteral("36"));
    // Band 1000 stands for satellite and prints as SAT instead of a number.
    EXPECT_EQ(DxccSheetBody(DxccSheet::Standard, {SheetRow(1, 1000)})[3].at(0),
              QStringLiteral("SAT"));
    EXPECT_EQ(DxccSheetFor(QStringLiteral("QRP")), DxccSheet::Qrp);
    EXPECT_EQ(DxccSheetFor(QStringLiteral("millennium")), DxccSheet::Millennium);
    // A composite application has no sheet of its own and uses the standard one.
    EXPECT_EQ(DxccSheetFor(QStringLiteral("Composite (Multiple Awards)")), DxccSheet::Standard);
}

// The sheet drawn in a font every test machine has.
void DrawSheet(PrintSurface &prt, DxccSheet sheet, const QVector<EntityRow> &rows)
{
    // The same sheet value must go to the spec and to the body, because the columns of the one
    // have to match those of the other.
    RecordSheetSpec spec =
        DxccSheetSpec(sheet, DxccSheetFooter(QStringLiteral("1.2.3"), QStringLiteral("17/12/26")),
                      QStringLiteral("W1AW"));
    spec.fontFamily = QStringLiteral("DejaVu Sans");
    // The handlers are connected before the sheet is rendered so that they are in place when
    // headers and footers are drawn. They hold prt by reference, and prt is also the context
    // object, so the connections end with it.
    QObject::connect(&prt, &PrintSurface::BeforeHeader, &prt, [&] { prt.setHeaderFontSize(14); });
    QObject::connect(&prt, &PrintSurface::BeforeFooter, &prt, [&] { prt.setHeaderFontSize(6); });
    RenderRecordSheet(prt, spec, DxccSheetBody(sheet, rows));
}

void ExpectPagesLikeReferences(PrintSurface &prt, const velorin::testing::TempFolder &folder,
                               const QString &name)
{
    // Without the tool the pictures are not compared, but the test is not skipped, so the text
    // checks made by the caller still count.
    if (!velorin::testing::HavePdfToPpm())
        return;
    const QString pdf = folder.file(name + QStringLiteral(".pdf"));
    ASSERT_TRUE(prt.SavePdf(pdf));
    const QList<QImage> pages = velorin::testing::RasterisePdf(pdf, 50);
    // The loop below indexes the pages, and a lost page should fail here by its count. The
    // assertion leaves just this helper; the calling test goes on.
    ASSERT_EQ(pages.size(), prt.PageCount());
    for (int i = 0; i < pages.size(); ++i) {
        const QString reference =
            QStringLiteral(AWARDS_TEST_DATA "/%1-%2.png").arg(name).arg(i + 1);
        // Reference pictures are numbered from 1, as in sheet-standard-1.png. Up to 150 differing
        // pixels are tolerated for small differences in drawing, and a negative result counts as a
        // failure rather than as a perfect match.
        const int far = velorin::testing::FarPixelsFromReference(pages[i], reference);
        EXPECT_GE(far, 0) << reference.toStdString();
        EXPECT_LE(far, 150) << reference.toStdString();
    }
}

TEST(DxccSheet, StandardSheetOfThirtySixRowsOnTwoPages)
{
    velorin::testing::TempFolder folder;
    QVector<EntityRow> rows;
    for (int i = 1; i <= 36; ++i)
        rows << SheetRow(i);
    PrintSurface prt;
    DrawSheet(prt, DxccSheet::Standard, UnsubmittedRows(rows, EntityRowOrder::RecordSheet));
    ASSERT_EQ(prt.PageCount(), 2);
    EXPECT_EQ(prt.FindText(QStringLiteral("DXCC Record Sheet")), 1);
    // FindText answers with a page number, and 0 when the text is not there. With 2 as its second
    // argument it must answer 2, which shows that the title is on the second page as well and not
    // just on the first.
    EXPECT_EQ(prt.FindText(QStringLiteral("DXCC Record Sheet"), 2), 2);
    EXPECT_EQ(prt.FindText(QStringLiteral("Page 1 of 2")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("Page 2 of 2")), 2);
    EXPECT_EQ(prt.FindText(QStringLiteral("Prepared and Printed by Velorin Version 1.2.3, "
                                          "17/12/26"),
                           2),
              2);
    // The page breaks after 35 rows, so these two neighbours land on different pages.
    EXPECT_EQ(prt.FindText(QStringLiteral("K35AB")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("K36AB")), 2);
    EXPECT_EQ(prt.FindText(QStringLiteral("QSO DATE (DD/MM/YY)"), 2), 2) << "the header repeats";
    EXPECT_EQ(prt.FindText(QStringLiteral("W1AW"), 2), 2);
    ExpectPagesLikeReferences(prt, folder, QStringLiteral("sheet-standard"));
}

TEST(DxccSheet, QrpAndMillenniumSheets)
{
    velorin::testing::TempFolder folder;
    QVector<EntityRow> rows;
    for (int i = 1; i <= 5; ++i)
        rows << SheetRow(6 - i);
    PrintSurface qrp;
    DrawSheet(qrp, DxccSheet::Qrp, UnsubmittedRows(rows, EntityRowOrder::Call));
    ASSERT_EQ(qrp.PageCount(), 1);
    for (const char *text :
         {"QRP DXCC AWARD RECORD SHEET", "NO.", "CALLSIGN", "ENTITY NAME", "Page 1 of 1"})
        EXPECT_EQ(qrp.FindText(QLatin1String(text)), 1) << text;
    // The QRP sheet has no band column, which sets it apart from the millennium sheet below.
    EXPECT_EQ(qrp.FindText(QStringLiteral("BAND")), 0);
    ExpectPagesLikeReferences(qrp, folder, QStringLiteral("sheet-qrp"));

    PrintSurface millennium;
    DrawSheet(millennium, DxccSheet::Millennium, UnsubmittedRows(rows, EntityRowOrder::Call));
    EXPECT_EQ(millennium.FindText(QStringLiteral("RECORD SHEET")), 0) << "no title";
    EXPECT_EQ(millennium.FindText(QStringLiteral("BAND")), 1);
    EXPECT_EQ(millennium.FindText(QStringLiteral("ENTITY")), 1);
    ExpectPagesLikeReferences(millennium, folder, QStringLiteral("sheet-millennium"));
}

// --- Status printout -------------------------------------------------------------------------

TEST(AwardStatus, TitleAndFooter)
{
    // All logs wins over the name of the log that is passed along with it.
    EXPECT_EQ(AwardStatusTitle(QStringLiteral("20M"), QStringLiteral("Main"), true),
              QStringLiteral("20M DXCC Status (All Logs)"));
    // "Main" is the one name here that is reworded, to "Main Log"; other names are shown as they
    // are.
    EXPECT_EQ(AwardStatusTitle(QStringLiteral("Mixed"), QStringLiteral("Main"), false),
              QStringLiteral("Mixed DXCC Status (Main Log)"));
    EXPECT_EQ(AwardStatusTitle(QStringLiteral("Mixed"), QStringLiteral("Contest log"), false),
              QStringLiteral("Mixed DXCC Status (Contest log)"));
    EXPECT_EQ(AwardStatusTitle(QStringLiteral("CW"), QStringLiteral("LOGBOOK"), false),
              QStringLiteral("CW DXCC Status (LOGBOOK)"));

    // The model is declared before the view so that it outlives it, because setModel does not take
    // ownership. The items, on the other hand, belong to the model once setItem has been called.
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Prefix"), QStringLiteral("Hidden"), QStringLiteral("Sub")});
    for (int r = 0; r < 3; ++r) {
        model.setItem(r, 0, new QStandardItem(QStringLiteral("P%1").arg(r)));
        model.setItem(r, 1, new QStandardItem(QStringLiteral("secret")));
        auto *tick = new QStandardItem;
        tick->setCheckable(true);
        // Just the middle row is ticked, so the "Yes" searched for below can come from a checked
        // box alone.
        tick->setCheckState(r == 1 ? Qt::Checked : Qt::Unchecked);
        model.setItem(r, 2, tick);
    }
    QTableView grid;
    grid.setModel(&model);
    // Hidden once the model is set, since the header has no columns before that. The text "secret"
    // must then not reach the paper.
    grid.setColumnHidden(1, true);
    PrintSurface prt;
    RenderAwardStatus(prt, grid,
                      AwardStatusFooter(AwardStatusTitle(QStringLiteral("Mixed"),
                                                         QStringLiteral("Contest log"), false),
                                        QStringLiteral("17/12/26")));
    EXPECT_EQ(prt.PageOrientation(), 1);
    EXPECT_EQ(prt.MarginLeft, 1440);
    EXPECT_EQ(prt.MarginRight, 1440);
    EXPECT_EQ(prt.FindText(QStringLiteral("Mixed DXCC Status (Contest log)")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("17/12/26")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("P2")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("Yes")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("secret")), 0);
}

// On the screen this run has: a column an inch wide in the grid prints an
// inch wide. Run by the test below, once for each screen.
TEST(AwardStatusOnThisScreen, DISABLED_AColumnPrintsAsWideAsItShows)
{
    if (!velorin::testing::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Prefix"), QStringLiteral("Entity"), QStringLiteral("Sub")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("AAA")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("BBB")));
    model.setItem(0, 2, new QStandardItem(QStringLiteral("CCC")));
    QTableView grid;
    grid.setModel(&model);
    // Column widths are in pixels, so the logical dots per inch make a column one inch wide on
    // whatever screen this run has, for example 120 pixels at 120 dpi.
    grid.setColumnWidth(0, grid.logicalDpiX());
    grid.setColumnWidth(1, grid.logicalDpiX());
    PrintSurface prt;
    RenderAwardStatus(prt, grid, QString());
    velorin::testing::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("status.pdf"));
    ASSERT_TRUE(prt.SavePdf(pdf));
    // The cell texts are unique on the page, so a map from word to left edge is enough to find
    // each column.
    QMap<QString, double> left;
    for (const velorin::testing::PdfWord &w : velorin::testing::ReadPdfWords(pdf))
        left.insert(w.text, w.box.left());
    // Checked first because operator[] on a map that is not const would add a missing word at 0
    // and hide that it was never printed.
    ASSERT_TRUE(left.contains(QStringLiteral("AAA")) && left.contains(QStringLiteral("BBB")) &&
                left.contains(QStringLiteral("CCC")));
    // PDF positions are in points, 72 to the inch. Measuring from one word to the next cancels the
    // page margin and the padding inside the cells.
    EXPECT_NEAR(left[QStringLiteral("BBB")] - left[QStringLiteral("AAA")], 72, 1);
    EXPECT_NEAR(left[QStringLiteral("CCC")] - left[QStringLiteral("BBB")], 72, 1);
}

// The status printout's columns keep their width on paper on a screen of
// any density: each screen is a run of this program on an offscreen screen.
TEST(AwardStatus, ColumnsPrintAsWideAsTheyShowOnAnyScreen)
{
    velorin::testing::TempFolder folder;
    // The screen's density is settled when the application starts, so each value needs a process
    // of its own.
    for (const int dpi : {96, 120, 144}) {
        SCOPED_TRACE(dpi);
        const QString name = QStringLiteral("screen%1.json").arg(dpi);
        folder.writeFile(name, velorin::testing::OffscreenScreen(QSize(1600, 1000), dpi));
        // The filter names the other suite, so the child does not run this test again and start
        // further children.
        const velorin::testing::OwnTestsRun run = velorin::testing::RunOwnTests(
            QStringLiteral("AwardStatusOnThisScreen.*"),
            velorin::testing::OnOffscreenScreen(folder.file(name)), 120000);
        // The exit code alone is not enough, since a run that skipped its test also ends with 0.
        // The output must therefore show one test passed and none skipped.
        EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test")) &&
                    !run.output.contains(QStringLiteral("[  SKIPPED ]")))
            << run.output.right(4000).toStdString();
        EXPECT_EQ(run.exitCode, 0);
    }
}

// --- Link edits -----------------------------------------------------------------------------

TEST(AwardLinkEdits, MarkDeleteUnsubmitAndCount)
{
    // Contact a gets two slots in the current log and one in another; contact b gets a submitted
    // link and one whose Sub is null, both for slot 70010.
    AwardFixture f;
    const qint32 a = f.addContact(Qso{});
    const qint32 b = f.addContact(Qso{});
    f.addLink({70010, a});
    f.addLink({70020, a});
    f.addLink({70010, a, QStringLiteral("Other")});
    f.addLink({70010, b, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
    f.exec(QStringLiteral("INSERT INTO AwardLink (AwardRef, CallLink, Sub, log_name) VALUES "
                          "(70010, ?, NULL, 'Main')"),
           {b});
    // The scope is given as "main" while the rows say 'Main', so the log name has to match without
    // regard to case.
    const LogScope main = LogScope::current(QStringLiteral("main"));
    // The null Sub counts neither as unsubmitted nor as submitted, so each of the two counts is 1
    // although three links of this slot are in the log.
    EXPECT_EQ(CountAwardLinks(f.logbook, 70010, false, main), 1);
    EXPECT_EQ(CountAwardLinks(f.logbook, 70010, true, main), 1);
    EXPECT_EQ(CountAwardLinks(f.logbook, 70010, false,
                              LogScope::all(QStringLiteral("Main|Other|"), QStringLiteral("Main"))),
              2);
    // A logbook that cannot be read gives no value, which keeps a failure apart from a true count
    // of 0.
    EXPECT_FALSE(CountAwardLinks(f.logbook + QStringLiteral("-missing"), 70010, true, main));

    // The 0 in the list stands for no contact and must add nothing to the number of changed links.
    LinkEdit e = MarkContactsSubmitted(f.logbook, {a, 0}, QDate(2026, 12, 17), main);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_EQ(e.changed, 2) << "both of the contact's slots in the current log";
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE Sub = 0")).toInt(), 1)
        << "the other log's link stays unsubmitted";

    // Puts both links back to unsubmitted, which the delete below needs in order to find a's link
    // in slot 70010.
    e = UnsubmitContact(f.logbook, a, 0);
    EXPECT_EQ(e.changed, 2);
    e = DeleteUnsubmittedLinks(f.logbook, 70010, main);
    EXPECT_EQ(e.changed, 1) << "a null Sub and other logs stay";
    // Left in the slot are a's link in the other log and both links of b.
    EXPECT_EQ(
        f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 70010")).toInt(),
        3);
    // Contact b has two links in this slot, and one call removes just one of them.
    e = DeleteContactLink(f.logbook, b, 70010);
    EXPECT_EQ(e.changed, 1) << "the first link, submitted or not";
    EXPECT_EQ(
        f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE CallLink = ?"), {b}).toInt(),
        1);
}

TEST(AwardLinkEdits, DuplicatePassKeepsEachContactsFirstRow)
{
    AwardFixture f;
    // The table has to exist before the rows are added; their rowid order then decides which row
    // of a contact is its first.
    ASSERT_TRUE(CreateAwardEntityTable(f.logbook));
    const auto add = [&](const char *prefix, int link, bool sub, bool chk) {
        f.exec(QStringLiteral("INSERT INTO temp70 (Prefix, Call, CallLink, Sub, Chk) VALUES (?, "
                              "'K1ABC', ?, ?, ?)"),
               {QLatin1String(prefix), link, sub ? 1 : 0, chk ? 1 : 0});
    };
    add("A", 5, false, false);
    add("B", 5, true, false);
    add("C", 5, true, true);
    add("D", 6, false, false);
    // B is a later row for contact 5 and goes. C is a later row too and differs from B just in
    // being checked, which is what keeps it. D belongs to another contact, so a single row is
    // removed.
    const LinkEdit e = RemoveDuplicateContactRows(f.logbook);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_EQ(e.changed, 1);
    EXPECT_EQ(
        f.rows(QStringLiteral("SELECT Prefix FROM temp70 ORDER BY rowid")),
        (QList<QVariantList>{{QStringLiteral("A")}, {QStringLiteral("C")}, {QStringLiteral("D")}}));
}

} // namespace
