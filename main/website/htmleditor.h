#pragma once

#include <QStringList>
#include <QTextEdit>

class QTextDocument;

namespace velorin::website {

// A document as the site's pages take it: paragraphs "<P align=...>" (or
// "<Hn align=...>", "<PRE>"), runs as "<FONT face=... color=... size=...
// style="BACKGROUND-COLOR: ...">" with "<STRONG>", "<EM>", "<U>" and
// "<A href=...>" inside, pictures as "<IMG src="...">".
QString LegacyHtml(const QTextDocument &document);

// The HTML size "1" to "7" of a run's font and its point size.
int HtmlFontSize(int pointSize);
int PointSizeOfHtmlSize(int htmlSize);

// The banner and biography editor: a rich-text box with the operations the
// pages' toolbar and boxes use.
class HtmlEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit HtmlEditor(QWidget *parent = nullptr);

    QString documentHtml() const { return LegacyHtml(*document()); }
    void setDocumentHtml(const QString &html);
    // How often the operator changed the document (typing, pasting,
    // formatting); setDocumentHtml does not count. An answer that comes
    // after the operator changed it leaves his text alone.
    int edits() const { return m_edits; }

    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void align(Qt::Alignment alignment);
    void setTextColorHtml(const QString &rgb);
    void setBackColorHtml(const QString &rgb);
    void setFontName(const QString &family);
    void setFontSizeText(const QString &htmlSize);
    void setParagraphStyle(const QString &style);
    void createLink(const QString &address);
    void insertImageFile(const QString &path);

    // The styles the style box offers (the last one it leaves out).
    static QStringList paragraphStyles();
    static QStringList fontNames();

    // What the selection holds now.
    QString styleName() const;
    QString fontName() const;
    int fontSize() const;

signals:
    void contentChanged();
    void selectionMoved();

private:
    void mergeFormat(const QTextCharFormat &format);

    int m_edits = 0;
    bool m_setting = false;
};

} // namespace velorin::website
