/*
 * Checks that text and look survive being written by RtfFromDocument and read back by ReadRtfInto,
 * and that the reader copes with RTF from elsewhere, with plain text and with a document cut off
 * midway. Most documents come from Note, so writer and reader start from one default font. RunsOf
 * flattens a document into TextRun lists, which the tests compare whole or run by run. PrintTo
 * makes a mismatch in those lists readable.
 */
#include "main/spots/manager/richtextrtf.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using velorin::spots::manager::ReadRtfInto;
using velorin::spots::manager::RtfFromDocument;

namespace {

// One run of a read document, as text and look.
struct TextRun
{
    QString text;
    QString family;
    qreal points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Stays invalid when the fragment sets no foreground, and an invalid colour is not equal to
    // black.
    QColor colour;

    bool operator==(const TextRun &) const = default;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside TextRun. An
// unset colour prints as #000000, the same as black.
void PrintTo(const TextRun &r, std::ostream *os)
{
    *os << '"' << r.text.toStdString() << "\" " << r.family.toStdString() << ' ' << r.points
        << (r.bold ? " b" : "") << (r.italic ? " i" : "") << (r.underline ? " u" : "") << ' '
        << r.colour.name().toStdString();
}

// The runs of each paragraph; a paragraph without text is one empty run.
QList<QList<TextRun>> RunsOf(const QTextDocument &doc)
{
    QList<QList<TextRun>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QList<TextRun> runs;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A fragment's font holds only what its format sets; the rest comes from the
            // document's default. Text inserted with an empty format into a Note document
            // therefore reads as Arial 10.
            const QFont font = f.font().resolve(doc.defaultFont());
            runs.append(
                {it.fragment().text(), font.family(), font.pointSizeF(), font.bold(), font.italic(),
                 font.underline(),
                 f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor()});
        }
        // An empty block has no fragments. The placeholder run keeps one non-empty list per
        // paragraph, so a list's index is its paragraph number.
        if (runs.isEmpty())
            runs.append(TextRun{});
        out.append(runs);
    }
    return out;
}

QTextDocument *Note(QObject *parent)
{
    // The parent owns the document; the tests pass a local QObject, which deletes its documents
    // when the test ends.
    auto *doc = new QTextDocument(parent);
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    return doc;
}

} // namespace

TEST(RichTextRtf, PlainNotesComeBackAsTheyWere)
{
    QObject owner;
    // The samples cover an empty note, RTF's own special characters, a tab, blank lines, and an
    // emoji that takes two UTF-16 units.
    for (const char *text :
         {"", "one line", "DX: JA1ABC 14.025.00\nLog: K1AB 7.025.00", "braces {x} \\ back\ttab",
          "Ünïcode – dash\n\nblank above", "emoji 📡 and Ελλάδα", "trailing blank line\n"}) {
        SCOPED_TRACE(text);
        QTextDocument *doc = Note(&owner);
        doc->setPlainText(QString::fromUtf8(text));
        const QString rtf = RtfFromDocument(*doc);
        EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1"))) << rtf.toStdString();
        // The last paragraph is closed with \par too, so the reader must not make an extra
        // paragraph of it: "one line" has to come back without a line break.
        EXPECT_TRUE(rtf.endsWith(QLatin1String("\\par\r\n}"))) << rtf.toStdString();
        QTextDocument *back = Note(&owner);
        ReadRtfInto(*back, rtf);
        EXPECT_EQ(back->toPlainText(), QString::fromUtf8(text));
    }
}

// What the box shows is what is stored: fonts, sizes, bold, italic,
// underline and colours survive a write and a read, paragraph by paragraph.
TEST(RichTextRtf, FormattingSurvivesTheRoundTrip)
{
    QObject owner;
    QTextDocument *doc = Note(&owner);
    QTextCursor c(doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(255, 0, 0));
    c.insertText(QStringLiteral("VK9X"), bold);
    // The empty format is passed explicitly; without it the cursor would carry on in bold red.
    c.insertText(QStringLiteral(" on "), QTextCharFormat());
    QTextCharFormat big;
    big.setFontFamilies({QStringLiteral("Times New Roman")});
    big.setFontPointSize(14);
    big.setFontItalic(true);
    c.insertText(QStringLiteral("40m"), big);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // The first new block ends the "40m" line and this one leaves a blank paragraph between the
    // texts, expected below as a single default run.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat under;
    under.setFontUnderline(true);
    under.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral("up {2}"), under);

    QTextDocument *back = Note(&owner);
    ReadRtfInto(*back, RtfFromDocument(*doc));
    const QColor none;
    const QList<QList<TextRun>> want = {
        {{QStringLiteral("VK9X"), QStringLiteral("Arial"), 10, true, false, false, Qt::red},
         {QStringLiteral(" on "), QStringLiteral("Arial"), 10, false, false, false, none},
         {QStringLiteral("40m"), QStringLiteral("Times New Roman"), 14, false, true, false, none}},
        {TextRun{}},
        {{QStringLiteral("up {2}"), QStringLiteral("Arial"), 10, false, false, true, Qt::blue}}};
    EXPECT_EQ(RunsOf(*back), want);
}

// Notes another rich edit box wrote: its tables give the fonts and
// colours, code-page bytes and \u characters give the text, and groups
// that are no text (document info, pictures, starred groups) are passed.
TEST(RichTextRtf, ReadsWhatARichEditBoxWrites)
{
    QObject owner;
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 "
        "Arial;}{\\f1\\fswiss\\fprq2\\fcharset0 Courier New;}}\r\n"
        "{\\colortbl ;\\red0\\green128\\blue0;}\r\n"
        "{\\*\\generator Riched20 10.0.19041}{\\info{\\author op}}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs20\\lang9 caf\\'e9 \\'80 \\u1046?\\b "
        "Bold\\b0\\par\r\n"
        "{\\pict\\wmetafile8 0102}\\cf1\\f1\\fs24\\ul green\\ulnone\\cf0  back\\par\r\n"
        "\\plain\\i plain italic\\par\r\n}");
    QTextDocument *doc = Note(&owner);
    ReadRtfInto(*doc, rtf);
    // Three \par make three paragraphs, not four, and neither the picture's digits nor the
    // author's name shows up in the text.
    EXPECT_EQ(doc->toPlainText(),
              QStringLiteral("caf\u00e9 \u20ac \u0416Bold\ngreen back\nplain italic"));
    const QList<QList<TextRun>> runs = RunsOf(*doc);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].last(),
              (TextRun{QStringLiteral("Bold"), QStringLiteral("Arial"), 10, true, false, false, {}}));
    // The colour table's first entry is empty and counts as index 0, so \cf1 means the green one.
    EXPECT_EQ(runs[1].first(), (TextRun{QStringLiteral("green"), QStringLiteral("Courier New"), 12,
                                    false, false, true, QColor(0, 128, 0)}));
    EXPECT_EQ(runs[1].last().text, QStringLiteral(" back"));
    EXPECT_FALSE(runs[1].last().underline);
    EXPECT_TRUE(runs[2].first().italic);
    EXPECT_EQ(runs[2].first().family, QStringLiteral("Arial"));
}

// A control word's parameter is ASCII digits: a digit of another script
// right after the word is text, and the word keeps its meaning.
TEST(RichTextRtf, AnotherScriptsDigitAfterAControlWordIsText)
{
    QObject owner;
    QTextDocument *doc = Note(&owner);
    ReadRtfInto(*doc, QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b\u0663 DX\\b0\\par}"));
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("\u0663 DX"));
    const QList<QList<TextRun>> runs = RunsOf(*doc);
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_TRUE(runs[0].first().bold);
}

TEST(RichTextRtf, TextThatIsNoRtfIsPlainText)
{
    QTextDocument doc;
    ReadRtfInto(doc, QStringLiteral("DX: K1AB 7.025.00\nsecond"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("DX: K1AB 7.025.00\nsecond"));
    // A cut-off document keeps what it holds and adds nothing.
    ReadRtfInto(doc, QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 half a no"));
    // The document still held the two lines read before, so this also shows that a read replaces
    // the old content.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("half a no"));
}
