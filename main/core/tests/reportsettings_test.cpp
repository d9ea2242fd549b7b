/*
 * Takes report settings through a round trip, one table row at a time: text goes into a settings
 * file, the loader fills a Globals, the report settings' setter changes the value, and the writer
 * stores it again. The rows carry functions for reading and changing, so one test body serves
 * numbers, flags and texts alike. Everything is compared as text, in the form the file uses. Each
 * row starts with a file and a Globals of its own, so no row depends on the one before it.
 */
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/reportsettings.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsfilefixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::kSettingsSection;

namespace {

// Each stored report setting: the text in the settings file, what the loader
// hands the owner, and a value the designers set that the writer stores.
struct ReportStoredCase
{
    // Names the entry in the settings section and is also the one key handed to the writer, so a
    // row tests the saving of a single key.
    const char *key;
    const char *stored;
    std::function<QString(const ReportSettings &)> read;
    // Differs from the stored text where the loader repairs or drops a value: AveryLabel "0" loads
    // as "5261", and a stored LogQuery loads empty.
    const char *loaded;
    // Has to lead to a text other than the stored one; otherwise the last check would pass even if
    // the writer had stored nothing.
    std::function<void(ReportSettings &)> change;
    const char *written;
};

QString ReportNumber(int n)
{
    return QString::number(n);
}
// Spells a flag as the settings file does, so it can be compared with stored text directly.
QString ReportFlag(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

const std::vector<ReportStoredCase> &ReportStoredCases()
{
    using R = ReportSettings;
    // The three QSL conditions share one setter, and their rows check that each argument reaches
    // its own key: setQslConditions(false, false, true) writes QSLNotPrinted as True but
    // QSLNotSent as False. In the same way setLogOrder(2) has to turn OrderByCall on, and
    // setLogOrder(4) has to turn OrderByDate off.
    static const std::vector<ReportStoredCase> cases = {
        {"ReportGridFormat", "2", [](const R &r) { return ReportNumber(r.ReportGridFormat()); }, "2",
         [](R &r) { r.setReportGridFormat(1); }, "1"},
        {"AveryLabel", "5163", [](const R &r) { return ReportNumber(r.AveryLabel()); }, "5163",
         [](R &r) { r.setAveryLabel(5160); }, "5160"},
        {"AveryLabel", "0", [](const R &r) { return ReportNumber(r.AveryLabel()); }, "5261",
         [](R &r) { r.setAveryLabel(5161); }, "5161"},
        {"LabelSheetSize", "1", [](const R &r) { return ReportNumber(r.LabelSheetSize()); }, "1",
         [](R &r) { r.setLabelSheetSize(2); }, "2"},
        {"ConvertPtoYQSL", "False", [](const R &r) { return ReportFlag(r.ConvertPtoYQSL()); }, "False",
         [](R &r) { r.setConvertPtoYQSL(true); }, "True"},
        {"ConvertPtoYLabel", "False", [](const R &r) { return ReportFlag(r.ConvertPtoYLabel()); },
         "False", [](R &r) { r.setConvertPtoYLabel(true); }, "True"},
        {"QSLNotPrinted", "False", [](const R &r) { return ReportFlag(r.QSLNotPrinted()); }, "False",
         [](R &r) { r.setQslConditions(false, false, true); }, "True"},
        {"QSLNotSent", "True", [](const R &r) { return ReportFlag(r.QSLNotSent()); }, "True",
         [](R &r) { r.setQslConditions(false, false, true); }, "False"},
        {"QSLNotReceived", "False", [](const R &r) { return ReportFlag(r.QSLNotReceived()); }, "False",
         [](R &r) { r.setQslConditions(true, false, false); }, "True"},
        {"LogOrder", "2", [](const R &r) { return ReportNumber(r.LogOrder()); }, "2",
         [](R &r) { r.setLogOrder(1); }, "1"},
        // The flags are stored apart from the order; the order sets them.
        {"OrderByCall", "False", [](const R &r) { return ReportFlag(r.OrderByCall()); }, "False",
         [](R &r) { r.setLogOrder(2); }, "True"},
        {"OrderByDate", "True", [](const R &r) { return ReportFlag(r.OrderByDate()); }, "True",
         [](R &r) { r.setLogOrder(4); }, "False"},
        // Every run starts without a report filter; the one set is written.
        {"LogQuery", "call='K1ABC'", [](const R &r) { return r.LogQuery(); }, "",
         [](R &r) { r.setLogQuery(QStringLiteral("call='W1AW'")); }, "call='W1AW'"},
        {"QSLIndexCardH", "750", [](const R &r) { return ReportNumber(r.QSLIndexCardH()); }, "750",
         [](R &r) { r.setQSLIndexCardH(-20); }, "-20"},
        {"QSLIndexCardV", "250", [](const R &r) { return ReportNumber(r.QSLIndexCardV()); }, "250",
         [](R &r) { r.setQSLIndexCardV(30000); }, "30000"},
        {"QSLCardPaper", "9", [](const R &r) { return ReportNumber(r.QSLCardPaper()); }, "9",
         [](R &r) { r.setQSLCardPaper(1); }, "1"},
        {"QSLPortrait", "True", [](const R &r) { return ReportFlag(r.QSLPortrait()); }, "True",
         [](R &r) { r.setQSLPortrait(false); }, "False"},
        {"ReportCredit", "False", [](const R &r) { return ReportFlag(r.ReportCredit()); }, "False",
         [](R &r) { r.setReportCredit(true); }, "True"},
        {"QSLDefaultScript", "/d/card.qtt", [](const R &r) { return r.QSLDefaultScript(); },
         "/d/card.qtt", [](R &r) { r.setQSLDefaultScript(QStringLiteral("/e/c.qtt")); },
         "/e/c.qtt"},
        {"LabelDefaultScript", "/d/sheet.lbt", [](const R &r) { return r.LabelDefaultScript(); },
         "/d/sheet.lbt", [](R &r) { r.setLabelDefaultScript(QStringLiteral("/e/s.lbt")); },
         "/e/s.lbt"},
        {"LogDefaultScript", "/d/log.ldf", [](const R &r) { return r.LogDefaultScript(); },
         "/d/log.ldf", [](R &r) { r.setLogDefaultScript(QStringLiteral("/e/l.ldf")); },
         "/e/l.ldf"},
        {"QSLDymoLabel", "/d/QSL.label", [](const R &r) { return r.QSLDymoLabel(); },
         "/d/QSL.label", [](R &r) { r.setQSLDymoLabel(QStringLiteral("/e/Q.label")); },
         "/e/Q.label"},
        {"PhotoFolder", "/d/photos/", [](const R &r) { return r.PhotoFolder(); }, "/d/photos/",
         [](R &r) { r.setPhotoFolder(QStringLiteral("/e/p/")); }, "/e/p/"},
    };
    return cases;
}

// The settings table fills the report settings' own fields at the start, and
// the writer stores what the designers and Report Settings changed.
TEST(ReportSettings, StoredValuesReachTheOwnerAndItsChangesAreWritten)
{
    for (const ReportStoredCase &c : ReportStoredCases()) {
        velorin::testing::SettingsFileFixture f;
        f.store->save(kSettingsSection, QLatin1String(c.key), QLatin1String(c.stored));
        Globals g;
        // Set before the load because some defaults, PhotoFolder's among them, are built from this
        // folder.
        g.DataPath = f.tmp.path();
        MainWindowPlacement placement;
        {
            auto s = f.reopen();
            // A failed load ends the whole test, since the checks after it would say nothing; the
            // streamed key tells which row it was.
            ASSERT_TRUE(LoadGlobalSettings(*s, g, placement)) << c.key;
        }
        EXPECT_EQ(c.read(g.Reports), QLatin1String(c.loaded)) << c.key;

        // Changes only the owner inside g. The file still holds the old text until the save below.
        c.change(g.Reports);
        {
            auto s = f.reopen();
            ASSERT_TRUE(SaveGlobalSettingKeys(*s, g, {QLatin1String(c.key)})) << c.key;
        }
        // Opened anew, so the check reads what was stored and not what the saving object may
        // remember.
        const auto back = f.reopen();
        EXPECT_EQ(back->get(kSettingsSection, QLatin1String(c.key)), QLatin1String(c.written))
            << c.key;
    }
}

} // namespace
