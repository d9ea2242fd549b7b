/*
 * Checks that the settings key table, the loader and the writer agree with each other. Most tests
 * fill a Globals or a settings file in a temporary folder, save or load it, and compare fields by
 * their text form. The broad checks walk SettingKeys(); keys that load differently from what was
 * written are left out there and get literal expectations in a table of special cases. A full load
 * runs LoadGlobalSettings first and LoadStagedSettings second, on a Globals whose DataPath is
 * already set. Several totals are fixed numbers, so adding or removing a table row means changing
 * them too.
 */
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/rigwrite.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsamples.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/core/tracelog.h"
#include "testsupport/tempfolder.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSize>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::kSettingsSection;
using velorin::testing::SetSettingSample;
using velorin::testing::TempFolder;

namespace {

struct Fixture : velorin::testing::SettingsFileFixture
{
    // A fresh state as the main window's load has it before the loader runs.
    Globals fresh() const
    {
        Globals g;
        // Defaults such as GoListPath are built from this folder, so it has to be known before a
        // load.
        g.DataPath = tmp.path();
        return g;
    }
    // Runs both loaders in their proper order on a reopened store. A failed load is recorded as a
    // test failure, but the state is still returned. Without a placement from the caller, the
    // loaded one is thrown away.
    Globals load(bool noInit = false, MainWindowPlacement *placement = nullptr) const
    {
        Globals g = fresh();
        g.NoInit = noInit;
        MainWindowPlacement p;
        auto s = reopen();
        EXPECT_TRUE(LoadGlobalSettings(*s, g, placement ? *placement : p));
        LoadStagedSettings(*s, g);
        return g;
    }
};

// A value with no text form becomes a visible marker, so it can't be taken for a setting that is
// really empty.
QString text(const QVariant &v)
{
    return SettingsStore::textForm(v).value_or(QStringLiteral("<no text>"));
}

// Comparing by text form lets one check serve fields of different types.
QString valueText(const SettingKey &key, const Globals &g)
{
    return text(SettingFieldValue(key, g));
}

// What a key's global holds for the program: a secret is held sealed (never
// in clear) and opened through the store.
QString heldText(const SettingsStore &store, const SettingKey &key, const Globals &g)
{
    const QString held = valueText(key, g);
    // An ordinary key's text is returned as it is; only protected keys go through the checks
    // below.
    if (!SettingsStore::isProtectedKey(key.name()))
        return held;
    // Empty is allowed because a secret that was never set has nothing to seal. Any other text has
    // to be in a sealed form.
    EXPECT_TRUE(held.isEmpty() || platform::DataProtection::isProtectedForm(held)) << key.key;
    return store.openSealed(key.section(), key.name(), held);
}

// Ignores letter case and returns the first match, which matters because some names have several
// rows. An unknown name throws, so a misspelt key in a test shows up as a failure.
const SettingKey &keyNamed(const char *name)
{
    for (const SettingKey &k : SettingKeys())
        if (k.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return k;
    throw std::logic_error(name);
}

QString textOf(const char *name, const Globals &g)
{
    return valueText(keyNamed(name), g);
}

// Values the generic sample cannot give: flag strings, an upper-case letter,
// the announcements marker, and a focus call that is restored.
void setSpecialSamples(Globals &g)
{
    // These assignments replace generic samples, so this function has to run after the loop that
    // sets them.
    g.QuickFilterStored.keepBands(QStringLiteral("101010101010101"));
    g.QuickFilterStored.keepModes(QStringLiteral("010"));
    // Already upper case, because the loader turns "b" into "B" and a lower-case sample would not
    // come back equal.
    WritableRig(g).sRadioLetter = QStringLiteral("C");
    // Contains "?a"; without it the loader puts the default announcements page in place of the
    // sample.
    g.WebClusterURLAnn = QStringLiteral("https://example.org/ann.aspx?a=7");
    // The call below comes back from a load only while this flag is on.
    g.RestoreDXCall = true;
    g.focus().setCall(QStringLiteral("VP2E/K1ABC"));
}

// Keys whose loaded value is not the written one by design; the quirk table
// below covers each of them.
const QSet<QString> LoadChangesValue = {
    QStringLiteral("PagerNumeric"),
    QStringLiteral("AutoRecord"),
    QStringLiteral("Synchronize"),
    QStringLiteral("LogQuery"),
};

} // namespace

TEST(SettingKeys, TableHoldsEveryWriteOnceInOrder)
{
    // Counts rows, while the set below counts distinct keys. The totals differ by three:
    // MailMyName is written twice and TelnetKeepAlive three times, so 521 + 1 + 2 = 524.
    int writes = 0;
    QSet<QString> keys;
    int perRig[4] = {};
    qint16 last = 0;
    for (const SettingKey &k : SettingKeys()) {
        // A negative rig marks a key that belongs to no single radio and therefore lives in the
        // common section.
        if (k.rig >= 0) {
            ++perRig[k.rig];
            // The letter follows from the index: rig 1 gives 'A' + 1 = 'B', so its keys end in B
            // and its section is RigB.
            EXPECT_TRUE(k.name().endsWith(QChar(u'A' + k.rig))) << k.key;
            EXPECT_EQ(k.section(), QStringLiteral("Rig") + QChar(u'A' + k.rig));
        } else {
            EXPECT_EQ(k.section(), kSettingsSection) << k.key;
        }
        // Every default converts to its kind.
        Globals g;
        // Rows without a field, such as the main window's placement, have nowhere in Globals to
        // put a default.
        if (k.field) {
            EXPECT_TRUE(SetSettingField(k, g, SettingDefault(k, g))) << k.key;
        }
        // Loader-only rows take no part in the writing order, so they must not advance the
        // position count.
        if (!k.written()) {
            EXPECT_EQ(k.role, SettingRole::LoaderOnly) << k.key;
            continue;
        }
        // Positions run 1, 2, 3 and so on in table order without a gap. Inserting a written row
        // means renumbering the ones after it.
        EXPECT_EQ(k.position, last + 1) << k.key;
        last = k.position;
        ++writes;
        // Lower-cased because letter case does not tell keys apart in the store; two spellings of
        // one name count once.
        keys.insert(k.section() + QLatin1Char('/') + k.name().toLower());
    }
    EXPECT_EQ(writes, 524);
    EXPECT_EQ(keys.size(), 521);
    // These tallies were raised before the loader-only rows were skipped, so they cover all rows
    // of a radio. Radio A has one more than the others, which makes 26 + 3 * 25 = 101.
    EXPECT_EQ(perRig[0], 26);
    EXPECT_EQ(perRig[1], 25);
    EXPECT_EQ(perRig[2], 25);
    EXPECT_EQ(perRig[3], 25);
}

TEST(SettingKeys, EveryWrittenKeyReadsBackIntoTheSameGlobal)
{
    Fixture f;
    Globals out = f.fresh();
    // A running number goes into each sample so that neighbouring keys can get different values,
    // which helps to show a value that lands in the wrong field.
    int index = 0;
    for (const SettingKey &k : SettingKeys())
        SetSettingSample(k, out, ++index);
    setSpecialSamples(out);
    // The placement travels beside Globals, not inside it, so the loop over the fields can't cover
    // it and it gets values of its own.
    MainWindowPlacement placed;
    placed.left = 1234;
    placed.top = -567;
    placed.width = 20000;
    placed.height = 9000;
    ASSERT_TRUE(SaveGlobalSettings(*f.store, out, placed));

    MainWindowPlacement p;
    const Globals in = f.load(false, &p);
    // Guards the loop itself: if its filter began to skip more keys, the comparisons would still
    // pass but this total would not. It has to reach 524 - 4 - 4 - 1 = 515.
    int compared = 0;
    for (const SettingKey &k : SettingKeys()) {
        if (!k.written() || !k.field || LoadChangesValue.contains(k.name()))
            continue;
        // Only the loaded side is opened. The samples in out are in clear, while the loader hands
        // secrets over sealed.
        EXPECT_EQ(heldText(*f.store, k, in), valueText(k, out))
            << k.key << " in " << k.section().toStdString();
        ++compared;
    }
    // Less placement, the other quirky reads and writes, and the focus call,
    // which its owner holds (read back below).
    EXPECT_EQ(compared, 524 - 4 - 4 - 1);
    EXPECT_EQ(p.left, 1234);
    EXPECT_EQ(p.top, -567);
    EXPECT_EQ(p.width, 20000);
    EXPECT_EQ(p.height, 9000);
    // The loaded width is also kept in the state, next to the placement handed to the caller.
    EXPECT_EQ(in.lLoadedMainWidth, 20000);
    EXPECT_EQ(in.focus().call(), QStringLiteral("VP2E/K1ABC"));
}

TEST(SettingKeys, QuirkyKeysAreStoredAndLoadedAsTheyShould)
{
    struct Case
    {
        const char *what;
        std::function<void(Globals &)> set; // before the save
        const char *section;
        const char *key;
        const char *stored; // nullptr: the key is not in the store
        // Reads the state after the reload. It can look at several fields at once, so that
        // mixed-up neighbours show in one text.
        std::function<QString(const Globals &)> loaded;
        const char *expected;
    };
    // Builds a reader that looks the key up by name when it runs. It keeps only the pointer, so
    // the name has to be a string literal.
    const auto field = [](const char *name) {
        return [name](const Globals &g) { return textOf(name, g); };
    };
    // The stored and the loaded text are given apart because a quirk may lie on either side.
    // RigNowOn is stored as "b" and loads as "B". UseExternalAudioEditor is stored as typed but
    // loads as a number where it is a whole one: "True" gives 1, "2.0" gives 2 and " -1.0" gives
    // 1, while "1.5" stays as read.
    const Case cases[] = {
        {"MailMyName written twice", [](Globals &g) { g.MailMyName = QStringLiteral("Ann"); },
         "Settings", "MailMyName", "Ann", field("MailMyName"), "Ann"},
        {"radio D's keyer text has its own key",
         [](Globals &g) {
             // The common keyer text and radio C's both differ from "K3", so that text can only
             // have come from radio D's own field.
             g.Link.setCwWinKeyer(QStringLiteral("ON=1;"));
             g.CWWinKeyerC = QString();
             g.CWWinKeyerD = QStringLiteral("K3");
         },
         "Settings", "CWWinKeyerD", "K3", [](const Globals &g) { return g.CWWinKeyerD; }, "K3"},
        {"each radio's keyer text comes back as its own",
         [](Globals &g) {
             // The common text is the same as radio C's, while B and D are blank. The four joined
             // give "xK3"; a blank one that took over the common text would add a second "K3".
             g.Link.setCwWinKeyer(QStringLiteral("K3"));
             g.CWWinKeyerA = QStringLiteral("x");
             g.CWWinKeyerB.clear();
             g.CWWinKeyerC = QStringLiteral("K3");
             g.CWWinKeyerD.clear();
         },
         "Settings", "CWWinKeyerA", "x",
         [](const Globals &g) {
             return g.CWWinKeyerA + g.CWWinKeyerB + g.CWWinKeyerC + g.CWWinKeyerD;
         },
         "xK3"},
        {"TimeatInterval reaches TimeAtInterval", [](Globals &g) { g.TimeAtInterval = true; },
         "Settings", "TimeAtInterval", "True", field("TimeatInterval"), "True"},
        {"PagerPIN reaches PagerPin", [](Globals &g) { g.PagerPin = QStringLiteral("4321"); },
         "Settings", "PagerPin", "4321", field("PagerPIN"), "4321"},
        {"PagerSendEmailInLieu reaches PagerSendEmailinLieu",
         [](Globals &g) { g.PagerSendEmailinLieu = false; }, "Settings", "PagerSendEmailinLieu",
         "False", field("PagerSendEmailInLieu"), "False"},
        {"SoundCardIDX reaches SoundCardIdx", [](Globals &g) { g.Recorder.chooseCard(2); },
         "Settings", "SoundCardIdx", "2", field("SoundCardIDX"), "2"},
        {"WaveFormatIDX and MixerIDX",
         [](Globals &g) {
             g.Recorder.chooseFormat(4);
             g.Recorder.chooseLine(5);
         },
         "Settings", "MixerIdx", "5",
         [](const Globals &g) {
             // Packs both numbers into one text: 4 * 10 + 5 = 45. Exchanged indexes would give 54.
             return QString::number(g.Recorder.format() * 10 + g.Recorder.line());
         },
         "45"},
        {"radio B keeps its keys in RigB",
         [](Globals &g) { g.Rigs[1].RigPort = QStringLiteral("ttyUSB1"); }, "RigB", "RigPortB",
         "ttyUSB1", [](const Globals &g) { return g.Rigs[1].RigPort; }, "ttyUSB1"},
        {"RigNowOn is upper-cased",
         [](Globals &g) { WritableRig(g).sRadioLetter = QStringLiteral("b"); }, "Settings",
         "RigNowOn", "b", [](const Globals &g) { return g.Rig().sRadioLetter; }, "B"},
        {"MaxDaysRetain below 2 is repaired", [](Globals &g) { g.MaxDaysRetain = 1; }, "Settings",
         "MaxDaysRetain", "1", field("MaxDaysRetain"), "60"},
        {"MaxDaysRetain of 2 stays", [](Globals &g) { g.MaxDaysRetain = 2; }, "Settings",
         "MaxDaysRetain", "2", field("MaxDaysRetain"), "2"},
        {"AveryLabel 0 is repaired", [](Globals &g) { g.Reports.setAveryLabel(0); }, "Settings",
         "AveryLabel", "0", field("AveryLabel"), "5261"},
        {"UseExternalAudioEditor True becomes 1",
         [](Globals &g) { g.UseExternalAudioEditor = QStringLiteral("True"); }, "Settings",
         "UseExternalAudioEditor", "True", field("UseExternalAudioEditor"), "1"},
        {"UseExternalAudioEditor False becomes 0",
         [](Globals &g) { g.UseExternalAudioEditor = false; }, "Settings", "UseExternalAudioEditor",
         "False", field("UseExternalAudioEditor"), "0"},
        {"UseExternalAudioEditor 2 stays", [](Globals &g) { g.UseExternalAudioEditor = 2; },
         "Settings", "UseExternalAudioEditor", "2", field("UseExternalAudioEditor"), "2"},
        {"UseExternalAudioEditor 2.0 is 2",
         [](Globals &g) { g.UseExternalAudioEditor = QStringLiteral("2.0"); }, "Settings",
         "UseExternalAudioEditor", "2.0", field("UseExternalAudioEditor"), "2"},
        {"UseExternalAudioEditor 1.5 stays as read",
         [](Globals &g) { g.UseExternalAudioEditor = QStringLiteral("1.5"); }, "Settings",
         "UseExternalAudioEditor", "1.5", field("UseExternalAudioEditor"), "1.5"},
        {"UseExternalAudioEditor -1.0 is 1",
         [](Globals &g) { g.UseExternalAudioEditor = QStringLiteral(" -1.0"); }, "Settings",
         "UseExternalAudioEditor", " -1.0", field("UseExternalAudioEditor"), "1"},
        {"empty audio editor path gets the editor",
         [](Globals &g) { g.ExternalAudioEditorPath.clear(); }, "Settings",
         "ExternalAudioEditorPath", "", field("ExternalAudioEditorPath"), "/usr/bin/audacity"},
        {"AutoRecord starts off", [](Globals &g) { g.Clips.startRecording(true); }, "Settings",
         "AutoRecord", "True", field("AutoRecord"), "False"},
        {"Synchronize starts off", [](Globals &g) { g.Synchronize = true; }, "Settings",
         "Synchronize", "True", field("Synchronize"), "False"},
        {"PagerNumeric starts off", [](Globals &g) { g.PagerNumeric = true; }, "Settings",
         "PagerNumeric", "True", field("PagerNumeric"), "False"},
        {"PagerEnabled starts on and is not written", [](Globals &g) { g.PagerEnabled = false; },
         "Settings", "PagerEnabled", nullptr, field("PagerEnabled"), "True"},
        {"LogQuery is written, never read",
         [](Globals &g) { g.Reports.setLogQuery(QStringLiteral("call='K1ABC'")); }, "Settings",
         "LogQuery", "call='K1ABC'", field("LogQuery"), ""},
        {"custom page naming text moves to the default",
         [](Globals &g) { g.WebClusterURLCustom = QStringLiteral("http://h/text/p"); }, "Settings",
         "WebClusterURLCustom", "http://h/text/p", field("WebClusterURLCustom"),
         "http://www.dxsummit.fi/DXSpots.aspx?count=50&range=2"},
        {"custom page with TEXT in capitals stays",
         [](Globals &g) { g.WebClusterURLCustom = QStringLiteral("http://h/TEXT/p"); }, "Settings",
         "WebClusterURLCustom", "http://h/TEXT/p", field("WebClusterURLCustom"), "http://h/TEXT/p"},
        {"announcements without ?a are replaced",
         [](Globals &g) { g.WebClusterURLAnn = QStringLiteral("http://h/dxs/ann25.html?"); },
         "Settings", "WebClusterURLAnn", "http://h/dxs/ann25.html?", field("WebClusterURLAnn"),
         "http://www.dxsummit.fi/Announcements.aspx?announcementCount=25"},
        {"announcements with ?A stay",
         [](Globals &g) { g.WebClusterURLAnn = QStringLiteral("http://h/x?A=1"); }, "Settings",
         "WebClusterURLAnn", "http://h/x?A=1", field("WebClusterURLAnn"), "http://h/x?A=1"},
        {"send-spot page on the old host is replaced",
         [](Globals &g) { g.WebClusterSendSpot = QStringLiteral("http://oh2aq.kolumbus.com/s?"); },
         "Settings", "WebClusterSendSpot", "http://oh2aq.kolumbus.com/s?",
         field("WebClusterSendSpot"), "http://www.dxsummit.fi/SendSpot.aspx?"},
        {"empty send-spot page is replaced", [](Globals &g) { g.WebClusterSendSpot.clear(); },
         "Settings", "WebClusterSendSpot", "", field("WebClusterSendSpot"),
         "http://www.dxsummit.fi/SendSpot.aspx?"},
        {"latitude typed as text", [](Globals &g) { g.MyLatitude = QStringLiteral("41.5"); },
         "Settings", "MyLatitude", "41.5", field("MyLatitude"), "41.5"},
        {"longitude set as a number", [](Globals &g) { g.MyLongitude = -71.25; }, "Settings",
         "MyLongitude", "-71.25", field("MyLongitude"), "-71.25"},
        {"a wildcard focus call is not kept",
         [](Globals &g) { g.focus().setCall(QStringLiteral("K1*")); }, "Settings", "DXCall", "",
         [](const Globals &g) { return g.focus().call(); }, ""},
        {"no restore leaves the focus call empty",
         [](Globals &g) {
             // The switch acts on loading only: the call is still written as "K1ABC", yet the
             // reloaded state has none.
             g.RestoreDXCall = false;
             g.focus().setCall(QStringLiteral("K1ABC"));
         },
         "Settings", "DXCall", "K1ABC", [](const Globals &g) { return g.focus().call(); }, ""},
        {"own spots to Telnet and Spot Manager", [](Globals &g) { g.SpotDestination = 32 + 8; },
         "Settings", "SpotDestination", "40", field("SpotDestination"), "40"},
        {"TelnetKeepAlive written three times", [](Globals &g) { g.TelnetKeepAlive = true; },
         "Settings", "TelnetKeepAlive", "True", field("TelnetKeepAlive"), "True"},
        {"staged-load key", [](Globals &g) { g.ToolbarStatus.clear(); }, "Settings",
         "ToolbarStatus", "", field("ToolbarStatus"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A store of its own for each case keeps one case's keys from being found by the next.
        Fixture f;
        Globals out = f.fresh();
        // Start from what an empty store loads, as a first run would.
        {
            MainWindowPlacement p;
            LoadGlobalSettings(*f.store, out, p);
            LoadStagedSettings(*f.store, out);
        }
        // Has to come after the load of the defaults, which would otherwise overwrite the case's
        // value.
        c.set(out);
        ASSERT_TRUE(SaveGlobalSettings(*f.store, out, {}));
        // A null pointer and an empty string mean different things here: null asks that the key be
        // absent, "" that it be present with empty text, as DXCall is for a wildcard call.
        if (c.stored) {
            ASSERT_TRUE(f.store->contains(QLatin1String(c.section), QLatin1String(c.key)));
            // The store gives a secret back in clear, so PagerPin can be compared with plain
            // "4321" here.
            EXPECT_EQ(f.store->get(QLatin1String(c.section), QLatin1String(c.key)),
                      QLatin1String(c.stored));
        } else {
            EXPECT_FALSE(f.store->contains(QLatin1String(c.section), QLatin1String(c.key)));
        }
        // The loader sees what a restart sees.
        Globals in = f.fresh();
        in.MyCall = out.MyCall;
        MainWindowPlacement p;
        ASSERT_TRUE(LoadGlobalSettings(*f.reopen(), in, p));
        LoadStagedSettings(*f.reopen(), in);
        // All cases go through openSealed. It opens the PIN, which the state holds sealed, and
        // gives the text of ordinary keys back unchanged.
        EXPECT_EQ(f.store->openSealed(QLatin1String(c.section), QLatin1String(c.key), c.loaded(in)),
                  QLatin1String(c.expected));
    }
}

TEST(SettingKeys, ComputedDefaultsFollowWhatWasReadBefore)
{
    struct Stored
    {
        const char *key;
        const char *text;
    };
    struct Case
    {
        const char *what;
        // These are the only keys in the file. A key that is left out takes its computed default,
        // while one listed with "" counts as stored and stays empty.
        std::vector<Stored> stored;
        std::function<QString(const Globals &)> loaded;
        const char *expected;
    };
    const Case cases[] = {
        {"radio addresses default to RadioIP",
         {{"RadioIP", "10.0.0.5"}, {"RadioIPC", ""}},
         [](const Globals &g) {
             return g.RadioIPA + QLatin1Char(',') + g.RadioIPC + QLatin1Char(',') + g.RadioIPD;
         },
         "10.0.0.5,,10.0.0.5"},
        {"radio ports default to RadioPort",
         {{"RadioPort", "5002"}, {"RadioPortB", "6000"}},
         [](const Globals &g) { return g.RadioPortB + QLatin1Char(',') + g.RadioPortC; },
         "6000,5002"},
        {"eQSL account defaults to the call",
         {{"MyCall", "K1ABC"}},
         [](const Globals &g) { return g.EQSLParms; },
         "K1ABC|"},
        {"greeting from the first name",
         {{"MyName", "  Jo Ann "}},
         [](const Globals &g) { return g.SpeakGreeting; },
         "Hello Jo"},
        {"greeting from a single name",
         {{"MyName", " Jo "}},
         [](const Globals &g) { return g.SpeakGreeting; },
         "Hello Jo"},
        {"a name of blanks greets without a name",
         {{"MyName", "   "}},
         [](const Globals &g) { return g.SpeakGreeting; },
         "Hello "},
        {"a stored empty greeting stays empty",
         {{"MyName", "Jo"}, {"SpeakGreeting", ""}},
         [](const Globals &g) { return g.SpeakGreeting; },
         ""},
        {"a stored empty focus call restores nothing",
         {{"RestoreDXCall", "True"}},
         [](const Globals &g) { return g.focus().call(); },
         ""},
        {"a stored focus call is restored",
         {{"RestoreDXCall", "true"}, {"DXCall", "DL1ABC"}},
         [](const Globals &g) { return g.focus().call(); },
         "DL1ABC"},
    };
    for (const Case &c : cases) {
        Fixture f;
        for (const Stored &s : c.stored)
            f.store->save(kSettingsSection, QLatin1String(s.key), QLatin1String(s.text));
        EXPECT_EQ(c.loaded(f.load()), QLatin1String(c.expected)) << c.what;
    }
}

TEST(SettingKeys, RadioKeysLiveOnlyInTheirSection)
{
    Fixture f;
    Globals g = f.fresh();
    // Only one field is changed, yet the save below writes the other radios' keys as well, which
    // the later checks rely on.
    g.Rigs[1].RigPort = QStringLiteral("ttyUSB1");
    ASSERT_TRUE(SaveGlobalSettings(*f.store, g, {}));
    EXPECT_FALSE(f.store->contains(kSettingsSection, QStringLiteral("RigPortB")));
    // Radio B has no key of this name; CustomPTTCATA exists for radio A.
    EXPECT_FALSE(f.store->contains(QStringLiteral("RigB"), QStringLiteral("CustomPTTCATB")));
    // Nothing set this key, so finding it shows that the full save also writes fields left alone.
    EXPECT_TRUE(f.store->contains(QStringLiteral("RigD"), QStringLiteral("NoCWOnExitD")));
    // Every section exists after the first pass.
    for (const char *section : {"RigA", "RigB", "RigC", "RigD"})
        EXPECT_TRUE(f.store->contains(QLatin1String(section),
                                      QStringLiteral("RigName") + QLatin1Char(section[3])));
}

// Every key a reader names is looked up where its writer put it: a radio's
// keys in that radio's section, all others, also those no row holds (a
// window's own), in "Settings"; letter case does not matter.
TEST(SettingKeys, EachKeysSectionIsTheOneItsWriterWrites)
{
    for (const SettingKey &k : SettingKeys()) {
        SCOPED_TRACE(k.key);
        // A closing letter from A to D does not make a key a radio's: CWWinKeyerD belongs to
        // "Settings", while RigPortB belongs to RigB.
        EXPECT_EQ(SettingSection(k.name()), k.section());
        // The loader may spell a name differently from the writer, as with TimeatInterval and
        // TimeAtInterval, and both spellings have to lead to the same section.
        EXPECT_EQ(SettingSection(k.loaderName()), k.section());
        EXPECT_EQ(SettingSection(k.name().toUpper()), k.section());
    }
    EXPECT_EQ(SettingSection(QStringLiteral("CurrentRigC")), QStringLiteral("RigC"));
    EXPECT_EQ(SettingSection(QStringLiteral("LiveWindow")), QStringLiteral("Settings"));

    Fixture f;
    Globals g = f.fresh();
    g.Rigs[1].CurrentRig = QStringLiteral("IC-7300");
    ASSERT_TRUE(SaveGlobalSettings(*f.store, g, {}));
    // The fallback "none" is a value nobody stored, so a lookup in the wrong section shows itself
    // at once.
    EXPECT_EQ(StoredSetting(*f.store, QStringLiteral("CurrentRigB"), QStringLiteral("none")),
              QStringLiteral("IC-7300"));
    // Stored as a number and read back as its text form.
    ASSERT_TRUE(StoreSetting(*f.store, QStringLiteral("LogUpdateWidth"), 9000));
    EXPECT_EQ(f.store->get(kSettingsSection, QStringLiteral("LogUpdateWidth")),
              QStringLiteral("9000"));
    EXPECT_TRUE(HasStoredSetting(*f.store, QStringLiteral("logupdatewidth")));
}

// A key the full save does not write is either stored by the window or
// dialog that changes it, or kept as loaded for a reason the row records.
TEST(SettingKeys, EveryKeyTheWriterSkipsNamesWhoWritesItOrWhyNobodyDoes)
{
    int loaderOnly = 0;
    for (const SettingKey &k : SettingKeys()) {
        SCOPED_TRACE(k.key);
        if (k.role == SettingRole::LoaderOnly) {
            ++loaderOnly;
            EXPECT_FALSE(k.written());
            // An ASSERT, because the length check below must not be given a null pointer.
            ASSERT_NE(k.writtenBy, nullptr);
            // A few letters are not enough; the row needs a real name or reason.
            EXPECT_GT(std::strlen(k.writtenBy), 5u);
        } else {
            EXPECT_EQ(k.writtenBy, nullptr) << "the writer writes it";
        }
    }
    // Together with the 524 written rows this makes 556 rows in the table.
    EXPECT_EQ(loaderOnly, 32);
}

TEST(SettingKeys, EmptyStoreLoadsEveryDefault)
{
    Fixture f;
    const Globals g = f.load();
    // The stated defaults, from a second source than the table.
    struct Case
    {
        const char *key;
        // A QString and not a literal, since some expected texts are put together at run time from
        // the temporary folder or from the loaded radio address.
        QString expected;
    };
    const QString backup = f.tmp.path() + QStringLiteral("/Backup");
    const Case cases[] = {
        {"MoveOutside", QStringLiteral("||")},
        {"SpeakControl", QStringLiteral("|")},
        {"DateFormat", QStringLiteral("0")},
        {"AllLogSelected", QString()},
        {"MailHost", QString()},
        {"MailMyAddress", QString()},
        {"MapTrackRotor", QStringLiteral("False")},
        {"HamCapAlwaysOnTop", QStringLiteral("False")},
        {"HelpIsF1", QStringLiteral("True")},
        {"SkinIndex", QStringLiteral("0")},
        {"FrequencyFormat", QStringLiteral("2")},
        {"LicenseClass", QStringLiteral("3")},
        {"IgnoreInternetErrors", QStringLiteral("False")},
        {"ConnectOnStart", QStringLiteral("True")},
        {"MyLatitude", QStringLiteral("0")},
        {"MyLongitude", QStringLiteral("0")},
        {"CurrentLogName", QStringLiteral("Main")},
        {"DXSMBFilter", QStringLiteral("10000000000000")},
        {"DXSMMFilter", QStringLiteral("111")},
        {"DXSMBack", QStringLiteral("16777215")},
        {"PopupInfo", QStringLiteral("||black|255|Y|5|")},
        {"EntityStatusWidth", QStringLiteral("3437")},
        {"LogAddLocalSpot", QStringLiteral("NWorked and logged")},
        {"RotorPstRotatorPort", QStringLiteral("12040")},
        {"RigBaudA", QStringLiteral("4800")},
        {"RigHandshakingC", QStringLiteral("11")},
        {"CWPassivePitchD", QStringLiteral("600")},
        {"CustomPTTCATA", QStringLiteral("TX1;")},
        {"CWWinKeyer",
         QStringLiteral(
             "ON=0;MinWPM=10;Weight=50;Ratio=50;Mode=0;Hang=1.0;Swap=0;Output=0;Tone=800;")},
        {"CWWinKeyerA", QString()},
        {"CWMessageHK1", QStringLiteral("cq cq cq de '* k")},
        {"CodeInterval", QStringLiteral("67")},
        {"PagerEnabled", QStringLiteral("True")},
        {"PagerNumeric", QStringLiteral("False")},
        {"WebClusterURLAnn",
         QStringLiteral("http://www.dxsummit.fi/Announcements.aspx?announcementCount=25")},
        {"GoListPath", f.tmp.path() + QStringLiteral("/golist")},
        {"PhotoFolder", f.tmp.path() + QStringLiteral("/QSL")},
        {"BackupLogManualPath", backup},
        {"BackupLogShutdownPath", backup},
        {"EQSLParms", QStringLiteral("|")},
        {"SpeakGreeting", QStringLiteral("Welcome to VELORIN")},
        {"RadioIPC", g.Link.radioIP()},
        {"RadioPortA", QStringLiteral("4999")},
        {"CTYDateLastUsed", QStringLiteral("1000")},
        {"AveryLabel", QStringLiteral("5261")},
        {"MaxDaysRetain", QStringLiteral("60")},
        {"VoiceKeyerLabels", QStringLiteral("A|B|C|D|E|F|G|H|I|")},
        {"ToolbarStatus", QStringLiteral("1,-1,-1,1,1")},
        {"AudioStatus", QStringLiteral("1,-1,-1,0,10")},
        {"TunerSize", QStringLiteral("1")},
        {"ButtonText", QStringLiteral("True")},
        {"ShowBandbar", QStringLiteral("False")},
        {"UseMMTTY", QStringLiteral("0")},
        {"VoIPInLevelB", QStringLiteral("127")},
        {"OpenWindowsOnStart", QStringLiteral("True")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textOf(c.key, g), c.expected) << c.key;
    // These values are held by their owners or are too long to repeat whole, so they are checked
    // apart from the list above.
    EXPECT_EQ(g.Rig().sRadioLetter, QStringLiteral("A"));
    EXPECT_TRUE(g.focus().call().isEmpty());
    EXPECT_EQ(g.TelnetURL.count(QLatin1Char('^')), 4);
    EXPECT_TRUE(g.TelnetURL.endsWith(QLatin1String("``%%%%")));

    // And every other key holds the table's default.
    const QSet<QString> repaired = {
        QStringLiteral("WebClusterURLAnn"), QStringLiteral("PagerEnabled"),
        QStringLiteral("ExternalAudioEditorPath"), QStringLiteral("LogQuery")};
    for (const SettingKey &k : SettingKeys()) {
        if (!k.field || !k.read() || repaired.contains(k.name()) ||
            k.role == SettingRole::FocusCall)
            continue;
        // Computed defaults depend on other settings, so the comparison state first gets the call,
        // the name, the radio address and the port that the load produced. Without them,
        // RadioIPC's default, for one, would be worked out from a different RadioIP.
        Globals expected = f.fresh();
        expected.MyCall = g.MyCall;
        expected.MyName = g.MyName;
        // Hands back its own keyer text, so that only the address and the port are taken from the
        // loaded state.
        expected.Link.adopt(g.Link.radioIP(), g.Link.radioPort(), expected.Link.cwWinKeyer());
        // Sets the default through the field and reads it back, so both sides have gone through
        // the same conversion before they are compared.
        ASSERT_TRUE(SetSettingField(k, expected, SettingDefault(k, expected)));
        EXPECT_EQ(valueText(k, g), valueText(k, expected)) << k.key;
    }
}

TEST(SettingKeys, NoInitSetsTheFirstGroupAndReadsTheRest)
{
    Fixture f;
    // A store where every key holds something other than its default.
    Globals out = f.fresh();
    int index = 0;
    for (const SettingKey &k : SettingKeys())
        SetSettingSample(k, out, ++index);
    setSpecialSamples(out);
    // The full save leaves loader-only rows out, so their samples are stored by hand. Otherwise
    // the loader would find them absent and fall back to the default.
    for (const SettingKey &k : SettingKeys())
        if (!k.written() && k.field)
            f.store->save(k.section(), k.name(), SettingFieldValue(k, out));
    // None of these numbers is expected after the load, so a placement read from the store would
    // be noticed.
    MainWindowPlacement placed{false, false, 3000, 4000, 20000, 9000};
    ASSERT_TRUE(SaveGlobalSettings(*f.store, out, placed));

    TraceLog trace;
    ASSERT_EQ(trace.open(f.tmp.file(QStringLiteral("vllog.txt"))), TraceLog::OpenResult::Opened);
    // The state the load starts from, made twice: one to load into, one to
    // compare with.
    const auto prepared = [&] {
        Globals s = f.fresh();
        s.NoInit = true;
        // The log is a local of this test, so the shared pointer gets a deleter that does nothing;
        // the usual one would delete an object that was not made with new.
        s.TraceFile = std::shared_ptr<TraceLog>(&trace, [](TraceLog *) {});
        // This and the next two values are neither defaults nor stored samples. Finding them after
        // the load proves that the fields were left alone.
        s.lLoadedMainWidth = 777;
        s.DXSMBack = 99;
        s.Popup.restyle(QStringLiteral("kept"));
        return s;
    };
    const Globals before = prepared();
    Globals g = prepared();
    MainWindowPlacement p;
    p.left = 42;
    // Only the main loader runs here, which is why the loop below passes over the staged keys.
    ASSERT_TRUE(LoadGlobalSettings(*f.reopen(), g, p));

    // Left keeps its preset, top and width take 100 and height becomes 0, although the store holds
    // 3000, 4000, 20000 and 9000.
    EXPECT_EQ(p.left, 42);
    EXPECT_EQ(p.top, 100);
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 0);
    EXPECT_EQ(g.lLoadedMainWidth, 777);
    // The loop below takes each key's rule from the table. These literal values state the outcome
    // without asking the table.
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(g.LogAddLocalSpot, QStringLiteral("NWorked and logged"));
    EXPECT_EQ(g.Rig().sRadioLetter, QStringLiteral("A"));
    EXPECT_EQ(g.QuickFilterStored.bands(), QStringLiteral("10000000000000"));
    EXPECT_FALSE(g.OpenWindowsOnStart);
    EXPECT_FALSE(g.Map.showGrayline());
    EXPECT_EQ(g.LogPreferred, 0);
    EXPECT_EQ(g.DXSMBack, 99);
    EXPECT_EQ(g.Popup.info(), QStringLiteral("kept"));
    int counted[4] = {};
    for (const SettingKey &k : SettingKeys()) {
        // Passed over: keys this call does not load, the focus call held by its owner, and keys
        // whose load changes the value on purpose.
        if (!k.field || k.role == SettingRole::Staged || k.role == SettingRole::WriterOnly ||
            k.role == SettingRole::FocusCall || LoadChangesValue.contains(k.name()))
            continue;
        QString expected;
        switch (k.noInit) {
        case NoInitRule::Read:
            // A step after reading may change the value, so such a key has no stored sample to be
            // held against and is compared with its own text.
            expected = k.afterRead ? valueText(k, g) : valueText(k, out);
            break;
        case NoInitRule::Default:
            expected = text(SettingDefault(k, g));
            // A default may spell a flag in another way than the field does, so it is converted to
            // a bool and back. The value() call throws if the default is no flag at all.
            if (k.kind == SettingKind::Boolean)
                expected = text(SettingToBool(expected).value());
            break;
        case NoInitRule::Zero: {
            // The expected text comes from clearing the same field in a blank state, so the loop
            // needs no table of what zero means for each type.
            Globals zero;
            ClearSettingField(k, zero);
            expected = valueText(k, zero);
            break;
        }
        case NoInitRule::Keep:
            // Compared with the untouched twin, since the load must not have written to this
            // field.
            expected = valueText(k, before);
            break;
        }
        ++counted[int(k.noInit)];
        EXPECT_EQ(heldText(*f.store, k, g), expected) << k.key;
    }
    // The number of keys set to their default is fixed exactly, but for keys that are read a lower
    // limit is enough, so adding an ordinary key does not break the test.
    EXPECT_EQ(counted[int(NoInitRule::Default)], 13);
    EXPECT_GT(counted[int(NoInitRule::Read)], 380);
    // Closed before the file is read back, so the check sees all that was traced.
    trace.close();
    // The start-up trace line on mode tracking belongs to the first group.
    EXPECT_FALSE(f.tmp.readFile(QStringLiteral("vllog.txt")).contains("Mode tracking"));
}

TEST(SettingKeys, ModeTrackingLineIsTracedWithoutNoInit)
{
    Fixture f;
    f.store->save(kSettingsSection, QStringLiteral("ModeTracking"), false);
    TraceLog trace;
    ASSERT_EQ(trace.open(f.tmp.file(QStringLiteral("vllog.txt"))), TraceLog::OpenResult::Opened);
    Globals g = f.fresh();
    g.TraceFile = std::shared_ptr<TraceLog>(&trace, [](TraceLog *) {});
    MainWindowPlacement p;
    ASSERT_TRUE(LoadGlobalSettings(*f.store, g, p));
    trace.close();
    const QByteArray log = f.tmp.readFile(QStringLiteral("vllog.txt"));
    // The count also catches a line that is written twice, which a plain search would miss.
    EXPECT_EQ(log.count(" Mode tracking: OFF"), 1);
    EXPECT_FALSE(log.contains("Sync VFO's")); // debug lines only with "Devel" on
}

// The line carries the date and time in the general form, seconds included,
// also where the locale's short time has none.
TEST(SettingKeys, ModeTrackingLineCarriesTheTimeWithSeconds)
{
    // The default locale applies to the whole process. US English is chosen because its short time
    // shows hours and minutes only.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Fixture f;
    f.store->save(kSettingsSection, QStringLiteral("ModeTracking"), true);
    TraceLog trace;
    ASSERT_EQ(trace.open(f.tmp.file(QStringLiteral("vllog.txt"))), TraceLog::OpenResult::Opened);
    Globals g = f.fresh();
    g.TraceFile = std::shared_ptr<TraceLog>(&trace, [](TraceLog *) {});
    MainWindowPlacement p;
    // The result is kept and asserted after the locale is changed back, because a failing ASSERT
    // returns at once and would leave the US locale to the tests that follow.
    const bool loaded = LoadGlobalSettings(*f.store, g, p);
    trace.close();
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(loaded);
    const QString log = QString::fromUtf8(f.tmp.readFile(QStringLiteral("vllog.txt")));
    // The date is any run without blanks, followed by a time such as 14:05:09 and then directly by
    // the message, so an AM or PM in between would fail. The line has to end in a carriage return
    // and a line feed.
    static const QRegularExpression line(
        QStringLiteral("(^|\\n)\\S+ \\d\\d:\\d\\d:\\d\\d Mode tracking: ON\\r\\n"));
    EXPECT_TRUE(line.match(log).hasMatch()) << log.toStdString();
}

TEST(SettingKeys, BadValuesTakeTheDefaultAndLoadingGoesOn)
{
    struct Case
    {
        const char *section;
        const char *key;
        const char *stored;
        const char *loaded;
    };
    // A text has to be valid as a whole: "3x" is not read as 3, and infinity and nan are no
    // coordinates. A bad flag takes the key's own default and not simply False, so "yes" gives
    // True for HelpIsF1 and False for KM.
    const Case cases[] = {
        {"Settings", "CodeSpeed", "fast", "20"},       {"Settings", "SerialLength", "", "3"},
        {"Settings", "CodeInterval", "40000", "67"},   {"Settings", "LicenseClass", "3x", "3"},
        {"Settings", "HelpIsF1", "yes", "True"},       {"Settings", "KM", "yes", "False"},
        {"Settings", "MaxDaysRetain", "many", "60"},   {"RigB", "PTTDelayB", "1e9", "50"},
        {"RigC", "SignalLevelMeterOnC", "on", "True"}, {"Settings", "MainWidth", "wide", "100"},
        {"Settings", "MyLatitude", "nan", "0"},        {"Settings", "MyLongitude", "-inf", "0"},
    };
    Fixture f;
    for (const Case &c : cases)
        f.store->save(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.stored));
    // Values around them still load.
    f.store->save(kSettingsSection, QStringLiteral("CWStep"), 5);
    f.store->save(kSettingsSection, QStringLiteral("MoveOutside"), QStringLiteral("|6|"));
    // This value and the next lie halfway between whole numbers and round to the even one: 2.5
    // becomes 2 and 3.5 becomes 4.
    f.store->save(kSettingsSection, QStringLiteral("DXSMStatusStyle"), QStringLiteral("2.5"));
    f.store->save(kSettingsSection, QStringLiteral("LogOrder"), QStringLiteral("3.5"));
    f.store->save(kSettingsSection, QStringLiteral("Echo1"), QStringLiteral("1"));
    f.store->save(kSettingsSection, QStringLiteral("Echo2"), QStringLiteral("FALSE"));
    // The quick-filter texts are read position by position when unpacked.
    f.store->save(kSettingsSection, QStringLiteral("DXSMBFilter"),
                  QStringLiteral("1x1111111111111"));
    f.store->save(kSettingsSection, QStringLiteral("DXSMMFilter"), QStringLiteral("10"));
    // Written out first, so the bytes taken below are the complete file that the last check
    // compares with.
    ASSERT_TRUE(f.store->sync());
    const QByteArray file = f.tmp.readFile(QStringLiteral("Velorin.ini"));

    // Later duplicates of a key overwrite earlier ones; test each distinct one.
    Globals g = f.fresh();
    MainWindowPlacement p;
    QStringList replaced;
    // Both loaders use this one store and add to the same list of replaced keys.
    auto store = f.reopen();
    ASSERT_TRUE(LoadGlobalSettings(*store, g, p, &replaced));
    LoadStagedSettings(*store, g, &replaced);
    // A replaced value is no load error; the load has to go on and succeed.
    EXPECT_FALSE(g.LoadErrorDetected);
    for (const Case &c : cases) {
        // The main width is no field of Globals, so textOf can't read it.
        if (qstrcmp(c.key, "MainWidth") == 0)
            continue; // checked below
        EXPECT_EQ(textOf(c.key, g), QLatin1String(c.loaded)) << c.key;
        // Needed beside the value check: LicenseClass defaults to 3, so the value alone would not
        // show whether "3x" was refused or cut short.
        EXPECT_TRUE(replaced.contains(QLatin1String(c.key))) << c.key;
    }
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(g.lLoadedMainWidth, 100);
    EXPECT_EQ(g.CWStep, 5);
    EXPECT_EQ(g.outside().text(), QStringLiteral("|6|"));
    EXPECT_EQ(g.SpotManager.DXSMStatusStyle(), 2); // halves go to the even neighbour
    EXPECT_EQ(g.Reports.LogOrder(), 4);
    EXPECT_TRUE(g.Echo1);
    EXPECT_FALSE(g.Echo2);
    EXPECT_EQ(g.QuickFilterStored.bands(), QStringLiteral("1x1111111111111"));
    EXPECT_EQ(g.QuickFilterStored.modes(), QStringLiteral("10"));
    // One entry for each of the 12 bad values, the main width included. The rounded halves and the
    // odd quick-filter texts must not be reported.
    EXPECT_EQ(replaced.size(), 12);
    // The store is let go before the file is compared, so anything it might write on closing would
    // be noticed.
    store.reset();
    EXPECT_EQ(f.tmp.readFile(QStringLiteral("Velorin.ini")), file); // loading never writes
}

TEST(SettingKeys, MainLeftFarOffScreenIsMovedBackOnce)
{
    // A position beyond 50000 either way is moved by 50000 towards zero: 60000 gives 10000 and
    // -60000 gives -10000, while 50000 itself stays. The move happens once only, so -120000 ends
    // at -70000. A fraction is rounded first, here 1234.5 to 1234.
    const std::pair<const char *, qint32> cases[] = {{"60000", 10000},    {"-60000", -10000},
                                                     {"50000", 50000},    {"-50000", -50000},
                                                     {"-120000", -70000}, {"1234.5", 1234}};
    for (const auto &[stored, left] : cases) {
        Fixture f;
        f.store->save(kSettingsSection, QStringLiteral("MainLeft"), QLatin1String(stored));
        MainWindowPlacement p;
        f.load(false, &p);
        EXPECT_EQ(p.left, left) << stored;
    }
}

TEST(SettingKeys, DebugLinesOfTheRadioKeys)
{
    Fixture f;
    // The lines checked below are traced only while this key is on.
    f.store->save(kSettingsSection, QStringLiteral("Devel"), true);
    // Stored as on, yet the trace has to say OFF, because this setting starts off in every run.
    f.store->save(kSettingsSection, QStringLiteral("Synchronize"), true);
    TraceLog trace;
    ASSERT_EQ(trace.open(f.tmp.file(QStringLiteral("vllog.txt"))), TraceLog::OpenResult::Opened);
    Globals g = f.fresh();
    g.TraceFile = std::shared_ptr<TraceLog>(&trace, [](TraceLog *) {});
    MainWindowPlacement p;
    ASSERT_TRUE(LoadGlobalSettings(*f.store, g, p));
    trace.close();
    const QByteArray log = f.tmp.readFile(QStringLiteral("vllog.txt"));
    EXPECT_TRUE(log.contains(" Sync VFO's: OFF"));
    EXPECT_TRUE(log.contains(" Dual rx enable: ON"));
}

TEST(SettingKeys, TheLoaderAlsoFillsTheStagedKeysSoTheWriterKeepsThem)
{
    Fixture f;
    f.store->save(kSettingsSection, QStringLiteral("Logbook"),
                  QStringLiteral("/home/op/My Logbook.db"));
    f.store->save(kSettingsSection, QStringLiteral("UseMMTTY"), 2);
    Globals g = f.fresh();
    MainWindowPlacement p;
    // The staged loader is left out on purpose. If the main loader did not fill these keys as
    // well, the full save would overwrite the stored logbook path with the blank of a fresh state.
    ASSERT_TRUE(LoadGlobalSettings(*f.store, g, p));
    ASSERT_TRUE(SaveGlobalSettings(*f.store, g, p));
    EXPECT_EQ(f.store->get(kSettingsSection, QStringLiteral("Logbook")),
              QStringLiteral("/home/op/My Logbook.db"));
    EXPECT_EQ(f.store->get(kSettingsSection, QStringLiteral("UseMMTTY")), QStringLiteral("2"));
    // This key was not stored beforehand, so the save has to write the default that the load gave
    // it.
    EXPECT_EQ(f.store->get(kSettingsSection, QStringLiteral("TunerSize")), QStringLiteral("1"));
}

// A password an older version (or the operator) wrote in clear is held
// sealed from the load on: the program's state never has it in clear, and
// it opens to what the file held.
TEST(SettingKeys, SecretsAreHeldSealedFromTheLoadOn)
{
    Fixture f;
    // Written straight to the file and not through the store, which would have sealed the
    // passwords. The load below reopens the store and so finds the text in clear.
    f.tmp.writeFile(QStringLiteral("Velorin.ini"),
                    "[Settings]\nQRZPassword=clear-pw\nPagerPin=4711\nEQSLParms=K1ABC|eqsl-pw\n"
                    "TelnetURL=node.example|7300@Node^{{login:#``pw,with,commas%\n");
    const Globals g = f.load();
    for (const auto &[held, clear] :
         {std::pair{g.QRZPassword, "clear-pw"}, std::pair{g.PagerPin, "4711"},
          std::pair{g.EQSLParms, "K1ABC|eqsl-pw"}}) {
        EXPECT_TRUE(platform::DataProtection::isProtectedForm(held)) << clear;
        // Checks that the sealed form does not simply carry the clear text inside it.
        EXPECT_FALSE(held.contains(QLatin1String(clear))) << clear;
    }
    EXPECT_EQ(f.store->openSealed(QStringLiteral("Settings"), QStringLiteral("QRZPassword"),
                                  g.QRZPassword),
              QStringLiteral("clear-pw"));
    // Opened under the spelling PagerPIN although the file says PagerPin; the case of the name
    // must not matter.
    EXPECT_EQ(
        f.store->openSealed(QStringLiteral("Settings"), QStringLiteral("PagerPIN"), g.PagerPin),
        QStringLiteral("4711"));
    EXPECT_EQ(
        f.store->openSealed(QStringLiteral("Settings"), QStringLiteral("EQSLParms"), g.EQSLParms),
        QStringLiteral("K1ABC|eqsl-pw"));
    // Hand-edited, with unquoted commas: still whole.
    EXPECT_TRUE(platform::DataProtection::isProtectedForm(g.TelnetURL));
    // QSettings takes an unquoted value with commas for a list, so the parts have to be joined
    // again before sealing, or the password would lose its end.
    EXPECT_EQ(
        f.store->openSealed(QStringLiteral("Settings"), QStringLiteral("TelnetURL"), g.TelnetURL),
        QStringLiteral("node.example|7300@Node^{{login:#``pw,with,commas%"));
}

// A secret is the operator's text whatever it looks like: one that begins
// as the sealed forms do is sealed like any other, through the key table
// and through the state, and a value sealed before still opens.
TEST(SettingKeys, ASecretThatLooksSealedIsKeptAsTyped)
{
    Fixture f;
    ASSERT_TRUE(StoreSetting(*f.store, QStringLiteral("FtpPassword"), QStringLiteral("old-pw")));
    // Brings the value to disk, where the separate QSettings below looks for it.
    ASSERT_TRUE(f.store->sync());
    // Read past the store, because the store would open the value and the sealed text itself is
    // wanted.
    const QString sealedBefore = QSettings(f.store->fileName(), QSettings::IniFormat)
                                     .value(QStringLiteral("Settings/FtpPassword"))
                                     .toString();
    ASSERT_TRUE(platform::DataProtection::isProtectedForm(sealedBefore));
    // The third text drops as many characters as "enc1:" has and puts that prefix back. Where the
    // stored value starts with it, the typed text is a genuine sealed value, and it still has to
    // come back as typed and not opened.
    const QString typed[] = {
        QStringLiteral("enc1:"),
        QStringLiteral("enc1:hunter2"),
        QStringLiteral("enc1:") + sealedBefore.mid(5),
        QStringLiteral("keyring1:c2V0dGluZ3MvbW9iaWxlcGFpcmluZ2NvZGU="),
        QStringLiteral("hunter2"),
    };
    for (const QString &t : typed)
        for (const char *key : {"MobilePairingCode", "QRZPassword", "TwitterToken"}) {
            SCOPED_TRACE(key + (" " + t.toStdString()));
            ASSERT_TRUE(StoreSetting(*f.store, QLatin1String(key), t));
            EXPECT_EQ(StoredSetting(*f.store, QLatin1String(key)), t);
            ASSERT_TRUE(f.store->sync());
            // The first read uses the store that wrote the value; this one uses a newly opened
            // store and shows that the file holds it too.
            EXPECT_EQ(StoredSetting(*f.reopen(), QLatin1String(key)), t);
        }
    // Through the state: sealed when typed, written by the full save, loaded.
    Globals out = f.fresh();
    std::shared_ptr<SettingsStore> shared = f.reopen();
    out.Settings = shared;
    // The state holds secrets sealed, so typed text goes through SealSecret first. Put into the
    // field directly, "enc1:pw" would look as if it were sealed already.
    out.QRZPassword = SealSecret(out, QStringLiteral("QRZPassword"), QStringLiteral("enc1:pw"));
    ASSERT_TRUE(SaveGlobalSettings(*shared, out, {}));
    const Globals in = f.load();
    EXPECT_EQ(f.store->openSealed(QStringLiteral("Settings"), QStringLiteral("QRZPassword"),
                                  in.QRZPassword),
              QStringLiteral("enc1:pw"));
    // What was sealed before opens as it did.
    EXPECT_EQ(StoredSetting(*f.reopen(), QStringLiteral("FtpPassword")), QStringLiteral("old-pw"));
}

TEST(SettingKeys, WindowPlacesAreStoredUnderTheWindowsOwnKeys)
{
    struct Case
    {
        PlacedWindow window;
        const char *key;
        bool sized; // the window keeps its width and height too
    } cases[] = {
        {PlacedWindow::Search, "Search", false},
        {PlacedWindow::EditQso, "EditQSO", true},
        {PlacedWindow::LogDefaults, "LogDefaults", true},
        {PlacedWindow::MiniLog, "MiniLog", false},
        {PlacedWindow::AwardDxcc, "AwardDXCC", false},
        {PlacedWindow::AwardDxccSummary, "AwardDXCCSum", false},
    };
    Fixture f;
    Globals out = f.fresh();
    // Each window gets a hundred of its own and each edge a number within it: 101 to 104 for the
    // first, 201 to 204 for the second. A value under the wrong window or edge is then easy to
    // see.
    int base = 0;
    for (const Case &c : cases) {
        base += 100;
        out.places().keep(c.window, {base + 1, base + 2, base + 3, base + 4});
    }
    ASSERT_TRUE(SaveGlobalSettings(*f.store, out, MainWindowPlacement{}));

    const Globals in = f.load();
    // Started again so that the second walk through the cases arrives at the same numbers as the
    // first.
    base = 0;
    for (const Case &c : cases) {
        base += 100;
        const QString key = QLatin1String(c.key);
        EXPECT_EQ(f.store->get(kSettingsSection, key + "Left"), QString::number(base + 1)) << c.key;
        EXPECT_EQ(f.store->get(kSettingsSection, key + "Top"), QString::number(base + 2)) << c.key;
        const WindowPlace &p = in.places().of(c.window);
        EXPECT_EQ(p.left, base + 1) << c.key;
        EXPECT_EQ(p.top, base + 2) << c.key;
        if (c.sized) {
            EXPECT_EQ(f.store->get(kSettingsSection, key + "Width"), QString::number(base + 3));
            EXPECT_EQ(f.store->get(kSettingsSection, key + "Height"), QString::number(base + 4));
            EXPECT_EQ(QSize(p.width, p.height), QSize(base + 3, base + 4)) << c.key;
        } else {
            // A key that is absent gives the fallback "none", so this shows that no width was
            // written at all.
            EXPECT_EQ(f.store->get(kSettingsSection, key + "Width", QStringLiteral("none")),
                      QStringLiteral("none"))
                << c.key;
            // The saved state did hold a size for this window, but with no keys for it the reload
            // leaves zero.
            EXPECT_EQ(QSize(p.width, p.height), QSize(0, 0)) << c.key;
        }
    }
    // One key's text lands on its own edge only.
    Globals reset = f.fresh();
    reset.places().keep(PlacedWindow::EditQso, {1, 2, 3, 4});
    // The four edges of a window share one record, so writing the left edge must leave the top at
    // 2.
    ASSERT_TRUE(SetSettingField(keyNamed("EditQSOLeft"), reset, QStringLiteral("0")));
    EXPECT_EQ(reset.places().of(PlacedWindow::EditQso).left, 0);
    EXPECT_EQ(reset.places().of(PlacedWindow::EditQso).top, 2);
}

// The CTY date the table fills decides the comparator's check; a file the
// check accepts leaves its date to be saved, a refused one the stored date.
TEST(SettingKeys, TheStoredCtyDateDecidesTheCheckAndKeepsTheAcceptedFile)
{
    Fixture f;
    const QString path = f.tmp.file(QStringLiteral("cty.dat"));
    f.tmp.writeFile(QStringLiteral("cty.dat"), "data");
    // The stored dates below are counted from the file's real date, so the test does not depend on
    // the day it runs.
    const QDateTime fileDate = QFileInfo(path).lastModified();
    const QString older = fileDate.addDays(-3).toString(Qt::ISODate);
    const QString newer = fileDate.addDays(3).toString(Qt::ISODate);
    struct Case
    {
        const char *what;
        QString stored;
        bool fileThere;
        // Matters only where a question is expected. The rows without a file answer true and are
        // still refused, which shows that nobody was asked.
        bool answer; // to "use the older file?"
        bool accepted;
        int questions;
        QDateTime kept; // invalid: no date
    } cases[] = {
        {"no date stored: the file is not looked at", QString(), false, false, true, 0, {}},
        {"an older date: no question", older, true, false, true, 0, fileDate},
        {"a newer date, Cancel", newer, true, false, false, 1, fileDate.addDays(3)},
        {"a newer date, OK", newer, true, true, true, 1, fileDate},
        {"no file", older, false, true, false, 0, fileDate.addDays(-3)},
        {"the first start's day 1000 of 1902: no question", QStringLiteral("1000"), true, false,
         true, 0, fileDate},
        {"day 1000 and no file", QStringLiteral("1000"), false, true, false, 0,
         QDateTime(QDate(1902, 9, 26), QTime(0, 0))},
        {"nan is no date", QStringLiteral("nan"), false, false, true, 0, {}},
    };
    for (const Case &c : cases) {
        Globals g = f.fresh();
        // The text is a date or a number of days. Day 1000 counts from 30 December 1899 and gives
        // 26 September 1902, older than the test's file, so no question follows.
        ASSERT_TRUE(SetSettingField(keyNamed("CTYDateLastUsed"), g, c.stored)) << c.what;
        int questions = 0;
        CtyPrompts prompts;
        // Warnings are swallowed, as only the questions are counted here.
        prompts.warn = [](const QString &) {};
        prompts.useOlderFile = [&](const QString &) {
            ++questions;
            return c.answer;
        };
        // The other name is never created in the folder, so it stands for a file that is not
        // there.
        const QString checked = c.fileThere ? path : f.tmp.file(QStringLiteral("none.dat"));
        EXPECT_EQ(g.CtyLastUsed.accept(checked, prompts), c.accepted) << c.what;
        EXPECT_EQ(questions, c.questions) << c.what;
        // Compared in whole seconds, because the ISO text carries no milliseconds while the file's
        // date may have them.
        EXPECT_EQ(g.CtyLastUsed.date().toSecsSinceEpoch(), c.kept.toSecsSinceEpoch()) << c.what;
        // The seconds of an invalid date mean nothing by themselves, so validity is compared as
        // well.
        EXPECT_EQ(g.CtyLastUsed.date().isValid(), c.kept.isValid()) << c.what;
        // With no date stored, the check accepts without taking one over, and there is nothing to
        // look for in the store.
        if (c.accepted && c.kept.isValid()) {
            ASSERT_TRUE(SaveGlobalSettings(*f.store, g, MainWindowPlacement{}));
            // The date is saved in the default locale's short form, whatever form it was loaded
            // from. In all cases that get here it is the file's own date.
            EXPECT_EQ(f.store->get(kSettingsSection, QStringLiteral("CTYDateLastUsed")),
                      QLocale().toString(fileDate, QLocale::ShortFormat))
                << c.what;
        }
    }
}
