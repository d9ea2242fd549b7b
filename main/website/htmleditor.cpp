/*
 * Turns a rich-text document into the old-style HTML of the site's pages and gives the editor its
 * formatting operations. The operations build a partial character or block format and merge it
 * into the text; LegacyHtml later walks the blocks and writes a tag for each, with Run adding the
 * text pieces inside. The boxes' current font and size come from the same helpers that Run uses,
 * so they agree with what is written. Edits are counted through textChanged, except while
 * setDocumentHtml loads a text.
 */
#include "main/website/htmleditor.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <array>

namespace velorin::website {

namespace {

// Point sizes of the HTML sizes 1 to 7.
constexpr std::array<int, 7> kPointSizes{8, 10, 12, 14, 18, 24, 36};

QString Attribute(const QString &value)
{
    // Escaping covers the double quote too, so a value cannot end its attribute early.
    return QLatin1Char('"') + value.toHtmlEscaped() + QLatin1Char('"');
}

QString RunText(const QString &text)
{
    // Escaping comes first; done last it would also escape the tags and entities put in below.
    // "a<b" and a line separator give "a&lt;b<BR>".
    QString out = text.toHtmlEscaped();
    out.replace(QChar::LineSeparator, QStringLiteral("<BR>"));
    out.replace(QChar::Nbsp, QStringLiteral("&nbsp;"));
    return out;
}

QString FamilyOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return doc.defaultFont().family();
}

int HtmlSizeOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    // The size adjustment counts from HTML size 3: +1 gives 4 and -2 gives 1. It goes before the
    // point size, so a size chosen in HTML steps comes back unchanged.
    if (f.hasProperty(QTextFormat::FontSizeAdjustment))
        return qBound(1, f.intProperty(QTextFormat::FontSizeAdjustment) + 3, 7);
    if (f.hasProperty(QTextFormat::FontPointSize))
        return HtmlFontSize(qRound(f.fontPointSize()));
    return HtmlFontSize(doc.defaultFont().pointSize());
}

// The tags are wrapped from the inside out: U, EM, STRONG, then FONT, and A outermost. Each step
// takes the text built so far, so their order is the nesting.
QString Run(const QTextFragment &fragment, const QTextDocument &doc)
{
    const QTextCharFormat f = fragment.charFormat();
    if (f.isImageFormat())
        return QStringLiteral("<IMG src=") + Attribute(f.toImageFormat().name()) + QLatin1Char('>');
    QString text = RunText(fragment.text());
    if (f.fontUnderline())
        text = QStringLiteral("<U>") + text + QStringLiteral("</U>");
    if (f.fontItalic())
        text = QStringLiteral("<EM>") + text + QStringLiteral("</EM>");
    if (f.fontWeight() >= QFont::Bold)
        text = QStringLiteral("<STRONG>") + text + QStringLiteral("</STRONG>");
    QString font = QStringLiteral("<FONT face=") + Attribute(FamilyOf(f, doc));
    const QBrush fore = f.foreground();
    // No brush means no colour was set, which is written as black.
    font +=
        QStringLiteral(" color=") +
        (fore.style() == Qt::NoBrush ? QStringLiteral("#000000") : fore.color().name().toUpper());
    font += QStringLiteral(" size=") + QString::number(HtmlSizeOf(f, doc));
    // A run without a background gets no style. Full transparency needs its own word because the
    // colour's name leaves out alpha and would show as a solid colour.
    if (f.background().style() != Qt::NoBrush)
        font += QStringLiteral(" style=\"BACKGROUND-COLOR: ") +
                (f.background().color().alpha() == 0 ? QStringLiteral("transparent")
                                                     : f.background().color().name().toUpper()) +
                QLatin1Char('"');
    text = font + QLatin1Char('>') + text + QStringLiteral("</FONT>");
    if (f.isAnchor())
        text = QStringLiteral("<A href=") + Attribute(f.anchorHref()) + QLatin1Char('>') + text +
               QStringLiteral("</A>");
    return text;
}

} // namespace

// Goes up to the next size in the table: 11 points give 3 (12 points), anything up to 8 gives 1,
// and anything above 36 gives 7.
int HtmlFontSize(int pointSize)
{
    for (int i = 0; i < int(kPointSizes.size()); ++i)
        if (pointSize <= kPointSizes[size_t(i)])
            return i + 1;
    return 7;
}

int PointSizeOfHtmlSize(int htmlSize)
{
    // Values outside the range are clamped before indexing: 0 gives 8 points and 9 gives 36.
    return kPointSizes[size_t(qBound(1, htmlSize, 7) - 1)];
}

QString LegacyHtml(const QTextDocument &document)
{
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        // Justified text has neither flag and is written as left.
        const QString align = a & Qt::AlignHCenter ? QStringLiteral("center")
                              : a & Qt::AlignRight ? QStringLiteral("right")
                                                   : QStringLiteral("left");
        QString tag = QStringLiteral("P");
        // A heading level wins over unbreakable lines, the same order styleName uses.
        if (bf.headingLevel() > 0)
            tag = QStringLiteral("H%1").arg(bf.headingLevel());
        else if (bf.nonBreakableLines())
            tag = QStringLiteral("PRE");
        out += QLatin1Char('<') + tag + QStringLiteral(" align=") + align + QLatin1Char('>');
        // An empty block has no fragments and still gives its pair of tags, so blank lines are
        // kept.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            out += Run(it.fragment(), document);
        out += QStringLiteral("</") + tag + QLatin1Char('>');
    }
    return out;
}

HtmlEditor::HtmlEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    connect(this, &QTextEdit::textChanged, this, [this] {
        // Loading a text is not counted as an edit, but contentChanged goes out for it all the
        // same.
        if (!m_setting)
            ++m_edits;
        emit contentChanged();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &HtmlEditor::selectionMoved);
}

void HtmlEditor::setDocumentHtml(const QString &html)
{
    // textChanged is emitted while setHtml runs, so the flag has to stand around the call.
    m_setting = true;
    setHtml(html);
    m_setting = false;
}

void HtmlEditor::mergeFormat(const QTextCharFormat &format)
{
    QTextCursor c = textCursor();
    // Without a selection the word at the cursor is formatted. The cursor is a copy, so the
    // operator sees no selection appear; the second merge carries the format on to what is typed
    // next.
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

void HtmlEditor::toggleBold()
{
    QTextCharFormat f;
    // Bold counts from the same weight as in Run, so anything heavier is switched back to normal
    // too.
    f.setFontWeight(fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    mergeFormat(f);
}

void HtmlEditor::toggleItalic()
{
    QTextCharFormat f;
    f.setFontItalic(!fontItalic());
    mergeFormat(f);
}

void HtmlEditor::toggleUnderline()
{
    QTextCharFormat f;
    f.setFontUnderline(!fontUnderline());
    mergeFormat(f);
}

void HtmlEditor::align(Qt::Alignment alignment)
{
    setAlignment(alignment);
}

void HtmlEditor::setTextColorHtml(const QString &rgb)
{
    QTextCharFormat f;
    f.setForeground(QColor(rgb));
    mergeFormat(f);
}

void HtmlEditor::setBackColorHtml(const QString &rgb)
{
    QTextCharFormat f;
    f.setBackground(QColor(rgb));
    mergeFormat(f);
}

void HtmlEditor::setFontName(const QString &family)
{
    if (family.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeFormat(f);
}

void HtmlEditor::setFontSizeText(const QString &htmlSize)
{
    bool ok = false;
    const int n = htmlSize.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 7)
        return;
    QTextCharFormat f;
    // Both forms are stored: "5" gives an adjustment of 2 and 18 points. HtmlSizeOf reads the
    // adjustment, while the point size is the one from the table.
    f.setProperty(QTextFormat::FontSizeAdjustment, n - 3);
    f.setFontPointSize(PointSizeOfHtmlSize(n));
    mergeFormat(f);
}

QStringList HtmlEditor::paragraphStyles()
{
    return {QStringLiteral("Normal"),    QStringLiteral("Formatted"), QStringLiteral("Heading 1"),
            QStringLiteral("Heading 2"), QStringLiteral("Heading 3"), QStringLiteral("Heading 4"),
            QStringLiteral("Heading 5"), QStringLiteral("Heading 6"), QStringLiteral("Paragraph")};
}

QStringList HtmlEditor::fontNames()
{
    return QFontDatabase::families();
}

void HtmlEditor::setParagraphStyle(const QString &style)
{
    if (!paragraphStyles().contains(style))
        return;
    QTextCursor c = textCursor();
    QTextBlockFormat b = c.blockFormat();
    QTextCharFormat f;
    int level = 0;
    // "Heading 2" gives level 2. The other styles keep level 0, which also removes an earlier
    // heading level; "Paragraph" therefore ends up the same as "Normal".
    if (style.startsWith(QLatin1String("Heading ")))
        level = style.mid(8).toInt();
    b.setHeadingLevel(level);
    b.setNonBreakableLines(style == QLatin1String("Formatted"));
    f.setFontFixedPitch(style == QLatin1String("Formatted"));
    if (level > 0) {
        f.setFontWeight(QFont::Bold);
        // Headings shrink as the level rises: level 1 takes HTML size 6 (24 points), level 6 takes
        // size 1 (8 points).
        f.setFontPointSize(PointSizeOfHtmlSize(7 - level));
    }
    // Block and character changes are joined into one undo step.
    c.beginEditBlock();
    c.setBlockFormat(b);
    c.select(QTextCursor::BlockUnderCursor);
    c.mergeCharFormat(f);
    c.endEditBlock();
}

void HtmlEditor::createLink(const QString &address)
{
    if (address.trimmed().isEmpty())
        return;
    QTextCursor c = textCursor();
    QTextCharFormat f;
    f.setAnchor(true);
    f.setAnchorHref(address.trimmed());
    f.setForeground(QColor(0, 0, 255));
    f.setFontUnderline(true);
    // Selected text keeps its wording and becomes the link; otherwise the address itself is
    // inserted as the link's text.
    if (c.hasSelection())
        c.mergeCharFormat(f);
    else
        c.insertText(address.trimmed(), f);
}

void HtmlEditor::insertImageFile(const QString &path)
{
    if (path.isEmpty())
        return;
    QTextImageFormat image;
    // The file URL, with blanks as %20, becomes the image's name, which Run writes as the src.
    image.setName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    textCursor().insertImage(image);
}

QString HtmlEditor::styleName() const
{
    const QTextBlockFormat b = textCursor().blockFormat();
    if (b.headingLevel() > 0)
        return QStringLiteral("Heading %1").arg(b.headingLevel());
    return b.nonBreakableLines() ? QStringLiteral("Formatted") : QStringLiteral("Normal");
}

QString HtmlEditor::fontName() const
{
    return FamilyOf(currentCharFormat(), *document());
}

int HtmlEditor::fontSize() const
{
    return HtmlSizeOf(currentCharFormat(), *document());
}

} // namespace velorin::website
