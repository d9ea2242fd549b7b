/*
 * Runs the settings store and the run marker against real files in scratch folders, checking both
 * the returned values and the bytes left on disk. A typical store test writes inside an inner
 * block, lets that store end, then reads the file raw or opens a second store on it, so the answer
 * comes from the file and not from the first object's memory. Raw reads and QSettings show the
 * stored form, while the store's own reads show the opened value. Tests for damaged files and
 * links also check that refused saves leave the file as it was.
 */
#include "main/core/runmarker.h"
#include "main/core/settingsstore.h"
#include "platform/dataprotection.h"
#include "testsupport/plantedlink.h"
#include "testsupport/tempfolder.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSize>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;

namespace {
// Section and key lookups ignore letter case, so tests that spell this "settings" or "SETTINGS"
// still reach the same entries.
const QString S = QStringLiteral("Settings");

// Two calls with one folder give two stores on the same file, which is how a test reads back what
// an earlier store wrote. The key lies beside it as Velorin.key, so a later store can open what an
// earlier one sealed.
std::unique_ptr<SettingsStore> openStore(const TempFolder &tmp)
{
    return std::make_unique<SettingsStore>(tmp.file(QStringLiteral("Velorin.ini")),
                                           platform::DataProtection::Backend::KeyFileOnly);
}
} // namespace

TEST(SettingsStore, EveryKindRoundTripsThroughTheFile)
{
    TempFolder tmp;
    // A value goes in with its own type but comes back as text: true is read as "True" and
    // 12345.5f as "12345.5". The expected text is UTF-8, hence fromUtf8 in the comparison.
    struct Case
    {
        const char *key;
        QVariant value;
        const char *text;
    };
    // The samples sit at edges: the lowest 16-bit and highest 32-bit numbers, a comma that
    // QSettings would split into a list if left unquoted, and "@Invalid()", which is QSettings'
    // own notation for an invalid value. The digits of "Flags" would overflow a 32-bit number, and
    // the empty fields in "Tokens" must not be dropped.
    const Case cases[] = {
        {"BoolOn", true, "True"},
        {"BoolOff", false, "False"},
        {"Short", QVariant::fromValue<qint16>(-32768), "-32768"},
        {"Long", QVariant::fromValue<qint32>(2147483647), "2147483647"},
        {"Single", QVariant::fromValue<float>(12345.5f), "12345.5"},
        {"Text", QStringLiteral("Hello, World"), "Hello, World"},
        {"Empty", QString(), ""},
        {"At", QStringLiteral("@Invalid()"), "@Invalid()"},
        {"Flags", QStringLiteral("100000000000000"), "100000000000000"},
        {"Tokens", QStringLiteral("|||23||6|"), "|||23||6|"},
        {"Unicode", QStringLiteral("Jürgen Ø"), "Jürgen Ø"},
    };
    {
        auto store = openStore(tmp);
        for (const Case &c : cases)
            ASSERT_TRUE(store->save(S, QLatin1String(c.key), c.value)) << c.key;
        // The same key name is saved in another section only, so the last two checks can show that
        // sections do not leak into each other.
        ASSERT_TRUE(store->save(QStringLiteral("RigB"), QStringLiteral("RadioPort"), 4));
        ASSERT_TRUE(store->sync());
    }
    auto store = openStore(tmp);
    // The fallback is a word no case stores, so "Empty" passes only if its stored empty text is
    // told apart from a missing key.
    for (const Case &c : cases)
        EXPECT_EQ(store->get(S, QLatin1String(c.key), QStringLiteral("default")),
                  QString::fromUtf8(c.text))
            << c.key;
    EXPECT_EQ(store->get(QStringLiteral("RigB"), QStringLiteral("RadioPort")), QStringLiteral("4"));
    EXPECT_EQ(store->get(S, QStringLiteral("RadioPort"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST(SettingsStore, MissingKeyGivesTheDefaultsText)
{
    TempFolder tmp;
    auto store = openStore(tmp);
    // The fallback goes through the same conversion as a stored value, so callers get "True" or
    // "7" whether or not the key exists. With no fallback the result is empty text.
    EXPECT_EQ(store->get(S, QStringLiteral("Nothing"), true), QStringLiteral("True"));
    EXPECT_EQ(store->get(S, QStringLiteral("Nothing"), 7), QStringLiteral("7"));
    EXPECT_EQ(store->get(S, QStringLiteral("Nothing")), QString());
    // A stored empty text is not replaced by the default.
    store->save(S, QStringLiteral("Blank"), QString());
    EXPECT_EQ(store->get(S, QStringLiteral("Blank"), QStringLiteral("x")), QString());
}

TEST(SettingsStore, KeysAndSectionsIgnoreLetterCaseAndStayOneKey)
{
    TempFolder tmp;
    {
        auto store = openStore(tmp);
        store->save(S, QStringLiteral("WaveFormatIDX"), 3);
        // Both section and key are spelled differently here, yet this must overwrite the 3 saved
        // above. The first spelling stays in the file, giving one line WaveFormatIDX=5 and no
        // second group.
        store->save(QStringLiteral("settings"), QStringLiteral("waveformatidx"), 5);
        store->sync();
    }
    const QByteArray text = tmp.readFile(QStringLiteral("Velorin.ini"));
    // QByteArray::count heeds letter case, so both spellings are counted; a sum of 1 means the
    // second save added no twin entry.
    EXPECT_EQ(text.count("waveformatidx=") + text.count("WaveFormatIDX="), 1);
    EXPECT_TRUE(text.contains("WaveFormatIDX=5"));
    EXPECT_FALSE(text.contains("[settings]"));
    auto store = openStore(tmp);
    EXPECT_EQ(store->get(QStringLiteral("SETTINGS"), QStringLiteral("WaveFormatIdx")),
              QStringLiteral("5"));
}

TEST(SettingsStore, ProtectedKeysNeverReachTheFileInTheClear)
{
    TempFolder tmp;
    const QString secret = QStringLiteral("Tr0ub4dor&3");
    {
        auto store = openStore(tmp);
        ASSERT_TRUE(store->save(S, QStringLiteral("QRZPassword"), secret));
        ASSERT_TRUE(store->save(S, QStringLiteral("PagerPIN"), QStringLiteral("4711")));
        ASSERT_TRUE(store->save(S, QStringLiteral("eMailPassword"), QString()));
        store->sync();
    }
    const QByteArray text = tmp.readFile(QStringLiteral("Velorin.ini"));
    EXPECT_FALSE(text.contains(secret.toUtf8()));
    EXPECT_FALSE(text.contains("4711"));
    auto store = openStore(tmp);
    // Protection follows the key whatever its case: this was saved as QRZPassword and is opened
    // through a lower-case name.
    EXPECT_EQ(store->get(S, QStringLiteral("qrzpassword")), secret);
    EXPECT_EQ(store->get(S, QStringLiteral("PagerPin")), QStringLiteral("4711"));
    // An empty secret counts as stored, so the fallback "d" must not appear.
    EXPECT_EQ(store->get(S, QStringLiteral("eMailPassword"), QStringLiteral("d")), QString());
}

TEST(SettingsStore, PlainProtectedValueFromEarlierIsReadThenProtected)
{
    TempFolder tmp;
    // Written straight to the file, bypassing save, so the entry of a protected key stands there
    // in clear.
    tmp.writeFile(QStringLiteral("Velorin.ini"), "[Settings]\nTelnetURL=dxc.example.org:7300 pw\n");
    auto store = openStore(tmp);
    EXPECT_EQ(store->get(S, QStringLiteral("TelnetURL")),
              QStringLiteral("dxc.example.org:7300 pw"));
    // Reading gives the clear text as it stands; saving that same text back is what puts the
    // sealed form in its place.
    store->save(S, QStringLiteral("TelnetURL"), store->get(S, QStringLiteral("TelnetURL")));
    store->sync();
    EXPECT_FALSE(tmp.readFile(QStringLiteral("Velorin.ini")).contains("7300 pw"));
    EXPECT_EQ(openStore(tmp)->get(S, QStringLiteral("TelnetURL")),
              QStringLiteral("dxc.example.org:7300 pw"));
}

// Every protected key the file holds in clear, whoever wrote it there, is
// sealed whenever the file is written: by a sync, by the store's end with
// changes pending, or by QSettings itself once the event loop runs. Each
// opens to what was planted.
TEST(SettingsStore, EveryClearSecretIsSealedWheneverTheFileIsWritten)
{
    // Seven protected entries and one ordinary one, MyCall. The lower-case pagerpin shows that a
    // planted key is recognised without regard to case.
    const QByteArray planted = "[Settings]\nFtpPassword=ftp-planted\nLiveFtpPassword=live-planted\n"
                               "eMailPassword=mail-planted\nVoIPDefaultPassword=voip-planted\n"
                               "TwitterToken=token-planted\nMobilePairingCode=K1ABC-7Q\n"
                               "pagerpin=4711\nMyCall=K1ABC\n";
    const QStringList secrets{"ftp-planted",   "live-planted", "mail-planted", "voip-planted",
                              "token-planted", "K1ABC-7Q",     "4711"};
    enum class Writer { Sync, StoreEnd, EventLoop };
    for (const Writer writer : {Writer::Sync, Writer::StoreEnd, Writer::EventLoop}) {
        SCOPED_TRACE(int(writer));
        TempFolder tmp;
        tmp.writeFile(QStringLiteral("Velorin.ini"), planted);
        // The new MyCall value in the file is the sign that QSettings has flushed, since the event
        // loop gives no other signal to wait on here.
        const auto written = [&tmp] {
            return tmp.readFile(QStringLiteral("Velorin.ini")).contains("MyCall=W1AW");
        };
        QByteArray text;
        {
            auto store = openStore(tmp);
            EXPECT_EQ(store->clearSecretKeys().size(), 7);
            // An unrelated change is what has the file written.
            ASSERT_TRUE(store->save(S, QStringLiteral("MyCall"), QStringLiteral("W1AW")));
            // Only this path can check the list on the open store, because sync has sealed the
            // entries by the time it returns. StoreEnd does nothing here and relies on the block
            // ending.
            if (writer == Writer::Sync) {
                ASSERT_TRUE(store->sync());
                EXPECT_TRUE(store->clearSecretKeys().isEmpty());
            }
            if (writer == Writer::EventLoop) {
                // The store still open: the file as QSettings wrote it.
                ASSERT_TRUE(QTest::qWaitFor(written));
                // Read while the store is still open. After the block, the store's end could have
                // rewritten the file and hidden what the event loop's write left there.
                text = tmp.readFile(QStringLiteral("Velorin.ini"));
            }
        }
        if (writer != Writer::EventLoop)
            text = tmp.readFile(QStringLiteral("Velorin.ini"));
        for (const QString &secret : secrets)
            EXPECT_FALSE(text.contains(secret.toUtf8())) << secret.toStdString();
        EXPECT_TRUE(text.contains("MyCall=W1AW"));
        auto again = openStore(tmp);
        EXPECT_EQ(again->get(S, QStringLiteral("FtpPassword")), QStringLiteral("ftp-planted"));
        EXPECT_EQ(again->get(S, QStringLiteral("MobilePairingCode")), QStringLiteral("K1ABC-7Q"));
        EXPECT_EQ(again->get(S, QStringLiteral("PagerPIN")), QStringLiteral("4711"));
    }
}

// With a link in the key file's place no key is used: a secret is not saved,
// a sealed one stays as it was, and one planted in clear stays as it stands,
// never lost; the store says the key file is a link and which are clear.
TEST(SettingsStore, WithTheKeyFileALinkSecretsAreNeitherSavedInClearNorLost)
{
    TempFolder tmp;
    {
        auto store = openStore(tmp);
        ASSERT_TRUE(store->save(S, QStringLiteral("QRZPassword"), QStringLiteral("sealed-before")));
        ASSERT_TRUE(store->sync());
    }
    // QSettings returns the stored form without opening it, which gives an exact text to compare
    // with at the end.
    const QString sealedBefore =
        QSettings(tmp.file(QStringLiteral("Velorin.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Settings/QRZPassword"))
            .toString();
    ASSERT_TRUE(platform::DataProtection::isProtectedForm(sealedBefore));
    {
        // The inner block matters: QSettings writes its pending change when destroyed, so the
        // planted entry is on disk before the store opens.
        QSettings raw(tmp.file(QStringLiteral("Velorin.ini")), QSettings::IniFormat);
        raw.setValue(QStringLiteral("Settings/FtpPassword"), QStringLiteral("ftp-planted"));
    }
    // The key is moved, not deleted, and the link leads to the very key that sealed the entry. The
    // refusals below therefore come from the link itself, not from a lost or wrong key.
    ASSERT_TRUE(QFile::rename(tmp.file(QStringLiteral("Velorin.key")),
                              tmp.file(QStringLiteral("elsewhere.key"))));
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("elsewhere.key")),
                            tmp.file(QStringLiteral("Velorin.key"))));
    {
        auto store = openStore(tmp);
        EXPECT_TRUE(store->keyFileIsLink());
        EXPECT_EQ(store->keyFilePath(), tmp.file(QStringLiteral("Velorin.key")));
        // The sealed QRZPassword is not listed; only the entry standing in clear is.
        EXPECT_EQ(store->clearSecretKeys(), QStringList{"Settings/FtpPassword"});
        EXPECT_FALSE(store->save(S, QStringLiteral("QRZPassword"), QStringLiteral("typed-now")));
        EXPECT_FALSE(store->seal(S, QStringLiteral("PagerPIN"), QStringLiteral("1234")));
        // Ordinary keys can still be saved, and this change gets the file written while the clear
        // entry has no key to be sealed with.
        ASSERT_TRUE(store->save(S, QStringLiteral("MyCall"), QStringLiteral("W1AW")));
        ASSERT_TRUE(store->sync());
    }
    const QByteArray text = tmp.readFile(QStringLiteral("Velorin.ini"));
    EXPECT_FALSE(text.contains("typed-now"));
    EXPECT_TRUE(text.contains("FtpPassword=ftp-planted")) << "kept as it stands";
    EXPECT_EQ(QSettings(tmp.file(QStringLiteral("Velorin.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("Settings/QRZPassword")),
              sealedBefore)
        << text.toStdString();
    EXPECT_TRUE(text.contains("MyCall=W1AW"));
}

TEST(SettingsStore, UnreadableFileIsNeverWritten)
{
    TempFolder tmp;
    // The section header lacks its closing bracket, so the file cannot be parsed as INI.
    const QByteArray broken = "[Settings\nMyCall=K1ABC\n\x01\x02garbage[[[\n";
    tmp.writeFile(QStringLiteral("Velorin.ini"), broken);
    {
        auto store = openStore(tmp);
        EXPECT_NE(store->status(), SettingsStore::Status::Ok);
        EXPECT_FALSE(store->save(S, QStringLiteral("MyCall"), QStringLiteral("W1AW")));
        EXPECT_FALSE(store->sync());
    }
    // Compared after the store has ended, so its destructor must not have written either.
    EXPECT_EQ(tmp.readFile(QStringLiteral("Velorin.ini")), broken);
}

// A link planted in the settings file's place: nothing is saved through it,
// whether it names someone's file or a name where none is yet.
TEST(SettingsStore, ALinkInPlaceOfTheFileIsNeverWrittenThrough)
{
    for (const bool victimExists : {true, false}) {
        SCOPED_TRACE(victimExists ? "to a file" : "dangling");
        TempFolder tmp;
        const velorin::testing::PlantedLink link(tmp.file(QStringLiteral("Velorin.ini")),
                                                 tmp.file(QStringLiteral("elsewhere/victim")),
                                                 victimExists);
        // Without a link in place the checks below would prove nothing, so the test stops here if
        // it could not be made.
        ASSERT_TRUE(link.planted());
        {
            auto store = openStore(tmp);
            EXPECT_EQ(store->status(), SettingsStore::Status::Linked);
            EXPECT_FALSE(store->isWritable());
            EXPECT_FALSE(store->save(S, QStringLiteral("MyCall"), QStringLiteral("W1AW")));
            EXPECT_FALSE(store->sync());
        }
        EXPECT_TRUE(link.victimUntouched());
        // The link must also still be there: replacing it with a plain file would leave the victim
        // alone but still count as a write.
        EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("Velorin.ini"))).isSymLink());
    }
}

TEST(SettingsStore, ValuesWithoutATextFormAreRefused)
{
    TempFolder tmp;
    auto store = openStore(tmp);
    // A QSize does not convert to text, so save returns false and leaves no entry behind.
    EXPECT_FALSE(store->save(S, QStringLiteral("Odd"), QVariant::fromValue(QSize(1, 2))));
    EXPECT_FALSE(store->contains(S, QStringLiteral("Odd")));
}

TEST(SettingsStore, SecretEntryNameIsOneSpellingWhateverTheCallerWrote)
{
    const QString expected = QStringLiteral("settings/qrzpassword");
    const std::pair<const char *, const char *> spellings[] = {
        {"Settings", "QRZPassword"},
        {"settings", "qrzpassword"},
        {"SETTINGS", "QrzPassword"},
    };
    for (const auto &[section, key] : spellings)
        EXPECT_EQ(SecretEntryName(QLatin1String(section), QLatin1String(key)), expected)
            << section << '/' << key;
    // The section is part of the name, so the same key under RigA gets an entry of its own.
    EXPECT_NE(SecretEntryName(QStringLiteral("RigA"), QStringLiteral("QRZPassword")), expected);
}

TEST(SettingsStore, AFileThatCannotBeParsedIsSetAsideAndTheStoreStartsEmpty)
{
    TempFolder tmp;
    const QByteArray broken = "[Settings\nMyCall=K1ABC\n\x01\x02garbage[[[\n";
    tmp.writeFile(QStringLiteral("Velorin.ini"), broken);
    const QString aside = tmp.file(QStringLiteral("Velorin.ini.damaged"));
    {
        auto store = openStore(tmp);
        ASSERT_EQ(store->status(), SettingsStore::Status::Malformed);
        // The same store object goes from Malformed to Ok once the file is moved away; it need not
        // be reopened before saving. Nothing from the damaged file, such as its MyCall, is carried
        // over.
        ASSERT_TRUE(store->setAside(aside));
        EXPECT_EQ(store->status(), SettingsStore::Status::Ok);
        EXPECT_FALSE(store->contains(S, QStringLiteral("MyCall")));
        EXPECT_TRUE(store->save(S, QStringLiteral("MyCall"), QStringLiteral("W1AW")));
        EXPECT_TRUE(store->sync());
    }
    EXPECT_EQ(tmp.readFile(QStringLiteral("Velorin.ini.damaged")), broken) << "kept, not deleted";
    EXPECT_EQ(openStore(tmp)->get(S, QStringLiteral("MyCall")), QStringLiteral("W1AW"));

    // A place it cannot be moved to leaves the store and the file as they were.
    tmp.writeFile(QStringLiteral("Velorin.ini"), broken);
    auto store = openStore(tmp);
    QString error;
    // The target folder does not exist, so the move fails and the reason is put in error. The
    // status stays Malformed, which keeps later saves refused and the damaged bytes intact.
    EXPECT_FALSE(store->setAside(tmp.file(QStringLiteral("missing/folder/Velorin.ini")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(store->status(), SettingsStore::Status::Malformed);
    EXPECT_FALSE(store->save(S, QStringLiteral("MyCall"), QStringLiteral("W1AW")));
    EXPECT_EQ(tmp.readFile(QStringLiteral("Velorin.ini")), broken);
}

// The marker left by a run that did not end tells the next start so.
TEST(RunMarker, TellsWhetherTheLastRunEnded)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Velorin.running"));
    {
        // The constructor notes whether the file was already there and then leaves one in place;
        // the destructor removes it. A fresh path therefore reads as a clean end.
        const velorin::RunMarker first(path);
        EXPECT_TRUE(first.lastRunEndedCleanly());
        EXPECT_TRUE(QFile::exists(path));
        // A run that ended without going through its end leaves the file.
        const velorin::RunMarker crashedBefore(path);
        // The first marker is still alive, so its file stands in for one left by a crash, and a
        // second marker on that path reports an unclean end.
        EXPECT_FALSE(crashedBefore.lastRunEndedCleanly());
    }
    EXPECT_FALSE(QFile::exists(path));
    const velorin::RunMarker next(path);
    EXPECT_TRUE(next.lastRunEndedCleanly());
    // Where the marker cannot be created, the answer is false as well, so false does not always
    // mean a file was found.
    const velorin::RunMarker unwritable(dir.file(QStringLiteral("no/such/folder/Velorin.running")));
    EXPECT_FALSE(unwritable.lastRunEndedCleanly());
}

// Readers that keep values learn of every change through the revision.
TEST(SettingsStore, EachChangeMovesTheRevisionOn)
{
    TempFolder tmp;
    auto store = openStore(tmp);
    const quint64 start = store->revision();
    // Reading must not move the revision, even for a key that is not stored, or readers would drop
    // their kept values for nothing.
    store->get(S, QStringLiteral("UseLocalTime"));
    EXPECT_EQ(store->revision(), start);
    ASSERT_TRUE(store->save(S, QStringLiteral("UseLocalTime"), true));
    EXPECT_GT(store->revision(), start);
    const quint64 saved = store->revision();
    // A change made through another spelling of the key counts too. Only growth is checked, so
    // nothing should rely on the size of the step.
    ASSERT_TRUE(store->save(S, QStringLiteral("uselocaltime"), false));
    EXPECT_GT(store->revision(), saved);
}
