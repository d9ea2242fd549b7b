/*
 * Fills an empty SQLite antenna database with starting rows and shows its tables in editable
 * grids. Seeding works on a short-lived connection of its own, while the widget opens a second one
 * that its models share until the destructor removes it. The models read their tables in the
 * constructor, so rows seeded later appear only after a reread. A rotor edit goes from the cell
 * delegate, which may refuse it, into the model, and reaches the file when the row is left or
 * pending edits are submitted.
 */
#include "main/radio/config/antennagrids.h"

#include "main/core/widgets/itemchoice.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMetaProperty>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>
#include <functional>

namespace velorin::radio::config {

namespace {

// A database connection of its own, closed when the holder goes.
struct Connection
{
    // The UUID keeps the name unique: Qt replaces an existing connection when another is added
    // under the same name. The result of open() is not kept, so users test isOpen() on the handle.
    explicit Connection(const QString &path)
        : name(QStringLiteral("antennas-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Connection()
    {
        {
            // The inner block ends this handle's life before removeDatabase(), which expects no
            // handle or query to be using the connection. Passing false keeps the lookup from
            // opening the database again.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
    QString name;
};

// A cell editor: a drop-down of fixed choices, or the grid's own editor
// when there are none. `refuse` may turn the new value down; `committed`
// hears a value that went into the cell.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(QStringList choices, std::function<bool(const QString &)> refuse, QObject *parent)
        : QStyledItemDelegate(parent), m_choices(std::move(choices)), m_refuse(std::move(refuse))
    {}
    // Takes effect with the next editor opened; a drop-down already on screen keeps the list it
    // was filled with.
    void setChoices(const QStringList &choices) { m_choices = choices; }
    // The drop-down holds every choice in view, however many there are.
    void showEveryChoice() { m_everyChoice = true; }
    // The callback runs after the model was given the new value, so the earlier text is handed
    // over separately. It also runs when the same value is chosen again, which leaves the
    // comparison to the callback.
    void onCommit(std::function<void(const QModelIndex &, const QString &old)> committed)
    {
        m_committed = std::move(committed);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (m_choices.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = new QComboBox(parent);
        box->addItems(m_choices);
        if (m_everyChoice)
            box->setMaxVisibleItems(int(m_choices.size()));
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // A value none of the choices holds (a port gone or held by a
            // radio now) stays the cell's until the operator picks another.
            const QString value = index.data().toString();
            if (box->findText(value) < 0)
                box->addItem(value);
            // A box that cannot be typed in selects only a text it holds, so the missing value has
            // to be added first. The addition lives in this editor alone and does not enter
            // `m_choices`.
            box->setCurrentText(value);
        } else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        QString value;
        // The grid's own editors differ by column type. Their user property is the value they
        // edit, such as the text of a line edit, and it is read as text so that `refuse` can judge
        // any of them.
        if (auto *box = qobject_cast<QComboBox *>(editor))
            value = box->currentText();
        else
            value = editor->property(editor->metaObject()->userProperty().name()).toString();
        // Leaving before setData() keeps the cell's former value, and `committed` is not called.
        if (m_refuse && m_refuse(value))
            return;
        // Must be read before setData(), after which the index gives the new value.
        const QString old = index.data().toString();
        model->setData(index, value);
        if (m_committed)
            m_committed(index, old);
    }

private:
    QStringList m_choices;
    bool m_everyChoice = false;
    std::function<bool(const QString &)> m_refuse;
    std::function<void(const QModelIndex &, const QString &)> m_committed;
};

// The grids' column captions, by field.
void SetCaptions(QSqlTableModel &model,
                 std::initializer_list<std::pair<const char *, const char *>> captions)
{
    // A field the table lacks has index -1 and is passed over, so the remaining captions are still
    // set.
    for (const auto &[field, caption] : captions)
        if (const int column = model.fieldIndex(QLatin1String(field)); column >= 0)
            model.setHeaderData(column, Qt::Horizontal, QLatin1String(caption));
}

// The band keys as the band change looks them up: ".7" for ".7M".
const char *const kBands[] = {"160", "80", "60", "40", "30", "20",   "17",
                              "15",  "12", "10", "6",  "2",  "1.25", ".7"};

} // namespace

bool SeedAntennas(const QString &path, QString *error)
{
    // Declared before `db` and `q`, so it is destroyed after them and removes the connection only
    // once they have let go of it.
    const Connection c(path);
    QSqlDatabase db = c.db();
    // One way out for failures before and after the transaction begins: with none open, the
    // rollback merely fails without effect.
    auto fail = [&](const QSqlError &e) {
        if (error)
            *error = e.text();
        db.rollback();
        return false;
    };
    if (!db.isOpen())
        return fail(db.lastError());
    QSqlQuery q(db);
    // One row in any of the three tables stops the seeding: with rotors present but no bands, the
    // bands stay empty. A missing table makes the count fail and is reported as an error.
    for (const char *table : {"antennas", "rotors", "bands"}) {
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) || !q.next())
            return fail(q.lastError());
        if (q.value(0).toInt() > 0)
            return true; // seeded before, or filled by the operator
    }
    // All rows go in together or not at all. Without this, a failure after the rotors would leave
    // rows behind, and the next call would take the database for seeded.
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO rotors (Number, Description, StopBearing, Port, Baud, "
                             "Data, Parity, Stop) VALUES (?, 'none', 0, 'none', 4800, 8, 'N', 1)"));
    for (int n = 1; n <= 4; ++n) {
        // After exec() the binding starts again at the first placeholder, so one prepared
        // statement serves all four rows.
        q.addBindValue(n);
        if (!q.exec())
            return fail(q.lastError());
    }
    // Rotor 0 matches none of the seeded rotors, which are numbered 1 to 4.
    q.prepare(QStringLiteral(
        "INSERT INTO antennas (Number, Description, Rotor, Offset) VALUES (?, ?, 0, 0)"));
    for (int n = 1; n <= 4; ++n) {
        q.addBindValue(n);
        q.addBindValue(QStringLiteral("Antenna %1").arg(n));
        if (!q.exec())
            return fail(q.lastError());
    }
    q.prepare(QStringLiteral("INSERT INTO bands (Band, Preferred) VALUES (?, '1')"));
    // Fourteen bands with two sides each give 28 rows, from "160R" and "160T" to ".7R" and ".7T".
    for (const char *band : kBands)
        for (const char *side : {"R", "T"}) {
            q.addBindValue(QLatin1String(band) + QLatin1String(side));
            if (!q.exec())
                return fail(q.lastError());
        }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

// Opens the grids in a fixed order and stops at the first table that fails. Grids made before it
// stay usable, the later model pointers stay null, and `m_error` holds the reason.
AntennaGrids::AntennaGrids(const QString &path, QStringList rotorModels, QStringList rotorPorts,
                           QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_connection =
        QStringLiteral("antennagrids-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    db.open();
    // `model` points at the member to fill, so a single loop can build the three grids. The order
    // here decides which grids survive a failure: if rotors cannot be read, antennas remain and
    // bands are not tried.
    const struct
    {
        const char *table, *caption, *grid, *failure;
        QSqlTableModel **model;
    } grids[] = {
        {"antennas", "Antennas", "TDBGrid4", "Error encountered creating Data4. ", &m_antennas},
        {"rotors", "Rotors", "TDBGrid2", "Error encountered in Data2. ", &m_rotors},
        {"bands", "Band Preferences", "TDBGrid3", "Error encountered in Data3. ", &m_bands},
    };
    for (const auto &g : grids) {
        auto *model = new QSqlTableModel(this, db);
        model->setTable(QLatin1String(g.table));
        // Edits are held in the model while the operator stays on the row and are written when
        // another row is entered or submitAll() is called.
        model->setEditStrategy(QSqlTableModel::OnRowChange);
        if (!db.isOpen() || !model->select() || model->columnCount() == 0) {
            // When the database did not open, the model never ran a query and has no error of its
            // own to show.
            const QSqlError e = db.isOpen() ? model->lastError() : db.lastError();
            m_error = QLatin1String(g.failure) +
                      (e.text().trimmed().isEmpty() ? QStringLiteral("no such table") : e.text());
            return; // the other grids stay away, the window still opens
        }
        *g.model = model;
        // The signal follows a change in the model, which can come before the row is written to
        // the file.
        if (model == m_rotors)
            connect(model, &QAbstractItemModel::dataChanged, this, &AntennaGrids::rotorsEdited);
        layout->addWidget(new QLabel(QLatin1String(g.caption), this));
        auto *view = new QTableView(this);
        view->setObjectName(QLatin1String(g.grid));
        view->setModel(model);
        // A middle or right press leaves the row being edited where it is.
        LeftButtonSelectsOnly(view);
        m_views << view;
        view->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(view);
        if (model == m_antennas)
            SetCaptions(*model, {{"Number", "No"},
                                 {"Description", "Description"},
                                 {"Rotor", "Rotor No"},
                                 {"Offset", "Offset"}});
        else if (model == m_bands)
            SetCaptions(*model, {{"Band", "Band"}, {"Preferred", "#"}});
        else
            setUpRotorGrid(*view, rotorModels, rotorPorts);
    }
}

// Needs `m_rotors` to be set already. The delegates are children of the view, because a view does
// not take ownership of its delegates.
void AntennaGrids::setUpRotorGrid(QTableView &view, const QStringList &models,
                                  const QStringList &ports)
{
    QSqlTableModel &model = *m_rotors;
    SetCaptions(model, {{"Number", "No"},
                        {"Description", "Model"},
                        {"StopBearing", "Stop Bearing"},
                        {"Port", "Port"},
                        {"Baud", "Baud"},
                        {"Data", "Data"},
                        {"Parity", "Parity"},
                        {"Stop", "Stop Bits"}});
    // A port a radio or the TNC holds is marked " used": no cell of the
    // rotor grid takes such a value.
    const auto refuse = [this](const QString &value) {
        // The search covers the whole text and respects case: "COM3 used" is refused, while "COM3"
        // and "none" pass.
        if (!value.contains(QLatin1String("used")))
            return false;
        emit message(QStringLiteral("Rotor port conflict, please check."));
        return true;
    };
    // Each delegate gets its own copy of `refuse`. The delegate is returned even when the field is
    // missing, so the callers can go on configuring it without a null test.
    const auto cell = [&](const char *field, const QStringList &choices) {
        auto *d = new CellDelegate(choices, refuse, &view);
        if (const int column = model.fieldIndex(QLatin1String(field)); column >= 0)
            view.setItemDelegateForColumn(column, d);
        return d;
    };
    // Serves the columns that get no delegate of their own, such as Number and StopBearing; a
    // column's own delegate takes precedence.
    view.setItemDelegate(new CellDelegate({}, refuse, &view));
    CellDelegate *type = cell("Description", models);
    // A PstRotator is reached over the network: its row needs no port.
    type->onCommit([rotors = m_rotors](const QModelIndex &index, const QString &old) {
        const QString chosen = index.data().toString();
        // Only a change of model clears the port, so picking the same one again leaves the port
        // alone. Writing through the model bypasses the port cell's delegate.
        if (chosen != old && chosen.toLower().contains(QLatin1String("pstro")))
            rotors->setData(index.siblingAtColumn(rotors->fieldIndex(QStringLiteral("Port"))),
                            QStringLiteral("none"));
    });
    CellDelegate *portCells = cell("Port", ports);
    portCells->showEveryChoice();
    m_portCells = portCells;
    cell("Baud", {QStringLiteral("300"), QStringLiteral("1200"), QStringLiteral("2400"),
                  QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200")});
    cell("Data", {QStringLiteral("7"), QStringLiteral("8")});
    cell("Parity", {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("E")});
    cell("Stop", {QStringLiteral("1")});
}

void AntennaGrids::setRotorPorts(const QStringList &ports)
{
    // Null when the rotor table did not open. The cast holds because setUpRotorGrid() stores
    // nothing but a CellDelegate here.
    if (m_portCells)
        static_cast<CellDelegate *>(m_portCells)->setChoices(ports);
}

void AntennaGrids::reread()
{
    for (QTableView *view : m_views) {
        auto *model = qobject_cast<QSqlTableModel *>(view->model());
        // A cell editor open in the grid holds the focus inside it.
        const QWidget *focus = QApplication::focusWidget();
        const bool editing =
            focus && focus != view && focus != view->viewport() && view->isAncestorOf(focus);
        // select() throws away unsaved changes and resets the view, which would close an open
        // editor, so such a grid waits for a later call.
        if (!model || model->isDirty() || editing)
            continue;
        // The reset invalidates the index, so the place is restored by row and column number, not
        // by record.
        const QModelIndex at = view->currentIndex();
        model->select();
        if (at.isValid())
            view->setCurrentIndex(model->index(at.row(), at.column()));
    }
}

// Pending edits are written first, while the models still exist. The models must then go before
// the connection they use; left to QWidget as children, they would outlive it.
AntennaGrids::~AntennaGrids()
{
    submit();
    delete m_antennas;
    delete m_rotors;
    delete m_bands;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool AntennaGrids::submit()
{
    bool ok = true;
    // submitAll() stands before `ok` so that a failure in one table does not keep the next from
    // being written. Tables that never opened are skipped and do not count as failures.
    for (QSqlTableModel *m : {m_antennas, m_rotors, m_bands})
        if (m)
            ok = m->submitAll() && ok;
    return ok;
}

} // namespace velorin::radio::config
