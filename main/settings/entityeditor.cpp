/*
 * Builds and runs the dialog that edits one entity at a time, together with its prefixes, on top
 * of an EntityStore. ShowEntity fills the boxes from the store and calls listLinks; edits then
 * live in the widgets and list items until SaveEntity collects them through fieldText and
 * editedLinks and hands them to the store. m_showing is on while code fills the widgets,
 * m_selectingEntity while code moves the entity selection. Filling the widgets can also run
 * markChanged, so a caller that wants the entity to count as unedited clears m_changed after
 * ShowEntity, not before.
 */
#include "main/settings/entityeditor.h"

#include "main/core/globals.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/typedlist.h"
#include "main/settings/entitychecks.h"
#include "main/settings/entitystore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace velorin::settings {

namespace {

// Item data of a prefix entry.
enum LinkRole { TableRole = Qt::UserRole, IdRole, SpecialRole, BeforeRole };
// Text colour of a special-call prefix. It is display only; the state itself lies in SpecialRole,
// which editedLinks reads.
const QColor Red(255, 0, 0);

QPushButton *Button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

QTreeWidget *FlatList(const char *name, QWidget *parent)
{
    auto *t = new QTreeWidget(parent);
    t->setObjectName(QLatin1String(name));
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    return t;
}

} // namespace

// Widgets and connections come first, then the entity list, and the first ShowEntity last, since
// it writes to the widgets and looks up entries in the list. The store is held by reference and
// must outlive the dialog.
Form48::Form48(const QString &call, EntityStore &store, const MasterPrefix &masterPrefix,
               Prompts prompts, QWidget *parent)
    : QDialog(parent), m_store(store), m_prompts(std::move(prompts))
{
    setObjectName(QStringLiteral("Form48"));
    setWindowTitle(QStringLiteral("Entity Editor"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Entities"), this), 0, 0);
    m_entities = FlatList("TreeView1", this);
    grid->addWidget(m_entities, 1, 0, 3, 1);

    auto *country = new QGroupBox(QStringLiteral("Velorin Country Data"), this);
    auto *form = new QFormLayout(country);
    const char *labels[] = {"Name",        "Main Prefix", "CQ Zone",   "ITU Zone",   "DXCC Num",
                            "Time Offset", "Latitude",    "Longitude", "Begin Date", "End"};
    // The index is the field's number elsewhere too: the values in ShowEntity and the fieldText
    // calls in SaveEntity follow this order. So i = 4 is the DXCC number, in the box named Text5,
    // and moving a label means changing all three places.
    for (int i = 0; i < 10; ++i) {
        auto *box = new QLineEdit(country);
        box->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        form->addRow(QLatin1String(labels[i]), box);
        m_boxes << box;
        connect(box, &QLineEdit::textChanged, this, &Form48::markChanged);
    }
    m_continent = new QComboBox(country);
    m_continent->setObjectName(QStringLiteral("Combo1"));
    m_continent->setEditable(true);
    KeepTypedText(m_continent);
    m_continent->addItems({"NA", "SA", "EU", "AF", "AS", "OC"});
    form->addRow(QStringLiteral("Continent"), m_continent);
    m_deleted = NamedChild<QCheckBox>("Check1", "Deleted", country);
    m_dxcc = NamedChild<QCheckBox>("Check3", "DXCC", country);
    form->addRow(m_deleted, m_dxcc);
    grid->addWidget(country, 1, 1);

    grid->addWidget(new QLabel(QStringLiteral("Prefixes"), this), 0, 2);
    m_links = FlatList("TreeView3", this);
    grid->addWidget(m_links, 1, 2);
    auto *prefix = new QGroupBox(QStringLiteral("Prefix"), this);
    auto *pform = new QFormLayout(prefix);
    // Hidden and in no layout; selectLink keeps the chosen prefix's text in it.
    m_text11 = new QLineEdit(prefix);
    m_text11->setObjectName(QStringLiteral("Text11"));
    m_text11->setReadOnly(true);
    m_text11->hide();
    m_linkDeleted = NamedChild<QCheckBox>("Check2", "Deleted", prefix);
    m_special = NamedChild<QCheckBox>("Check4", "Special Call", prefix);
    m_inUse = new QLineEdit(prefix);
    m_inUse->setObjectName(QStringLiteral("Text12"));
    m_inUseLabel = NamedChild<QLabel>("Label12", "In use before", prefix);
    pform->addRow(m_linkDeleted, m_special);
    pform->addRow(m_inUseLabel, m_inUse);
    grid->addWidget(prefix, 2, 2);

    auto *buttons = new QHBoxLayout;
    auto *ok = Button("Command1", "OK", this);
    auto *cancel = Button("Command7", "Cancel", this);
    m_apply = Button("Command4", "Apply", this);
    auto *addEntity = Button("Command2", "Add New Entity", this);
    auto *removeEntityButton = Button("Command3", "Remove this Entity", this);
    auto *addPrefixButton = Button("Command6", "Add New Prefix...", this);
    auto *removePrefixButton = Button("Command5", "Remove this Prefix...", this);
    for (QPushButton *b :
         {addEntity, removeEntityButton, addPrefixButton, removePrefixButton, ok, cancel, m_apply})
        buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 3);
    // No button is Enter's by itself; a button the focus is on takes it.
    LetReturnPressButtons(this);

    connect(m_continent, &QComboBox::currentTextChanged, this, &Form48::markChanged);
    // A mark the display sets counts as an edit, as a typed box does.
    for (QCheckBox *box : {m_deleted, m_linkDeleted, m_special})
        connect(box, &QCheckBox::toggled, this, &Form48::markChanged);
    // clicked is not sent for setChecked, unlike toggled, so filling the box in ShowEntity leaves
    // the entry's bold mark alone.
    connect(m_deleted, &QCheckBox::clicked, this, [this](bool on) {
        if (QTreeWidgetItem *item = m_entities->currentItem())
            setBold(item, !on);
    });
    connect(m_dxcc, &QCheckBox::toggled, this, &Form48::dxccToggled);
    // Taking the bold off is what marks the prefix as retired for editedLinks, and the year box is
    // open only in that state. Unmarking clears the year, and the textChanged handler below
    // carries the empty text into BeforeRole.
    connect(m_linkDeleted, &QCheckBox::clicked, this, [this](bool on) {
        if (QTreeWidgetItem *item = m_links->currentItem())
            setBold(item, !on);
        m_inUse->setEnabled(on);
        m_inUseLabel->setEnabled(on);
        if (!on)
            m_inUse->clear();
    });
    connect(m_special, &QCheckBox::clicked, this, [this](bool on) {
        if (QTreeWidgetItem *item = m_links->currentItem()) {
            item->setForeground(0, on ? Red : QColor(Qt::black));
            item->setData(0, SpecialRole, on);
        }
    });
    connect(m_inUse, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Typed years and the clearing above reach the item; what selectLink writes must not. It
        // empties the box for a current prefix, and without the m_showing test that would
        // overwrite the item's own value.
        if (QTreeWidgetItem *item = m_links->currentItem(); item && !m_showing)
            item->setData(0, BeforeRole, text);
        markChanged();
    });
    // The marks act on the entries shown: only the left button moves them.
    LeftButtonSelectsOnly(m_links);
    LeftButtonSelectsOnly(m_entities);
    // Links and entities are chosen by mouse or by the arrow keys alike.
    OnItemChosen(m_links, this, [this](QTreeWidgetItem *item) {
        const QScopedValueRollback showing(m_showing, true);
        selectLink(item);
    });
    OnItemChosen(m_entities, this, [this](QTreeWidgetItem *item) {
        // An entry the code selects itself must not bring up the save question or a second
        // ShowEntity.
        if (!m_selectingEntity)
            entityClicked(item);
    });
    // A refused save leaves the dialog open with the edits still in the boxes.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (SaveEntity())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &Form48::apply);
    connect(addEntity, &QPushButton::clicked, this, &Form48::addNewEntity);
    connect(removeEntityButton, &QPushButton::clicked, this, &Form48::removeEntity);
    connect(addPrefixButton, &QPushButton::clicked, this, &Form48::addPrefix);
    connect(removePrefixButton, &QPushButton::clicked, this, &Form48::removePrefix);

    for (const EntityRow &e : m_store.entities())
        addEntityItem(e.id, e.fields.country, e.fields.deleted);
    const QString master = masterPrefix ? masterPrefix(call) : QString();
    // Without a callback, with an empty master prefix or with no listed match, the editor starts
    // on the first entry. An empty list shows no entity at all.
    std::optional<qint32> start = master.isEmpty() ? std::nullopt : m_store.entityByPrefix(master);
    QTreeWidgetItem *first = start ? entityItem(*start) : nullptr;
    if (!first)
        first = m_entities->topLevelItem(0);
    if (first) {
        selectEntityItem(first);
        ShowEntity(first->data(0, Qt::UserRole).toInt());
    }
    m_entities->setFocus();
    // ShowEntity has run markChanged through the filled boxes, so the flag is cleared only now;
    // clearing it earlier would make an untouched entity look edited.
    m_changed = false;
    m_apply->setEnabled(false);
}

// Searches by the stored id, not by name. Callers must expect null: after removeEntity deletes an
// entry, ShowEntity still asks for the old id through showStoredMark.
QTreeWidgetItem *Form48::entityItem(qint32 id) const
{
    for (int i = 0; i < m_entities->topLevelItemCount(); ++i)
        if (m_entities->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
            return m_entities->topLevelItem(i);
    return nullptr;
}

// The bold font is state, not decoration: bold means not deleted for an entity and current for a
// prefix. editedLinks and selectLink read a prefix's state back from it.
void Form48::setBold(QTreeWidgetItem *item, bool bold)
{
    QFont f = item->font(0);
    f.setBold(bold);
    item->setFont(0, f);
}

void Form48::addEntityItem(qint32 id, const QString &name, bool deleted)
{
    auto *item = new QTreeWidgetItem(m_entities, {name});
    item->setData(0, Qt::UserRole, id);
    setBold(item, !deleted);
}

void Form48::showStoredMark(qint32 id)
{
    QTreeWidgetItem *item = entityItem(id);
    if (!item)
        return;
    if (const std::optional<EntityRow> row = m_store.entity(id))
        setBold(item, !row->fields.deleted);
}

void Form48::markChanged()
{
    m_changed = true;
    m_apply->setEnabled(true);
}

QString Form48::fieldText(int i) const
{
    return m_boxes[i]->text();
}

void Form48::ShowEntity(qint32 id)
{
    // Makes dxccToggled and the year box's handler ignore the values written below; markChanged
    // still runs.
    m_showing = true;
    // "Deleted" marks the entry at the click: edits that this display drops,
    // of the entity shown so far or of this one, take that mark back.
    showStoredMark(m_entityId);
    showStoredMark(id);
    m_entityId = id;
    if (const std::optional<EntityRow> row = m_store.entity(id)) {
        const EntityFields &f = row->fields;
        const QString values[] = {f.country,    f.prefix,   f.cqZone,    f.ituZone,   f.dxcc,
                                  f.timeOffset, f.latitude, f.longitude, f.beginDate, f.endDate};
        for (int i = 0; i < 10; ++i)
            m_boxes[i]->setText(values[i]);
        m_continent->setCurrentText(f.continent);
        m_deleted->setChecked(f.deleted);
        m_dxcc->setChecked(f.use);
        // Set by hand because dxccToggled returns early while m_showing is on. From here it
        // follows the operator's checking and unchecking.
        m_dxccChecks = f.use ? 1 : 0;
    }
    listLinks(id);
    m_showing = false;
}

void Form48::listLinks(qint32 id)
{
    m_links->clear();
    for (const LinkRow &l : m_store.links(id)) {
        auto *item = new QTreeWidgetItem(m_links, {l.prefix});
        // "A" and "D" record which of the two store lists the row came from. editedLinks and
        // removePrefix send the letter along with the id.
        item->setData(0, TableRole, QStringLiteral("A"));
        item->setData(0, IdRole, l.id);
        item->setData(0, SpecialRole, l.special);
        // A blank counts as no year in IsInUseYear, so an untouched current prefix does not hold
        // up saving.
        item->setData(0, BeforeRole, QStringLiteral(" "));
        item->setForeground(0, l.special ? Red : QColor(Qt::black));
        setBold(item, true);
    }
    for (const LinkRow &l : m_store.retiredLinks(id)) {
        auto *item = new QTreeWidgetItem(m_links, {l.prefix});
        item->setData(0, TableRole, QStringLiteral("D"));
        item->setData(0, IdRole, l.id);
        item->setData(0, SpecialRole, false);
        item->setData(0, BeforeRole, l.before);
        setBold(item, false);
    }
    // With no prefixes this is null, and selectLink then empties the prefix boxes and disables the
    // year.
    QTreeWidgetItem *first = m_links->topLevelItem(0);
    m_links->setCurrentItem(first);
    // selectLink fills the year box, so m_showing must be on here. The former value is put back
    // rather than false, because callers run listLinks inside their own m_showing span.
    const bool was = m_showing;
    m_showing = true;
    selectLink(first);
    m_showing = was;
}

void Form48::selectLink(QTreeWidgetItem *item)
{
    if (!item) {
        m_text11->clear();
        m_linkDeleted->setChecked(false);
        m_special->setChecked(false);
        m_inUse->clear();
        m_inUse->setEnabled(false);
        m_inUseLabel->setEnabled(false);
        return;
    }
    m_text11->setText(item->text(0));
    // Taken from the font rather than from TableRole, so a prefix marked deleted but not yet saved
    // still shows as deleted when it is chosen again.
    const bool retired = !item->font(0).bold();
    m_linkDeleted->setChecked(retired);
    m_special->setChecked(item->data(0, SpecialRole).toBool());
    m_inUse->setEnabled(retired);
    m_inUseLabel->setEnabled(retired);
    m_inUse->setText(retired ? item->data(0, BeforeRole).toString() : QString());
}

void Form48::dxccToggled(bool checked)
{
    if (m_showing)
        return;
    markChanged();
    if (!checked) {
        --m_dxccChecks;
        return;
    }
    // The counter is 1 for a stored master, 0 after unchecking and 1 again after rechecking. If
    // the store still holds a master for the number, setChecked(false) below re-enters this
    // function, which takes the counter back to 0 and returns in the branch above, so the notice
    // comes once.
    ++m_dxccChecks;
    // The stored rows count, this one too: the flag moves only by clearing
    // it on the old master and saving first.
    if (m_store.countDxccMasters(fieldText(4).trimmed().toInt()) > 0 && m_dxccChecks > 0) {
        m_prompts.notice(QStringLiteral("Only one entity per DXCC number can be specified."),
                         QMessageBox::Information);
        m_dxcc->setChecked(false);
    }
}

// The table letter tells where a row was read from, current what the operator wants now. "A" with
// current false is a prefix marked deleted since it was listed; "D" with current true is one
// brought back.
QList<EditedLink> Form48::editedLinks() const
{
    QList<EditedLink> out;
    for (int i = 0; i < m_links->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_links->topLevelItem(i);
        EditedLink l;
        // at(0) needs a non-empty text; both loops in listLinks store one letter.
        l.table = item->data(0, TableRole).toString().at(0);
        l.id = item->data(0, IdRole).toInt();
        l.prefix = item->text(0);
        l.current = item->font(0).bold();
        l.special = item->data(0, SpecialRole).toBool();
        l.before = item->data(0, BeforeRole).toString();
        out << l;
    }
    return out;
}

bool Form48::SaveEntity()
{
    // Shows the message and yields false, so a failed check can report and leave in one statement.
    const auto refuse = [this](const QString &text, QMessageBox::Icon icon) {
        m_prompts.notice(text, icon);
        return false;
    };
    // The other rows' masters of the number and this row's own flag.
    bool dxccOk = false;
    // An empty or non-numeric box leaves dxccOk false and skips the check. With one other master
    // stored and this flag checked, 1 + 1 > 1 refuses; with the flag clear, 1 + 0 passes.
    const int dxcc = fieldText(4).trimmed().toInt(&dxccOk);
    if (dxccOk && m_store.countDxccMasters(dxcc, m_entityId) + (m_dxcc->isChecked() ? 1 : 0) > 1)
        return refuse(QStringLiteral("Only one master DXCC entity can be specified."),
                      QMessageBox::Information);
    const QList<EditedLink> links = editedLinks();
    for (const EditedLink &l : links)
        if (!IsInUseYear(l.before))
            return refuse(l.prefix +
                              QStringLiteral(" Prefix 'In use before' year must be four digits."),
                          QMessageBox::Warning);
    // The checks above run even when nothing was edited. From here an unedited entity counts as
    // saved, without a write.
    if (!m_changed) {
        m_apply->setEnabled(false);
        return true;
    }
    if (fieldText(0).isEmpty())
        return refuse(QStringLiteral("Country name must be entered."), QMessageBox::Warning);
    if (fieldText(1).isEmpty())
        return refuse(QStringLiteral("Main prefix must be entered."), QMessageBox::Warning);
    // The texts are handed over as typed; the trimming of the DXCC number above serves only the
    // check.
    EntityFields f;
    f.country = fieldText(0);
    f.prefix = fieldText(1);
    f.cqZone = fieldText(2);
    f.ituZone = fieldText(3);
    f.dxcc = fieldText(4);
    f.timeOffset = fieldText(5);
    f.latitude = fieldText(6);
    f.longitude = fieldText(7);
    f.beginDate = fieldText(8);
    f.endDate = fieldText(9);
    f.continent = m_continent->currentText();
    f.deleted = m_deleted->isChecked();
    f.use = m_dxcc->isChecked();
    if (!m_store.saveEntity(m_entityId, f, links))
        return refuse(QStringLiteral("Velorin Error: ") + m_store.lastError(),
                      QMessageBox::Warning);
    // Brings the list entry in line with the name and mark just saved.
    if (QTreeWidgetItem *item = entityItem(m_entityId)) {
        setBold(item, !f.deleted);
        item->setText(0, f.country);
    }
    // Reads the prefixes back so the items carry the table and id they are stored under now, which
    // the next save will send. Showing the first one can toggle the check boxes and run
    // markChanged, so the flag is cleared after this.
    m_showing = true;
    listLinks(m_entityId);
    m_showing = false;
    m_changed = false;
    m_apply->setEnabled(false);
    return true;
}

void Form48::entityClicked(QTreeWidgetItem *item)
{
    // Yes saves first, and No lets ShowEntity below replace the edits with the new entity's
    // values. Only a refused save keeps the operator on the old entity.
    if (m_changed &&
        m_prompts.message(QMessageBox::Question, QStringLiteral("Save changes?"),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
        !SaveEntity()) {
        // The tree has already moved to the clicked entry while the boxes still hold the old
        // entity, so the selection goes back to match them.
        selectEntityItem(entityItem(m_entityId));
        return;
    }
    ShowEntity(item->data(0, Qt::UserRole).toInt());
    m_changed = false;
    m_apply->setEnabled(false);
}

void Form48::selectEntityItem(QTreeWidgetItem *item)
{
    const QScopedValueRollback own(m_selectingEntity, true);
    m_entities->setCurrentItem(item);
}

void Form48::apply()
{
    const qint32 id = m_entityId;
    SaveEntity();
    m_apply->setEnabled(false);
    ShowEntity(id);
}

void Form48::addNewEntity()
{
    const std::optional<QString> name =
        m_prompts.input(QStringLiteral("Enter new name for this entity (country):"));
    if (!name || name->isEmpty())
        return;
    const qint32 id = m_store.addEntity(*name);
    // An id of 0 is the sign of failure, with the reason in lastError, so no entry is listed for
    // it.
    if (id == 0) {
        m_prompts.notice(m_store.lastError(), QMessageBox::Warning);
        return;
    }
    addEntityItem(id, *name, false);
    selectEntityItem(entityItem(id));
    ShowEntity(id);
}

void Form48::removeEntity()
{
    QTreeWidgetItem *item = entityItem(m_entityId);
    if (!item)
        return;
    // Saving comes before the delete question, so edits saved here stay stored even if the
    // operator then cancels the removal.
    if (m_changed &&
        m_prompts.message(QMessageBox::Question, QStringLiteral("Save changes?"),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
        !SaveEntity())
        return;
    m_changed = false;
    if (m_prompts.message(QMessageBox::Question,
                          QStringLiteral("Permanently delete the entity ") + item->text(0) +
                              QStringLiteral("?"),
                          QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        // The list entry goes only after the store has removed the entity, so a failure leaves the
        // list as it was.
        if (!m_store.removeEntity(m_entityId)) {
            m_prompts.notice(m_store.lastError(), QMessageBox::Warning);
        } else {
            {
                // The entry that takes the removed one's place is no choice either.
                const QScopedValueRollback own(m_selectingEntity, true);
                // A QTreeWidgetItem takes itself out of its tree when deleted, which can move the
                // current entry.
                delete item;
            }
            if (QTreeWidgetItem *first = m_entities->topLevelItem(0)) {
                selectEntityItem(first);
                ShowEntity(first->data(0, Qt::UserRole).toInt());
            }
        }
    }
    m_changed = false;
}

void Form48::addPrefix()
{
    const std::optional<QString> prefix =
        m_prompts.input(QStringLiteral("Enter new prefix for this entity:"));
    if (!prefix || prefix->trimmed().isEmpty())
        return;
    // The prefix goes to the store at once and does not wait for OK. It is trimmed and put in
    // upper case, so " dl " becomes "DL".
    if (!m_store.addLink(prefix->trimmed().toUpper(), m_entityId))
        m_prompts.notice(m_store.lastError(), QMessageBox::Warning);
    ShowEntity(m_entityId);
}

void Form48::removePrefix()
{
    QTreeWidgetItem *item = m_links->currentItem();
    if (!item)
        return;
    if (m_prompts.message(QMessageBox::Question,
                          QStringLiteral("Permanently remove the prefix ") + item->text(0) +
                              QStringLiteral("?"),
                          QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Letter and id together name the stored row. A prefix that is only marked deleted in the
    // dialog still carries the letter it was read with, so the right table is meant.
    if (!m_store.removeLink(item->data(0, TableRole).toString().at(0),
                            item->data(0, IdRole).toInt()))
        m_prompts.notice(m_store.lastError(), QMessageBox::Warning);
    ShowEntity(m_entityId);
}

void OpenEntityEditor(const Globals &g, const QString &call,
                      const Form48::MasterPrefix &masterPrefix, QWidget *parent)
{
    // Declared before the window so that it is destroyed after it, since Form48 holds only a
    // reference. exec blocks, which keeps both alive until the dialog closes.
    EntityStore store(g.Tables.get());
    QString error;
    Prompts prompts = Prompts::forWindow(parent);
    if (!store.open(g.BandPlanDb, &error)) {
        prompts.notice(error, QMessageBox::Warning);
        return;
    }
    Form48 window(call, store, masterPrefix, prompts, parent);
    window.exec();
}

} // namespace velorin::settings
