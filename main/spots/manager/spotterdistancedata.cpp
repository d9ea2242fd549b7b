/*
 * Finds out where spotters are and keeps their list up to date in a database, working through it
 * one row at a time so that the window stays usable. A run goes from runUpdate to step, out to the
 * locating service, into stored and back to step through a zero timer, until the rows are used up,
 * a stop is seen or a row cannot be stored; finishRun then closes it. The run flags and the run
 * number are shared by these steps and decide whether a late answer still counts. The list is read
 * again when a run ends, as its query does not follow changes.
 */
#include "main/spots/manager/spotterdistancedata.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/globals.h"
#include "main/core/widgets/escapeonrelease.h"
#include "main/core/widgets/okcancelrow.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/spots/callbookplace.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace velorin::spots::manager {

using spots::SpotterDatabase;
using spots::SpotterLocation;

// The three answers are kept apart because the dialog deletes the rows answered NotFound at the
// end of a completed run. Whatever is not plainly "not found" therefore has to end as Unreachable,
// which costs no row.
SpotterLocation LocateSpotter(calldata::PellumControl &pellum, const QString &call)
{
    SpotterLocation where;
    const QString key = call.toUpper();
    spots::ReadCallbookPlace(pellum, key, where);
    // One coordinate other than zero is enough: latitude 0 with longitude 32 is a place on the
    // equator and counts as located. Only 0 and 0 together mean that no place was read, and only
    // then is the status asked for.
    if (where.latitude != 0 || where.longitude != 0)
        where.answer = SpotterLocation::Answer::Located;
    else if (pellum.GetDataStatus(key).contains(QLatin1String("not found"), Qt::CaseInsensitive))
        where.answer = SpotterLocation::Answer::NotFound;
    else
        where.answer = SpotterLocation::Answer::Unreachable;
    return where;
}

// The call is put in upper case once, so the lookup and the later read use the same key. If the
// control is gone when the lookup ends, `answer` is not called at all.
void LocateSpotterLater(calldata::PellumControl &pellum, const QString &call,
                        spots::SpotterAnswer answer)
{
    const QString key = call.toUpper();
    QPointer<calldata::PellumControl> control(&pellum);
    pellum.LookupLater(key, true, [control, key, answer = std::move(answer)] {
        if (control)
            answer(LocateSpotter(*control, key));
    });
}

// The widgets are built before the database is opened, because the opening reports its result in
// the labels, the buttons and the status bar.
Dialog25::Dialog25(Globals &g, Services services, QWidget *parent)
    : QDialog(parent), m_g(g), m_s(std::move(services))
{
    setObjectName(QStringLiteral("Dialog25"));
    setWindowTitle(QStringLiteral("Spotter Distance"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Spotter List"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *inFrame = new QVBoxLayout(frame);
    m_grid = new QTableView(frame);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_model = new QSqlQueryModel(this);
    m_grid->setModel(m_model);
    inFrame->addWidget(m_grid);
    layout->addWidget(frame);
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_label1 = label("Label1");
    m_label2 = label("Label2");
    m_label3 = label("Label3");
    auto *labels = new QHBoxLayout;
    labels->addWidget(m_label1);
    labels->addWidget(m_label2);
    labels->addWidget(m_label3);
    layout->addLayout(labels);
    m_lookup = new QCheckBox(QStringLiteral("Spotter &Lookup On"), this);
    m_lookup->setObjectName(QStringLiteral("Check1"));
    m_auto = new QCheckBox(QStringLiteral("&Automatic Updating"), this);
    m_auto->setObjectName(QStringLiteral("Check2"));
    layout->addWidget(m_lookup);
    layout->addWidget(m_auto);
    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_start = button("OKButton", "&Start");
    m_cancel = button("CancelButton", "&Cancel");
    m_redo = button("Command1", "&Redo");
    m_deleteAll = button("Command2", "&Delete All");
    m_merge = button("Command3", "&Merge...");
    QPushButton *help = button("Command4", "&Help");
    m_close = CloseButton(this);
    buttons->addWidget(m_close);
    // No button is Enter's by itself; a button the focus is on takes it.
    LetReturnPressButtons(this);
    CloseOnEscapeRelease(*this);
    layout->addLayout(buttons);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);
    connect(m_start, &QPushButton::clicked, this, &Dialog25::start);
    connect(m_cancel, &QPushButton::clicked, this, &Dialog25::cancelRun);
    connect(m_redo, &QPushButton::clicked, this, &Dialog25::redo);
    connect(m_deleteAll, &QPushButton::clicked, this, &Dialog25::deleteAll);
    connect(m_merge, &QPushButton::clicked, this, &Dialog25::merge);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_s.help)
            m_s.help();
    });
    // The column number serves as the order number, so the columns of the query in applyOrder and
    // the orders of SpotterListOrder have to keep the same sequence.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { applyOrder(column); });

    // Opening: the database is made from its schema where it is missing.
    m_db = std::make_unique<SpotterDatabase>(m_g.SpotterDistanceDb);
    if (!m_db->isOpen())
        m_label3->setText(QStringLiteral("The spotter distance database could not be opened: ") +
                          m_db->errorText());
    else
        m_label3->setText(QStringLiteral("Click Start to update"));
    showCounts();
    // This comes before the enabling below because it switches Start and Redo on whatever the
    // state of the database; the later lines take them back when it is not open.
    setButtons(true, false, true);
    m_deleteAll->setEnabled(m_db->isOpen());
    m_merge->setEnabled(m_db->isOpen());
    m_start->setEnabled(m_db->isOpen());
    m_redo->setEnabled(m_db->isOpen());
    applyOrder(0);
    m_lookup->setChecked(m_g.LookupSwitches.LookupSpotter());
    m_auto->setChecked(m_g.LookupSwitches.SpotterAuto());
}

// The model is a child of the dialog and is deleted by the QObject base, after the member m_db has
// already gone. Clearing it here ends its query while the connection still exists.
Dialog25::~Dialog25()
{
    m_model->clear(); // before the connection goes
}

QMessageBox::StandardButton Dialog25::ask(const QString &text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons)
{
    if (m_s.ask)
        return m_s.ask(text, icon, buttons);
    return ShowProgramMessage(this, icon, text, buttons);
}

void Dialog25::setButtons(bool start, bool cancel, bool redo)
{
    m_start->setEnabled(start);
    m_cancel->setEnabled(cancel);
    m_redo->setEnabled(redo);
    // Cancel stops a run; at rest the dialog is left by Close.
    m_close->setEnabled(!cancel);
}

void Dialog25::showCounts()
{
    m_label1->setText(QStringLiteral("Spotters: ") + QString::number(m_db->count()));
    m_label2->setText(QStringLiteral("New spotters: ") + QString::number(m_db->unlocatedCount()));
}

void Dialog25::applyOrder(int order)
{
    // An order outside 0 to 5 leaves the list, the headings and m_order as they were.
    if (order < 0 || order > 5)
        return;
    const spots::SpotterOrder o = spots::SpotterListOrder(order);
    m_model->setQuery(QStringLiteral("select call, distance, scoreweb, scoreother, state, county "
                                     "from spotterdata order by ") +
                          o.orderBy,
                      m_db->db());
    // Read to the end: a cursor left open holds the file's read lock, and
    // the spot intake could not count its spotters while the list is shown.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    static const char *const headings[] = {"Call",       "Distance", "Web Hits",
                                           "Other Hits", "ST",       "County"};
    // The headings are set after the query because the model accepts them only for columns it
    // already has.
    for (int i = 0; i < 6; ++i)
        m_model->setHeaderData(i, Qt::Horizontal, QLatin1String(headings[i]));
    m_status->showMessage(QStringLiteral("List order: ") + o.description);
    // Remembered so that a run, a deletion or a merge can read the list again in the order the
    // operator chose.
    m_order = order;
}

void Dialog25::start()
{
    // After Cancel m_running stays true until the row in hand is finished, but m_stop is set too.
    // A press in that time gets past this test and is queued by runOrQueue.
    if (m_running && !m_stop)
        return;
    setButtons(false, true, false);
    runOrQueue(false);
}

void Dialog25::redo()
{
    // The run is tested before the question, so a redo during an active run is ignored without a
    // message box.
    if ((m_running && !m_stop) ||
        ask(QStringLiteral("Are you sure you want to start over?"), QMessageBox::Question,
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    setButtons(false, true, false);
    runOrQueue(true);
}

// At most one request waits: a later one replaces it, and finishRun takes it up.
void Dialog25::runOrQueue(bool redoAll)
{
    // A stopped run still waits for the row in hand: the new one follows it.
    if (m_running)
        m_queuedRun = redoAll;
    else
        runUpdate(redoAll);
}

void Dialog25::cancelRun()
{
    // The pointer comes back at once: the row in hand may wait long for
    // the callbook, and the run ends after it.
    m_runPointer.reset();
    // Only a mark: m_running stays true, and the next step sees the mark and ends the run. Cancel
    // also drops a run that was waiting to follow.
    m_stop = true;
    m_queuedRun.reset();
    setButtons(true, false, true);
}

void Dialog25::runUpdate(bool redoAll)
{
    // A new number makes answers still out from earlier runs stale; the callback in step compares
    // it with the number it was given.
    ++m_run;
    m_asking = false;
    m_stop = false;
    m_running = true;
    m_redoRun = redoAll;
    // The rows are listed once at the start, so spotters added during the run wait for the next
    // one.
    m_rows = m_db->rowsToUpdate(redoAll);
    m_total = m_db->toDoCount(redoAll);
    m_next = 0;
    m_done = 0;
    // Row ids left from a stopped run would otherwise be deleted when this one completes.
    m_notFound.clear();
    m_runPointer.emplace();
    // One spotter per turn of the event loop: Cancel is seen between rows.
    QTimer::singleShot(0, this, &Dialog25::step);
}

void Dialog25::step()
{
    // One answer out at a time: a step while one is out would store a row twice.
    if (!m_running || m_asking)
        return;
    // The stop is tested before the end of the rows, so a Cancel during the last row still ends
    // the run as not completed and no spotter is deleted.
    if (m_stop) {
        finishRun(false);
        return;
    }
    if (m_next >= m_rows.size()) {
        finishRun(true);
        return;
    }
    const SpotterDatabase::Row row = m_rows.at(m_next++);
    // Without a locating service the row is stored with a default location, and the run goes on
    // through stored in the usual way.
    if (!m_s.locate) {
        stored(row, SpotterLocation{});
        return;
    }
    // Set before the call because the service may answer from within it. Set afterwards, it would
    // stay true and every later step would return at once.
    m_asking = true;
    QPointer<Dialog25> alive(this);
    const quint64 run = m_run;
    m_s.locate(row.call, [alive, run, row](const SpotterLocation &where) {
        // A closed dialog, or a run that ended meanwhile, takes no answer.
        if (!alive || alive->m_run != run)
            return;
        // The answer is taken off the books first, even if the dialog was closed by done, which
        // clears m_running but leaves the run number; such an answer is not stored.
        alive->m_asking = false;
        if (alive->m_running)
            alive->stored(row, where);
    });
}

void Dialog25::stored(const SpotterDatabase::Row &row, const SpotterLocation &where)
{
    // The row in hand is stored even after Cancel, since stored does not look at m_stop; the step
    // that follows does.
    if (!m_db->store(row.rowid, where)) {
        // Not counted as updated: the run ends and says why.
        m_label3->setText(QStringLiteral("The spotter could not be stored: ") + m_db->errorText());
        finishRun(false);
        return;
    }
    // Only noted here. The deletion waits for finishRun, so a cancelled or failed run removes
    // nothing.
    if (where.answer == SpotterLocation::Answer::NotFound)
        m_notFound.append(row.rowid);
    // Spotters not found count too: after seven located and one not found, the label says 8 of the
    // total.
    ++m_done;
    m_label3->setText(QStringLiteral("Updated %1 of %2").arg(m_done).arg(m_total));
    QTimer::singleShot(0, this, &Dialog25::step);
}

void Dialog25::finishRun(bool completed)
{
    m_running = false;
    if (completed) {
        // Only spotters the callbook does not know go; with the callbook
        // out of reach every row and its hit counts stay.
        m_label3->setText(m_db->removeRows(m_notFound)
                              ? QStringLiteral("Done")
                              : QStringLiteral("The spotters not found could not be deleted: ") +
                                    m_db->errorText());
    }
    showCounts();
    applyOrder(m_order);
    m_runPointer.reset();
    // After Cancel the buttons are already set, and a Start pressed since may have changed them
    // for the queued run, which must not be undone. A run that ended by itself enables Start again
    // unless it was a redo.
    if (!m_stop)
        setButtons(!m_redoRun, false, true);
    emit runFinished(completed);
    // The request is emptied as it is taken, so it runs once. It comes last because runUpdate
    // resets the state that the lines above and the receivers of runFinished still read.
    if (const std::optional<bool> next = std::exchange(m_queuedRun, std::nullopt))
        runUpdate(*next);
}

void Dialog25::deleteAll()
{
    if (ask(QStringLiteral("Are you sure you want to delete all spotters?"), QMessageBox::Warning,
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (m_db->count() == 0)
        return;
    if (!m_db->removeAll())
        ask(QStringLiteral("The spotters could not be deleted: ") + m_db->errorText(),
            QMessageBox::Warning, QMessageBox::Ok);
    showCounts();
    m_label3->setText(QStringLiteral("Click Start to update"));
    applyOrder(m_order);
    // applyOrder has just written the list order to the status bar, so the message can only be
    // cleared after it.
    m_status->clearMessage();
}

void Dialog25::merge()
{
    if (ask(QStringLiteral("This function merges another Spotter List with this one."),
            QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    QString path;
    if (m_s.chooseMergeFile)
        path = m_s.chooseMergeFile();
    else
        path = QFileDialog::getOpenFileName(this,
                                            QStringLiteral("Open Spotter Distance Database for "
                                                           "import"),
                                            m_g.DataPath + QStringLiteral("/Databases"),
                                            QStringLiteral("SpotterDistance (*.db)"));
    if (path.isEmpty())
        return;
    // Two paths are the same when their text matches without regard to case, or when both files
    // exist and resolve to one file, as through a symbolic link. The existence test is needed
    // because the canonical path of a missing file is empty, and two missing files would look
    // equal.
    const auto same = [](const QString &a, const QString &b) {
        const QFileInfo fa(a), fb(b);
        return a.compare(b, Qt::CaseInsensitive) == 0 ||
               (fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath());
    };
    // Choosing the open log ends the merge without a message.
    if (!m_g.Log.path().isEmpty() && same(path, m_g.Log.path()))
        return;
    if (same(path, m_db->path())) {
        ask(QStringLiteral("You can't merge the current database with itself."),
            QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    // The lambda limits the busy pointer to the merge itself, so it is gone before the message
    // boxes below open.
    const SpotterDatabase::MergeResult r = [&] {
        const BusyPointer busy;
        return m_db->merge(path);
    }();
    if (r.outcome == SpotterDatabase::MergeResult::Outcome::NotCallsign) {
        ask(QStringLiteral("Not a callsign database."), QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    if (r.outcome == SpotterDatabase::MergeResult::Outcome::Invalid) {
        ask(QStringLiteral("Invalid Spotter Distance database."), QMessageBox::NoIcon,
            QMessageBox::Ok);
        return;
    }
    showCounts();
    // When the run is started here the list is not read again at once; finishRun does that with
    // the new distances.
    if (r.added > 0 && ask(QStringLiteral("Update distances now?"), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        start();
        return;
    }
    applyOrder(m_order);
}

// QDialog sends accept, reject and closing through here, so both switches are kept however the
// dialog is left. With m_running cleared, a waiting step returns and a late answer is dropped.
void Dialog25::done(int result)
{
    m_stop = true;
    m_running = false;
    m_queuedRun.reset();
    m_runPointer.reset(); // the pointer of a run in hand, never another's
    m_g.LookupSwitches.setLookupSpotter(m_lookup->isChecked());
    m_g.LookupSwitches.setSpotterAuto(m_auto->isChecked());
    QDialog::done(result);
}

} // namespace velorin::spots::manager
