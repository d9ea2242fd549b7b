/*
 * Downloads the LoTW user list, checks it and swaps it into a local database table, with a window
 * that colours a call by what isLotw says. An import runs in two background steps joined on the
 * window's thread: startImport fetches and parses into a Download, downloaded asks the operator
 * and starts ReplaceLotwUsers, and stored records the date and reports. m_busy stays set across
 * both steps, and the shared m_abort flag lets the destructor stop either one. The workers capture
 * copies and shared pointers, not the window itself.
 */
#include "main/logbook/import/lotwusers.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/capitalletters.h"
#include "main/core/widgets/namedchild.h"
#include "main/logbook/import/importdb.h"
#include "main/logbook/import/importtext.h"
#include "main/logbook/import/messagebox.h"
#include "main/logbook/logbookschema.h"
#include "platform/httpclient.h"

#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QtConcurrent>

namespace velorin {

namespace {

// A call needs at least one digit, one letter, and 3 to 20 characters from capitals, digits and
// slash. "W1AW" passes; "CALLSIGN" has no digit and "599" no letter, which is how header words and
// bare numbers are told from calls. The text must already be upper case.
bool IsCall(const QString &text)
{
    static const QRegularExpression call(QStringLiteral("^[A-Z0-9/]{3,20}$"));
    bool digit = false, letter = false;
    for (const QChar c : text) {
        digit = digit || c.isDigit();
        letter = letter || c.isLetter();
    }
    return digit && letter && call.match(text).hasMatch();
}

} // namespace

QString LotwUsersPath(const QString &dataPath)
{
    return dataPath + QStringLiteral("/Databases/LoTWUsers.db");
}

bool ParseLotwUserList(const QByteArray &body, QStringList *calls, QString *error)
{
    // QBuffer wants a pointer it may write through, so it gets a copy; the bytes stay shared until
    // one side is changed.
    QByteArray copy = body;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ParseLotwUserList(buffer, calls, error);
}

bool ParseLotwUserList(QIODevice &list, QStringList *calls, QString *error)
{
    // The list is emptied first and again on a bad line, so a false return leaves no partial
    // result behind. Duplicates are kept as they come.
    calls->clear();
    qint64 number = 0;
    while (!list.atEnd()) {
        // One call a line: a line longer than this is no list's.
        const QByteArray raw = list.readLine(4096);
        ++number;
        const QString line =
            QString::fromUtf8(raw).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // Only the first comma field counts: "k1ab,2024-01-15,12:30:00" becomes "K1AB". Blank
        // lines are skipped but still counted in `number`.
        const QString call = line.section(QLatin1Char(','), 0, 0).trimmed().toUpper();
        if (call.isEmpty())
            continue;
        if (!IsCall(call)) {
            // Only the very first line may be a header, such as "Callsign,Date", and not when it
            // holds "<", the mark of a web page. From the second line on, a line that is no call
            // fails the whole list, even if the first was blank.
            if (calls->isEmpty() && number == 1 && !line.contains(QLatin1Char('<')))
                continue; // the list's header
            *error = QStringLiteral("The download is not a list of calls (line ") +
                     QString::number(number) + QStringLiteral(": ") + line.left(60) +
                     QStringLiteral(").");
            calls->clear();
            return false;
        }
        calls->append(call);
    }
    if (calls->isEmpty()) {
        *error = QStringLiteral("The download holds no calls.");
        return false;
    }
    return true;
}

bool ReplaceLotwUsers(const QString &databasePath, const QStringList &calls, QString *error,
                      std::atomic<qint64> *added, const std::atomic<bool> *abort)
{
    if (!QFileInfo::exists(databasePath) &&
        (!QDir().mkpath(QFileInfo(databasePath).absolutePath()) ||
         !CreateLoTWUsers(databasePath, error)))
        return false;
    ImportTransaction t(databasePath);
    // Declared after the transaction, so the query is destroyed before it on every return.
    QSqlQuery q(t.db());
    if (!t.isOpen() || !q.exec(QStringLiteral("DELETE FROM LoTW"))) {
        *error = t.isOpen() ? q.lastError().text() : t.errorText();
        return false;
    }
    q.prepare(QStringLiteral("INSERT INTO LoTW (call) VALUES (?)"));
    for (const QString &call : calls) {
        // Returning without a commit drops the DELETE together with the rows added so far, so the
        // stored list stays whole.
        if (abort && *abort) {
            *error = QStringLiteral("cancelled");
            return false;
        }
        q.addBindValue(call);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        // Counts rows written but not yet committed; a later failure takes them back, so the
        // number is for display only.
        if (added)
            ++*added;
    }
    // A last look at the flag catches a cancel that came after the final row; once the commit has
    // gone through, the new list stands.
    if ((abort && *abort) || !t.commit()) {
        *error = abort && *abort ? QStringLiteral("cancelled") : t.errorText();
        return false;
    }
    return true;
}

Form105::Form105(Globals &g, QString listAddress, QWidget *parent)
    : QWidget(parent), m_g(g), m_address(std::move(listAddress))
{
    setObjectName(QStringLiteral("Form105"));
    setWindowTitle(QStringLiteral("Import LoTW Users"));
    auto *layout = new QGridLayout(this);
    auto *label = NamedChild<QLabel>("Label", "Callsign", this);
    FlatEdit1 = NamedChild<QLineEdit>("FlatEdit1", this);
    QFont bold = FlatEdit1->font();
    bold.setBold(true);
    FlatEdit1->setFont(bold);
    b1 = NamedChild<QPushButton>("b1", "Check LoTW", this);
    auto *Label5 = NamedChild<QLabel>("Label5", "Red = NO, Green = YES", this);
    Label1 =
        NamedChild<QLabel>("Label1", "Click Import to download and import the LoTW list", this);
    Label2 = NamedChild<QLabel>("Label2", this);
    PushButton3 = NamedChild<QPushButton>("PushButton3", "Import", this);
    PushButton1 = NamedChild<QPushButton>("PushButton1", "Cancel", this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(FlatEdit1, 0, 1);
    layout->addWidget(b1, 0, 2);
    layout->addWidget(Label5, 1, 1);
    layout->addWidget(Label1, 2, 0, 1, 3);
    layout->addWidget(Label2, 3, 0, 1, 3);
    layout->addWidget(PushButton3, 4, 1);
    layout->addWidget(PushButton1, 4, 2);

    const QString last =
        g.Settings ? StoredSetting(*g.Settings, QStringLiteral("LoTWLast")) : QString();
    if (!last.isEmpty())
        Label2->setText(QStringLiteral("Current LoTW Users data created: ") + last);

    // Capitals as typed, the cursor where the operator put it.
    FlatEdit1->setValidator(new CapitalLetters(FlatEdit1));
    connect(b1, &QPushButton::clicked, this, &Form105::checkCall);
    connect(PushButton3, &QPushButton::clicked, this, &Form105::startImport);
    connect(PushButton1, &QPushButton::clicked, this, [this] { window()->close(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Twice a second the field follows the program's focused call, but only while this window is
    // not the active one, so a call being typed here is not overwritten. m_lastShown keeps an
    // unchanged call from being set and looked up on each tick.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] {
        noteActiveWindow();
        if (m_g.focus().call() != m_lastShown && !m_active) {
            FlatEdit1->setText(m_g.focus().call());
            checkCall();
            m_lastShown = m_g.focus().call();
        }
    });
    Timer1->start();
    messageBox = VelorinMessageBox(this);
}

Form105::~Form105()
{
    // A download or store still running ends at once; its result goes nowhere.
    if (m_abort)
        *m_abort = true;
}

void Form105::noteActiveWindow()
{
    // Only another window of the program in front leaves this one: another
    // application in front (no active window of the program) does not, nor a
    // box one of this window's own steps waits on.
    const QWidget *now = QApplication::activeWindow();
    // A box counts as this window's own when it is modal and its parent lies in the same top-level
    // window, as with the import's question.
    const bool ownBox =
        now && now->isModal() && now->parentWidget() && now->parentWidget()->window() == window();
    if (now && now != window() && !ownBox)
        m_active = false;
}

bool Form105::event(QEvent *event)
{
    // The window's activation reaches the widget inside it as WindowActivate;
    // at its deactivation the window in front is already the active one.
    if (event->type() == QEvent::WindowDeactivate) {
        noteActiveWindow();
    } else if (event->type() == QEvent::WindowActivate && !m_active) {
        // Runs only on the change from inactive to active: coming back from another application
        // finds m_active still set, so the typed call survives.
        m_active = true;
        FlatEdit1->setText(m_g.focus().call());
        checkCall();
    }
    return QWidget::event(event);
}

void Form105::checkCall()
{
    // isLotw is set from outside and may be empty; the field then turns red, as for any answer
    // other than "Y".
    const bool yes = isLotw && isLotw(FlatEdit1->text()) == QLatin1String("Y");
    QPalette p = FlatEdit1->palette();
    p.setColor(QPalette::Base, yes ? QColor(0, 255, 0) : QColor(255, 0, 0));
    FlatEdit1->setPalette(p);
}

// What the worker hands back: the calls of the downloaded list, or why not.
struct Form105::Download
{
    QStringList calls;
    QString error;
    QString listDate;
};

void Form105::startImport()
{
    if (m_busy)
        return;
    m_busy = true;
    PushButton3->setEnabled(false);
    Label1->setText(QStringLiteral("Downloading LoTW Users data..."));
    // A new flag for each import, shared with the worker so that it stays valid when the window
    // goes first.
    m_abort = std::make_shared<std::atomic<bool>>(false);
    platform::HttpClient::Options options;
    options.maxBodyBytes = maxListBytes;
    options.totalTimeoutMs = 10 * 60 * 1000;
    const QString folder = QFileInfo(LotwUsersPath(m_g.DataPath)).absolutePath();
    auto *watcher = new QFutureWatcher<Download>(this);
    // Connected before the future is set, so a very quick finish is not missed. The result is
    // copied out before downloaded() opens a box.
    connect(watcher, &QFutureWatcher<Download>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const Download d = watcher->result();
        downloaded(d.calls, d.error, d.listDate);
    });
    // The worker gets copies of all it needs and touches no member, so the window may be destroyed
    // while it runs.
    watcher->setFuture(
        QtConcurrent::run([address = m_address, options, folder, abort = m_abort]() -> Download {
            Download d;
            // The list goes to a file of its own beside the database, read
            // from there line by line, and removed with this scope.
            QDir().mkpath(folder);
            QTemporaryFile file(folder + QStringLiteral("/LoTWUsers-XXXXXX.download"));
            if (!file.open()) {
                d.error = file.errorString();
                return d;
            }
            const platform::HttpClient::Result r =
                platform::HttpClient::fetchInto(address, &file, options, *abort);
            d.listDate = r.lastModifiedText;
            if (!r.ok()) {
                d.error = r.error;
                return d;
            }
            // The download leaves the position at the end; without going back to 0 the parser
            // would read nothing and report a list with no calls.
            if (!file.flush() || !file.seek(0)) {
                d.error = file.errorString();
                return d;
            }
            ParseLotwUserList(file, &d.calls, &d.error);
            return d;
        }));
}

void Form105::downloaded(const QStringList &calls, const QString &error, const QString &date)
{
    // The shared ending for a failed download and a refused question. Until it runs m_busy stays
    // set, so no second import starts behind the open box.
    const auto end = [this] {
        m_busy = false;
        PushButton3->setEnabled(true);
        emit importEnded();
    };
    if (!error.isEmpty()) {
        Label1->setText(QStringLiteral("Import failed"));
        messageBox(QStringLiteral("The LoTW user list could not be imported: ") + error,
                   QMessageBox::Warning, QMessageBox::Ok);
        return end();
    }
    // The list's date as the server wrote it, to compare with the one
    // shown at opening; none when it gives none, never one made up.
    if (messageBox(QStringLiteral("Latest LoTW Users data was created: ") + date +
                       QStringLiteral(". Import this data now?"),
                   QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        Label1->setText(QStringLiteral("Import cancelled"));
        return end();
    }
    Label1->setText(QStringLiteral("Deleting old list..."));
    // Hundreds of thousands of rows: stored beside the window, which shows
    // the count while they go in.
    m_added = std::make_shared<std::atomic<qint64>>(0);
    // The timer is made once and reused by later imports. Until the first row is in, the count is
    // 0 and the label keeps its "Deleting old list..." text.
    if (!m_storing) {
        m_storing = new QTimer(this);
        m_storing->setInterval(200);
        connect(m_storing, &QTimer::timeout, this, [this] {
            if (const qint64 n = m_added ? m_added->load() : 0; n > 0)
                Label1->setText(QStringLiteral("Imported ") + QString::number(n) +
                                QStringLiteral(" calls"));
        });
    }
    m_storing->start();
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, date, calls] {
        watcher->deleteLater();
        // Stopped first, so a late tick cannot write a count over the final text.
        m_storing->stop();
        stored(int(calls.size()), watcher->result(), date);
    });
    watcher->setFuture(QtConcurrent::run([path = LotwUsersPath(m_g.DataPath), calls,
                                          added = m_added, abort = m_abort] {
        // Closing the window ends the import: the list and its date
        // stay as the last import left them.
        QString failure;
        // The worker hands back only a text, and an empty one means success, so a failure that
        // came without a reason is given one here.
        if (!ReplaceLotwUsers(path, calls, &failure, added.get(), abort.get()) && failure.isEmpty())
            failure = QStringLiteral("unknown error");
        return failure;
    }));
}

void Form105::stored(int count, const QString &failure, const QString &date)
{
    m_busy = false;
    PushButton3->setEnabled(true);
    if (!failure.isEmpty()) {
        Label1->setText(QStringLiteral("Import failed"));
        messageBox(QStringLiteral("The LoTW user list could not be stored: ") + failure,
                   QMessageBox::Warning, QMessageBox::Ok);
        emit importEnded();
        return;
    }
    // The date only once the list is in.
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, QStringLiteral("LoTWLast"), date);
    Label1->setText(QStringLiteral("Done"));
    messageBox(QStringLiteral("LoTW user calls imported: ") + QString::number(count),
               QMessageBox::Information, QMessageBox::Ok);
    checkCall();
    emit importEnded();
}

} // namespace velorin
