/*
 * Checks the desktop shortcut writer and the rules used around outside programs: when MixW starts,
 * where DX Atlas plots a call, how FDF data is built and which label file Dymo gets. Shortcuts go
 * to a scratch folder, while MixW and DX Atlas sit behind interfaces that the tests implement with
 * recorded calls or fixed answers, so neither program is started. Steps within a test build on
 * each other, reusing files, globals and recorded lists, so their order matters.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "main/core/globals.h"
#include "main/mainwindow/links/desktopshortcut.h"
#include "main/mainwindow/links/outsideprograms.h"
#include "testsupport/tempfolder.h"

namespace velorin {
namespace {

using testing::TempFolder;

// Two layers of escaping apply, one for the quoted argument and one for the entry's string value.
// A single backslash therefore ends as four: quoting makes it two and the value's escape doubles
// those. A percent sign is doubled because a single one would begin a field code such as %f.
TEST(DesktopShortcut, ExecQuotingFollowsTheDesktopEntryRules)
{
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/opt/My Radio/velorin")),
              QStringLiteral("\"/opt/My Radio/velorin\""));
    // '"' becomes \" inside the quotes, then the value's escape doubles '\'.
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("a\"b`c$d\\e 100%")),
              QStringLiteral("\"a\\\\\"b\\\\`c\\\\$d\\\\\\\\e 100%%\""));
}

TEST(DesktopShortcut, WritesAnExecutableEntryAndKeepsOtherLogbooksShortcuts)
{
    TempFolder desk;
    const QString program = QStringLiteral("/opt/velorin/velorin");
    QString first, second, again;
    ASSERT_TRUE(CreateDesktopShortcut(desk.path(), QStringLiteral("Contest"), program,
                                      {QStringLiteral("log-'/home/op/Contest.2023.db'")},
                                      desk.path(), &first));
    EXPECT_EQ(first, desk.file(QStringLiteral("Contest.desktop")));
    // Some desktops refuse to launch an entry that lacks the execute bit.
    EXPECT_TRUE(QFile::permissions(first) & QFileDevice::ExeOwner);
    const QString text = QString::fromUtf8(desk.readFile(QStringLiteral("Contest.desktop")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    // Arguments without spaces are quoted as well, and the single quotes inside stay as they are
    // and reach the program.
    EXPECT_TRUE(text.contains(
        QStringLiteral("Exec=\"/opt/velorin/velorin\" \"log-'/home/op/Contest.2023.db'\"\n")));
    // Same name but another logbook argument: the file already there belongs to the 2023 logbook,
    // so this one gets a numbered name and the first keeps its content.
    ASSERT_TRUE(CreateDesktopShortcut(desk.path(), QStringLiteral("Contest"), program,
                                      {QStringLiteral("log-'/home/op/Contest.2024.db'")},
                                      desk.path(), &second));
    EXPECT_EQ(second, desk.file(QStringLiteral("Contest (2).desktop")));
    EXPECT_TRUE(QString::fromUtf8(desk.readFile(QStringLiteral("Contest.desktop")))
                    .contains(QStringLiteral("Contest.2023.db")));
    // The same logbook again renews its own shortcut.
    ASSERT_TRUE(CreateDesktopShortcut(desk.path(), QStringLiteral("Contest"), program,
                                      {QStringLiteral("log-'/home/op/Contest.2024.db'")},
                                      desk.path(), &again));
    // The match is made on what the entry starts, not on its name alone: the third call passes
    // over the 2023 entry and lands on number 2 instead of making a number 3.
    EXPECT_EQ(again, second);
    EXPECT_FALSE(CreateDesktopShortcut(desk.file(QStringLiteral("missing")), QStringLiteral("X"),
                                       program, {}, {}));
    // A name with a path in it would place the file outside the target folder, so it is refused.
    EXPECT_FALSE(CreateDesktopShortcut(desk.path(), QStringLiteral("../X"), program, {}, {}));
}

TEST(OutsidePrograms, MixWStartsOnlyWhenItsProgramIsThere)
{
    Globals g;
    // The part before '|' is the program's path and the only part tested for existence; the start
    // call receives the whole string.
    g.MixWParms = QStringLiteral("/opt/mixw/mixw3.exe|-x");
    g.CATAutoSwitch = true;
    g.MyCall = QStringLiteral("N0CALL");
    struct Launch final : MixWLaunch
    {
        QStringList done;
        bool programThere = false;
        bool fileExists(const QString &p) override
        {
            // The probe is logged only when it fails, so the lists of a successful run hold
            // nothing but actions.
            if (!programThere)
                done << QStringLiteral("exists ") + p;
            return programThere;
        }
        QString currentRadio() override { return QStringLiteral("B"); }
        void assignCurrentRig(const QString &r) override { done << QStringLiteral("rig ") + r; }
        void setUpRig() override { done << QStringLiteral("set up"); }
        void updateRigToolbar(const QString &r) override { done << QStringLiteral("toolbar ") + r; }
        void closeSpectrum() override { done << QStringLiteral("spectrum closed"); }
        void startInServer(const QString &call, const QString &parms, bool onTop) override
        {
            done << call + QLatin1Char(' ') + parms + (onTop ? " on top" : "");
        }
    } l;
    QString before;
    RunMixW(g, before, l);
    // With the program absent the probe is the only call: no radio is switched, the spectrum stays
    // open and `before` is not written.
    EXPECT_EQ(l.done, QStringList{"exists /opt/mixw/mixw3.exe"});
    EXPECT_TRUE(before.isEmpty());
    l.programThere = true;
    l.done.clear();
    RunMixW(g, before, l);
    // The whole list is compared, so the order is checked too: the rig is assigned before it is
    // set up, and MixW starts last, after the spectrum has closed. The radio that was current, B,
    // is handed back in `before`.
    EXPECT_EQ(l.done, (QStringList{"rig Z", "set up", "toolbar Z", "spectrum closed",
                                   "N0CALL /opt/mixw/mixw3.exe|-x"}));
    EXPECT_EQ(before, QStringLiteral("B"));
    // Without automatic CAT the radio stays as it is.
    g.CATAutoSwitch = false;
    g.MixWAlwaysOnTop = true;
    l.done.clear();
    RunMixW(g, before, l);
    // Only the three radio calls depend on CATAutoSwitch; the spectrum is closed either way.
    EXPECT_EQ(l.done, (QStringList{"spectrum closed", "N0CALL /opt/mixw/mixw3.exe|-x on top"}));
}

TEST(OutsidePrograms, DXAtlasLocationRules)
{
    // Points are longitude, then latitude. A default QPointF, which is (0, 0), stands for "no
    // location found".
    struct Lookups final : DXAtlasLookups
    {
        void clearQuickCheck() override {}
        qint32 dxccNumber(const QString &call) override
        {
            return call.startsWith(QLatin1Char('W')) ? 291 : 230;
        }
        QPointF ownLocation(const QString &call) override
        {
            return call == QLatin1String("W1AW") ? QPointF(-72.7, 41.7) : QPointF();
        }
        QPointF prefixLocation(const QString &call) override
        {
            return call.startsWith(QLatin1String("XX")) ? QPointF() : QPointF(-95, 38);
        }
    } l;
    const QPointF home(-100, 35);
    // The call's own location wins over its prefix's.
    EXPECT_EQ(PlanDXAtlasPlot(QStringLiteral("W1AW"), home, l)->dx, QPointF(-72.7, 41.7));
    // The own-location lookup knows W1AW but not W1AW/P, so the portable call falls back to the
    // prefix point (-95, 38) rather than the home station's place.
    EXPECT_EQ(PlanDXAtlasPlot(QStringLiteral("W1AW/P"), home, l)->dx, QPointF(-95, 38));
    EXPECT_EQ(PlanDXAtlasPlot(QStringLiteral("W9XYZ"), home, l)->dx, QPointF(-95, 38));
    const auto unknown = PlanDXAtlasPlot(QStringLiteral("XX0X"), home, l);
    EXPECT_EQ(unknown->dx, home);
    // With neither lookup giving a point the plot lands on home, and the view stays where it is;
    // the call is still labelled.
    EXPECT_FALSE(unknown->moveView);
    EXPECT_EQ(unknown->label, QStringLiteral(" XX0X "));
    // An empty call gives no plan at all, so callers have to test the optional before using it.
    EXPECT_FALSE(PlanDXAtlasPlot(QString(), home, l).has_value());
}

TEST(OutsidePrograms, FdfFieldsAreEscapedAndErrorsNamed)
{
    Globals g;
    g.MyName = QStringLiteral("Ann (Op) \\ Smith");
    g.MyAddress1 = QStringLiteral("1 Main St");
    const auto fields = WacApplicationFields(g, QStringLiteral("12/17/2026"));
    // An ASSERT, because the at(3) below would be out of range in a shorter list.
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields.at(3).second, QStringLiteral("1 Main St")); // no trailing ", "
    g.MyAddress2 = QStringLiteral("Apt 2");
    EXPECT_EQ(WacApplicationFields(g, {}).at(3).second, QStringLiteral("1 Main St, Apt 2"));
    // `fields` was built before MyAddress2 was set, so this FDF carries the one-line address.
    const QByteArray fdf = BuildFdf(QStringLiteral("/data/Award/WACApplication.pdf"), fields);
    EXPECT_TRUE(fdf.startsWith("%FDF-1.2"));
    EXPECT_TRUE(fdf.contains("/F (/data/Award/WACApplication.pdf)"));
    EXPECT_TRUE(fdf.contains("<< /T (MyName) /V (Ann \\(Op\\) \\\\ Smith) >>"));
    EXPECT_TRUE(fdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(ShellExecuteErrorText(2), QStringLiteral("The specified file was not found."));
    // A code without a text of its own gets the general wording.
    EXPECT_EQ(ShellExecuteErrorText(4), QStringLiteral("Undefined error."));
    // A path of nothing but spaces counts as not set and gives the default label under the data
    // folder; a real path comes back unchanged.
    EXPECT_EQ(DymoLabelFile(QStringLiteral("   "), QStringLiteral("/d")),
              QStringLiteral("/d/QSL/QSL (30252, 30320).label"));
    EXPECT_EQ(DymoLabelFile(QStringLiteral("/x.label"), QStringLiteral("/d")),
              QStringLiteral("/x.label"));
}

} // namespace
} // namespace velorin
