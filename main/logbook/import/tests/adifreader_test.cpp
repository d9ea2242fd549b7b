/*
 * Feeds small ADIF files held in memory to AdifReader and compares the records it hands out with
 * the expected ones. Several tests drain the reader through one helper, check values and refusals,
 * and then ask CountAdifRecords for the same number, so counting a file and reading it must agree.
 * One test generates its files and expects them back field for field, and two others ask the
 * reader about its header. The last tests cover the recognition of binary data and web pages, line
 * splitting and path shortening.
 */
#include "main/logbook/import/adifreader.h"
#include "main/logbook/import/importtext.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace velorin {
namespace {

// Refused records stay in the list, as next() returns true for them too. One AdifRecord serves all
// the calls, so a field left over from the record before would show up in the results.
QList<AdifRecord> ReadAll(const QByteArray &bytes)
{
    AdifReader reader(bytes);
    QList<AdifRecord> out;
    AdifRecord r;
    while (reader.next(r))
        out << r;
    return out;
}

// The tag is looked up without regard to case: "CALL" must find a field written as <Call:4>. A
// case that gives no refusal expects an empty one.
struct ReaderCase
{
    const char *name;
    QByteArray bytes;
    int records;
    const char *tag;      // a field of the last record
    QString value;        // its value
    QString refusal = {}; // of the last record
};

TEST(AdifReader, ReadsWhatOtherLoggersWrite)
{
    // Six characters but seven bytes in UTF-8, since ü takes two. Read as bytes, <NAME:6> would
    // stop before the final n, so the reader has to see that this length counts characters.
    const QByteArray utf8Name = QString("Jürgen").toUtf8();
    // In "length past the end stops at the next tag", ten bytes from W1AW on take in the <eor> and
    // the < of the next contact. Taking them would spoil both contacts, so three whole records are
    // expected. The 12 of the COMMENT case counts characters: é makes its value 13 bytes long.
    const ReaderCase cases[] = {
        {"length in bytes", "<CALL:4>DL1A<NAME:7>" + utf8Name + "<EOR>", 1, "NAME", "Jürgen"},
        {"length in characters", "<CALL:4>DL1A<NAME:6>" + utf8Name + " <RST_SENT:3>599<EOR>", 1,
         "RST_SENT", "599"},
        {"characters, then the record ends", "<NAME:6>" + utf8Name + "<EOR>", 1, "NAME", "Jürgen"},
        {"latin-1", "<CALL:4>DL1A<NAME:6>J\xFCrgen<EOR>", 1, "NAME", "Jürgen"},
        {"header, CR LF",
         "Written by a logger\r\n<ADIF_VER:5>3.1.0\r\n<EOH>\r\n<call:4>K1AB<eor>\r\n", 1, "call",
         "K1AB"},
        {"no header, LF", "<call:4>K1AB\n<band:3>20m\n<eor>\n<call:4>W1AW\n<eor>\n", 2, "call",
         "W1AW"},
        {"CR only", "<call:4>K1AB\r<eor>\r<call:4>W1AW\r<eor>\r", 2, "call", "W1AW"},
        {"two records on one line", "<call:4>K1AB<eor><call:4>W1AW<eor>", 2, "call", "W1AW"},
        {"mixed-case tags", "<Call:4>K1AB<eOr>", 1, "CALL", "K1AB"},
        {"typed field", "<QSO_DATE:8:d>20240115<eor>", 1, "qso_date", "20240115"},
        {"unknown and app fields kept", "<APP_N1MM_ID:3>abc<MY_GRIDSQUARE:4>FN42<eor>", 1,
         "my_gridsquare", "FN42"},
        {"quotes, tabs and accents kept", "<COMMENT:12>\"tab\there\" é<eor>", 1, "comment",
         "\"tab\there\" é"},
        {"length past the end stops at the next tag",
         "<call:4>K1AB<eor><call:10>W1AW<eor><call:4>DL1A<eor>", 3, "call", "DL1A"},
        {"length past the end, the value kept", "<call:4>K1AB<eor><call:10>W1AW<eor>", 2, "call",
         "W1AW"},
        {"length past the end in the last field, no end tag", "<call:4>K1AB<eor><call:90>W1AW", 2,
         "call", "W1AW", "the record has no end tag <EOR>"},
        {"no end tag", "<call:4>K1AB<eor><call:4>W1AW", 2, "call", "W1AW",
         "the record has no end tag <EOR>"},
        {"too long a length stops at the next tag", "<call:9>K1AB<band:3>20m<eor>", 1, "band",
         "20m"},
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<AdifRecord> records = ReadAll(c.bytes);
        // Fatal, because last() must not be called on an empty list.
        ASSERT_EQ(records.size(), c.records);
        EXPECT_EQ(records.last().value(c.tag), c.value);
        EXPECT_EQ(records.last().refusal, c.refusal);
        EXPECT_EQ(CountAdifRecords(c.bytes), c.records);
    }
}

// A length the text bears out, in bytes or in characters, takes the value
// whole whatever it holds; a length that runs past the value's end stops at
// the next tag, but an end tag inside the value that stray text follows
// ends no record.
TEST(AdifReader, ValuesAreTakenByTheLengthTheTextBearsOut)
{
    // This is 27 characters and 28 bytes, as ë takes two. Twenty-seven bytes would end before the
    // last r, and <vertical> looks like a tag, so neither cutting by bytes nor stopping at the
    // next < gives the whole value.
    const QString antenna = QString::fromUtf8("Zoë: ant <vertical> & tuner");
    const QByteArray ant = antenna.toUtf8();
    const QByteArray chars = QByteArray::number(antenna.size());
    const QByteArray bytes = QByteArray::number(ant.size());
    // The <comment:30> before "see <eor> later" reaches past the 15 characters of the value, the
    // line end and the band field into the closing <eor>, so the tags have to decide. The first
    // <eor> is followed by text and a BAND field and belongs to the value. With stray text and a
    // new CALL after it, as in the <comment:60> case, the same tag does end the record.
    const struct
    {
        const char *name;
        QByteArray bytes;
        // A record without a COMMENT takes a place here as an empty string, so the list's length
        // is also the number of records expected.
        QStringList comments; // of the records, in order
    } cases[] = {
        {"a tag in a value counted in characters",
         "<call:4>DL1A<comment:" + chars + ">" + ant + "<eor><call:4>DL2B<comment:2>ok<eor>",
         {antenna, "ok"}},
        {"counted in characters, blanks before the next tag",
         "<call:4>DL1A<comment:" + chars + ">" + ant + " \r\n<band:3>20m<eor>",
         {antenna}},
        {"counted in bytes", "<call:4>DL1A<comment:" + bytes + ">" + ant + "<eor>", {antenna}},
        {"<EOR> in a value, a length past the end of the file",
         "<call:4>K1AB<comment:999>see <EOR> later<band:3>20m<eor><call:4>W1AW<eor>",
         {"see <EOR> later", ""}},
        {"<EOR> in a value, a length past the value's end",
         "<call:4>K1AB<comment:30>see <eor> later\r\n<band:3>20m<eor>",
         {"see <eor> later"}},
        {"a length past the value's end, stray text, then the next contact",
         "<call:4>K1AB<comment:60>broken<eor>junk\r\n<call:4>W1AW<comment:2>ok<eor>",
         {"broken", "ok"}},
        {"a length past the value's end, the record's own end",
         "<call:4>K1AB<comment:30>broken<eor>\r\n<call:4>W1AW<comment:2>ok<eor>",
         {"broken", "ok"}},
        // Ten bytes, or ten characters ending after the <EOR>: the next
        // contact's CALL says the bytes hold.
        {"counted in bytes, the record's end where characters would end too",
         "<call:4>K1AB<comment:10>\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9<EOR>"
         "<call:4>W1AW<comment:2>ok<eor>",
         {QString::fromUtf8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"), "ok"}},
        {"counted in bytes, the last record's end where characters would end too",
         "<call:4>K1AB<comment:10>\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9<EOR>\r\n",
         {QString::fromUtf8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<AdifRecord> records = ReadAll(c.bytes);
        QStringList comments;
        for (const AdifRecord &r : records) {
            comments << r.value("comment");
            EXPECT_EQ(r.refusal, "");
        }
        EXPECT_EQ(comments, c.comments);
        EXPECT_EQ(CountAdifRecords(c.bytes), c.comments.size());
    }
}

// Whatever a value holds, tags of every kind, "<EOR>" and any script
// among them, a file written with right lengths in bytes reads back record
// for record, field for field.
TEST(AdifReader, AFileWrittenWithByteLengthsReadsBackRecordForRecord)
{
    // Pieces that could be mistaken for tags, line ends, and characters of one to four bytes, so
    // that byte and character lengths drift apart.
    const QStringList pieces = {
        "a",     "Z",     "7",      " ",      "<",      ">",      ":",
        "<EOR>", "<eor>", "<b>",    "<3>",    "<EOH>",  "</i>",   "<CALL:4>",
        "\r\n",  "\n",    "\u00e9", "\u0416", "\u6771", "\u03a9", QString::fromUcs4(U"\U0001F642")};
    // A tag can be drawn twice for one record, which is why the fields are compared below as an
    // ordered list and not looked up by tag.
    const QStringList tags = {"CALL", "NAME", "QTH", "COMMENT", "APP_X_NOTE"};
    const QList<QByteArray> gaps = {"", " ", "\r\n", "\n"};
    QRandomGenerator rng(20240115);
    for (int file = 0; file < 400; ++file) {
        // Files with an even number have no header, so an <EOH> drawn into one of their values
        // must not be taken for a header's end.
        QByteArray bytes = file % 2 ? "Written by a logger\r\n<ADIF_VER:5>3.1.4<EOH>\r\n" : "";
        QList<QList<std::pair<QString, QString>>> written;
        const int records = 1 + int(rng.bounded(8));
        for (int r = 0; r < records; ++r) {
            QList<std::pair<QString, QString>> fields;
            const int count = 1 + int(rng.bounded(6));
            for (int k = 0; k < count; ++k) {
                QString value;
                for (int n = int(rng.bounded(12)); n > 0; --n)
                    value += pieces[int(rng.bounded(qsizetype(pieces.size())))];
                const QString tag = tags[int(rng.bounded(qsizetype(tags.size())))];
                const QByteArray utf8 = value.toUtf8();
                bytes += gaps[int(rng.bounded(qsizetype(gaps.size())))] + "<" + tag.toLatin1() +
                         ":" + QByteArray::number(utf8.size()) + ">" + utf8;
                // The length written covers blanks at the ends, but the reader trims what it
                // returns: a blank, an "a" and CR LF are written with length 4 and expected back
                // as "a".
                fields.append({tag, value.trimmed()});
            }
            bytes += gaps[int(rng.bounded(qsizetype(gaps.size())))] + "<EOR>";
            written << fields;
        }
        bytes += "\r\n";
        SCOPED_TRACE(QString::fromUtf8(bytes).toStdString());
        const QList<AdifRecord> read = ReadAll(bytes);
        ASSERT_EQ(read.size(), written.size());
        for (int r = 0; r < read.size(); ++r) {
            QList<std::pair<QString, QString>> fields;
            for (const AdifField &f : read[r].fields)
                fields.append({f.tag, f.value});
            EXPECT_EQ(fields, written[r]) << "record " << r;
            EXPECT_EQ(read[r].refusal, "");
        }
        EXPECT_EQ(CountAdifRecords(bytes), written.size());
    }
}

TEST(AdifReader, HeaderTextAndFields)
{
    AdifReader reader("Log of K1AB\r\n<APP_LoTW_LASTQSL:19>2013-06-11 20:59:55\r\n"
                      "<APP_LoTW_NUMREC:1>3\r\n<eoh>\r\n<call:4>W1AW<eor>");
    EXPECT_TRUE(reader.hasHeader());
    EXPECT_TRUE(reader.headerText().startsWith("Log of K1AB"));
    ASSERT_EQ(reader.headerFields().size(), 2);
    EXPECT_EQ(reader.headerFields()[0].value, "2013-06-11 20:59:55");

    // There is text before the first tag but no <eoh>: the reader reports the header as missing
    // and still hands out the contact.
    AdifReader noEnd("Log of K1AB\r\n<call:4>W1AW<eor>");
    EXPECT_FALSE(noEnd.hasHeader());
    EXPECT_TRUE(noEnd.headerMissing());
    AdifRecord r;
    ASSERT_TRUE(noEnd.next(r));
    EXPECT_EQ(r.value("call"), "W1AW");
}

// The header's end is found tag by tag, by the fields' lengths: an "<EOH>"
// inside a value ends no header, a byte that only looks like ">" once letters
// are folded ends no tag, and a contact before <EOH> is handed out refused.
TEST(AdifReader, HeaderEndsAtATagNotInsideAValue)
{
    // Folding letters to lower case by setting the bit 0x20 turns 0x1E into 0x3E, which is ">", so
    // that byte must be compared unfolded. In the PROGRAMID case the length 5 covers the first
    // <EOH>, and the second one ends the header.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool header;
        QStringList calls; // of the records, in order
        QString comment;   // of the first record
        QString refusal;   // of the first record
    } cases[] = {
        {"<EOH> in a comment, no header",
         "<call:4>K1AB<comment:5><EOH><eor><call:4>W1AW<eor>",
         false,
         {"K1AB", "W1AW"},
         "<EOH>"},
        {"<EOH> in a comment, lower case and spread over lines",
         "<call:4>K1AB\r\n<comment:9>see <eoh>\r\n<eor>\r\n<call:4>W1AW\r\n<eor>\r\n",
         false,
         {"K1AB", "W1AW"},
         "see <eoh>"},
        {"0x1E after <eoh is no >",
         "<call:4>K1AB<comment:6>x<eoh\x1E<eor><call:4>W1AW<eor>",
         false,
         {"K1AB", "W1AW"},
         "x<eoh\x1E"},
        {"<EOH> in a header field, then the real one",
         "Exported\r\n<PROGRAMID:5><EOH><EOH>\r\n<call:4>K1AB<comment:2>ok<eor>",
         true,
         {"K1AB"},
         "ok"},
        {"a contact before <EOH> is refused, not lost",
         "<call:4>K1AB<qso_date:8>20240115<eoh><call:4>W1AW<eor>",
         true,
         {"K1AB", "W1AW"},
         "",
         "it stands in the header, before <EOH>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AdifReader reader(c.bytes);
        EXPECT_EQ(reader.hasHeader(), c.header);
        QStringList calls;
        QList<AdifRecord> records;
        AdifRecord r;
        while (reader.next(r)) {
            records << r;
            calls << r.value("call");
        }
        EXPECT_EQ(calls, c.calls);
        ASSERT_FALSE(records.isEmpty());
        EXPECT_EQ(records.first().value("comment"), c.comment);
        EXPECT_EQ(records.first().refusal, c.refusal);
        // Counting has to tell a header's end from an <EOH> in a value just as reading does, and
        // it includes the refused contact.
        EXPECT_EQ(CountAdifRecords(c.bytes), c.calls.size());
    }
    AdifReader header("Exported\r\n<PROGRAMID:5><EOH><EOH>\r\n<call:4>K1AB<eor>");
    ASSERT_EQ(header.headerFields().size(), 1);
    EXPECT_EQ(header.headerFields()[0].value, "<EOH>");
}

TEST(AdifReader, BadInputIsRecognised)
{
    // The size is given because the data holds zero bytes: taken as a C string it would end after
    // four.
    EXPECT_TRUE(LooksBinary(QByteArray("PK\x03\x04\x00\x00", 6)));
    EXPECT_FALSE(LooksBinary("<call:4>K1AB<eor>\r\n"));
    EXPECT_TRUE(LooksLikeWebPage("<!DOCTYPE html><html><body>Sign in</body></html>"));
    EXPECT_FALSE(LooksLikeWebPage("ARRL Logbook of the World\r\n<eoh><call:4>K1AB<eor>"));
}

TEST(ImportText, LinesEndAtLfCrLfAndCr)
{
    EXPECT_EQ(SplitTextLines("a\nb\r\nc\rd"), QStringList({"a", "b", "c", "d"}));
    // A line end closes a line and opens none: two of them give two lines, not three.
    EXPECT_EQ(SplitTextLines("a\r\n\r\n"), QStringList({"a", ""}));
    // The first folder and the file name stay, and what lies between becomes "...". A path with
    // nothing between, like /tmp/x.adi below, is left as it is.
    EXPECT_EQ(ShortenedPath("/home/op/Logs/fd.adi"), "/home/.../fd.adi");
    EXPECT_EQ(ShortenedPath("C:\\Logs\\2024\\field day.adi"), "C:\\Logs\\...\\field day.adi");
    EXPECT_EQ(ShortenedPath("/tmp/x.adi"), "/tmp/x.adi");
}

} // namespace
} // namespace velorin
