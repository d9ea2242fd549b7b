/*
 * Edits the site's banner, as one styled line of text or as a GIF picture, and moves it between
 * the page and the site. BannerStyle is the form in the middle: Get Call turns the downloaded page
 * into a style and that into editor HTML, while Save Call goes from editor HTML through a style to
 * the page text. Site work runs between begin() and end() of the context, and end() is called from
 * a callback once the work is over. A save uploads the banner first and writes its kind into the
 * layout last.
 */
#include "main/website/bannerpage.h"

#include "main/core/filecopy.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/localpage.h"
#include "main/core/widgets/namedchild.h"
#include "main/website/editingtools.h"
#include "main/website/htmleditor.h"
#include "main/website/livesettingscontext.h"
#include "main/website/siteclient.h"
#include "main/website/sitelayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velorin::website {

namespace {

const QString kQuote = QStringLiteral("\"");

// Whether the file is a picture to send; a warning when it is not.
bool SendablePicture(const LiveSettingsContext &ctx, const QString &path)
{
    if (IsPictureFile(path))
        return true;
    ctx.tellFile(path, QStringLiteral(" is no picture Velorin can read; nothing was sent."),
                 QMessageBox::Warning);
    return false;
}

// The text after `marker` (skipping `skip` characters from its start) up
// to `end`; nothing when the marker or the end is missing.
std::optional<QString> Between(const QString &t, const QString &marker, int skip,
                               const QString &end)
{
    const qsizetype at = t.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    // The skip counts from the start of the marker, so a value larger than the marker's length
    // also passes the colon or blank that follows it. The end is looked for only after that point.
    const QString rest = t.mid(at + skip);
    const qsizetype stop = rest.indexOf(end);
    if (stop < 0)
        return std::nullopt;
    return rest.left(stop);
}

QString Unquoted(QString s)
{
    s = s.trimmed();
    // The length check keeps a single quote character, which both starts and ends the string, from
    // being cut as a pair. The second trim removes blanks that stood inside the quotes.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    return s.trimmed();
}

// The value of an attribute written name=value or name="value".
QString AttributeValue(const QString &html, const QString &name)
{
    // Group 2 is the text inside quotes, group 3 a bare value that stops at a blank or '>'. The
    // equals sign is required, so looking for color does not match a style's BACKGROUND-COLOR:
    // entry.
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(\"([^\"]*)\"|([^\\s>]*))")
                                    .arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(html);
    if (!m.hasMatch())
        return {};
    // A start of -1 means the quoted form did not take part. Testing the start instead of the text
    // lets face="" count as a quoted, empty value.
    return m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3);
}

QString PixelsText(double pixels)
{
    // The 'g' format drops trailing zeros: 27.5 stays "27.5" and 30.0 becomes "30".
    return QString::number(pixels, 'g', 10);
}

} // namespace

int BannerPixels(const QString &htmlSize)
{
    bool ok = false;
    const int n = htmlSize.toInt(&ok);
    // The length test rejects texts that toInt would accept, such as "+3" or "03". For "3" the
    // result is 15 + 5 * 3 = 30.
    return ok && htmlSize.size() == 1 && n >= 1 && n <= 7 ? 15 + 5 * n : 0;
}

QString BannerPageText(const BannerStyle &s)
{
    const int pixels = BannerPixels(s.htmlSize);
    QString t = QStringLiteral("<html><head><style type=") + kQuote + QStringLiteral("text/css") +
                kQuote + QStringLiteral("> ");
    t += QStringLiteral("body {");
    t += QStringLiteral("background-color: ") + s.background + QStringLiteral("; ");
    t += QStringLiteral("font-family: ") + kQuote + s.face + kQuote + QStringLiteral("; ");
    t += s.italic ? QStringLiteral("font-style: italic; ") : QStringLiteral("font-style: normal; ");
    t += s.bold ? QStringLiteral("font-weight: bold; ") : QStringLiteral("font-weight: normal; ");
    t += s.underline ? QStringLiteral("text-decoration: underline; ")
                     : QStringLiteral("text-decoration: none; ");
    // The margin shrinks by half the font size, so larger text starts higher. Size "2" is 25
    // pixels and gives 40 - 12.5 = 27.5px here, while the line height below uses whole numbers and
    // gives 12px.
    t += QStringLiteral("margin-top: ") + PixelsText(40 - pixels / 2.0) + QStringLiteral("px; ");
    t += QStringLiteral("line-height: ") + QString::number(pixels / 2) + QStringLiteral("px; ");
    t += QStringLiteral("font-size: ") + QString::number(pixels) + QStringLiteral("px; ");
    t += QStringLiteral("text-align: ") + s.alignment + QStringLiteral("; ");
    t += QStringLiteral("color: ") + s.colour + QStringLiteral("; ");
    t += QStringLiteral("}");
    t += QStringLiteral("</style></head><body><p>") + s.text + QStringLiteral("</p></body></html>");
    return t;
}

std::optional<BannerStyle> ReadBannerPage(const QString &t)
{
    BannerStyle s;
    // These searches need the spelling BannerPageText writes, with one blank after the colon. A
    // page with neither phrase keeps the default, left.
    if (t.contains(QLatin1String("text-align: right")))
        s.alignment = QStringLiteral("right");
    else if (t.contains(QLatin1String("text-align: center")))
        s.alignment = QStringLiteral("center");
    // The marker has 12 characters and 13 are skipped, which passes the blank as well. For the
    // background and the size below, the extra character is the colon.
    const std::optional<QString> face =
        Between(t, QStringLiteral("font-family:"), 13, QStringLiteral(";"));
    // The colour is its first seven characters, whatever ends it.
    const qsizetype colourAt = t.indexOf(QLatin1String("; color:"));
    const std::optional<QString> background =
        Between(t, QStringLiteral("background-color"), 17, QStringLiteral(";"));
    // Reading stops at the "p" of "px", so "font-size: 30px" yields " 30", which is trimmed
    // further down.
    const std::optional<QString> size =
        Between(t, QStringLiteral("font-size"), 10, QStringLiteral("p"));
    const qsizetype close = t.indexOf(QLatin1String("</p"));
    // A page that lacks one of these five parts is refused as a whole, so the caller never gets a
    // half-filled style. Alignment and the three font flags are optional and fall back to their
    // defaults.
    if (!face || colourAt < 0 || !background || !size || close < 0)
        return std::nullopt;
    s.face = Unquoted(*face);
    // The marker is eight characters long. Its semicolon and blank keep it from matching inside
    // background-color, so the page text has to keep another declaration in front of color.
    s.colour = t.mid(colourAt + 8).trimmed().left(7);
    s.background = background->trimmed();
    // Only the pixel texts Save Call writes map back to a size digit.
    const QString pixels = size->trimmed();
    const qsizetype digit =
        QStringList{QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30"),
                    QStringLiteral("35"), QStringLiteral("40"), QStringLiteral("45"),
                    QStringLiteral("50")}
            .indexOf(pixels);
    // The list position plus one is the digit: "35" is at position 3 and becomes "4". A size that
    // is not in the list is kept as its pixel text.
    s.htmlSize = digit >= 0 ? QString::number(digit + 1) : pixels;
    const QString before = t.left(close);
    // The text runs from the nearest "p>" before the first "</p" up to that closing tag. Without
    // an opening tag, everything before the closing tag is taken.
    const qsizetype open = before.lastIndexOf(QLatin1String("p>"));
    s.text = open < 0 ? before : before.mid(open + 2);
    s.italic = t.contains(QLatin1String("font-style: italic"));
    s.bold = t.contains(QLatin1String("font-weight: bold"));
    s.underline = t.contains(QLatin1String("text-decoration: underline"));
    return s;
}

QString BannerEditorHtml(const BannerStyle &s)
{
    // The tags nest around the text with EM innermost, then B, then U. BannerFromEditor relies on
    // the text being the innermost part when it reads the line back.
    QString text = s.text;
    if (s.italic)
        text = QStringLiteral("<EM>") + text + QStringLiteral("</EM>");
    if (s.bold)
        text = QStringLiteral("<B>") + text + QStringLiteral("</B>");
    if (s.underline)
        text = QStringLiteral("<U>") + text + QStringLiteral("</U>");
    return QStringLiteral("<P align=") + s.alignment + QStringLiteral(">") +
           QStringLiteral("<FONT face=") + kQuote + s.face + kQuote + QStringLiteral(" color=") +
           s.colour + QStringLiteral(" ") + QStringLiteral(" style=") + kQuote +
           QStringLiteral("Line-Height: 20px; BACKGROUND-COLOR: ") + s.background + kQuote +
           QStringLiteral(" ") + QStringLiteral(" size=") + s.htmlSize + QStringLiteral(">") +
           text + QStringLiteral("</FONT></P>");
}

BannerStyle BannerFromEditor(const QString &h, bool transparent)
{
    BannerStyle s;
    // The text lies between the first closing tag and the last '>' before it. In
    // "<U><B><EM>CQ</EM></B></U>" the part before "</" is "<U><B><EM>CQ", which leaves "CQ".
    // Without a '>' the search gives -1, and adding one takes the text from its start.
    const qsizetype close = h.indexOf(QLatin1String("</"));
    const QString before = close < 0 ? h : h.left(close);
    s.text = before.mid(before.lastIndexOf(QLatin1Char('>')) + 1);
    s.face = AttributeValue(h, QStringLiteral("face"));
    s.htmlSize = AttributeValue(h, QStringLiteral("size")).left(1);
    // Seven characters hold a colour such as #FF0000. Without a color attribute the style's
    // default black remains.
    if (const QString colour = AttributeValue(h, QStringLiteral("color")); !colour.isEmpty())
        s.colour = colour.left(7);
    // An align attribute with a known value decides. Otherwise the words center and left are
    // looked for anywhere in the HTML, in that order, and right is what remains when neither
    // occurs.
    const QString align = AttributeValue(h, QStringLiteral("align")).toLower();
    if (align == QLatin1String("center") || align == QLatin1String("left") ||
        align == QLatin1String("right"))
        s.alignment = align;
    else
        s.alignment = h.contains(QLatin1String("center")) ? QStringLiteral("center")
                      : h.contains(QLatin1String("left")) ? QStringLiteral("left")
                                                          : QStringLiteral("right");
    // The check box takes precedence over the colour in the HTML. When it is off and the HTML
    // names no background, the default white stays.
    if (transparent) {
        s.background = QStringLiteral("transparent");
    } else if (const qsizetype at = h.indexOf(QLatin1String("-COLOR:")); at >= 0) {
        // The marker is seven characters long and is matched in capitals, as BannerEditorHtml
        // writes it. The leading hyphen limits it to compound names such as BACKGROUND-COLOR.
        s.background = h.mid(at + 7).trimmed().left(7);
        // The cut to seven characters fits a # colour but shortens "transparent" to "transpa", so
        // the full word is put back here.
        if (s.background.startsWith(QLatin1String("transpa")))
            s.background = QStringLiteral("transparent");
    }
    s.italic = h.contains(QLatin1String("<EM>"));
    s.bold = h.contains(QLatin1String("<STRONG>")) || h.contains(QLatin1String("<B>"));
    s.underline = h.contains(QLatin1String("<U>"));
    return s;
}

QString FirstImageSource(const QString &html)
{
    const qsizetype at = html.indexOf(QLatin1String("<IMG"), 0, Qt::CaseInsensitive);
    // Searching from the picture's tag onwards keeps a src belonging to an earlier tag from being
    // returned.
    return at < 0 ? QString() : AttributeValue(html.mid(at), QStringLiteral("src"));
}

QString LocalPictureFile(const QString &source)
{
    // The source as the page writes it: "Me &amp; Dog.jpg" is "Me & Dog.jpg".
    const QString s = DecodeCharacterReferences(Unquoted(source));
    // A file: address goes through QUrl, which decodes its percent escapes and yields a local
    // path. A plain path is not parsed as an address and has only its %20 replaced below.
    if (s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(s).toLocalFile();
    return QString(s).replace(QLatin1String("%20"), QLatin1String(" "));
}

bool IsPictureFile(const QString &path)
{
    QImageReader reader(path);
    // canRead() goes by what the reader can recognise in the file, so a picture's extension alone
    // is not enough. The isFile() test rules out folders and missing paths.
    return QFileInfo(path).isFile() && reader.canRead();
}

QString GifPreviewPage(const QString &gifPath)
{
    // The path goes in as a fully encoded file address, so blanks or quotes in a file name cannot
    // end the src attribute early: "my call.gif" appears as "my%20call.gif".
    return QStringLiteral("<body style=") + kQuote +
           QStringLiteral("overflow: hidden;margin:0px;padding:0px") + kQuote +
           QStringLiteral("><img src=") + kQuote +
           QUrl::fromLocalFile(gifPath).toString(QUrl::FullyEncoded) + kQuote +
           QStringLiteral("></body>");
}

QString GifInstructionPage()
{
    return QStringLiteral("<body>Create a 395 x 60 pixel GIF image in your favorite graphics "
                          "program, then click 'Get Call.'</body>");
}

BannerPage::BannerPage(LiveSettingsContext &ctx, EditingTools &tools, QWidget *page)
    : QObject(page), m_ctx(ctx), m_tools(tools)
{
    const auto button = [page](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), page);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    const auto option = [page](const char *name, const char *caption) {
        auto *b = new QRadioButton(QLatin1String(caption), page);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // These two share the page as parent, and Qt lets only one radio button per parent be checked.
    // That makes them the switch between text and GIF mode that the methods below read.
    m_html = option("Option10", "Use HTML Text");
    m_gif = option("Option11", "Use 395 x 60 pixel GIF");
    m_transparent = NamedChild<QCheckBox>("Check1", "Background Transparent", page);
    m_editor = new HtmlEditor(page);
    m_editor->setObjectName(QStringLiteral("HtmlEditor2"));
    m_preview = Named<QTextBrowser>(page, "WebBrowser2");
    m_preview->hide();
    QPushButton *get = button("Button12", "Get Call");
    QPushButton *save = button("Button13", "Save Call");
    QPushButton *view = button("Button14", "View My Site");
    QPushButton *background = button("Button21", "Download Background");
    m_psd = option("Option1", "PSD (Photoshop) Background");
    QRadioButton *jpg = option("Option2", "JPG Background");
    m_psd->setChecked(true);
    // Without a parent of their own, choosing a background format would clear the text or GIF
    // choice.
    auto *backgrounds = new QWidget(page); // its own group of options
    auto *bl = new QVBoxLayout(backgrounds);
    bl->setContentsMargins(0, 0, 0, 0);
    m_psd->setParent(backgrounds);
    jpg->setParent(backgrounds);
    bl->addWidget(m_psd);
    bl->addWidget(jpg);
    auto *resources = NamedChild<QLabel>("Label25", "Resources to help you design one", page);
    auto *hint = new QLabel(QStringLiteral("Hint:  Download a Photoshop or JPG background then "
                                           "add your call and other info using your favorite "
                                           "paint program."),
                            page);
    hint->setObjectName(QStringLiteral("Label14"));
    hint->setWordWrap(true);
    auto *howTo = new QLabel(QStringLiteral("Save your design as a GIF file, naming it "
                                            "'call.gif.'  Check 'Use 395 x 60 GIF Graphic' left "
                                            "above, then click 'Get Call.'  Click 'Save Call' to "
                                            "upload it."),
                             page);
    howTo->setObjectName(QStringLiteral("Label15"));
    howTo->setWordWrap(true);

    auto *grid = new QGridLayout(page);
    grid->addWidget(m_html, 0, 0);
    grid->addWidget(m_gif, 0, 1);
    grid->addWidget(m_transparent, 0, 2);
    // The editor and the preview occupy the same cells, so code that shows one has to hide the
    // other.
    grid->addWidget(m_editor, 1, 0, 1, 4);
    grid->addWidget(m_preview, 1, 0, 1, 4);
    grid->addWidget(get, 2, 0);
    grid->addWidget(save, 2, 1);
    grid->addWidget(view, 2, 2);
    grid->addWidget(resources, 3, 0, 1, 2);
    grid->addWidget(backgrounds, 4, 0);
    grid->addWidget(background, 4, 1);
    grid->addWidget(hint, 5, 0, 1, 4);
    grid->addWidget(howTo, 6, 0, 1, 4);
    grid->setRowStretch(1, 1);

    // The clicked signal comes from the user and is not sent by setChecked(), so the setChecked()
    // calls inside these two methods do not trigger them again.
    connect(m_html, &QRadioButton::clicked, this, &BannerPage::useHtmlText);
    connect(m_gif, &QRadioButton::clicked, this, &BannerPage::useGif);
    connect(get, &QPushButton::clicked, this, &BannerPage::getCall);
    connect(save, &QPushButton::clicked, this, &BannerPage::saveCall);
    connect(view, &QPushButton::clicked, this, [this] {
        m_ctx.openWeb(m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder() +
                                        QLatin1Char('/')));
    });
    connect(background, &QPushButton::clicked, this, &BannerPage::downloadBackground);
}

void BannerPage::setOpeningText(const QString &html)
{
    m_editor->setDocumentHtml(html);
}

void BannerPage::useHtmlText()
{
    // The button is set here too because the method can be called from code, where no click has
    // checked it.
    m_html->setChecked(true);
    m_transparent->setEnabled(true);
    m_tools.EnableEditingTools(true);
    m_editor->show();
    m_preview->hide();
}

void BannerPage::useGif()
{
    m_gif->setChecked(true);
    m_tools.EnableEditingTools(false);
    m_transparent->setEnabled(false);
    const QString msg = m_ctx.paths.htmlFile(QStringLiteral("msg.htm"));
    // The instruction page is written once and then reused; a file already there is shown as it
    // is.
    if (!QFileInfo::exists(msg))
        WriteWholeFile(msg, (GifInstructionPage() + QStringLiteral("\r\n")).toUtf8());
    ShowLocalPage(*m_preview, msg);
    m_editor->hide();
    m_preview->show();
}

void BannerPage::getCall()
{
    const QString callPage = m_ctx.paths.htmlFile(QStringLiteral("call.htm"));
    // In GIF mode nothing is fetched: the user picks a local file, and the page shown is a small
    // local one around that picture. No begin() is needed, so none of these returns calls end().
    if (m_gif->isChecked()) {
        m_editor->hide();
        m_preview->show();
        const QString gif = m_ctx.s.openFile(
            QStringLiteral("Call Image"), QStringLiteral("GIF Image (*.gif)"), m_ctx.paths.html());
        if (gif.isEmpty())
            return;
        // Save Call uploads this path later. It is stored before the preview is written, so the
        // choice holds even when the preview fails, and a cancelled dialog keeps the earlier
        // choice.
        m_callImagePath = gif;
        if (!WriteWholeFile(callPage, (GifPreviewPage(gif) + QStringLiteral("\r\n")).toUtf8())) {
            getCallFailed(QStringLiteral("the preview page cannot be written: ") + callPage);
            return;
        }
        ShowLocalPage(*m_preview, callPage);
        return;
    }
    // When begin() refuses, the method leaves without end(), because there is nothing of its own
    // to close.
    if (!m_ctx.begin())
        return;
    m_editor->show();
    m_preview->hide();
    QFile::remove(callPage);
    m_ctx.setStatus(QStringLiteral("Downloading..."));
    m_ctx.setProgress(0);
    // The editor stays usable during the download. The count is compared in the callback to tell
    // whether the user typed in the meantime.
    const int editsAtPress = m_editor->edits();
    m_ctx.client.GetSiteText(
        QStringLiteral("templates/call.htm"), [this, editsAtPress](const QString &text) {
            m_ctx.setStatus(QStringLiteral("Done"));
            // The work is ended before the page is examined, so each of the returns below leaves
            // the context free for the next action.
            m_ctx.end();
            const std::optional<BannerStyle> style = ReadBannerPage(text);
            if (!style) {
                // The trace gets at most the first 200 characters, enough to recognise an error
                // page without copying it whole.
                getCallFailed(QStringLiteral("no banner page: ") + text.left(200));
                return;
            }
            if (m_editor->edits() != editsAtPress) {
                DebugTrace(QStringLiteral("Get Call: the banner typed while it came stays"));
                return;
            }
            if (style->background.trimmed().toLower() == QLatin1String("transparent"))
                m_transparent->setChecked(true);
            m_editor->setDocumentHtml(BannerEditorHtml(*style));
        });
}

void BannerPage::getCallFailed(const QString &reason)
{
    DebugTrace(QStringLiteral("Get Call: ") + reason);
    m_ctx.tell(QStringLiteral("Velorin has encountered an error.  Please contact "
                              "Velorin tech support."),
               QMessageBox::Warning);
}

void BannerPage::saveCall()
{
    // An editor whose text holds these words counts as not yet filled by Get Call, and nothing is
    // uploaded. In GIF mode the editor's content does not matter, so the test is skipped.
    if (m_html->isChecked() && m_editor->toPlainText().contains(QLatin1String("To edit your"))) {
        m_ctx.tell(QStringLiteral("Please use Get Call first."), QMessageBox::Information);
        return;
    }
    if (m_gif->isChecked())
        saveGifBanner();
    else
        saveTextBanner();
}

void BannerPage::failed(const QString &what)
{
    // This also calls end(), so it belongs only after a successful begin(), and the caller has to
    // return at once without calling end() again.
    m_ctx.internetError(what);
    DebugTrace(QStringLiteral("Upload image error: ") + what);
    m_ctx.end();
}

void BannerPage::writeLayout(const QString &kind, bool createMissing)
{
    LayoutWrite w;
    // Both kinds of save finish here: "A" stands for the text banner and "B" for the GIF. Only
    // this field is put into the update.
    w.fields.insert(layout::BannerKind, kind);
    w.createMissing = createMissing;
    w.fetchFailure = QStringLiteral("Get template failed");
    w.uploadFailure = QStringLiteral("Upload layout failed");
    // The callback takes a copy of w because it needs the two failure texts and the local variable
    // may be gone by the time it runs.
    UpdateSiteLayout(m_ctx, w, [this, w](LayoutResult r) {
        // The record's own failures are reported by the update; the banner's
        // trace names them like its other failures.
        if (r == LayoutResult::NotRead || r == LayoutResult::NotSent)
            DebugTrace(QStringLiteral("Upload image error: ") +
                       (r == LayoutResult::NotRead ? w.fetchFailure : w.uploadFailure));
        // This closes the begin() of the save that called writeLayout, whatever the result of the
        // update was.
        m_ctx.end();
    });
}

void BannerPage::saveTextBanner()
{
    const QString h = m_editor->documentHtml();
    QString page;
    QString picture;
    const QString source = FirstImageSource(h);
    // Three cases follow. A picture with a web address sends the editor's HTML unchanged, a local
    // picture is replaced by a tag with its future site address, and text without a picture goes
    // through BannerStyle.
    if (!source.isEmpty() && source.contains(QLatin1String("http"))) {
        page = h;
    } else if (!source.isEmpty()) {
        picture = LocalPictureFile(source);
        const QString name = QFileInfo(picture).fileName();
        page = QStringLiteral("<IMG src=") + kQuote +
               m_ctx.client.access().siteUrl(QStringLiteral("images/") + name) + kQuote +
               QStringLiteral(">");
    } else {
        page = BannerPageText(BannerFromEditor(h, m_transparent->isChecked()));
    }
    // The picture is tested before begin(), so a refused file returns with no work to end. The
    // order of the two conditions matters.
    if ((!picture.isEmpty() && !SendablePicture(m_ctx, picture)) || !m_ctx.begin())
        return;
    const QString callPage = m_ctx.paths.htmlFile(QStringLiteral("call.htm"));
    if (!WriteWholeFile(callPage, (page + QStringLiteral("\r\n")).toUtf8())) {
        failed(QStringLiteral("Upload call failed"));
        return;
    }
    // The uploads are chained through callbacks: the page, then the picture if there is one, then
    // the layout. A result above zero means failure and stops the chain before the layout changes.
    m_ctx.uploadFile(callPage, QStringLiteral("templates"), [this, picture](int r) {
        if (r > 0) {
            failed(QStringLiteral("Upload call failed"));
            return;
        }
        // The inner callback holds its own copy of this function, since the outer callback has
        // returned by the time the picture is sent.
        const auto layout = [this] { writeLayout(QStringLiteral("A"), false); };
        if (picture.isEmpty()) {
            layout();
            return;
        }
        m_ctx.uploadFile(picture, QStringLiteral("images"), [layout](int) { layout(); });
    });
}

void BannerPage::saveGifBanner()
{
    // The path comes from Get Call in GIF mode. The file may have been moved or deleted since
    // then, so its existence is tested again.
    if (m_callImagePath.isEmpty() || !QFileInfo::exists(m_callImagePath)) {
        m_ctx.tell(QStringLiteral("Call image file not specified."), QMessageBox::Warning);
        return;
    }
    if (!SendablePicture(m_ctx, m_callImagePath) || !m_ctx.begin())
        return;
    m_ctx.uploadFile(m_callImagePath, QStringLiteral("images"), [this](int r) {
        if (r > 0) {
            failed(QStringLiteral("Upload call.gif failed"));
            return;
        }
        // The layout switches to the GIF only after the picture has arrived. Unlike the text
        // banner, this save asks for a missing layout to be created.
        writeLayout(QStringLiteral("B"), true);
    });
}

void BannerPage::downloadBackground()
{
    if (!m_ctx.begin())
        return;
    const QString name = m_psd->isChecked() ? QStringLiteral("callbackground.psd")
                                            : QStringLiteral("callbackground.jpg");
    m_ctx.setStatus(QStringLiteral("Downloading..."));
    m_ctx.setProgress(0);
    const QString local = m_ctx.paths.htmlFile(name);
    m_ctx.client.DownloadSiteFile(
        m_ctx.siteAddress(QStringLiteral("/images/") + name), local, [this, name, local](bool ok) {
            // Ending the work first covers the failed and the successful download alike.
            m_ctx.end();
            if (!ok) {
                m_ctx.internetError(QStringLiteral("Download file failed"));
                return;
            }
            m_ctx.setStatus(QStringLiteral("Done"));
            // A reported success is still checked against the disk before the user is told where
            // to find the file.
            if (QFileInfo::exists(local))
                m_ctx.tell(QStringLiteral("The file ") + name +
                               QStringLiteral(" has been downloaded to the Velorin html folder."),
                           QMessageBox::NoIcon);
            else
                m_ctx.tell(QStringLiteral("Velorin encountered an error downloading the file."),
                           QMessageBox::Warning);
        });
}

} // namespace velorin::website
