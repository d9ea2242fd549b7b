#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QCheckBox;
class QRadioButton;
class QTextBrowser;
class QWidget;

namespace velorin::website {

class EditingTools;
class HtmlEditor;
class LiveSettingsContext;

// The look of an HTML text banner.
struct BannerStyle
{
    QString text; // HTML of the one line
    QString face; // without quotes
    QString colour = QStringLiteral("#000000");
    QString background = QStringLiteral("#FFFFFF"); // or "transparent"
    QString alignment = QStringLiteral("left");
    QString htmlSize; // "1" to "7"
    bool italic = false, bold = false, underline = false;
};

// Pixels of an HTML size "1" to "7" (20 to 50); 0 for anything else.
int BannerPixels(const QString &htmlSize);
// The banner page templates/call.htm.
QString BannerPageText(const BannerStyle &style);
// What Get Call reads of a banner page; nothing when it is none.
std::optional<BannerStyle> ReadBannerPage(const QString &page);
// The banner as Get Call puts it into the editor: one paragraph.
QString BannerEditorHtml(const BannerStyle &style);
// The banner that Save Call makes of the editor's HTML.
BannerStyle BannerFromEditor(const QString &html, bool transparent);

// The first picture of an editor's HTML: its source as written.
QString FirstImageSource(const QString &html);
// The local file of a picture source that is no web address ("file:///..."
// or a plain path, "%20" for blanks), its character references decoded.
QString LocalPictureFile(const QString &source);
// True when the file loads as a picture: only such files go to the site.
bool IsPictureFile(const QString &path);

QString GifPreviewPage(const QString &gifPath);
QString GifInstructionPage();

// "Banner": the text banner in its editor or a GIF picture, fetched from
// and saved to the site with the banner kind in the option record.
class BannerPage : public QObject
{
    Q_OBJECT
public:
    BannerPage(LiveSettingsContext &ctx, EditingTools &tools, QWidget *page);

    HtmlEditor *editor() const { return m_editor; }
    // The opening instruction of the load.
    void setOpeningText(const QString &html);
    void useHtmlText();
    void useGif();

    void getCall();
    void saveCall();
    void downloadBackground();

private:
    void saveTextBanner();
    void saveGifBanner();
    void failed(const QString &what);
    // Get Call's one message for whatever went wrong; the reason is traced.
    void getCallFailed(const QString &reason);
    void writeLayout(const QString &kind, bool createMissing);

    LiveSettingsContext &m_ctx;
    EditingTools &m_tools;
    QRadioButton *m_html, *m_gif, *m_psd;
    QCheckBox *m_transparent;
    HtmlEditor *m_editor;
    QTextBrowser *m_preview;
    QString m_callImagePath;
};

} // namespace velorin::website
