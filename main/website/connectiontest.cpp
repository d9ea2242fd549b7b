/*
 * Runs two connection tests from a small window and writes what happens into its read-only log. A
 * click starts testAccount or testSite, which locks the test buttons through setRunning, replaces
 * the log's text, sends one request through the shared SiteClient and returns. The answer arrives
 * later in a callback, which appends the result, unlocks the buttons and emits testEnded as its
 * last act. If the test file cannot be written, no request goes out, but the same unlocking and
 * signal still follow. AccountTestReport turns the upload's answer into text and needs no window.
 */
#include "main/website/connectiontest.h"

#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/website/dialogcontrols.h"
#include "main/website/siteclient.h"

#include "platform/privatefile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

namespace velorin::website {

namespace {

const QString kBreak = QStringLiteral("\n");

// A short, one-line look at an answer that is no code.
QString Glimpse(const QByteArray &body)
{
    // The cut at 200 bytes comes before the decoding, so it can split a multi-byte character and
    // leave a replacement mark at the end. simplified() folds line breaks and runs of blanks into
    // single spaces, so a body of white space also reads "(empty)".
    QString t = QString::fromUtf8(body.left(200)).simplified();
    return t.isEmpty() ? QStringLiteral("(empty)") : t;
}

} // namespace

QString AccountTestReport(const SiteAnswer &answer)
{
    // The body is read as a result code only after the transfer itself has succeeded; otherwise
    // the client's own error text explains the failure.
    if (!answer.ok) {
        const int code = answer.httpStatus == 404 ? 100 : kUploadNoAnswer;
        return SiteUploadResultText(code) + kBreak + kBreak + answer.error;
    }
    const std::optional<int> code = SiteUploadCode(answer.body);
    if (!code)
        return QStringLiteral("The Live site's answer is no result code.") + kBreak + kBreak +
               Glimpse(answer.body);
    // Zero is the one code reported without its number. A code of 7 gives its text, a blank line
    // and "Result code 7".
    if (*code == 0)
        return SiteUploadResultText(0);
    return SiteUploadResultText(*code) + kBreak + kBreak + QStringLiteral("Result code ") +
           QString::number(*code);
}

// The window owns the account source but only refers to the client, which must outlive it. The
// source may be null: setRunning then leaves the client's access as it is.
Form97::Form97(SiteClient &client, std::unique_ptr<const SiteAccessSource> account,
               const QString &localSiteFolder, QWidget *parent)
    : QWidget(parent), m_client(client), m_account(std::move(account)), m_folder(localSiteFolder)
{
    setObjectName(QStringLiteral("Form97"));
    setWindowTitle(QStringLiteral("VelorinLive Connection Test"));
    resize(431, 273); // 6465 x 4100 twips
    auto *caption = NamedChild<QLabel>("Label1", "Test Log", this);
    m_log = Named<QPlainTextEdit>(this, "Text1");
    m_log->setReadOnly(true);
    m_log->setPlainText(QStringLiteral("Press Test Account to check your VelorinLive account, "
                                       "Test Site to time the site's answer."));
    m_accountButton = NamedChild<QPushButton>("Button2", "Test Account", this);
    m_site = NamedChild<QPushButton>("Button4", "Test Site", this);
    m_copy = NamedChild<QPushButton>("Button3", "Copy Log to Clipboard", this);
    m_exit = NamedChild<QPushButton>("Button1", "Exit", this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_accountButton, m_site, m_copy, m_exit})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_log);
    layout->addLayout(buttons);
    connect(m_accountButton, &QPushButton::clicked, this, &Form97::testAccount);
    connect(m_site, &QPushButton::clicked, this, &Form97::testSite);
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_log->toPlainText()); });
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // The window is no dialog: a button the focus is on takes Enter only so.
    LetReturnPressButtons(this);
}

Form97::~Form97() = default;

QString Form97::logText() const
{
    return m_log->toPlainText();
}

// Locking both test buttons keeps the tests from overlapping, since they write to the same log.
// Copy and Exit stay usable. It must run before a request is built, because testSite takes its
// address from the access set here.
void Form97::setRunning(bool running)
{
    m_accountButton->setEnabled(!running);
    m_site->setEnabled(!running);
    // Each test asks for the account as it stands when it starts.
    if (running && m_account)
        m_client.setAccess(m_account->siteAccess());
}

// Callers bring their own line breaks: the text continues the last line as it stands. Setting the
// whole text again moves the view back to the top, hence the scroll to the end.
void Form97::append(const QString &text)
{
    m_log->setPlainText(m_log->toPlainText() + text);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void Form97::testAccount()
{
    setRunning(true);
    m_log->setPlainText(QStringLiteral("Connecting to VelorinLive..."));
    const QString file = QDir(m_folder).filePath(QStringLiteral("test.txt"));
    // A folder that cannot be made shows up as a failed open just below.
    QDir().mkpath(m_folder);
    velorin::platform::PrivateSaveFile out(file);
    // The chain stops at the first step that fails, so the upload starts only once the commit has
    // reported success.
    if (!out.open(QIODevice::WriteOnly) || out.write("Test file\r\n") < 0 || !out.commit()) {
        append(kBreak + kBreak + QStringLiteral("The test file ") + file +
               QStringLiteral(" cannot be written."));
        setRunning(false);
        emit testEnded();
        return;
    }
    // This function returns before a later answer comes, so the callback shares ownership of the
    // clock. It starts after the file is written and times the upload alone.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_client.UploadSiteFileHttp(
        file, QStringLiteral("templates"), [this, clock](const SiteAnswer &answer) {
            append(kBreak + kBreak + AccountTestReport(answer));
            // Dividing by 1000.0 keeps the fraction: 1534 ms reads "1.534 sec".
            append(kBreak + kBreak + QStringLiteral("Elapsed time: ") +
                   QString::number(clock->elapsed() / 1000.0) + QStringLiteral(" sec"));
            // The buttons come back before the signal, so a listener finds the window ready for
            // another test.
            setRunning(false);
            emit testEnded();
        });
}

void Form97::testSite()
{
    setRunning(true);
    m_log->setPlainText(QStringLiteral("Connecting to VelorinLive...") + kBreak);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_client.Get(m_client.access().url(QStringLiteral("/programs/CkOrlimbVer.php")),
                 [this, clock](const SiteAnswer &answer) {
                     const QString time = QString::number(clock->elapsed());
                     // Only the success of the request counts here; the body is not looked at. The
                     // time is shown for a failure too, which tells a quick refusal from a long
                     // wait.
                     append(answer.ok ? QStringLiteral("Success! Time = ") + time +
                                            QStringLiteral(" milliseconds.")
                                      : QStringLiteral("No answer from VelorinLive (") +
                                            answer.error + QStringLiteral("). Time = ") + time +
                                            QStringLiteral(" milliseconds."));
                     setRunning(false);
                     emit testEnded();
                 });
}

} // namespace velorin::website
