/*
 * Shows the modal window in which the operator edits the LoTW account and fetches a confirmations
 * report. The constructor fills the boxes from LoTW.ini, and OK locks them and starts a download
 * that answers later through a callback. A failure leaves the window open for another try, while a
 * success saves the account, keeps the report's path and accepts. Closing by either button passes
 * through done, which calls off the download and drops the path unless the dialog was accepted.
 * The free function at the end ties the window to the callsign control and returns the path once
 * the window has closed.
 */
#include "main/logbook/import/lotwdownloadwindow.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/namedchild.h"
#include "main/logbook/import/messagebox.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace velorin {

Form92::Form92(Globals &g, std::unique_ptr<Download> download, QWidget *parent)
    : QDialog(parent), m_g(g), m_download(std::move(download))
{
    // ok and done use the download without a null check, so the caller has to pass one.
    Q_ASSERT(m_download);
    setObjectName(QStringLiteral("Form92"));
    setWindowTitle(QStringLiteral("LoTW Download"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("LoTW Download Settings"), this);
    auto *form = new QFormLayout(frame);
    // Each box with its label beside it and its note above it, the note
    // shown whatever the box holds.
    const auto box = [&](QLineEdit *&edit, const char *name, const char *label, const char *note) {
        auto *field = new QWidget(frame);
        auto *column = new QVBoxLayout(field);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        auto *hint = new QLabel(QLatin1String(note), field);
        hint->setObjectName(QLatin1String(name) + QStringLiteral("Note"));
        // The reference parameter binds to the member pointer itself, so each call below sets one
        // of Text1 to Text4.
        edit = NamedChild<QLineEdit>(name, field);
        column->addWidget(hint);
        column->addWidget(edit);
        form->addRow(QLatin1String(label), field);
    };
    // The rows stand in the order of these calls, which puts Text4 above Text3.
    box(Text1, "Text1", "User Name", "Usually your present call");
    box(Text2, "Text2", "Password", "Assigned by ARRL");
    box(Text4, "Text4", "Callsign Used", "Call I was using");
    box(Text3, "Text3", "QSL Start Date", "YYYY-MM-DD");
    Text2->setEchoMode(QLineEdit::Password);
    layout->addWidget(frame);
    auto *progress = new QGroupBox(QStringLiteral("Download Progress"), this);
    auto *pl = new QVBoxLayout(progress);
    ProgressBar1 = NamedChild<QProgressBar>("ProgressBar1", progress);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    pl->addWidget(ProgressBar1);
    layout->addWidget(progress);
    auto *buttons = new QHBoxLayout;
    Command1 = NamedChild<QPushButton>("Command1", "OK", this);
    Command2 = NamedChild<QPushButton>("Command2", "Cancel", this);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);

    // textEdited comes from typing only, not from setText, so putting the capitals back does not
    // start this slot again.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString &text) {
        Text1->setText(text.toUpper());
        Text1->setCursorPosition(Text1->text().size());
    });
    // OK goes to ok, not to accept: the window must stay open until the report has come in.
    connect(Command1, &QPushButton::clicked, this, &Form92::ok);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    messageBox = VelorinMessageBox(this);

    const QString ini = LotwIniPath(g.DataPath);
    DebugTrace(QStringLiteral("LoTW.ini for Import: ") + ini);
    const LotwAccount a = ReadLotwAccount(ini);
    // Capitals are made here as well, because setText does not emit textEdited.
    Text1->setText(a.user.toUpper());
    Text2->setText(a.password);
    Text3->setText(a.startDate);
    Text4->setText(a.call);
    m_option = a.option;
}

void Form92::setDownloading(bool running)
{
    // Activity, not a percentage.
    ProgressBar1->setRange(0, running ? 0 : 100);
}

void Form92::ok()
{
    // One download at a time: a second OK while the report comes in would
    // write over the first run's file.
    if (m_downloading)
        return;
    m_report.clear();
    const QString user = Text1->text();
    const QString start = Text3->text();
    const QString call = Text4->text();
    // User N0CALL, start 2024-01-01 and call N0CALL/P give LoTWN0CALL2024-01-01N0CALL-P.adi. A
    // slash in the call would read as a folder separator; it is replaced in a copy, so the
    // download still gets the call as typed.
    const QString file = QStringLiteral("LoTW") + user + start +
                         QString(call).replace(QLatin1Char('/'), QLatin1Char('-')) +
                         QStringLiteral(".adi");
    // The flag, the locked boxes and the pointer are all set before the download starts, so that
    // an answer arriving at once finds them in place and can undo them.
    m_downloading = true;
    Command1->setEnabled(false);
    // downloaded reads the boxes again to save the account; locked, they still hold what was sent.
    for (QLineEdit *box : {Text1, Text2, Text3, Text4})
        box->setEnabled(false);
    setDownloading(true);
    // The busy pointer while the control fetches; Cancel stays within reach.
    setCursor(Qt::BusyCursor);
    // The answer may come after the window is gone. The QPointer is null by then, and the answer
    // is dropped.
    m_download->download(user, Text2->text(), start, file, call,
                         [self = QPointer<Form92>(this)](qint32 result, const QString &saved) {
                             if (self)
                                 self->downloaded(result, saved);
                         });
}

void Form92::downloaded(qint32 result, const QString &file)
{
    // Everything ok locked is released before any message appears, for failure and success alike.
    m_downloading = false;
    unsetCursor();
    Command1->setEnabled(true);
    for (QLineEdit *box : {Text1, Text2, Text3, Text4})
        box->setEnabled(true);
    setDownloading(false);
    const QString user = Text1->text();
    const QString start = Text3->text();
    const QString call = Text4->text();
    // Only 1 is a failure; any other result goes on to the save below.
    if (result == 1) {
        const int answer =
            messageBox(QStringLiteral("Velorin encountered an LoTW download error, display error?"),
                       QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Ok) {
            // The report's older place is still looked at.
            QString report = m_g.DataPath + QStringLiteral("/Logs/ImportError.txt");
            if (!QFileInfo::exists(report))
                report = m_g.DataPath + QStringLiteral("/pellum/ImportError.txt");
            if (!QFileInfo::exists(report))
                messageBox(QStringLiteral("Error report not found."), QMessageBox::Information,
                           QMessageBox::Ok);
            else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(report)))
                messageBox(QStringLiteral("No program to show the error report was found."),
                           QMessageBox::Warning, QMessageBox::Ok);
        }
        // The window stays open with its boxes filled, so the operator can correct an entry and
        // press OK again.
        return;
    }
    // The option stays empty here, since SaveLotwAccount writes a value of its own for it. The
    // password alone is not trimmed, as blanks may belong to it.
    LotwAccount a;
    a.user = user.trimmed();
    a.password = Text2->text();
    a.startDate = start.trimmed();
    a.call = call.trimmed();
    // A failed save only warns: the report has already been fetched and is still handed over.
    if (!SaveLotwAccount(LotwIniPath(m_g.DataPath), a))
        messageBox(QStringLiteral("The LoTW account could not be saved (the password is only "
                                  "stored protected)."),
                   QMessageBox::Warning, QMessageBox::Ok);
    // Set before accept, which runs done; an accepted result leaves the path in place.
    m_report = file;
    accept();
}

void Form92::done(int result)
{
    // The cancel also goes out after a finished download, because accept ends here too.
    m_download->cancelDownload();
    unsetCursor();
    if (result != QDialog::Accepted)
        m_report.clear();
    QDialog::done(result);
}

namespace {

// The download through the callsign control.
class PellumDownload final : public Form92::Download
{
public:
    explicit PellumDownload(calldata::PellumControl &pellum) : m_pellum(pellum) {}
    void download(const QString &user, const QString &password, const QString &startDate,
                  const QString &file, const QString &call,
                  std::function<void(qint32 result, const QString &file)> done) override
    {
        m_pellum.GetLoTWLater(user, password, startDate, file, call, std::move(done));
    }
    void cancelDownload() override { m_pellum.CancelLoTWImport(); }

private:
    // Borrowed, not owned: the control has to outlive the window that holds this adapter.
    calldata::PellumControl &m_pellum;
};

} // namespace

QString DownloadLotwReport(Globals &g, calldata::PellumControl *pellum, QWidget *parent)
{
    // Without a control nothing can be fetched, and the empty path tells the caller there is
    // nothing to import.
    if (!pellum)
        return {};
    Form92 download(g, std::make_unique<PellumDownload>(*pellum), parent);
    // With the window as context object the connection ends when the window is destroyed, so the
    // captured reference is not used after that.
    QObject::connect(pellum, &calldata::PellumControl::LoTWDownloadStatus, &download,
                     [&download](qint32 percent) { download.setDownloading(percent == 100); });
    download.exec();
    // Read after exec returns and before the local window is destroyed.
    return download.reportPath();
}

} // namespace velorin
