#include "main/logbook/import/importeditor.h"

#include "main/core/contactchanges.h"
#include "main/core/conversions.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/storedtables.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/itemchoice.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/import/importdb.h"
#include "main/logbook/import/importtext.h"
#include "main/logbook/import/messagebox.h"

#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "platform/privatefile.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace velorin {

namespace {

// The column order is relied on by number: 0 the mark, 1 the master prefix, 2 the prefix, 3 the
// DXCC number, 4 the country. The names the ORDER BY clauses use are those of the first SELECT, as
// the rule for a UNION is. The text ends with a space because loadGrid appends the clause
// directly.
const char *const GridSql =
    "SELECT pl.inactive AS inactive, p.master_prefix AS master, pl.prefix AS prefix, "
    "p.DXCC AS dxcc, p.Country AS country FROM plink pl JOIN prefixes p ON p.ID = pl.plink "
    "WHERE pl.plink > 0 UNION SELECT '' AS inactive, p.master_prefix, po.prefix, p.DXCC, "
    "p.Country FROM plinkold po JOIN prefixes p ON p.ID = po.plink WHERE po.plink > 0 ";

// The grid's visible columns (after the hidden link mark and master prefix)
// and the order a click on each heading gives.
struct GridColumn
{
    // The column's index in the query above, which is also what a click on its heading passes to
    // loadGrid.
    int column;
    const char *caption;
    const char *order;
};
// The first entry gives the order the window opens with, and its column number marks the end of
// the fields that identify a link. The other orders fall back on the prefix where numbers or
// countries are equal.
constexpr GridColumn GridColumns[] = {{2, "Prefix", "ORDER BY prefix"},
                                      {3, "DXCC", "ORDER BY dxcc, prefix"},
                                      {4, "Country", "ORDER BY country COLLATE NOCASE, prefix"}};

// Links no longer in use are shaded.
class EntityGridModel : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Each cell asks the mark in column 0 of its row, so the whole row is shaded although that
        // column is hidden. The qualified call goes to the base class, which reads the display
        // text by default, and so does not come back into this override.
        if (role == Qt::BackgroundRole &&
            QSqlQueryModel::data(this->index(index.row(), 0)).toString() == QLatin1String("y"))
            return QColor(Qt::lightGray);
        return QSqlQueryModel::data(index, role);
    }
};

} // namespace

Form60::Form60(Globals &g, std::unique_ptr<ImportEditorServices> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_services(std::move(services))
{
    Q_ASSERT(m_services);
    // Reading the check log and the entity grid holds the window.
    const BusyPointer busy;
    setObjectName(QStringLiteral("Form60"));
    setWindowTitle(QStringLiteral("Import Editor"));
    auto *layout = new QGridLayout(this);
    auto *Frame2 = NamedChild<QGroupBox>("Frame2", "Check Log", this);
    auto *f2 = new QGridLayout(Frame2);
    Text1 = NamedChild<QLineEdit>("Text1", Frame2);
    Command1 = NamedChild<QPushButton>("Command1", Frame2);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command2 = NamedChild<QPushButton>("Command2", "&Open", Frame2);
    Command2->setEnabled(false);
    Text2 = NamedChild<QTextEdit>("Text2", Frame2);
    Text2->setReadOnly(true);
    Command9 = NamedChild<QPushButton>("Command9", "&View Check Log", Frame2);
    Command9->setEnabled(false);
    f2->addWidget(Text1, 0, 0);
    f2->addWidget(Command1, 0, 1);
    f2->addWidget(Command2, 0, 2);
    f2->addWidget(Text2, 1, 0, 1, 2);
    f2->addWidget(Command9, 1, 2);

    auto *Frame1 = NamedChild<QGroupBox>("Frame1", "Check", this);
    auto *f1 = new QGridLayout(Frame1);
    const char *captions[][2] = {
        {"Label4", "#"}, {"Label5", "Priority"}, {"Label6", "Call"}, {"Label7", "Description"}};
    auto *heads = new QHBoxLayout;
    for (const auto &c : captions) {
        auto *l = new QLabel(QLatin1String(c[1]), Frame1);
        l->setObjectName(QLatin1String(c[0]));
        heads->addWidget(l);
    }
    f1->addLayout(heads, 0, 0, 1, 4);
    Text3 = NamedChild<QLineEdit>("Text3", Frame1);
    Text3->setReadOnly(true);
    // Lets eventFilter see a double click on the check, which marks it as Command10 does.
    Text3->installEventFilter(this);
    // A long check shows from its start: number, priority and call.
    connect(Text3, &QLineEdit::textChanged, Text3, [this] { Text3->setCursorPosition(0); });
    f1->addWidget(Text3, 1, 0, 1, 4);
    Label8 = NamedChild<QLabel>("Label8", "Imported as:", Frame1);
    Label1 = NamedChild<QLabel>("Label1", Frame1);
    f1->addWidget(Label8, 2, 0);
    f1->addWidget(Label1, 2, 1, 1, 3);
    Command10 = NamedChild<QPushButton>("Command10", "&Ignore/Fixed", Frame1);
    Command11 = NamedChild<QPushButton>("Command11", "&Delete all Fixed", Frame1);
    Command11->setEnabled(false);
    Command3 = NamedChild<QPushButton>("Command3", "&Show Logbook", Frame1);
    f1->addWidget(Command10, 3, 0);
    f1->addWidget(Command11, 3, 1);
    f1->addWidget(Command3, 3, 2);
    Command4 = NamedChild<QPushButton>("Command4", "&Next", Frame1);
    Command5 = NamedChild<QPushButton>("Command5", "&Previous", Frame1);
    Command6 = NamedChild<QPushButton>("Command6", "&Beginning", Frame1);
    Command7 = NamedChild<QPushButton>("Command7", "&End", Frame1);
    f1->addWidget(Command6, 4, 0);
    f1->addWidget(Command5, 4, 1);
    f1->addWidget(Command4, 4, 2);
    f1->addWidget(Command7, 4, 3);

    TDBGrid1 = NamedChild<QTableView>("TDBGrid1", this);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current row is the entity Update Log Entries writes: only a press
    // of the left button chooses it (the grid has no menu to open).
    LeftButtonSelectsOnly(TDBGrid1);
    auto *Label9 = NamedChild<QLabel>("Label9", "Shaded Prefixes are no longer active.", this);
    auto *Label10 = new QLabel(QStringLiteral("Click below to update all log entries for this call "
                                              "in the current log book with the selected entity."),
                               this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setWordWrap(true);
    Command8 = NamedChild<QPushButton>("Command8", "&Update Log Entries", this);
    Command12 = NamedChild<QPushButton>("Command12", "", this);
    // Small and without a caption: Escape clicks it too, through windowKeyPressed, so both ways of
    // closing run the same code.
    Command12->setFixedSize(9, 13);
    new WindowKeyPreview(this, *this);
    // Each side stacks on its own: the words under the entity grid wrap to
    // lines of their own and take no height from the check area, which
    // keeps the height its controls ask for; the information box gives way.
    auto *left = new QVBoxLayout;
    left->addWidget(Frame2, 1);
    Frame1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    left->addWidget(Frame1);
    left->addWidget(Command12, 0, Qt::AlignLeft);
    auto *right = new QVBoxLayout;
    right->addWidget(TDBGrid1, 1);
    Label9->setWordWrap(true);
    right->addWidget(Label9);
    right->addWidget(Label10);
    right->addWidget(Command8);
    layout->addLayout(left, 0, 0);
    layout->addLayout(right, 0, 1);
    resize(TwipsToPixels(8265), TwipsToPixels(6315));

    // The entity grid over the band plan's prefix links.
    m_bandPlan = std::make_unique<DbConnection>(g.BandPlanDb);
    m_model = new EntityGridModel(this);
    TDBGrid1->setModel(m_model);
    // The first query has to run before the columns are hidden, since the header has no columns
    // until then.
    loadGrid(GridColumns[0].column);
    TDBGrid1->hideColumn(0);
    TDBGrid1->hideColumn(1);
    // The heading passes its column number. Hidden columns do not shift it, so 2, 3 and 4 arrive
    // as GridColumns lists them.
    connect(TDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Form60::loadGrid);
    // An entity saved in the Entity Editor is the one Update Log Entries writes.
    RereadWhenSaved(*g.Tables, StoredTable::Entities, this, [this] { loadGrid(m_gridColumn); });

    connect(Command1, &QPushButton::clicked, this, [this] {
        // A cancelled dialog gives an empty text, which empties both the path and the field.
        const QString chosen = openFileDialog ? openFileDialog() : QString();
        m_path = chosen;
        Text1->setText(ShortenedPath(chosen));
        Command2->setEnabled(true);
    });
    connect(Text1, &QLineEdit::textEdited, this, [this] { Command2->setEnabled(true); });
    connect(Command2, &QPushButton::clicked, this, &Form60::OpenCheckFile);
    connect(Command9, &QPushButton::clicked, this, [this] {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_path)))
            ask(QStringLiteral("No program to show the check log was found."),
                QMessageBox::Warning);
    });
    connect(Command4, &QPushButton::clicked, this, &Form60::Next);
    connect(Command5, &QPushButton::clicked, this, &Form60::Previous);
    connect(Command6, &QPushButton::clicked, this, &Form60::Beginning);
    connect(Command7, &QPushButton::clicked, this, &Form60::End);
    connect(Command10, &QPushButton::clicked, this, &Form60::MarkCheckFixed);
    connect(Command11, &QPushButton::clicked, this, &Form60::DeleteFixedChecks);
    connect(Command3, &QPushButton::clicked, this, &Form60::ShowLogbook);
    connect(Command8, &QPushButton::clicked, this, &Form60::UpdateLogEntries);
    // The window is no dialog: a button the focus is on takes Enter only so.
    LetReturnPressButtons(this);
    connect(Command12, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the frame is closed, not just its content. The frame passes the close
        // on to this widget, so closeEvent still runs and the marks are saved.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    });
    // Set before the check log is loaded below, since showing a line can raise a message.
    messageBox = VelorinMessageBox(this);
    openFileDialog = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Import Check File"),
                                            m_g.DataPath + QStringLiteral("/Logs"),
                                            QStringLiteral("Text (*.txt *.TXT)"));
    };

    m_path = CheckLogPath(g.DataPath);
    if (QFileInfo::exists(m_path)) {
        Text1->setText(ShortenedPath(m_path));
        load(m_path);
    } else {
        noChecks();
    }
    // Nothing new has been chosen yet; Browse or typing in the field enables the button again.
    Command2->setEnabled(false);
    // From here on a step to an empty check line is reported to the operator.
    m_quiet = false;
    // A path typed before the operator went to another window (Notepad, the
    // log window) is not opened by the Open button on return.
    auto *activation = new ActivationWatch(this);
    // Browse's file dialog and the message boxes are steps of this window:
    // the file chosen there stays ready for Open.
    activation->setModalDialogsLeave(false);
    connect(activation, &ActivationWatch::activated, this, [this] {
        Command2->setEnabled(false);
        m_quiet = false;
    });
}

Form60::~Form60()
{
    // The model holds a query on the band plan connection. Members are destroyed before QObject
    // deletes the children, so the model left to its parent would outlive m_bandPlan; it is
    // therefore taken off the view and deleted here.
    TDBGrid1->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void Form60::loadGrid(int column)
{
    const auto *chosen = std::find_if(std::begin(GridColumns), std::end(GridColumns),
                                      [column](const GridColumn &c) { return c.column == column; });
    // A click on a heading without an order, or a band plan that is not open, leaves the grid as
    // it is.
    if (chosen == std::end(GridColumns) || !m_bandPlan->isOpen())
        return;
    // Remembered so that a re-read after a save of the entities keeps the order the operator
    // chose.
    m_gridColumn = column;
    // The link chosen before a re-ordering or a save of the entities stays
    // the one Update Log Entries takes; the reset of the rows would otherwise
    // leave none current. A link is its mark, master prefix and prefix.
    QVariantList kept;
    // Takes columns 0, 1 and 2 of the current row. Without a current row the list stays empty and
    // the search at the end is skipped.
    if (const QModelIndex current = TDBGrid1->currentIndex(); current.isValid())
        for (int c = 0; c <= GridColumns[0].column; ++c)
            kept << m_model->index(current.row(), c).data();
    m_model->setQuery(
        QSqlQuery(QLatin1String(GridSql) + QLatin1String(chosen->order), m_bandPlan->db()));
    // The model may hold only a first portion of the rows after a query. Without this loop
    // rowCount would stop there, and the search below and moveGridTo would miss the prefixes
    // further down.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    for (const GridColumn &c : GridColumns)
        m_model->setHeaderData(c.column, Qt::Horizontal, QLatin1String(c.caption));
    // A link that is gone after the re-read leaves no row selected, and UpdateLogEntries then asks
    // for one instead of writing some other entity.
    for (int r = 0; !kept.isEmpty() && r < m_model->rowCount(); ++r) {
        bool same = true;
        for (int c = 0; same && c < kept.size(); ++c)
            same = m_model->index(r, c).data() == kept[c];
        if (same) {
            TDBGrid1->selectRow(r);
            TDBGrid1->scrollTo(m_model->index(r, 2));
            return;
        }
    }
}

int Form60::ask(const QString &text, int icon)
{
    // Without a message box set, nothing is shown and the answer is Ok.
    return messageBox ? messageBox(text, icon, QMessageBox::Ok) : QMessageBox::Ok;
}

void Form60::load(const QString &path)
{
    m_file = CheckFile(ReadCheckLogLines(path));
    m_path = path;
    // Set here and nowhere else: m_path also follows the file dialog, while this stays the file
    // that the marks in m_file belong to.
    m_loadedFrom = path;
    Text2->setPlainText(m_file.information().join(QStringLiteral("\n")));
    Command9->setEnabled(true);
    // A last check line of 3 means there are no checks; 4 means there is one.
    if (m_file.lastCheckLine() > 3)
        Text3->setText(ShowCheckLine(4));
    else
        noChecks();
}

void Form60::noChecks()
{
    // One past the last line when there are no checks. With a last line of 3, Next finds 4 not
    // below it, and Previous finds 4 above it, so both answer with a message and show no line.
    m_current = 4;
    Text3->clear();
    Label1->clear();
    Command3->setEnabled(false);
    Command8->setEnabled(false);
    Command10->setEnabled(false);
}

void Form60::setCheckBoxState(const QString &line)
{
    // A line that starts with Y is fixed or ignored. A line under two characters holds no check,
    // so it looks the same and cannot be marked.
    const bool closed = line.startsWith(QLatin1Char('Y')) || line.size() < 2;
    QPalette p = Text3->palette();
    p.setColor(QPalette::Base, closed ? palette().color(QPalette::Window) : QColor(Qt::white));
    Text3->setPalette(p);
    Command10->setEnabled(!closed);
}

// Makes line n the current one and sets the labels, the buttons and the grid for it. The text is
// returned, not shown: the caller puts it into Text3. The order of the cases matters, as a line
// marked Y is treated as closed before its wording is looked at.
QString Form60::ShowCheckLine(qint32 n)
{
    QString line = m_file.line(n);
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    m_current = n;
    if (n < 4 || line.isEmpty() || !line.contains(QLatin1String(": "))) {
        Label1->clear();
        Command3->setEnabled(false);
        Command8->setEnabled(false);
        // m_quiet is set while a file is opened or fixed checks are deleted, so those do not raise
        // this message.
        if (line.isEmpty() && !m_quiet)
            ask(QStringLiteral("No more checks in the list."));
    } else if (line.startsWith(QLatin1Char('Y'))) {
        Label1->setText(QStringLiteral("Fixed or ignored"));
        Label8->show();
        Command11->setEnabled(true);
    } else if (line.contains(QLatin1String("WARNING")) ||
               line.contains(QLatin1String("QSO not found for"))) {
        // Warnings and contacts not found have no entity to show, so the label for it is hidden as
        // well.
        Label1->clear();
        Label8->hide();
    } else {
        const QString call = GetCheckCall(line);
        // Puts the grid on the entity the call resolves to, as the starting choice for
        // UpdateLogEntries. The operator may pick another row before updating.
        moveGridTo(m_services->prefixOf(call));
        Label1->setText(m_services->entityText(call));
        Label8->show();
        Command3->setEnabled(true);
        Command8->setEnabled(true);
    }
    setCheckBoxState(line);
    return line;
}

void Form60::moveGridTo(const QString &prefix)
{
    // Takes the first match in the order the grid is in. When no row has the prefix, the current
    // row stays as it was.
    for (int r = 0; r < m_model->rowCount(); ++r)
        // In any case, as the band plan's database compares text.
        if (m_model->index(r, 2).data().toString().compare(prefix, Qt::CaseInsensitive) == 0) {
            TDBGrid1->selectRow(r);
            TDBGrid1->scrollTo(m_model->index(r, 2));
            return;
        }
}

void Form60::Next()
{
    if (m_current > 3 && m_current < m_file.lastCheckLine())
        Text3->setText(ShowCheckLine(m_current + 1));
    else
        ask(QStringLiteral("No more checks in the list."));
}

void Form60::Previous()
{
    if (m_current > m_file.lastCheckLine() || m_current < 5)
        ask(QStringLiteral("First check in the list."));
    else
        Text3->setText(ShowCheckLine(m_current - 1));
}

void Form60::Beginning()
{
    if (m_file.lastCheckLine() == 3)
        ask(QStringLiteral("No checks found in the list."));
    else if (m_current < 5)
        ask(QStringLiteral("First check in the list."));
    else
        Text3->setText(ShowCheckLine(4));
}

void Form60::End()
{
    if (m_file.lastCheckLine() == 3)
        ask(QStringLiteral("No checks found in the list."));
    else if (m_current < m_file.lastCheckLine())
        Text3->setText(ShowCheckLine(m_file.lastCheckLine()));
    else
        ask(QStringLiteral("No more checks in the list."));
}

void Form60::MarkCheckFixed()
{
    // A double click on the check comes here even while Command10 is disabled, so an empty field
    // has to be refused here too.
    if (Text3->text().size() < 2) {
        ask(QStringLiteral("Nothing to Ignore."));
        return;
    }
    Command11->setEnabled(true);
    m_changed = true;
    m_file.markFixed(m_current);
    // Text3 holds a copy of the line, so it is read again to show the mark just made.
    Text3->setText(m_file.line(m_current));
    setCheckBoxState(Text3->text());
}

void Form60::DeleteFixedChecks()
{
    m_changed = true;
    m_quiet = true;
    m_file.deleteFixed();
    Text2->setPlainText(m_file.information().join(QStringLiteral("\n")));
    if (m_file.lastCheckLine() > 3)
        Text3->setText(ShowCheckLine(4));
    else
        noChecks();
    // Comes after ShowCheckLine, which can enable the button.
    Command11->setEnabled(false);
    m_quiet = false;
}

// Writes the entity of the grid's current row into the contacts that have the check's call and the
// log name of the import. The call's checks are marked when contacts were updated and also when
// there were none to update. A missing selection or a failed write returns before the marking, so
// those checks stay open.
void Form60::UpdateLogEntries()
{
    const QString call = GetCheckCall(Text3->text());
    if (call.isEmpty())
        return;
    const QString logName = m_file.importLogName();
    const QModelIndex current = TDBGrid1->currentIndex();
    if (!current.isValid()) {
        // Nothing to put into the contacts: no check is marked as fixed.
        ask(QStringLiteral("No entity is selected in the grid."));
        return;
    }
    if (!logName.isEmpty()) {
        // At most 30 characters are stored: a name of 34 loses its last four.
        const QString country = m_model->index(current.row(), 4).data().toString().left(30);
        // Stored as the band plan writes it; the look-ups name no entity for a
        // number beyond their range.
        const qint64 dxcc = m_model->index(current.row(), 3).data().toLongLong();
        const qint16 lookUp = DxccOrNone(dxcc);
        // Declared before the query, so the query is gone when the destructor rolls back whatever
        // was not committed.
        ImportTransaction t(m_g.Log.path());
        QSqlQuery q(t.db());
        // The continent follows the entity with its zones: a contact moved
        // to another continent's entity counts there for WAC. An entity
        // that names none leaves the stored one.
        q.prepare(QStringLiteral(
            "UPDATE MainLog SET country = ?, dxcc = ?, continent = COALESCE(NULLIF(?, ''), "
            "continent), cqzone = ?, ituzone = ? WHERE log_name = ? COLLATE NOCASE AND call = ?"));
        // Bound in the order of the question marks: the five values to set, then the log name and
        // the call that choose the rows.
        q.addBindValue(country);
        q.addBindValue(dxcc);
        // An empty continent becomes NULL through NULLIF, and COALESCE then takes the stored one:
        // '' over a stored EU leaves EU, while AS replaces it.
        q.addBindValue(m_services->continentFromDxcc(lookUp));
        q.addBindValue(m_services->cqZoneFromDxcc(lookUp));
        q.addBindValue(m_services->ituZoneFromDxcc(lookUp));
        q.addBindValue(logName);
        q.addBindValue(call);
        const bool ok = t.isOpen() && q.exec();
        const int n = ok ? q.numRowsAffected() : 0;
        // The commit is part of the condition, so the count is reported and the other windows are
        // told only once the contacts are really stored. A failed commit goes to the last branch,
        // because n is above 0 there.
        if (ok && n > 0 && t.commit()) {
            ContactsWritten(m_g.Log);
            ask(QString::number(n) + QStringLiteral(" records updated with selected entity."));
        } else if (ok && n == 0) {
            ask(QStringLiteral("No records for ") + call + QStringLiteral(" found in ") + logName +
                QLatin1Char('.'));
        } else {
            // The contacts are as they were: their checks stay open.
            const QString error = !t.isOpen() ? t.errorText()
                                  : !ok       ? q.lastError().text()
                                              : t.errorText();
            ask(QStringLiteral("The contacts of ") + call + QStringLiteral(" in ") + logName +
                    QStringLiteral(" could not be updated: ") + error,
                QMessageBox::Warning);
            return;
        }
    } else {
        ask(QStringLiteral("No records for ") + call + QStringLiteral(" found in ") + logName +
            QLatin1Char('.'));
    }
    m_file.markCall(call);
    // Text3 still shows the line as it was before the marking. It is refreshed when it is a check
    // of the same call.
    if (GetCheckCall(Text3->text()) == call) {
        Text3->setText(m_file.line(m_current));
        setCheckBoxState(Text3->text());
        Command11->setEnabled(true);
    }
    m_changed = true;
}

void Form60::ShowLogbook()
{
    const QString call = GetCheckCall(Text3->text());
    if (call.isEmpty())
        return;
    // As every window chooses it: a contact being entered keeps its call.
    SetFocusCallSign(m_g, call);
    // Only a log the logbook holds becomes the current log.
    const QString logName = m_file.importLogName();
    // The name set is the one LogList holds, not the one in the check log: "home" there selects a
    // log stored as "Home". Without a match the current log stays.
    ReadFirstRow(
        m_g.Log.path(),
        QStringLiteral("SELECT log_name FROM LogList WHERE log_name = ? COLLATE NOCASE LIMIT 1"),
        {logName}, [&](const QSqlQuery &q) { m_g.Log.setLogName(q.value(0).toString()); });
    m_services->showLogbook(call);
}

void Form60::OpenCheckFile()
{
    const QString path = m_path.isEmpty() ? Text1->text() : m_path;
    if (!QFileInfo::exists(path)) {
        ask(QStringLiteral("Import Log File not found."));
        Command9->setEnabled(true);
        return;
    }
    // Keeps ShowCheckLine from reporting an empty first line while the file is being opened;
    // stepping through the checks afterwards reports it again.
    m_quiet = true;
    load(path);
    m_quiet = false;
}

void Form60::SaveCheckFile()
{
    // A Browse the operator cancelled leaves no path, but the marks belong
    // to the file they were made in.
    if (!m_changed || !QFileInfo::exists(m_loadedFrom))
        return;
    velorin::platform::PrivateSaveFile file(m_loadedFrom);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(m_file.text());
        if (file.commit()) {
            // Cleared after a successful commit and not before, so marks that could not be written
            // still count as unsaved.
            m_changed = false;
            return;
        }
    }
    // The marks would be lost unseen: the operator hears where and why.
    ask(QStringLiteral("The check log ") + m_loadedFrom +
            QStringLiteral(" could not be written: ") + file.errorString() +
            QStringLiteral(". The checks marked since it was opened are not kept."),
        QMessageBox::Warning);
}

bool Form60::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text3 && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        MarkCheckFixed();
        // The event ends here; the field would otherwise also select the word under the pointer.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Form60::windowKeyPressed(QKeyEvent &event)
{
    // The keypad flag is ignored, but a key held with Shift, Ctrl or Alt is left to others.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (event.key() == Qt::Key_F1) {
        // A held F1 opens the help once; its repeats are still consumed.
        if (!event.isAutoRepeat())
            m_services->showHelp();
        return true;
    }
    if (event.key() != Qt::Key_Escape)
        return false;
    Command12->click();
    return true;
}

void Form60::closeEvent(QCloseEvent *event)
{
    // The window closes whether or not the marks could be written; on a failure SaveCheckFile has
    // told the operator by then.
    SaveCheckFile();
    QWidget::closeEvent(event);
}

} // namespace velorin
