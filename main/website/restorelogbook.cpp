/*
 * Asks the site how many parts a logbook backup has, downloads them one after another into one
 * temporary file, and renames that to the ZIP once it opens as an archive. A LogRestoreDownload
 * run goes from start() through ask(), which may repeat for further spellings of the name, to
 * download() and end(). The spelling that got a count stays in m_name and names both the parts on
 * the site and the target file. Dialog27 starts and cancels the run, shows its progress and
 * result, and leaves in m_restoreFrom whether a restore is to follow.
 */
#include "main/website/restorelogbook.h"

#include "main/core/conversions.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/website/dialogcontrols.h"
#include "main/website/siteclient.h"
#include "main/website/stationweb/sitetexts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <zip.h>

namespace velorin::website {

namespace {

// Begins with a blank line because it is appended to a reason that already ends its own sentence
// or bracket.
const QLatin1String kNotDownloaded("\r\n\r\nThe file was not downloaded.");

// What the download job hands to its completion callback. Failed is the default, so an early
// return in the job needs to set just the message.
struct PartsResult
{
    LogRestoreDownload::Outcome outcome = LogRestoreDownload::Outcome::Failed;
    QString message;
};

} // namespace

// Only the last suffix is dropped: "My.Log.mdb" gives "My.Log.zip", or with variants "my.log.zip"
// twice, the proper-case form and "MY.LOG.zip". The extension itself stays in lower case in each
// of them.
QStringList PartCountNames(const QString &logbookPath, bool nameVariants)
{
    const QString base = QFileInfo(logbookPath).completeBaseName();
    const QString zip = base + QStringLiteral(".zip");
    if (!nameVariants)
        return {zip};
    return {zip.toLower(), zip.toLower(), ToProperCase(base) + QStringLiteral(".zip"),
            base.toUpper() + QStringLiteral(".zip")};
}

// " 12\r\n" gives 12 and "0" gives 0, while an empty text, "-1", "12 parts" or a number too large
// for an int gives nothing. The plus sign needs its own test because toInt would take "+3" as 3.
std::optional<int> PartCountOf(const QString &answer)
{
    const QString t = answer.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0 || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return n;
}

bool ZipOpens(const QString &path)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip apply stricter consistency checks while opening, so a wrongly
    // joined file is more likely to be refused here than during the restore.
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return false;
    // An archive without entries counts as unreadable. The count has to be taken first, as
    // zip_discard frees the handle; it also closes without writing anything to the file.
    const bool any = zip_get_num_entries(archive, 0) > 0;
    zip_discard(archive);
    return any;
}

// The client is held by reference and must outlive this object.
LogRestoreDownload::LogRestoreDownload(SiteClient &client, QString logbookPath,
                                       QString backupFolder, QObject *parent)
    : QObject(parent), m_client(client), m_logbook(std::move(logbookPath)),
      m_folder(std::move(backupFolder))
{}

QString LogRestoreDownload::target() const
{
    return QDir(m_folder).filePath(m_name);
}

void LogRestoreDownload::start(bool nameVariants)
{
    // A second start during a run is ignored, since it would replace the names and answers that
    // the pending request's handler still uses.
    if (m_running)
        return;
    m_running = true;
    m_names = PartCountNames(m_logbook, nameVariants);
    // m_askError needs no reset: it is read only when a name of this run got no answer, and that
    // failure has set it anew.
    m_answered.clear();
    ask(0);
}

// Asks for one name and decides in the answer's handler what follows, so the next name is asked
// for only after the previous one has been dealt with.
void LogRestoreDownload::ask(int index)
{
    // Set before the request, so that the name in m_name is the one a positive count belongs to.
    m_name = m_names.at(index);
    const SiteAccess &a = m_client.access();
    const QString address =
        a.url(QStringLiteral("/programs/CountFiles.php?fname=") + stationweb::FormEncode(m_name) +
              QStringLiteral("&callsign=") + stationweb::FormEncode(a.folder()));
    m_client.Get(address, [this, index, address](const SiteAnswer &answer) {
        if (answer.cancelled) {
            end(Outcome::Cancelled, {});
            return;
        }
        if (answer.ok)
            m_answered.insert(m_name);
        else
            m_askError = answer.error;
        const std::optional<int> parsed = PartCountOf(answer.text());
        if (!parsed)
            DebugTrace(QStringLiteral("Part count is no number: ") +
                       (answer.ok ? answer.text().left(80) : answer.error));
        // An unreadable answer or a failed request is treated like 0 and leads on to the next
        // name; the two are told apart only after the last one.
        const int count = parsed.value_or(0);
        if (count == 0 && index + 1 < m_names.size()) {
            ask(index + 1);
            return;
        }
        DebugTrace(address + QLatin1Char(' ') + QString::number(count));
        // Since m_answered is a set of names, a spelling asked for twice counts as answered if
        // either request succeeded. NotFound is therefore reported only when each spelling had an
        // answer.
        if (count == 0) {
            // A name the site never answered for may still be there.
            const auto unasked =
                std::find_if(m_names.cbegin(), m_names.cend(),
                             [this](const QString &n) { return !m_answered.contains(n); });
            if (unasked != m_names.cend())
                end(Outcome::Failed, QStringLiteral("The Live site could not be asked for ") +
                                         *unasked + QStringLiteral(" (") + m_askError +
                                         QLatin1Char(')') + kNotDownloaded);
            else
                end(Outcome::NotFound,
                    m_name + QStringLiteral(" was not found in your Sendora backup folder."));
            return;
        }
        // The count comes from the site, so it is bounded before any loop runs on it: 256 parts
        // are accepted, 257 are not.
        if (count > kMaxParts) {
            end(Outcome::Failed, QStringLiteral("The Live site names ") + QString::number(count) +
                                     QStringLiteral(" parts for ") + m_name +
                                     QStringLiteral(", more than a log backup has.") +
                                     kNotDownloaded);
            return;
        }
        download(count);
    });
}

void LogRestoreDownload::download(int parts)
{
    // The job runs on another thread, so it gets copies of all it needs and does not touch this
    // object's members.
    const QString name = m_name;
    const QString folder = m_folder;
    const QString target = this->target();
    std::function<qint64(const QString &)> space = freeSpace;
    // Calling an empty std::function would throw, hence the default that asks the disk itself.
    if (!space)
        space = [](const QString &f) { return QStorageInfo(f).bytesAvailable(); };
    m_client.run<PartsResult>(
        [name, folder, target, parts, space](const SiteClient::Job &j) {
            PartsResult r;
            QDir().mkpath(folder);
            // Created in the backup folder itself because the rename at the end cannot move a file
            // to another file system. Until then, each early return lets the object delete the
            // unfinished file.
            QTemporaryFile joined(QDir(folder).filePath(QStringLiteral("restore-XXXXXX.part")));
            if (!joined.open()) {
                r.message = QStringLiteral("The backup folder ") + folder +
                            QStringLiteral(" cannot be written: ") + joined.errorString() +
                            kNotDownloaded;
                return r;
            }
            for (int n = 1; n <= parts; ++n) {
                // A full disk would take the logbook's own writes with it.
                if (space(folder) < kMaxPartBytes + kSpareBytes) {
                    r.message = QStringLiteral("There is not enough free space in ") + folder +
                                QStringLiteral(" for ") + name + QLatin1Char('.') + kNotDownloaded;
                    return r;
                }
                const auto percent = [&j, n, parts](int p) {
                    // Turns one part's percentage into that of the whole: half of part 2 of 4 is
                    // (100 + 50) / 4 = 37.5, reported as 38. Values that round to 0 are not
                    // reported.
                    const int value = int(std::lround(((n - 1) * 100.0 + p) / parts));
                    if (value > 0)
                        j.report(value);
                };
                // The parts are numbered from 1 ("log.zip.1") and share one open file, so they
                // have to be fetched in ascending order.
                const SiteAnswer a =
                    FetchInto(j.access,
                              j.access.siteUrl(QStringLiteral("log/") + name + QLatin1Char('.') +
                                               QString::number(n)),
                              &joined, kMaxPartBytes, j.abort, percent);
                if (a.cancelled) {
                    r.outcome = Outcome::Cancelled;
                    return r;
                }
                if (!a.ok) {
                    r.message = a.httpStatus == 404
                                    ? QStringLiteral("Log backup not found for ") + name +
                                          QStringLiteral(" on Sendora") + kNotDownloaded
                                    : QStringLiteral("Part ") + QString::number(n) +
                                          QStringLiteral(" of ") + name +
                                          QStringLiteral(" could not be downloaded (") + a.error +
                                          QLatin1Char(')') + kNotDownloaded;
                    return r;
                }
            }
            // ZipOpens reads the file by its name and would miss bytes still held in this object's
            // write buffer.
            if (!joined.flush()) {
                r.message = QStringLiteral("The backup folder cannot be written.") + kNotDownloaded;
                return r;
            }
            if (!ZipOpens(joined.fileName())) {
                r.message = QStringLiteral("The parts of ") + name +
                            QStringLiteral(" do not make a readable ZIP file.") + kNotDownloaded;
                return r;
            }
            // Renamed in one step: the earlier file stays until the new one is whole.
            if (std::rename(QFile::encodeName(joined.fileName()).constData(),
                            QFile::encodeName(target).constData()) != 0) {
                r.message = target + QStringLiteral(" cannot be written.") + kNotDownloaded;
                return r;
            }
            // Comes after the rename, so that a failed rename still removes the temporary file;
            // from here on the file lives under the target name.
            joined.setAutoRemove(false);
            r.outcome = Outcome::Downloaded;
            r.message = name + QStringLiteral(" has been downloaded and is ready to unzip.");
            return r;
        },
        [this](PartsResult r) { end(r.outcome, r.message); });
    // Passes the client's progress on as this object's own signal. UniqueConnection keeps a later
    // run from connecting again and reporting each value twice.
    connect(&m_client, &SiteClient::progress, this, &LogRestoreDownload::progress,
            Qt::UniqueConnection);
}

// Only requests the stop: running() stays true until the cancelled answer or job result arrives
// and end() is called.
void LogRestoreDownload::cancel()
{
    if (m_running)
        m_client.cancel();
}

void LogRestoreDownload::end(Outcome outcome, const QString &message)
{
    // Cleared before the signal, so that a slot connected to finished() already sees the run as
    // over and may start another.
    m_running = false;
    emit finished(outcome, message);
}

Dialog27::Dialog27(SiteClient &client, const QString &logbookPath, const QString &backupFolder,
                   QWidget *parent)
    : QDialog(parent), m_download(new LogRestoreDownload(client, logbookPath, backupFolder, this)),
      m_folder(backupFolder)
{
    setObjectName(QStringLiteral("Dialog27"));
    setWindowTitle(QStringLiteral("Restore Logbook"));
    m_local = NamedChild<QRadioButton>("Option1", "Restore log from local ZIP file", this);
    m_local->setChecked(true);
    m_fetch = NamedChild<QRadioButton>("Option2", "Download log ZIP file from Live site", this);
    m_fetchRestore =
        new QRadioButton(QStringLiteral("Download log ZIP file from Live site and restore"), this);
    m_fetchRestore->setObjectName(QStringLiteral("Option3"));
    auto *label = NamedChild<QLabel>("Label1", "Download Progress", this);
    m_bar = EmptyBar(this, "akProgressBar1");
    const DialogButtons buttons = AddOkCancel(this, "OKButton", "CancelButton");
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_local);
    layout->addWidget(m_fetch);
    layout->addWidget(m_fetchRestore);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons.row);
    connect(m_ok, &QPushButton::clicked, this, &Dialog27::ok);
    // Escape and the window's close button reach the same override, so they too cancel a running
    // download first.
    connect(m_cancel, &QPushButton::clicked, this, &Dialog27::reject);
    connect(m_download, &LogRestoreDownload::progress, m_bar, &QProgressBar::setValue);
    connect(m_download, &LogRestoreDownload::finished, this, &Dialog27::finished);
}

// open() returns at once, so whatever must wait for the operator belongs in `then`. It is captured
// by value because the parameter is gone by the time the box closes.
void Dialog27::message(int icon, const QString &text, std::function<void()> then)
{
    auto *box = NewProgramBox(this, QMessageBox::Icon(icon), QStringLiteral("Velorin"), text);
    connect(box, &QMessageBox::finished, this, [then](int) {
        if (then)
            then();
    });
    box->open();
}

void Dialog27::ok()
{
    if (m_download->running())
        return;
    if (m_local->isChecked()) {
        // A null string, not an empty optional: a restore is due, with no starting folder given.
        m_restoreFrom = QString();
        accept();
        return;
    }
    m_restoreAfter = m_fetchRestore->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_local),
                       static_cast<QWidget *>(m_fetch), static_cast<QWidget *>(m_fetchRestore)})
        w->setEnabled(false);
    // The download runs beside the dialog, whose bar shows it and whose
    // Cancel stops it.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The name variants are asked for only when nothing is to be restored afterwards. The busy
    // cursor is set before the start because finished() takes it off again, and Qt keeps override
    // cursors on a stack.
    m_download->start(!m_restoreAfter);
}

void Dialog27::reject()
{
    if (m_download->running()) {
        m_download->cancel();
        return; // closes once the download has stopped
    }
    QDialog::reject();
}

// Apart from a cancelled run, each outcome closes the dialog with accept() once its message is
// closed, even a failure. The caller must therefore look at restoreFrom(), not at the dialog's
// result, to know whether to restore.
void Dialog27::finished(LogRestoreDownload::Outcome outcome, const QString &text)
{
    QApplication::restoreOverrideCursor();
    switch (outcome) {
    case LogRestoreDownload::Outcome::Cancelled:
        QDialog::reject();
        return;
    case LogRestoreDownload::Outcome::Downloaded:
        message(QMessageBox::NoIcon, text, [this] {
            // Without this choice m_restoreFrom stays unset and the ZIP is just left in the
            // folder.
            if (m_restoreAfter)
                m_restoreFrom = m_folder;
            accept();
        });
        return;
    case LogRestoreDownload::Outcome::NotFound:
        message(QMessageBox::NoIcon, text, [this] { accept(); });
        return;
    case LogRestoreDownload::Outcome::Failed:
        message(QMessageBox::Information, text, [this] { accept(); });
        return;
    }
}

} // namespace velorin::website
