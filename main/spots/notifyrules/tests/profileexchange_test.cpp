/*
 * Tests how notification rule profiles travel between stations, from a single encoded text line up
 * to a ZIP archive with its sounds and the stored database rows. The text tests feed the output of
 * ProfileTextLine back into ParseProfileLine, while HandLine builds lines independently of that
 * writer. The archive tests use RawZip, which goes straight to libzip, to produce entries that the
 * reader has to refuse. The ExchangeTest cases run the whole import, parsing first and storing
 * second, and then query the tables and the temporary folder for what was left behind.
 */
#include "main/spots/notifyrules/profileexchange.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/tests/rulefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zip.h>

using namespace velorin::spots;
using namespace velorin::spots::notifyrules;

namespace {

// A line as another station writes it: key, then 70 values, each closed by TAB.
QString HandLine(const QHash<QString, QString> &values)
{
    // The key 17 is written here, so the loop starts at layout position 1. ParseProfileLine does
    // not take the key over, so its value has no effect on the results.
    QString line = QStringLiteral("17\t");
    const auto &layout = ResponseLayout();
    for (int p = 1; p < layout.size(); ++p) {
        const QString name = QLatin1String(layout.at(p).name);
        QString v = values.value(name);
        // A BOOLEAN column the caller left out gets False, while other omitted columns stay empty.
        // Testing contains() rather than emptiness lets a caller pass a deliberately broken value
        // such as "maybe" through unchanged.
        if (!values.contains(name) && QLatin1String(layout.at(p).type) == QLatin1String("BOOLEAN"))
            v = QStringLiteral("False");
        line += v + QLatin1Char('\t');
    }
    return line;
}

// GoogleTest builds a new object for each TEST_F; tmp, spotList() and column() come from the
// RuleFixture base.
class ExchangeTest : public ::testing::Test, public fakes::RuleFixture
{
protected:
    // Runs both import stages in one call. The existing profile names matter to the parse stage,
    // and tmp.path() is the folder where the store stage looks for sound files. The connection
    // object lives until StoreProfile has returned.
    ProfileImport import(const QString &text, const QStringList &existing = {})
    {
        velorin::DbConnection c(spotList());
        return StoreProfile(c.db(), ParseProfileText(text, existing), tmp.path());
    }
};

} // namespace

TEST(ProfileText, Windows1252BothWays)
{
    bool ok = false;
    // The euro, per mille and en dash characters sit at 0x80, 0x89 and 0x96 in Windows-1252, where
    // Latin-1 has control codes, so a plain Latin-1 conversion would fail here.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("Ä€‰ – x"), &ok), QByteArray("\xC4\x80\x89 \x96 x"));
    EXPECT_TRUE(ok);
    // Omega has no Windows-1252 byte. The loss must be reported through ok, as the returned bytes
    // alone would not reveal it.
    EncodeWindows1252(QStringLiteral("Ω"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DecodeWindows1252(QByteArray("\xC4\x80\x9F"), &ok), QStringLiteral("Ä€Ÿ"));
    EXPECT_TRUE(ok);
    // 0x81 is unassigned in Windows-1252, so decoding reports failure for it.
    DecodeWindows1252(QByteArray("a\x81"), &ok);
    EXPECT_FALSE(ok);
}

TEST(ProfileText, LineLayoutValuesAndBrokenValues)
{
    // Row columns are numbered from 1 and the split text fields from 0, hence the extra element
    // here and the "Priority - 1" below.
    RuleRow rule(rcol::Count + 1);
    rule[rcol::ID1] = 12;
    rule[rcol::RuleName] = QStringLiteral("Tab\there\r\nend");
    rule[rcol::RuleUsed] = true;
    rule[rcol::AndOr] = false;
    rule[rcol::Priority] = -3;
    const QString line = ProfileTextLine(rule);
    // The last value is closed by a TAB too, so the number of TABs equals the number of columns,
    // not one less.
    EXPECT_EQ(line.count('\t'), rcol::Count);
    EXPECT_TRUE(line.endsWith("\t\r\n"));
    const QStringList f = line.chopped(2).split('\t');
    EXPECT_EQ(f.at(0), "12");
    // TAB, CR and LF would break the line layout, so each becomes one space; CR LF therefore
    // leaves two spaces before "end".
    EXPECT_EQ(f.at(1), "Tab here  end");
    EXPECT_EQ(f.at(2), "True");
    EXPECT_EQ(f.at(3), ""); // Null
    EXPECT_EQ(f.at(4), "False");
    EXPECT_EQ(f.at(rcol::Priority - 1), "-3");

    RuleRow back;
    QString why;
    ASSERT_TRUE(ParseProfileLine(line.chopped(2), back, &why)) << why.toStdString();
    EXPECT_EQ(back.at(rcol::RuleUsed), QVariant(true));
    EXPECT_EQ(back.at(rcol::Priority).toInt(), -3);
    EXPECT_TRUE(back.at(rcol::ID1).isNull()); // the key is not taken

    // The first three lines have the wrong shape: cut short, one value too many, and text after
    // the last TAB. The other three have the right shape but one bad value, and the message must
    // name its column. The 51 characters exceed what Expansion4 accepts.
    const struct
    {
        QString line;
        const char *why;
    } bad[] = {
        {line.chopped(2).left(40), "values"},
        {line.chopped(2) + "extra\t", "values"},
        {line.chopped(2) + "tail", "values"},
        {HandLine({{"RuleUsed", "maybe"}}), "RuleUsed"},
        {HandLine({{"priority", "high"}}), "priority"},
        {HandLine({{"Expansion4", QString(51, 'x')}}), "Expansion4"},
    };
    for (const auto &b : bad) {
        EXPECT_FALSE(ParseProfileLine(b.line, back, &why));
        EXPECT_TRUE(why.contains(QLatin1String(b.why))) << why.toStdString();
    }
}

TEST(ProfileText, LinesAtCrLf)
{
    EXPECT_EQ(ProfileTextLines("a\r\nb\r\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(ProfileTextLines("a\r\nb"), (QStringList{"a", "b"}));
    // Only CR LF ends a line. The lone LF vanishes, joining "a" and "b", whereas the empty line in
    // the middle is kept; the import relies on seeing it, since it stops there.
    EXPECT_EQ(ProfileTextLines("a\nb\r\n\r\nc"), (QStringList{"ab", "", "c"}));
}

TEST(ProfileText, ImportNamesCountEarlierImports)
{
    // The table fits a comparison with whatever follows the first space of an existing name. "My
    // Contest" thus counts as an earlier "Contest" and yields Import(2), but "Import My Contest"
    // leaves "My Contest" and does not count, nor does a bare "Contest".
    const struct
    {
        QStringList existing;
        QString name, expected;
    } cases[] = {
        {{}, "Contest", "Import Contest"},
        {{"Import Contest"}, "Contest", "Import(2) Contest"},
        {{"Import Contest", "Import(2) Contest"}, "Contest", "Import(3) Contest"},
        {{"My Contest"}, "Contest", "Import(2) Contest"},
        {{"Contest", "Import My Contest"}, "Contest", "Import Contest"},
        {{"Import My Contest"}, "My Contest", "Import(2) My Contest"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImportProfileName(c.existing, c.name), c.expected);
}

TEST(ProfileText, ArchiveBaseDropsOnlyTheFileNamesExtension)
{
    // The dot in the folder "my.files" must survive, even when the file itself has no extension,
    // as in the next case.
    EXPECT_EQ(ArchiveBase("/p/my.files/rules.txt"), "/p/my.files/rules");
    EXPECT_EQ(ArchiveBase("/p/my.files/rules"), "/p/my.files/rules");
    EXPECT_EQ(ArchiveBase("/p/a.b.zip"), "/p/a.b");
}

// Writes a ZIP with the entries as given, names unchecked.
void RawZip(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_TRUNCATE | ZIP_CREATE, &code);
    ASSERT_TRUE(z);
    for (const auto &[name, data] : entries) {
        // The final 0 tells libzip not to free the buffer, which it also does not copy. The bytes
        // are read in zip_close, so entries has to stay alive until then.
        zip_source_t *src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_GE(zip_file_add(z, name.constData(), src, 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST(ProfileArchive, WritesBareNamesReplacesWholeAndListsOnlyBareNames)
{
    velorin::testing::TempFolder tmp;
    const QString zip = tmp.file("p.zip");
    QString error;
    ASSERT_TRUE(WriteArchive(zip, {{"p.tmp", "line"}, {"dx.wav", "RIFF"}}, &error))
        << error.toStdString();
    ASSERT_TRUE(WriteArchive(zip, {{"q.tmp", "other"}}, &error));
    {
        // The inner block destroys this reader before RawZip writes to the same path again.
        const ProfileArchive read(zip);
        ASSERT_TRUE(read.isOpen());
        ASSERT_EQ(read.entries().size(), 1);
        EXPECT_EQ(read.entries().at(0).name, "q.tmp");
        EXPECT_EQ(read.read(read.entries().at(0), 100, &error), QByteArray("other"));
    }
    // The hidden filter makes a leftover temporary file show up, even one with a leading dot.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.zip"});

    // Entries with folders, leading up or control characters are refused.
    RawZip(zip, {{"../evil.wav", "x"},
                 {"/abs.wav", "x"},
                 {"sub/x.wav", "x"},
                 {"a\rb.wav", "x"},
                 {"ok.tmp", "x"}});
    const ProfileArchive read(zip);
    ASSERT_EQ(read.entries().size(), 1);
    EXPECT_EQ(read.entries().at(0).name, "ok.tmp");
    // Refused names are kept in archive order, and they do not stop the good entry from being
    // listed.
    EXPECT_EQ(read.refused(), (QStringList{"../evil.wav", "/abs.wav", "sub/x.wav", "a\rb.wav"}));

    tmp.writeFile("broken.zip", "not a zip");
    const ProfileArchive broken(tmp.file("broken.zip"));
    EXPECT_FALSE(broken.isOpen());
    EXPECT_FALSE(broken.error().isEmpty());
}

TEST(ProfileArchive, EntriesAndSizesAreCappedBeforeAnythingIsHeld)
{
    velorin::testing::TempFolder tmp;
    // The total of 1 << 20 is 1,048,576 bytes; the zeros below unpack to 2,097,152, twice that.
    ProfileArchiveLimits small;
    small.entries = 3;
    small.totalBytes = 1 << 20;
    small.soundBytes = 1000;
    // A few hundred bytes that unpack to two megabytes.
    const QByteArray zeros(2 << 20, '\0');
    RawZip(tmp.file("bomb.zip"), {{"p.tmp", "x"}, {"big.wav", zeros}});
    // Shows that the file on disk is far below the limit, so the refusal must come from the
    // unpacked size.
    EXPECT_LT(QFileInfo(tmp.file("bomb.zip")).size(), 20000);
    const ProfileArchive bomb(tmp.file("bomb.zip"), small);
    EXPECT_FALSE(bomb.isOpen());
    EXPECT_TRUE(bomb.error().contains("more than 1 MB")) << bomb.error().toStdString();

    RawZip(tmp.file("many.zip"), {{"a.tmp", "x"}, {"b.wav", "x"}, {"c.wav", "x"}, {"d.wav", "x"}});
    const ProfileArchive many(tmp.file("many.zip"), small);
    EXPECT_FALSE(many.isOpen());
    EXPECT_TRUE(many.error().contains("4 entries")) << many.error().toStdString();

    // Within the total, one sound above its own limit is neither read nor written.
    RawZip(tmp.file("one.zip"), {{"p.tmp", "x"}, {"big.wav", QByteArray(5000, 'a')}});
    const ProfileArchive one(tmp.file("one.zip"), small);
    // The 5,001 bytes fit the total, so the archive opens although big.wav is above soundBytes.
    // The limit of 1000 passed to extract and read is what stops it.
    ASSERT_TRUE(one.isOpen());
    QString error;
    EXPECT_FALSE(one.extract(*one.find("big.wav"), tmp.file("big.wav"), 1000, &error));
    EXPECT_FALSE(error.isEmpty());
    // Not even a partly written file may remain.
    EXPECT_FALSE(QFile::exists(tmp.file("big.wav")));
    EXPECT_FALSE(one.read(*one.find("big.wav"), 1000, &error));
}

TEST(ProfileArchive, SoundNames)
{
    // Upper case extensions, spaces and inner dots are allowed.
    for (const char *good : {"dx.wav", "New One.MP3", "a.b.ogg"})
        EXPECT_TRUE(IsSoundFileName(good)) << good;
    // The last extension decides, so "x.wav.exe" fails; a leading dot fails even before a sound
    // extension, as does a folder separator.
    for (const char *bad : {".bashrc", ".hidden.wav", "Velorin.ini", "run.sh", "wav", "a/b.wav",
                            "..wav", "x.wav.exe", ""})
        EXPECT_FALSE(IsSoundFileName(bad)) << bad;
}

TEST(ProfileArchive, OnlyNamedSoundsGoAndNothingIsReplacedUnasked)
{
    velorin::testing::TempFolder tmp;
    const QString sounds = tmp.file("audio");
    tmp.writeFile("audio/same.wav", "RIFF-same");
    tmp.writeFile("audio/mine.wav", "RIFF-mine");
    tmp.writeFile("audio/theirs.wav", "RIFF-old");
    RawZip(tmp.file("p.zip"), {{"p.tmp", "text"},
                               {"new.wav", "RIFF-new"},
                               {"same.wav", "RIFF-same"},
                               {"mine.wav", "RIFF-changed"},
                               {"theirs.wav", "RIFF-theirs"},
                               {".bashrc", "rm -rf ~"},
                               {"run.sh", "#!/bin/sh"},
                               {"unnamed.wav", "RIFF"}});
    const ProfileArchive archive(tmp.file("p.zip"));
    ASSERT_TRUE(archive.isOpen());
    QStringList asked;
    // The callback is asked only when a file of that name exists with different content. new.wav
    // is written without asking, same.wav is identical and needs no answer, mine.wav gets a no and
    // theirs.wav a yes. gone.wav is not in the archive and appears in none of the lists checked
    // below.
    const SoundTake take = TakeSounds(
        archive, {"new.wav", "same.wav", "mine.wav", "theirs.wav", ".bashrc", "run.sh", "gone.wav"},
        sounds, [&asked](const QString &name) {
            asked << name;
            return name == "theirs.wav";
        });
    EXPECT_EQ(take.taken, (QStringList{"new.wav", "theirs.wav"}));
    EXPECT_EQ(take.present, QStringList{"same.wav"});
    EXPECT_EQ(take.kept, QStringList{"mine.wav"});
    EXPECT_EQ(take.refused, (QStringList{".bashrc", "run.sh"}));
    EXPECT_TRUE(take.failed.isEmpty());
    EXPECT_EQ(asked, (QStringList{"mine.wav", "theirs.wav"}));
    EXPECT_EQ(tmp.readFile("audio/new.wav"), "RIFF-new");
    EXPECT_EQ(tmp.readFile("audio/mine.wav"), "RIFF-mine");
    EXPECT_EQ(tmp.readFile("audio/theirs.wav"), "RIFF-theirs");
    // The listing also proves that unnamed.wav, present in the archive but not requested, was not
    // written.
    EXPECT_EQ(QDir(sounds).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"mine.wav", "new.wav", "same.wav", "theirs.wav"}));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.zip"});
}

TEST_F(ExchangeTest, ImportMakesFoldersPlaceholdersAndAudioBesideTheArchive)
{
    tmp.writeFile("dx.wav", "RIFF");
    const QString text = HandLine({{"RuleName", "Beacons"},
                                   {"RuleUsed", "True"},
                                   {"MoveFolder", "Beacon Spots"},
                                   {"CopyFolder", "Inbox"},
                                   {"AudioFile", "C:\\Sounds\\dx.wav"},
                                   {"Expansion4", "Contest"},
                                   {"Condition11", "EU"}}) +
                         "\r\n" + HandLine({{"RuleName", "Second"}, {"Expansion4", "Contest"}}) +
                         "\r\n\r\n" +
                         HandLine({{"RuleName", "After the gap"}, {"Expansion4", "Contest"}});
    // The blank line ends the profile, so the third rule is not imported and the count is 2.
    const ProfileImport out = import(text);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.rules, 2);
    EXPECT_EQ(out.profile, "Import Contest");
    // Empty conditions receive placeholder text while the given "EU" stays. The Windows path is
    // reduced to its file name and found in the temporary folder, so the stored path points there.
    EXPECT_EQ(column("SELECT RuleName, RuleUsed, Expansion4, MoveFolder, AudioFile, Condition10, "
                     "Condition11, Condition12, Condition13 FROM response ORDER BY ID1"),
              (QStringList{"Beacons|1|Import Contest|Beacon Spots|" + tmp.file("dx.wav") +
                               "|as specified|EU|a specified band|a distance",
                           "Second|0|Import Contest|||as specified|a specified continent|a "
                           "specified band|a distance"}));
    EXPECT_EQ(column("SELECT parent FROM folders WHERE foldername = 'Beacon Spots'"),
              QStringList{"Inbox"});
    // Inbox already exists, so naming it as CopyFolder must not add a second row.
    EXPECT_EQ(column("SELECT count(*) FROM folders WHERE foldername = 'Inbox'"), QStringList{"1"});
}

TEST_F(ExchangeTest, ABadLineStoresNothing)
{
    // The good line goes first in each import, so storing rules one by one before checking the
    // rest would leave "A" behind.
    const QString good = HandLine({{"RuleName", "A"}, {"Expansion4", "Contest"}});
    for (const QString &bad :
         {HandLine({{"RuleName", "B"}, {"Used3", "perhaps"}}), good.left(100),
          HandLine({{"RuleName", "No profile"}}),
          HandLine({{"RuleName", "C"}, {"Expansion4", "Contest"}, {"MoveFolder", "New Folder"}})}) {
        // The last pair of lines is well formed; there the list of existing names makes the import
        // fail, and "New Folder" must not be created either.
        const ProfileImport out =
            import(good + "\r\n" + bad + "\r\n",
                   bad.contains("New Folder")
                       ? QStringList{"Import(5) Contest", "Import Contest", "Import(x) Contest"}
                       : QStringList{});
        EXPECT_FALSE(out.ok);
        EXPECT_FALSE(out.error.isEmpty());
    }
    // Checked once after the loop, as rows left by any of the four imports would still be there.
    EXPECT_TRUE(column("SELECT RuleName FROM response").isEmpty());
    EXPECT_TRUE(column("SELECT 1 FROM folders WHERE foldername = 'New Folder'").isEmpty());
}

TEST_F(ExchangeTest, AtMostFiveHundredRulesAndMissingAudioIsNamed)
{
    QString text;
    for (int i = 0; i < 505; ++i)
        text += HandLine({{"RuleName", QString::number(i)},
                          {"Expansion4", "Big"},
                          {"AudioFile", "/home/op/gone.wav"}}) +
                "\r\n";
    const ProfileImport out = import(text);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // The five rules beyond 500 are dropped and the import still succeeds.
    EXPECT_EQ(out.rules, 500);
    // The same missing path is reported once per rule, without merging duplicates.
    EXPECT_EQ(out.audioMissing.size(), 500);
    // An empty maximum means that no rule kept the path of the missing sound.
    EXPECT_EQ(column("SELECT count(*), max(AudioFile) FROM response"), QStringList{"500|"});
}
