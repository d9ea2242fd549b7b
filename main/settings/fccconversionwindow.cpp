/*
 * Shows the dialog that picks an archive, runs FccConverter on a thread-pool thread and reports
 * how far it has got. The worker posts each progress step to onProgress through the window's event
 * loop, and m_watcher brings the result to onFinished. The way back to the worker is the shared
 * flag m_stop: import clears it; cancel, done and the destructor raise it. From construction until
 * done the radio server is marked not ready and its polling is off.
 */
#include "main/settings/fccconversionwindow.h"

#include "calldata/fcc/fccschema.h"
#include "main/core/globals.h"
#include "main/core/shortenedpath.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/selectonentry.h"
#include "main/radio/rigdesk.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QtConcurrent>

namespace velorin::settings {

namespace {

// Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the call box could
// press one of them. With that off, Find becomes the default only once a call is typed.
QPushButton *Button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

void SetBold(QLabel *label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

// Both tables are indexed by the number of an FccStep, so their order must follow the enum. A new
// step needs an entry in each, and the constructor's loop over five rows must grow with them.
const char *const StepCaptions[] = {"Uncompressing FCC Data File", "Extracting Amateur Data",
                                    "Extracting Entity Data", "Extracting History Data", "Done"};
const char *const TableCaptions[] = {"Database", "Amateur Database", "Entity Database",
                                     "History Database", "Done"};

} // namespace

Form52::Form52(Globals &g, Prompts prompts, QWidget *parent)
    : QDialog(parent), m_g(g), m_prompts(std::move(prompts)),
      m_database(g.DataPath + QLatin1Char('/') + QLatin1String(calldata::FccDatabaseFile))
{
    setObjectName(QStringLiteral("Form52"));
    setWindowTitle(QStringLiteral("FCC Data Conversion"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("FCC Data File (l_amat.zip)"), this), 0, 0, 1, 3);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("Text1"));
    m_file->setReadOnly(true);
    grid->addWidget(m_file, 1, 0, 1, 2);
    auto *browse = Button("Command3", "", this);
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    grid->addWidget(browse, 1, 2);
    const QPixmap tick = style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16);
    // Row i + 2 of the grid holds step i: step 0 gets Label2 and Image1 in row 2, step 4 gets
    // Label6 and Image5 in row 6. The table name and counter follow in row 7.
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QLatin1String(StepCaptions[i]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        auto *mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        mark->setPixmap(tick);
        mark->hide();
        grid->addWidget(mark, i + 2, 0);
        grid->addWidget(label, i + 2, 1, 1, 2);
        m_steps << label;
        m_ticks << mark;
    }
    m_table = NamedChild<QLabel>("Label7", "Database", this);
    m_counter = NamedChild<QLabel>("Label8", "0 of 0", this);
    grid->addWidget(m_table, 7, 0, 1, 2);
    grid->addWidget(m_counter, 7, 2);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    grid->addWidget(m_progress, 8, 0, 1, 3);
    m_import = Button("Command1", "Import", this);
    m_cancel = Button("Command2", "Cancel", this);
    m_import->setEnabled(false);
    m_cancel->setEnabled(false);
    grid->addWidget(m_import, 9, 1);
    grid->addWidget(m_cancel, 9, 2);
    grid->addWidget(new QLabel(QStringLiteral("Callsign Lookup"), this), 10, 0);
    m_call = new QLineEdit(this);
    m_call->setObjectName(QStringLiteral("Text2"));
    SelectLeadingOnEntry(m_call, 10);
    m_find = Button("Command4", "Find", this);
    auto *ok = Button("Command5", "OK", this);
    grid->addWidget(m_call, 10, 1);
    grid->addWidget(m_find, 10, 2);
    grid->addWidget(ok, 11, 2);

    // A lookup needs a database file. Without one Find stays off until onFinished reports a
    // successful conversion.
    m_find->setEnabled(QFileInfo::exists(m_database));
    radio::RigDesk(m_g).serverReady(false);
    // The radio is not polled meanwhile: the radio pane says "Radio Pause".
    m_g.RadioServer->setPollingOn(false);

    connect(browse, &QPushButton::clicked, this, [this] {
        // Returns an empty string when the operator cancels, which selectArchive stores like any
        // other choice.
        const QString chosen = QFileDialog::getOpenFileName(
            this, QStringLiteral("Import FCC Data"), m_g.DataPath + QStringLiteral("/FCC Data"),
            QStringLiteral("Zip (*.zip)"));
        selectArchive(chosen);
    });
    connect(m_file, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.toLower().contains(QLatin1String("zip")))
            m_import->setEnabled(true);
    });
    connect(m_import, &QPushButton::clicked, this, &Form52::import);
    connect(m_cancel, &QPushButton::clicked, this, &Form52::cancel);
    connect(m_find, &QPushButton::clicked, this, &Form52::find);
    connect(m_call, &QLineEdit::textEdited, this, [this] { m_find->setDefault(true); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // A button the focus is on takes Enter; in a box it is Find's.
    LetReturnPressButtons(this);
    // Connected before any future is set, so even a conversion that ends at once is reported.
    connect(&m_watcher, &QFutureWatcher<FccConversionResult>::finished, this, &Form52::onFinished);
}

Form52::~Form52()
{
    // A conversion still running is stopped and rolls back on its own.
    *m_stop = true;
}

// Accepting and rejecting the dialog both end here, so the radio is handed back however the
// operator leaves, and a running conversion is told to stop.
void Form52::done(int result)
{
    *m_stop = true;
    radio::RigDesk(m_g).serverReady(true);
    m_g.RadioServer->setPollingOn(true);
    QDialog::done(result);
}

void Form52::selectArchive(const QString &path)
{
    // The full path is kept apart because the box shows only a shortened form, which is no use for
    // opening the file. Setting the box's text fires the textChanged handler that turns Import on.
    m_zipPath = path;
    m_file->setText(ShortenedPath(path));
}

void Form52::import()
{
    // cancel turns Import back on while the worker may still be rolling back; a press in that time
    // is ignored here, so two conversions never run from one window.
    if (m_watcher.isRunning())
        return;
    // A browse the operator cancelled leaves Import on but no archive.
    if (m_zipPath.isEmpty()) {
        m_prompts.notice(QStringLiteral("ZIP extraction failed."), QMessageBox::NoIcon);
        return;
    }
    *m_stop = false;
    m_import->setEnabled(false);
    m_cancel->setEnabled(true);
    // The conversion runs off the window, which stays usable for Cancel.
    setCursor(Qt::BusyCursor);
    // Marks the first step before the worker has reported anything; the later ones turn bold in
    // onProgress.
    SetBold(m_steps[0], true);
    QPointer<Form52> self(this);
    const auto progress = [self](FccStep step, qint64 done, qint64 total) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, step, done, total] {
                if (self)
                    self->onProgress(int(step), done, total);
            },
            Qt::QueuedConnection);
    };
    FccConverter converter(m_database, m_g.DataPath + QStringLiteral("/FCC Data"));
    // The worker holds its own share of the flag, so it can still read it after the window is
    // destroyed.
    const std::shared_ptr<std::atomic_bool> stop = m_stop;
    // A copy, so choosing another archive during the run does not affect the one being converted.
    const QString zip = m_zipPath;
    m_watcher.setFuture(QtConcurrent::run([converter, stop, zip, progress]() mutable {
        return converter.run(zip, *stop, progress);
    }));
}

// Only raises the flag and returns at once. The run ends when the converter notices it; onFinished
// then shows "Conversion stopped." and turns Cancel off.
void Form52::cancel()
{
    *m_stop = true;
    m_import->setEnabled(true);
}

void Form52::onProgress(int step, qint64 done, qint64 total)
{
    // A step that begins means those before it are complete. Entity is step 2, so ticks 0 and 1
    // show and label 2 turns bold. Done is step 4 and shows ticks 0 to 3; the last tick waits for
    // onFinished and a successful result.
    for (int i = 0; i < step && i < m_ticks.size(); ++i)
        m_ticks[i]->show();
    if (step < m_steps.size())
        SetBold(m_steps[step], true);
    // Unpacking has no table and no records to count.
    if (step == int(FccStep::Unpack))
        return;
    if (step < int(std::size(TableCaptions)))
        m_table->setText(QLatin1String(TableCaptions[step]));
    // The counter keeps the last table's records.
    if (step == int(FccStep::Done))
        return;
    m_counter->setText(QStringLiteral("%1 of %2").arg(done).arg(total));
    // A table read to its end leaves the bar empty for the next file's count.
    m_progress->setValue(total > 0 && done < total ? int(100 * done / total) : 0);
}

void Form52::onFinished()
{
    // The finished signal has arrived, so result() does not block the window here.
    const FccConversionResult r = m_watcher.result();
    unsetCursor();
    m_cancel->setEnabled(false);
    m_import->setEnabled(true);
    m_progress->setValue(0);
    if (r.ok) {
        for (QLabel *tick : m_ticks)
            tick->show();
        SetBold(m_steps.last(), true);
        m_table->setText(QStringLiteral("Done"));
        m_find->setEnabled(true);
    } else if (r.cancelled) {
        m_prompts.notice(QStringLiteral("Conversion stopped."), QMessageBox::Information);
    } else {
        m_prompts.notice(r.message, r.unpackFailed ? QMessageBox::NoIcon : QMessageBox::Warning);
    }
    emit conversionFinished(r.ok);
}

void Form52::find()
{
    m_prompts.notice(FccLookupText(m_database, m_call->text()));
    m_call->setSelection(0, 10);
}

// The window lives on the stack and exec returns only when it is closed. Its settings reference g
// must outlive it, which the caller's reference ensures.
void OpenFccConversion(Globals &g, QWidget *parent)
{
    Form52 window(g, Prompts::forWindow(parent), parent);
    window.exec();
}

} // namespace velorin::settings
