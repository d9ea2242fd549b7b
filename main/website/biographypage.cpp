/*
 * Edits the biography text, fetches it from the site and uploads it with its local pictures.
 * BioUploadText turns the editor's HTML into the page to send plus a list of picture files; the
 * page goes up first, then sendPictures works through the list one callback at a time. m_changed
 * records edits since the last upload, and m_loading keeps text set by the program from counting
 * as an edit. The context's begin() and end() enclose each transfer.
 */
#include "main/website/biographypage.h"

#include "main/core/filecopy.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/namedchild.h"
#include "main/website/bannerpage.h"
#include "main/website/htmleditor.h"
#include "main/website/livesettingscontext.h"
#include "main/website/siteclient.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace velorin::website {

QString TransparentBodyOpening()
{
    return QStringLiteral("<BODY style=\"BACKGROUND-COLOR: transparent\">");
}

BioUpload BioUploadText(QString html, bool transparent, const QString &imagesAddress)
{
    BioUpload out;
    if (transparent) {
        // The colour of a run's style, not the words of the text.
        if (const qsizetype at = html.indexOf(QLatin1String("style=\"BACKGROUND-COLOR")); at >= 0) {
            // Three cuts isolate the value: from style="BACKGROUND-COLOR: #FFFFCC"> the text after
            // the first blank is kept, then cut at the next quote, which leaves #FFFFCC.
            QString value = html.mid(at);
            value = value.mid(value.indexOf(QLatin1Char(' ')) + 1);
            value = value.left(value.indexOf(QLatin1Char('"')));
            // Only a # colour is replaced, so a run that is already transparent stays as it is.
            // Further places with this same value change with it.
            if (value.contains(QLatin1Char('#')))
                html.replace(value, QStringLiteral("transparent"));
        }
        html = TransparentBodyOpening() + QStringLiteral("\r\n") + html + QStringLiteral("</BODY>");
    }
    // The number of rounds is fixed before the loop, as the loop consumes the text it searches.
    // The tag is matched in capitals only.
    const qsizetype images = html.count(QLatin1String("<IMG"));
    if (images == 0) {
        out.html = html;
        return out;
    }
    QString rest = html;
    QString result;
    for (qsizetype n = 0; n < images; ++n) {
        // The picture's own source: the text before it may say "src=" too.
        const qsizetype picture = rest.indexOf(QLatin1String("<IMG"));
        // The search starts at the tag, and -1 from either step ends the loop. What was not
        // consumed is appended unchanged after it.
        const qsizetype src = picture < 0 ? -1 : rest.indexOf(QLatin1String("src="), picture);
        if (src < 0)
            break;
        result += rest.left(src + 5); // through the opening quote
        // Five characters cover src=" with its quote. For <IMG src="C:/pics/me.jpg"> the source is
        // then C:/pics/me.jpg" with the closing quote still on it, which ends up closing the new
        // address.
        rest = rest.mid(src + 5);
        const qsizetype end = rest.indexOf(QLatin1Char('>'));
        QString source = end < 0 ? rest : rest.left(end);
        // The rest begins at the '>', behind this picture, so the next round finds the following
        // one. An unclosed tag leaves nothing to search.
        rest = end < 0 ? QString() : rest.mid(end);
        if (!source.contains(QLatin1String("http"))) {
            QString plain = source;
            plain.remove(QLatin1Char('"'));
            out.pictures << LocalPictureFile(plain);
            // Either kind of slash can end the folder part. Without one the result is -1, and cut
            // + 1 keeps the whole name.
            const qsizetype cut =
                qMax(source.lastIndexOf(QLatin1Char('/')), source.lastIndexOf(QLatin1Char('\\')));
            // imagesAddress has to end in a slash, because the file name is attached directly.
            // Pictures with an http address skip this block and are neither renamed nor listed for
            // upload.
            source = imagesAddress + source.mid(cut + 1);
        }
        result += source;
    }
    out.html = result + rest;
    return out;
}

BiographyPage::BiographyPage(LiveSettingsContext &ctx, QWidget *page)
    : QObject(page), m_ctx(ctx), m_editor(new HtmlEditor(page)),
      m_transparent(new QCheckBox(QStringLiteral("Background of Bio Text Transparent"), page))
{
    m_editor->setObjectName(QStringLiteral("HtmlEditor1"));
    m_transparent->setObjectName(QStringLiteral("Check2"));
    auto *label = NamedChild<QLabel>("Label17", "Bio Text", page);
    const auto button = [page](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), page);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton *get = button("Button5", "Get Bio Text");
    QPushButton *save = button("Button6", "Save Bio Text");
    QPushButton *view = button("Button7", "View My Site");
    auto *grid = new QGridLayout(page);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_transparent, 0, 1, 1, 2);
    grid->addWidget(m_editor, 1, 0, 1, 3);
    grid->addWidget(get, 2, 0);
    grid->addWidget(save, 2, 1);
    grid->addWidget(view, 2, 2);
    grid->setRowStretch(1, 1);

    // A change signalled while the program itself is setting the text is not the user's work and
    // must not mark the page as changed.
    connect(m_editor, &HtmlEditor::contentChanged, this, [this] {
        if (m_loading)
            return;
        m_changed = true;
    });
    connect(get, &QPushButton::clicked, this, &BiographyPage::getBioText);
    connect(save, &QPushButton::clicked, this, [this] { UploadBioPage(); });
    connect(view, &QPushButton::clicked, this, [this] {
        m_ctx.openWeb(m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder() +
                                        QStringLiteral("/subabout.php")));
    });
}

void BiographyPage::setOpeningText(const QString &html)
{
    m_loading = true;
    m_editor->setDocumentHtml(html);
    m_loading = false;
}

void BiographyPage::getBioText()
{
    if (!m_ctx.begin())
        return;
    const QString local = m_ctx.paths.htmlFile(QStringLiteral("bio.htm"));
    // Removing the old copy first means that the file read after the download cannot be left over
    // from an earlier one.
    QFile::remove(local);
    m_ctx.setStatus(QStringLiteral("Downloading..."));
    m_ctx.setProgress(0);
    // Typing is possible while the file comes. If the count differs when it arrives, the typed
    // text stays and the downloaded page is not shown.
    const int editsAtPress = m_editor->edits();
    m_ctx.client.DownloadSiteFile(
        QStringLiteral("templates/bio.htm"), local, [this, local, editsAtPress](bool ok) {
            m_ctx.end();
            if (!ok) {
                m_ctx.internetError(QStringLiteral("Download from host failed (3)"));
                DebugTrace(QStringLiteral("Get Bio Text: the download failed"));
                return;
            }
            m_ctx.setStatus(QStringLiteral("Done"));
            QFile file(local);
            if (!file.open(QIODevice::ReadOnly)) {
                m_ctx.tell(QStringLiteral("Velorin encountered an error downloading the file."),
                           QMessageBox::Warning);
                m_ctx.setProgress(0);
                m_ctx.setStatus(QStringLiteral("Error"));
                return;
            }
            QString text = QString::fromUtf8(file.readAll());
            if (m_editor->edits() != editsAtPress) {
                DebugTrace(QStringLiteral("Get Bio Text: the text typed while it came stays"));
                return;
            }
            // Line breaks go first because BioUploadText puts one after the opening tag and the
            // upload adds one at the end. With them gone, the closing tag is the very end of the
            // text and the test below can match.
            text.remove(QLatin1Char('\r'));
            text.remove(QLatin1Char('\n'));
            // A page saved with a transparent background says so at its start.
            const QString opening = TransparentBodyOpening();
            if (text.startsWith(opening)) {
                m_transparent->setChecked(true);
                // The wrapper is stripped so that the next transparent save does not put a second
                // BODY around the first. The closing tag has seven characters.
                text = text.mid(opening.size());
                if (text.endsWith(QLatin1String("</BODY>")))
                    text.chop(7);
            }
            m_loading = true;
            m_editor->setDocumentHtml(text);
            m_loading = false;
        });
}

void BiographyPage::UploadBioPage(std::function<void(bool)> done)
{
    // Each way out ends in finish: false when the work cannot begin, the local file cannot be
    // written or the page upload fails, and true once the picture list is done.
    const auto finish = Told(std::move(done));
    if (!m_ctx.begin()) {
        finish(false);
        return;
    }
    // The count is taken before the HTML is read, so it belongs to the text that is sent.
    const int editsAtStart = m_editor->edits();
    const BioUpload upload =
        BioUploadText(m_editor->documentHtml(), m_transparent->isChecked(),
                      m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder() +
                                        QStringLiteral("/images/")));
    const QString local = m_ctx.paths.htmlFile(QStringLiteral("bio.htm"));
    if (!WriteWholeFile(local, (upload.html + QStringLiteral("\r\n")).toUtf8())) {
        m_ctx.end();
        m_ctx.cannotWrite(local, QMessageBox::NoIcon);
        finish(false);
        return;
    }
    m_ctx.uploadFile(local, QStringLiteral("templates"),
                     [this, upload, editsAtStart, finish](int result) {
                         if (result > 0) {
                             m_ctx.end();
                             m_ctx.internetError(QStringLiteral("Upload to host failed"));
                             finish(false);
                             return;
                         }
                         // Edits made while it went up still wait for the next save.
                         if (m_editor->edits() == editsAtStart)
                             m_changed = false;
                         // The work stays open here; sendPictures calls end() after the last
                         // picture.
                         sendPictures(upload.pictures, {}, finish);
                     });
}

void BiographyPage::sendPictures(QStringList pictures, QStringList skipped,
                                 std::function<void(bool)> finish)
{
    // Unreadable files at the head of the list are moved to skipped, so the loop stops at a
    // picture or at an empty list.
    while (!pictures.isEmpty() && !IsPictureFile(pictures.first()))
        skipped << QDir::toNativeSeparators(pictures.takeFirst());
    if (pictures.isEmpty()) {
        m_ctx.setStatus(QStringLiteral("Done"));
        m_ctx.end();
        if (!skipped.isEmpty())
            m_ctx.tell(QStringLiteral("These are no pictures Velorin can read and were not "
                                      "sent:\n") +
                           skipped.join(QLatin1Char('\n')),
                       QMessageBox::Warning);
        // Skipped files do not turn the result into a failure, since the page itself has been
        // sent. The user has been told of them just before.
        finish(true);
        return;
    }
    // One picture is sent per call, and the callback starts the next round with its own copies of
    // both lists. With a.jpg, notes.txt and b.png, the first round sends a.jpg, the second skips
    // notes.txt and sends b.png, and the third finds the list empty and finishes.
    const QString picture = pictures.takeFirst();
    m_ctx.uploadFile(picture, QStringLiteral("images"), [this, pictures, skipped, finish](int) {
        sendPictures(pictures, skipped, finish);
    });
}

} // namespace velorin::website
