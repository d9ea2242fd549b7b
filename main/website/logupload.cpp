/*
 * Cuts a logbook ZIP into numbered parts, sends them to the station's site one after another and
 * shows the progress in a dialog. start() splits the ZIP in a client job, sendPart() sends one
 * part and calls itself from the answer for the next, and end() reports the outcome. Dialog26
 * drives this with start() and cancel() and follows it through the progress and finished signals.
 * Two flags carry the state between the callbacks: one says that a run is open, the other that a
 * cancel was asked for, which the next callback turns into the Cancelled ending.
 */
#include "main/website/logupload.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/website/dialogcontrols.h"
#include "main/website/siteclient.h"
#include "main/website/stationweb/sitetexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace velorin::website {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kLightRed(255, 128, 128);

// Maps the percent of one part to the percent of the whole run, counting the parts before it as
// complete. Part 2 of 4 at 50 gives (100 + 50) / 4 = 37.5, rounded to 38. Zero parts gives 0
// instead of a division by zero.
int PercentOf(int part, int percent, int parts)
{
    return parts > 0 ? int(std::lround(((part - 1) * 100.0 + percent) / parts)) : 0;
}

} // namespace

// Keeps a reference to the client, which therefore has to outlive this object.
LogBackupUpload::LogBackupUpload(SiteClient &client, QString zipPath, QObject *parent)
    : QObject(parent), m_client(client), m_zip(std::move(zipPath))
{}

// "/backup/MyLog.ZIP" and part 2 give "mylog.zip.2"; the local part keeps its case, only the
// remote name is lowered.
QString LogBackupUpload::RemotePartName(const QString &zipPath, int part)
{
    return QFileInfo(zipPath).fileName().toLower() + QLatin1Char('.') + QString::number(part);
}

void LogBackupUpload::DeleteLocalParts(const QString &zipPath)
{
    // A part that cannot be removed does not hold the loop up, because n advances either way.
    for (int n = 1;; ++n) {
        const QString part = zipPath + QLatin1Char('.') + QString::number(n);
        if (!QFile::exists(part))
            break;
        QFile::remove(part);
    }
}

// A call during a run is ignored. The outcome arrives later through finished, not from this call.
void LogBackupUpload::start()
{
    if (m_running)
        return;
    m_running = true;
    m_cancel = false;
    m_parts = 0;
    // The job captures this copy and not the object, so the splitting touches no member.
    const QString zip = m_zip;
    m_client.run<int>(
        [zip](const SiteClient::Job &) {
            // Parts left by an earlier run go first; a longer old set would otherwise leave its
            // higher numbers beside the new one.
            DeleteLocalParts(zip);
            return SplitFileIntoParts(zip, kPartSize);
        },
        [this](int parts) {
            m_parts = parts;
            if (parts < 1) {
                TraceAlways(QStringLiteral("Backup error for file: ") + m_zip);
                end(Ending::Error,
                    QStringLiteral("The log file was not uploaded because of an error, check ") +
                        QDir::toNativeSeparators(globals().DataPath +
                                                 QStringLiteral("/Logs/vllog.txt")) +
                        QLatin1Char('.'));
                return;
            }
            DebugTrace(QStringLiteral("Backup upload: ") + QString::number(parts) +
                       QStringLiteral(" chunks"));
            DebugTrace(QStringLiteral("Backup path: ") + m_zip);
            sendPart(1);
        });
}

// Sends part n and, once it has arrived, goes on to n + 1, so one part is under way at a time.
void LogBackupUpload::sendPart(int n)
{
    // Catches a cancel that came while the ZIP was still being split, before anything is sent.
    if (m_cancel) {
        end(Ending::Cancelled);
        return;
    }
    // The relay limits the progress connection to this part. Without its deletion in the answer,
    // the handlers of earlier parts would go on reporting with their old n.
    auto *relay = new QObject(this);
    connect(&m_client, &SiteClient::progress, relay, [this, n](int p) {
        // Reports queued before a cancel arrive after it: they are stale.
        const int value = PercentOf(n, p, m_parts);
        if (value > 0 && !m_cancel)
            emit progress(value);
    });
    m_client.UploadSiteFileHttp(
        m_zip + QLatin1Char('.') + QString::number(n), QStringLiteral("log"),
        [this, n, relay](const SiteAnswer &answer) {
            delete relay;
            // Asked before the refusal, so that a transfer broken off by cancel() ends as
            // Cancelled and not as an error.
            if (m_cancel) {
                end(Ending::Cancelled);
                return;
            }
            if (const std::optional<QString> refusal = SiteUploadRefusal(answer)) {
                const QString &why = *refusal;
                DebugTrace(QStringLiteral("Sendfile error: part ") + QString::number(n) +
                           QStringLiteral(": ") + why);
                DeleteLocalParts(m_zip);
                end(Ending::Error, QStringLiteral("Part ") + QString::number(n) +
                                       QStringLiteral(" of the log backup did not reach your "
                                                      "Live site (") +
                                       why + QStringLiteral(")."));
                return;
            }
            // With three parts the bar steps to 33, 67 and 100 here, even if the client reported
            // no progress in between.
            emit progress(PercentOf(n, 100, m_parts));
            if (n < m_parts) {
                sendPart(n + 1);
                return;
            }
            DebugTrace(QStringLiteral("Backup 2 returned: 1 chunks = ") +
                       QString::number(m_parts + 1));
            DeleteLocalParts(m_zip);
            const SiteAccess &a = m_client.access();
            // After three parts of "MyLog.zip" this names "mylog.zip.4", the form RemotePartName()
            // gives for a ".zip" file.
            const QString stale = QFileInfo(m_zip).completeBaseName().toLower() +
                                  QStringLiteral(".zip.") + QString::number(m_parts + 1);
            const QString address =
                a.url(QLatin1Char('/') + stationweb::FormEncode(a.folder()) +
                      QStringLiteral("/up_file.php?fol=log&del=2&uid=") +
                      stationweb::FormEncode(a.accountCall) + QStringLiteral("&uploaded=") +
                      stationweb::FormEncode(stale) + QStringLiteral("&sn=") +
                      stationweb::FormEncode(a.installationId));
            // A failed deletion is only traced: the parts of this backup have all arrived, so the
            // run still ends as Done.
            m_client.Get(address, [this](const SiteAnswer &deleted) {
                if (!deleted.ok)
                    DebugTrace(QStringLiteral("Deletefile error: ") + deleted.error);
                end(Ending::Done);
            });
        },
        RemotePartName(m_zip, n));
}

void LogBackupUpload::cancel()
{
    if (!m_running)
        return;
    // The flag is set before the client is stopped, so an answer caused by the stop already finds
    // it.
    m_cancel = true;
    m_client.cancel();
}

void LogBackupUpload::end(Ending ending, const QString &message)
{
    // Cleared before the signal, so that a slot sees running() as false and may start again.
    m_running = false;
    emit finished(ending, message);
}

Dialog26::Dialog26(SiteClient &client, const QString &zipPath, bool automatic, QWidget *parent)
    : QDialog(parent), m_upload(new LogBackupUpload(client, zipPath, this)), m_automatic(automatic)
{
    setObjectName(QStringLiteral("Dialog26"));
    setWindowTitle(QStringLiteral("Upload Log to VelorinLive"));
    m_label = NamedChild<QLabel>("Label1", "Upload your Logbook to VelorinLive?", this);
    m_bar = EmptyBar(this, "akProgressBar1");
    m_bar->setTextVisible(true);
    // An empty format hides the percentage; setBar() supplies the text later.
    m_bar->setFormat(QString());
    m_uploadButton = NamedChild<QPushButton>("Button1", "Upload", this);
    m_cancelButton = NamedChild<QPushButton>("Button2", "Cancel", this);
    m_cancelButton->setEnabled(false);
    m_exitButton = NamedChild<QPushButton>("Button3", "Exit", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_uploadButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    connect(m_uploadButton, &QPushButton::clicked, this, &Dialog26::upload);
    connect(m_cancelButton, &QPushButton::clicked, this, &Dialog26::cancelUpload);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_upload, &LogBackupUpload::progress, this, [this](int p) { m_bar->setValue(p); });
    connect(m_upload, &LogBackupUpload::finished, this, &Dialog26::ended);
    if (m_automatic) {
        m_label->setText(QStringLiteral("Uploading log backup to your Live site..."));
        m_uploadButton->hide();
        m_cancelButton->hide();
        m_exitButton->hide();
    }
}

QString Dialog26::barText() const
{
    return m_bar->format();
}

void Dialog26::message(int icon, const QString &text)
{
    // open() returns at once, so ended() goes on while the box is still showing.
    auto *box = NewProgramBox(this, QMessageBox::Icon(icon), QStringLiteral("Velorin"), text);
    box->open();
}

void Dialog26::setBar(int value, const QColor &back, const QColor &bar, const QString &text)
{
    QPalette p = m_bar->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Highlight, bar);
    m_bar->setPalette(p);
    m_bar->setValue(value);
    m_bar->setFormat(text);
}

void Dialog26::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; m_started, set by upload(), keeps a second show from
    // uploading again.
    if (m_automatic && !m_started)
        upload();
}

void Dialog26::reject()
{
    // The title bar's close box or Escape while parts are on their way
    // cancels first; the automatic upload shows no Cancel and is not
    // cancelled either: it closes itself at its end.
    if (m_upload->running()) {
        if (!m_automatic)
            cancelUpload();
        return;
    }
    QDialog::reject();
}

void Dialog26::upload()
{
    if (m_upload->running())
        return;
    m_started = true;
    m_exitButton->setEnabled(false);
    m_uploadButton->setEnabled(false);
    m_cancelButton->setEnabled(true);
    setBar(0, palette().color(QPalette::Button), kTeal, QString());
    m_upload->start();
}

void Dialog26::cancelUpload()
{
    if (!m_upload->running())
        return;
    m_cancelButton->setEnabled(false);
    // Written before cancel(), so that the final text from ended() always comes after it.
    setBar(0, kLightRed, kLightRed, QStringLiteral("Cancelling Upload..."));
    m_upload->cancel();
}

// Restores the buttons for another try, then shows the ending. Cancelled and Error return early,
// so only Done can close the automatic dialog.
void Dialog26::ended(LogBackupUpload::Ending ending, const QString &text)
{
    m_cancelButton->setEnabled(false);
    m_exitButton->setEnabled(true);
    m_uploadButton->setEnabled(true);
    switch (ending) {
    case LogBackupUpload::Ending::Cancelled:
        setBar(0, kLightRed, kLightRed, QStringLiteral("Upload Cancelled"));
        message(QMessageBox::Critical, QStringLiteral("Cancelled Backup cannot be restored."));
        return;
    case LogBackupUpload::Ending::Error:
        setBar(100, kLightRed, kLightRed, QStringLiteral("Error"));
        // Even the automatic upload stays open to say what went wrong.
        m_exitButton->show();
        message(QMessageBox::Warning, text);
        return;
    case LogBackupUpload::Ending::Done:
        setBar(100, kLightRed, kLightRed, QStringLiteral("Done"));
        break;
    }
    if (m_automatic)
        accept();
}

} // namespace velorin::website
