#include "main/website/clipspage.h"

#include "main/core/filecopy.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
#include "main/mainwindow/recorder/swfwriter.h"
#include "main/website/livesettingscontext.h"
#include "main/website/playlistdatabase.h"
#include "main/website/playlistfiles.h"
#include "main/website/siteclient.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QUrl>

namespace velorin::website {

bool IsMp3File(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const std::optional<recorder::Mp3Info> info = recorder::ReadMp3(f.read(kClipMaximum + 1));
    return info && info->sampleCount > 0;
}

QString DeleteClipAddress(const QString &host, const QString &audioUrl, const QString &accountCall)
{
    const qsizetype slash = audioUrl.indexOf(QLatin1Char('/'));
    return QStringLiteral("https://") + host + QStringLiteral("/programs/deletedxclip.php?Fname=") +
           QString::fromLatin1(QUrl::toPercentEncoding(audioUrl.mid(slash + 1))) +
           QStringLiteral("&Owner=") +
           QString::fromLatin1(QUrl::toPercentEncoding(accountCall.toUpper()));
}

ClipsPage::ClipsPage(LiveSettingsContext &ctx, QWidget *page) : QObject(page), m_ctx(ctx)
{
    m_grid = AddGrid(page, "TDBGrid1");
    QPushButton *get = Named<QPushButton>(page, "Button22", QStringLiteral("Get Playlist"));
    QPushButton *save = Named<QPushButton>(page, "Button23", QStringLiteral("Save Playlist"));
    QPushButton *view = Named<QPushButton>(page, "Button24", QStringLiteral("View My Site"));
    QPushButton *remove = Named<QPushButton>(page, "Button25", QStringLiteral("Delete Clip"));
    m_play = Named<QPushButton>(page, "Button26", QStringLiteral("Play"));
    m_play->setCheckable(true);
    m_stop = Named<QPushButton>(page, "Button27", QStringLiteral("Stop"));
    QPushButton *add = Named<QPushButton>(page, "Button40", QStringLiteral("Add Clip"));
    auto *g = new QGridLayout(page);
    g->addWidget(AddLabel(page, "Label19", QStringLiteral("Audio Clip List")), 0, 0, 1, 4);
    g->addWidget(m_grid, 1, 0, 1, 4);
    g->addWidget(add, 2, 0);
    g->addWidget(remove, 2, 1);
    g->addWidget(m_play, 2, 2);
    g->addWidget(m_stop, 2, 3);
    g->addWidget(get, 3, 0);
    g->addWidget(save, 3, 1);
    g->addWidget(view, 3, 2);
    g->setRowStretch(1, 1);

    // Every key released in the grid is a change of the list.
    WatchEvent(m_grid, QEvent::KeyRelease, [this] { m_changed = true; });
    connect(get, &QPushButton::clicked, this, [this] { GetPlaylistFromSite(); });
    connect(save, &QPushButton::clicked, this, [this] {
        SavePlaylistToSite([this](bool ranToEnd) {
            if (ranToEnd)
                GetPlaylistFromSite();
        });
    });
    connect(view, &QPushButton::clicked, this, [this] {
        m_ctx.openWeb(m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder() +
                                        QLatin1Char('/')));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        stop();
        DeleteSelectedClips();
    });
    connect(m_play, &QPushButton::clicked, this, &ClipsPage::play);
    connect(m_stop, &QPushButton::clicked, this, &ClipsPage::stop);
    connect(add, &QPushButton::clicked, this, &ClipsPage::addClip);
}

void ClipsPage::bindGrid()
{
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->clips() : nullptr;
    if (!m)
        return;
    ShowColumns(m_grid, m, m,
                {{"DXCall", "DX Call"}, {"Description", "Description"}, {"Owner", "Source"}});
    if (m->rowCount() > 0)
        MoveGridToRow(m_grid, 0);
}

void ClipsPage::addClip()
{
    if (!m_ctx.db || m_ctx.refusesChange())
        return;
    const QString path = m_ctx.s.openFile(QStringLiteral("Audio Clips"),
                                          QStringLiteral("Image (*.mp3)"), m_ctx.paths.audio());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).size() > kClipMaximum) {
        m_ctx.tell(QStringLiteral("Audio clip file size is limited to 2MB."),
                   QMessageBox::Information);
        return;
    }
    if (!IsMp3File(path)) {
        m_ctx.tellFile(path, QStringLiteral(" is no MP3 clip. The site plays MP3 clips only."),
                       QMessageBox::Information);
        return;
    }
    const QString result = m_ctx.s.describeClip();
    emit descriptionClosed();
    if (result.size() <= 1)
        return;
    const QStringList parts = result.split(QLatin1Char('|'));
    if (parts.size() < 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return;
    PlaylistRow row;
    row.owner = m_ctx.client.access().accountCall.toUpper();
    row.dxCall = parts.at(0);
    row.description = parts.at(1);
    row.audioUrl = path;
    row.link = m_ctx.client.access().host;
    if (const std::optional<qint64> added = m_ctx.db->addClip(row))
        MoveGridToRow(m_grid, PlaylistDatabase::rowOf(m_ctx.db->clips(), *added));
}

void ClipsPage::play()
{
    m_ctx.setStatus(QStringLiteral("Streaming..."));
    m_ctx.setProgress(0);
    emit stopRecording();
    m_stop->setEnabled(true);
    m_ctx.s.player().stop();
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->clips() : nullptr;
    const QModelIndex current = m_grid->currentIndex();
    if (!m || !current.isValid())
        return;
    const QString url = m->record(current.row()).value(QStringLiteral("AudioURL")).toString();
    m_ctx.s.player().play(IsLocalClip(url) ? QUrl::fromLocalFile(url)
                                           : QUrl(m_ctx.client.access().siteUrl(url)));
}

void ClipsPage::stop()
{
    m_ctx.s.player().stop();
    m_stop->setEnabled(false);
    m_play->setChecked(false);
}

void ClipsPage::playbackEnded()
{
    m_stop->setEnabled(false);
    m_play->setChecked(false);
}

void ClipsPage::DeleteSelectedClips()
{
    if (m_ctx.refusesChange())
        return;
    m_changed = true;
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->clips() : nullptr;
    if (!m)
        return;
    const std::optional<QList<int>> rows = ConfirmDeletion(m_ctx, m_grid, QStringLiteral("clip"));
    if (!rows || rows->isEmpty())
        return;
    m_grid->setFocus();
    const BusyPointer busy;
    QList<qint64> ids;
    for (const int row : *rows) {
        const QString url = m->record(row).value(QStringLiteral("AudioURL")).toString();
        // Only a clip already on the site is deleted there at the next save.
        if (!IsLocalClip(url) && !url.isEmpty())
            m_deleted << url;
        ids << PlaylistDatabase::idOf(m, row);
    }
    for (const qint64 id : std::as_const(ids))
        m_ctx.db->deleteClip(id);
    m->select();
}

void ClipsPage::GetPlaylistFromSite(std::function<void()> done)
{
    const auto finish = Told(std::move(done));
    if (!m_ctx.beginTransfer()) {
        finish();
        return;
    }
    m_ctx.setStatus(QStringLiteral("Downloading..."));
    const auto read = [this, finish](const QString &text) {
        m_ctx.end();
        // Only a playlist that reads replaces the list; an error page does not.
        const std::optional<QList<PlaylistRow>> rows =
            text.contains(QLatin1Char('<')) ? ReadPlaylist(text) : std::nullopt;
        if (!rows) {
            DebugTrace(QStringLiteral("Get Playlist: ") + text.left(300));
            m_ctx.setProgress(0);
            m_ctx.internetError(QStringLiteral("Error downloading, please try again..."));
            m_ctx.setStatus(QStringLiteral("Error"));
            finish();
            return;
        }
        m_ctx.setStatus(QStringLiteral("Done"));
        m_ctx.db->replaceClips(*rows);
        m_deleted.clear();
        if (m_ctx.db->clips()->rowCount() > 0)
            MoveGridToRow(m_grid, 0);
        finish();
    };
    m_ctx.client.GetSiteText(QStringLiteral("audioPlayer.xml"), [this, read](const QString &text) {
        if (text.contains(QLatin1Char('<'))) {
            read(text);
            return;
        }
        m_ctx.client.GetSiteText(QStringLiteral("audioPlayer.xml"), read);
    });
}

void ClipsPage::SavePlaylistToSite(std::function<void(bool)> done)
{
    const auto finish = Told(std::move(done));
    if (!m_ctx.beginTransfer()) {
        finish(false);
        return;
    }
    m_changed = false;
    const QList<PlaylistRow> rows = m_ctx.db->clipRows();
    const SiteAccess &a = m_ctx.client.access();
    QString error;
    const std::optional<PlayerFiles> files =
        rows.isEmpty() ? std::optional<PlayerFiles>(IntroPlayerFiles(a.accountCall, a.host))
                       : ClipsPlayerFiles(rows, a.accountCall, a.host, &error);
    if (!files) {
        m_ctx.end();
        m_ctx.tell(error, QMessageBox::NoIcon);
        finish(false);
        return;
    }
    if (!WritePlayerFiles(m_ctx.paths.audio(), *files, &error) ||
        !CopyFileOver(m_ctx.paths.audioFile(QStringLiteral("18-1.xml")),
                      m_ctx.paths.audioFile(QStringLiteral("audioplayer.php")))) {
        m_ctx.end();
        m_ctx.tell(QStringLiteral("The player files cannot be written: ") + error,
                   QMessageBox::Warning);
        finish(false);
        return;
    }
    uploadPlayerFiles({QStringLiteral("audioPlayer05.xml"), QStringLiteral("audioPlayer.xml"),
                       QStringLiteral("audioplayer.php")},
                      finish);
}

void ClipsPage::uploadPlayerFiles(QStringList files, std::function<void(bool)> finish)
{
    if (files.isEmpty()) {
        const SiteAccess &a = m_ctx.client.access();
        for (const QString &clip : std::as_const(m_deleted))
            m_ctx.s.postMessage(DeleteClipAddress(a.host, clip, a.accountCall));
        uploadNewClips(m_ctx.db->clipIds(), finish);
        return;
    }
    const QString name = files.takeFirst();
    m_ctx.uploadFile(m_ctx.paths.audioFile(name), QString(),
                     [this, name, files, finish](int result) {
                         if (result > 0) {
                             m_ctx.end();
                             m_ctx.internetError(name == QLatin1String("audioPlayer.xml")
                                                     ? QStringLiteral("upload to host failed")
                                                     : QStringLiteral("Upload to host failed"));
                             DebugTrace(QStringLiteral("Save Playlist: the upload of ") + name +
                                        QStringLiteral(" failed"));
                             finish(false);
                             return;
                         }
                         uploadPlayerFiles(files, finish);
                     });
}

void ClipsPage::uploadNewClips(QList<qint64> ids, std::function<void(bool)> finish)
{
    const QList<PlaylistRow> rows = m_ctx.db->clipRows();
    const QList<qint64> all = m_ctx.db->clipIds();
    while (!ids.isEmpty()) {
        const qint64 id = ids.takeFirst();
        const qsizetype at = all.indexOf(id);
        if (at < 0 || !IsLocalClip(rows.at(at).audioUrl))
            continue;
        const QString local = rows.at(at).audioUrl;
        m_ctx.uploadFile(
            local, QStringLiteral("audio"), [this, id, local, ids, finish](int result) {
                // A clip that did not go up keeps its path for the next save.
                if (result == 0)
                    m_ctx.db->setClipUrl(id, QStringLiteral("audio/") + FileNamePart(local));
                uploadNewClips(ids, finish);
            });
        return;
    }
    m_ctx.db->clips()->select();
    m_ctx.setStatus(QStringLiteral("Done"));
    m_ctx.end();
    if (m_ctx.db->clips()->rowCount() > 0)
        MoveGridToRow(m_grid, 0);
    finish(true);
}

} // namespace velorin::website
