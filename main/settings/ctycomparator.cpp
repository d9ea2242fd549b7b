/*
 * Puts one record of the CTY text beside one entity of the store, marks the fields that differ,
 * and lets the operator copy values over from the CTY side and save them. ShowCtyEntity fills the
 * left side and passes on to matchCtyEntity, which looks the entity up and then either compares it
 * or offers to add it. The widgets hold the two sides: comparing and saving read them back, with
 * m_entityId naming the row a save writes and m_edited telling whether there is anything to save.
 * Showing another entity clears m_edited, so edits are to be saved first.
 */
#include "main/settings/ctycomparator.h"

#include "main/core/ctyfileage.h"
#include "main/core/globals.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/screencentre.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/settings/ctyfile.h"
#include "main/settings/entitychecks.h"
#include "main/settings/entitystore.h"
#include "platform/filecase.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace velorin::settings {

const QColor Form47::DiffColour = QColor(128, 255, 255);

namespace {

// How the two sides of a row are judged equal. Text is exact, case included; Zone lets "05" equal
// "5"; Number compares what LeadingNumber() makes of both texts.
enum class Compare { Text, Zone, Number };
// One field of the comparison: the object names of its widgets, the label, the caption of its
// transfer button and the way its values are compared.
struct RowSpec
{
    const char *label, *cty, *transfer, *caption, *db, *check;
    Compare compare;
};
// The position in this table is the row number used throughout: in the box, switch and button
// lists, in both values[] arrays and in DatabaseSide(). Rows 0 and 1 are also read directly as
// name and main prefix, so a changed order has to be followed in all those places.
const RowSpec Rows[] = {
    {"Country", "Text1", "Command5", "Name >>", "Text4", "Check10", Compare::Text},
    {"Main Prefix", "Text2", "Command6", "Prefix >>", "Text5", "Check9", Compare::Text},
    {"CQ Zone", "Text3", "Command7", "CQ  >>", "Text11", "Check2", Compare::Zone},
    {"ITU Zone", "Text6", "Command8", "ITU >>", "Text12", "Check3", Compare::Zone},
    {"Continent", "Text7", "Command9", "Cont >>", "Text13", "Check4", Compare::Text},
    {"Latitude", "Text8", "Command10", "Lat >>", "Text14", "Check5", Compare::Number},
    {"Longitude", "Text9", "Command11", "Lon >>", "Text15", "Check6", Compare::Number},
    {"Time Offset", "Text10", "Command12", "Time >>", "Text16", "Check7", Compare::Number},
};

bool Equal(Compare how, const QString &a, const QString &b)
{
    switch (how) {
    case Compare::Text:
        return a == b;
    case Compare::Zone:
        return SameZone(a, b);
    case Compare::Number:
        return LeadingNumber(a) == LeadingNumber(b);
    }
    return false;
}

// Where the real file has no row of its own for these main prefixes, the
// entity is known by its DXCC number.
std::optional<qint32> FixedDxcc(const QString &mainPrefix)
{
    const std::pair<const char *, qint32> fixed[] = {
        {"VP6/D", 513}, {"CE0Y", 47}, {"E5/N", 191}, {"E5/S", 234}};
    // The table is in capitals, so the argument is raised first: "vp6/d" becomes "VP6/D" and gives
    // 513.
    for (const auto &[prefix, dxcc] : fixed)
        if (mainPrefix.toUpper() == QLatin1String(prefix))
            return dxcc;
    return std::nullopt;
}

QPushButton *Button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A focused button takes Enter; elsewhere Enter presses the default.
    b->setAutoDefault(true);
    return b;
}

} // namespace

// The store is kept by reference and must outlive the window. The first record is shown at the end
// of the constructor, so a prompt to add an entity can appear before the window itself does.
Form47::Form47(const QString &ctyText, EntityStore &store, Prompts prompts, QWidget *parent)
    : QDialog(parent), m_cty(ctyText), m_store(store), m_prompts(std::move(prompts))
{
    setObjectName(QStringLiteral("Form47"));
    setWindowTitle(QStringLiteral("CTY Entity Comparator"));
    setModal(true);
    OpenInTheScreenCentre(*this);
    // A close box, no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    auto *ctyFrame = new QGroupBox(QStringLiteral("CTY Database"), this);
    auto *dbFrame = new QGroupBox(QStringLiteral("Velorin Database"), this);
    auto *ctyGrid = new QGridLayout(ctyFrame);
    auto *dbGrid = new QGridLayout(dbFrame);
    auto *middle = new QVBoxLayout;
    // Each pass appends one widget to each of the four lists, which keeps index i the same row in
    // all of them.
    for (int i = 0; i < 8; ++i) {
        const RowSpec &r = Rows[i];
        ctyGrid->addWidget(new QLabel(QLatin1String(r.label), ctyFrame), i, 0);
        auto *cty = new QLineEdit(ctyFrame);
        cty->setObjectName(QLatin1String(r.cty));
        cty->setReadOnly(true);
        ctyGrid->addWidget(cty, i, 1);
        m_ctyBoxes << cty;
        auto *db = new QLineEdit(dbFrame);
        db->setObjectName(QLatin1String(r.db));
        db->setReadOnly(true);
        db->setAutoFillBackground(true);
        dbGrid->addWidget(db, i, 0);
        m_dbBoxes << db;
        auto *check = new QCheckBox(dbFrame);
        check->setObjectName(QLatin1String(r.check));
        // Set before the first record is compared, so that a fresh window compares every field.
        check->setChecked(true);
        dbGrid->addWidget(check, i, 1);
        m_switches << check;
        auto *transfer = Button(r.transfer, QLatin1String(r.caption), this);
        middle->addWidget(transfer);
        m_transfers << transfer;
        connect(transfer, &QPushButton::clicked, this, [this, i] { transferField(i, true); });
    }
    ctyGrid->addWidget(new QLabel(QStringLiteral("All Prefixes"), ctyFrame), 8, 0);
    m_list1 = new QListWidget(ctyFrame);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setSortingEnabled(true);
    ctyGrid->addWidget(m_list1, 8, 1);
    m_list2 = new QListWidget(dbFrame);
    m_list2->setObjectName(QStringLiteral("List2"));
    m_list2->setSortingEnabled(true);
    m_list2->setAutoFillBackground(true);
    dbGrid->addWidget(m_list2, 8, 0);
    // Sel Pfx and Delete Pfx take the entry shown selected: only the left
    // button selects one.
    LeftButtonSelectsOnly(m_list1);
    LeftButtonSelectsOnly(m_list2);
    m_check8 = new QCheckBox(dbFrame);
    m_check8->setObjectName(QStringLiteral("Check8"));
    m_check8->setChecked(true);
    dbGrid->addWidget(m_check8, 8, 1);
    m_switches << m_check8;
    // These become m_transfers 8, 9 and 10 and are connected by those numbers further down. A
    // button put in front of them would shift the connections.
    for (auto [name, caption] :
         {std::pair{"Command13", "Sel Pfx >>"}, std::pair{"Command14", "All Pfxs >>"},
          std::pair{"Command15", "Transfer All Fields >>"}}) {
        m_transfers << Button(name, QLatin1String(caption), this);
        middle->addWidget(m_transfers.last());
    }
    middle->addStretch();

    m_text17 = new QLineEdit(ctyFrame);
    m_text17->setObjectName(QStringLiteral("Text17"));
    m_findCty = Button("Command18", QStringLiteral("Pfx Find"), ctyFrame);
    auto *prev = Button("Command2", QStringLiteral("Previous"), ctyFrame);
    auto *nextButton = Button("Command3", QStringLiteral("Next"), ctyFrame);
    ctyGrid->addWidget(m_text17, 9, 0);
    ctyGrid->addWidget(m_findCty, 9, 1);
    ctyGrid->addWidget(prev, 10, 0);
    ctyGrid->addWidget(nextButton, 10, 1);

    m_deletePfx = Button("Command16", QStringLiteral("Delete Pfx"), dbFrame);
    m_text18 = new QLineEdit(dbFrame);
    m_text18->setObjectName(QStringLiteral("Text18"));
    m_findDb = Button("Command19", QStringLiteral("Pfx Find"), dbFrame);
    auto *byMain = Button("Command4", QStringLiteral("Find By Main Prefix"), dbFrame);
    dbGrid->addWidget(m_deletePfx, 9, 0);
    dbGrid->addWidget(m_text18, 10, 0);
    dbGrid->addWidget(m_findDb, 10, 1);
    dbGrid->addWidget(byMain, 11, 0);

    auto *autoFrame = new QGroupBox(QStringLiteral("Automatic Compare"), this);
    auto *autoLayout = new QGridLayout(autoFrame);
    // A toggle that stays pressed in while the run stops at an entity.
    m_start = NamedChild<QPushButton>("Check1", "Start", autoFrame);
    m_start->setCheckable(true);
    m_start->setAutoDefault(false);
    auto *cont = Button("Command20", QStringLiteral("Continue"), autoFrame);
    m_progress = new QProgressBar(autoFrame);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    autoLayout->addWidget(m_start, 0, 0);
    autoLayout->addWidget(cont, 0, 1);
    autoLayout->addWidget(m_progress, 1, 0, 1, 2);

    auto *save = Button("Command17", QStringLiteral("Save"), this);
    m_done = Button("Command1", QStringLiteral("Done"), this);
    // Enter means Done until the operator types into one of the search boxes, which hands the
    // default to the Find button beside it.
    m_done->setDefault(true);

    grid->addWidget(ctyFrame, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addWidget(dbFrame, 0, 2);
    grid->addWidget(autoFrame, 1, 0);
    grid->addWidget(save, 2, 0);
    grid->addWidget(m_done, 2, 2);
    setLayout(grid);
    // The window keeps the size of its rows.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_transfers[8], &QPushButton::clicked, this, &Form47::selPfx);
    connect(m_transfers[9], &QPushButton::clicked, this, &Form47::allPfxs);
    connect(m_transfers[10], &QPushButton::clicked, this, &Form47::transferAll);
    // textChanged also fires when the program fills the box. Code that shows an entity therefore
    // clears m_edited after filling, or the entity would count as edited at once.
    connect(m_dbBoxes[0], &QLineEdit::textChanged, this, [this] { m_edited = true; });
    // Delete Pfx works on the chosen entry; moving to another entity switches the button off again
    // until an entry is chosen there.
    OnItemChosen(m_list2, this, [this](QListWidgetItem *) { m_deletePfx->setEnabled(true); });
    connect(m_deletePfx, &QPushButton::clicked, this, &Form47::deletePfx);
    connect(prev, &QPushButton::clicked, this, &Form47::previous);
    connect(nextButton, &QPushButton::clicked, this, &Form47::next);
    connect(m_start, &QPushButton::toggled, this, &Form47::start);
    connect(cont, &QPushButton::clicked, this, &Form47::continueCompare);
    // The save runs whenever the operator leaves an edited entity; here too.
    connect(save, &QPushButton::clicked, this, &Form47::SaveEntityEdits);
    connect(m_findCty, &QPushButton::clicked, this, [this] {
        FindCtyPrefix(m_text17->text());
        m_text17->setFocus();
    });
    connect(m_findDb, &QPushButton::clicked, this, &Form47::findInDatabase);
    connect(byMain, &QPushButton::clicked, this, &Form47::findByMainPrefix);
    connect(m_done, &QPushButton::clicked, this, &Form47::done_);
    connect(m_text17, &QLineEdit::textEdited, this, [this] { m_findCty->setDefault(true); });
    connect(m_text18, &QLineEdit::textEdited, this, [this] { m_findDb->setDefault(true); });
    m_text17->installEventFilter(this);

    // With an empty text nothing is shown here, and showEvent closes the window.
    if (!m_cty.isEmpty())
        ShowCtyEntity(1);
    m_entityNumber = 1;
}

void Form47::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The close is queued so that it runs from the event loop, after the show has finished.
    if (m_cty.isEmpty())
        QTimer::singleShot(0, this, &QDialog::reject);
    else
        clearEditState();
}

bool Form47::eventFilter(QObject *watched, QEvent *event)
{
    // The CTY search box offers its text for overtyping whenever it is
    // entered; after a click the click's caret would otherwise win.
    // A menu popping up over the box and giving the focus back is no entry.
    if (watched == m_text17 && event->type() == QEvent::FocusIn && !IsPopupFocusChange(event))
        QTimer::singleShot(0, m_text17, [box = m_text17] { box->setSelection(0, 50); });
    return QDialog::eventFilter(watched, event);
}

// Changes only the Base colour, the background of boxes and lists. An equal field gets plain
// white, not the colour of the desktop theme.
void Form47::paint(QWidget *w, bool differs)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, differs ? DiffColour : QColor(Qt::white));
    w->setPalette(p);
}

// Covers the eight row buttons and the three for prefixes and whole entities alike.
void Form47::enableTransferButtons(bool on)
{
    for (QPushButton *b : m_transfers)
        b->setEnabled(on);
}

// Compares exactly, case included. The prefix comparison and the transfers rely on it to decide
// what is missing.
bool Form47::listHolds(const QListWidget *list, const QString &text) const
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return true;
    return false;
}

// The link id travels with the entry as its user data, so it survives the sorting of the list. 0
// stands for a prefix that has no link row yet.
void Form47::addToList2(const QString &text, qint32 linkId)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, linkId);
    m_list2->addItem(item);
}

// n counts from 1. A number past the last record shows END on both sides and returns 1, which is
// what stops an automatic run there.
int Form47::ShowCtyEntity(int n)
{
    // Comes on again with the other transfer buttons once matchCtyEntity has found an entity.
    m_transfers[0]->setEnabled(false);
    const QString record = CtyRecord(m_cty, n);
    if (record.isEmpty()) {
        for (QLineEdit *box : m_ctyBoxes + m_dbBoxes)
            box->clear();
        // SaveEntityEdits looks for this very text to know that no record is shown.
        m_ctyBoxes[0]->setText(QStringLiteral("END"));
        m_dbBoxes[0]->setText(QStringLiteral("END"));
        m_list1->clear();
        m_list2->clear();
        // Start pops out at the end of the file; blocking the signals keeps that from reaching
        // start().
        m_start->blockSignals(true);
        m_start->setChecked(false);
        m_start->blockSignals(false);
        for (QWidget *w : m_dbBoxes)
            paint(w, false);
        paint(m_list2, false);
        // Without an id a later save has no row to write to.
        m_entityId.reset();
        return 1;
    }
    const CtyHeader h = ParseCtyHeader(record);
    // In the order of Rows, as are the boxes they go into.
    const QString values[] = {h.name,      h.mainPrefix, h.cqZone,    h.ituZone,
                              h.continent, h.latitude,   h.longitude, h.timeOffset};
    for (int i = 0; i < 8; ++i)
        m_ctyBoxes[i]->setText(values[i]);
    m_list1->clear();
    m_list1->addItems(CtyPrefixEntries(record));
    const int result = matchCtyEntity();
    // An automatic run does not yield: each record is drawn as it is met.
    repaint();
    return result;
}

// Tries the name, then the main prefix, then the links and last the fixed DXCC numbers; the first
// hit wins. Returns 0 when the entity agrees and 1 when it differs or was not found. A missing
// entity gives 1 even if the operator has just added it, so an automatic run stops to show it.
int Form47::matchCtyEntity()
{
    const QString name = m_ctyBoxes[0]->text();
    const QString main = m_ctyBoxes[1]->text();
    std::optional<qint32> found = m_store.entityByName(name);
    if (!found)
        found = m_store.entityByPrefix(main);
    if (!found)
        found = m_store.entityOfLink(main, true);
    if (!found)
        if (const std::optional<qint32> dxcc = FixedDxcc(main))
            found = m_store.entityByDxcc(*dxcc);
    int result = 0;
    if (found) {
        // Must be set before the comparison, which reads the row through m_entityId.
        m_entityId = found;
        result = compareCtyEntity();
        enableTransferButtons(true);
    } else {
        showNotFound(QStringLiteral("Not found"), true);
        OfferNewEntity();
        result = 1;
    }
    // Filling the boxes has raised m_edited through the country box, though the operator changed
    // nothing.
    clearEditState();
    return result;
}

// Drops the entity, so that a save cannot write to the one shown before. With allBoxes false only
// the country, prefix and list are replaced, and the remaining boxes keep their text and colour.
void Form47::showNotFound(const QString &text, bool allBoxes)
{
    m_entityId.reset();
    if (allBoxes) {
        for (QLineEdit *box : m_dbBoxes)
            box->clear();
        for (QWidget *w : m_dbBoxes)
            paint(w, false);
        paint(m_list2, false);
    } else {
        m_dbBoxes[1]->clear();
    }
    m_dbBoxes[0]->setText(text);
    m_list2->clear();
}

// Loads the row named by m_entityId into the right side and marks what differs. Returns 1 if a
// field or the prefix list differs while its switch is on, otherwise 0, also when there is no such
// row.
int Form47::compareCtyEntity()
{
    const std::optional<EntityRow> row = m_entityId ? m_store.entity(*m_entityId) : std::nullopt;
    if (!row)
        return 0;
    const EntityFields &f = row->fields;
    // The store and the CTY text use opposite signs for the longitude. It is turned here for
    // display and comparison, and DatabaseSide() turns it again on the way back. An empty
    // longitude stays empty.
    const QString values[] = {f.country,
                              f.prefix,
                              f.cqZone,
                              f.ituZone,
                              f.continent,
                              f.latitude,
                              f.longitude.isEmpty() ? QString() : TurnLongitudeSign(f.longitude),
                              f.timeOffset};
    for (int i = 0; i < 8; ++i)
        m_dbBoxes[i]->setText(values[i]);
    m_list2->clear();
    for (const LinkRow &l : m_store.entityLinks(row->id))
        addToList2(l.prefix, l.id);
    int result = 0;
    for (int i = 0; i < 8; ++i) {
        // A field whose switch is off counts as equal and is painted white, so it cannot stop an
        // automatic run.
        const bool differs = m_switches[i]->isChecked() &&
                             !Equal(Rows[i].compare, m_ctyBoxes[i]->text(), m_dbBoxes[i]->text());
        paint(m_dbBoxes[i], differs);
        result = differs ? 1 : result;
    }
    // Looks one way only: a CTY prefix absent from the database counts, an extra database prefix
    // does not. With A and B in the CTY list and A, B and C in the database, nothing is missing.
    bool missing = false;
    if (m_check8->isChecked())
        for (int i = 0; i < m_list1->count(); ++i)
            missing = missing || !listHolds(m_list2, m_list1->item(i)->text());
    paint(m_list2, missing);
    clearEditState();
    return missing ? 1 : result;
}

// Moves on before it shows, so the run begins with the record after the current one and stops at
// the first that needs attention. With 3 records and the number at 2, it shows record 3 and, if
// that agrees, goes on to 4, which is END and returns 1. Started from 0 it ends on record 3 and
// returns 0 if all agree.
int Form47::RunAutoCompare()
{
    const int records = CtyRecordCount(m_cty);
    for (int i = 0; i < records; ++i) {
        ++m_entityNumber;
        // Record 1 of 3 gives 33. The cap holds the bar at 100 when the number runs past the last
        // record. With no records the loop is not entered, so there is no division by 0.
        m_progress->setValue(int(std::min(1.0, double(m_entityNumber) / records) * 100));
        if (ShowCtyEntity(m_entityNumber) > 0)
            return 1;
    }
    return 0;
}

// Gathers the right side as shown, in the order of Rows, with the longitude turned back to the
// sign the store uses.
static EntityFields DatabaseSide(const QList<QLineEdit *> &boxes)
{
    EntityFields f;
    f.country = boxes[0]->text();
    f.prefix = boxes[1]->text();
    f.cqZone = boxes[2]->text();
    f.ituZone = boxes[3]->text();
    f.continent = boxes[4]->text();
    f.latitude = boxes[5]->text();
    f.longitude = boxes[6]->text().isEmpty() ? QString() : TurnLongitudeSign(boxes[6]->text());
    f.timeOffset = boxes[7]->text();
    return f;
}

// Writes the right side to the row in m_entityId. The END test comes first because putting END
// into the country box raises m_edited, and that text must not be saved as a country. If the store
// refuses, m_edited stays set and pressing Save again makes another attempt.
void Form47::SaveEntityEdits()
{
    if (m_ctyBoxes[0]->text() == QLatin1String("END"))
        return;
    if (!m_edited) {
        m_prompts.notice(QStringLiteral("Nothing to update"));
        return;
    }
    if (!m_entityId)
        return;
    // Entries with id 0 are those added since the entity was shown or last saved.
    QList<ListedPrefix> list;
    for (int i = 0; i < m_list2->count(); ++i)
        list << ListedPrefix{m_list2->item(i)->text(),
                             m_list2->item(i)->data(Qt::UserRole).toInt()};
    if (!m_store.saveComparatorEdits(*m_entityId, DatabaseSide(m_dbBoxes), list)) {
        m_prompts.notice(QStringLiteral("Not saved: ") + m_store.lastError(), QMessageBox::Warning);
        return;
    }
    m_edited = false;
    // Puts the ids that the list holds after the save onto the entries, matched by prefix, so that
    // the next save passes on those ids and not the earlier ones.
    for (int i = 0; i < m_list2->count(); ++i)
        for (const ListedPrefix &e : list)
            if (e.prefix == m_list2->item(i)->text())
                m_list2->item(i)->setData(Qt::UserRole, e.linkId);
    clearEditState();
}

// Asks whether to add the shown CTY entity, then for its DXCC number, and adds it with the values
// of the CTY side. A refusal at any step leaves the store as it was.
void Form47::OfferNewEntity()
{
    // There is no entity to transfer into. The buttons stay off until a later lookup finds one.
    enableTransferButtons(false);
    m_deletePfx->setEnabled(false);
    const QString name = m_ctyBoxes[0]->text();
    if (m_prompts.message(QMessageBox::NoIcon,
                          QStringLiteral("Do you want to add ") + name +
                              QStringLiteral(" as a new entity in Velorin?"),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Returns 0 for no usable number, which the callers take as the end of the offer.
    const auto askNumber = [&]() -> qint32 {
        const std::optional<QString> answer =
            m_prompts.input(QStringLiteral("Please enter the DXCC Reference Number for ") + name +
                            QStringLiteral(":"));
        bool ok = false;
        const double v = answer ? answer->trimmed().toDouble(&ok) : 0;
        // No number above 0 (or Cancel) ends the offer without a word; the
        // range is written to hold, so that "nan" is refused too.
        if (!ok || !(v >= 0.5 && v <= 2147483647.0))
            return 0;
        // The bounds are what makes this conversion fit: 0.5 is the least accepted value and
        // rounds to 1, so an accepted answer cannot turn into 0, and the upper bound is the
        // largest qint32. "12.6" gives 13.
        return qint32(std::llround(v));
    };
    m_newDxcc = askNumber();
    if (m_newDxcc == 0)
        return;
    // A number already in use gets one more try. If the second is taken as well, the offer ends
    // with a notice.
    if (m_store.entityByDxcc(m_newDxcc)) {
        if (m_prompts.message(QMessageBox::NoIcon,
                              QStringLiteral("DXCC Number ") + QString::number(m_newDxcc) +
                                  QStringLiteral(" has already been assigned.  Try again?"),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
            m_newDxcc = 0;
            return;
        }
        m_newDxcc = askNumber();
        if (m_newDxcc == 0)
            return;
        if (m_store.entityByDxcc(m_newDxcc)) {
            m_prompts.notice(
                QStringLiteral("DXCC Number already exists.  Returning to CTY Comparator."));
            m_newDxcc = 0;
            return;
        }
    }
    // addCtyEntity reads the right side, so that must hold the new values before the call.
    for (int i = 0; i < 8; ++i)
        m_dbBoxes[i]->setText(m_ctyBoxes[i]->text());
    m_list2->clear();
    for (int i = 0; i < m_list1->count(); ++i)
        addToList2(m_list1->item(i)->text(), 0);
    addCtyEntity();
}

// Adds the right side as a new entity under m_newDxcc. The store answers 0 on failure; then the
// notice is shown, and m_entityId and m_edited are left alone.
bool Form47::addCtyEntity()
{
    QList<ListedPrefix> list;
    for (int i = 0; i < m_list2->count(); ++i)
        list << ListedPrefix{m_list2->item(i)->text(), 0};
    const qint32 id = m_store.addCtyEntity(m_newDxcc, DatabaseSide(m_dbBoxes), list);
    if (id == 0) {
        m_prompts.notice(QStringLiteral("Not added: ") + m_store.lastError(), QMessageBox::Warning);
        return false;
    }
    // The new row is the one a later save writes.
    m_entityId = id;
    // The new entries were listed with id 0. They take over the ids found in the list after the
    // call, as after a save.
    for (int i = 0; i < m_list2->count(); ++i)
        for (const ListedPrefix &e : list)
            if (e.prefix == m_list2->item(i)->text())
                m_list2->item(i)->setData(Qt::UserRole, e.linkId);
    m_edited = false;
    return true;
}

// Copies one CTY value to the right side without saving it. transferAll passes false for
// paintWhite because it goes straight on to another record, which is painted anew.
void Form47::transferField(int row, bool paintWhite)
{
    m_dbBoxes[row]->setText(m_ctyBoxes[row]->text());
    if (paintWhite)
        paint(m_dbBoxes[row], false);
    // Set here because only the country box reports its changes by itself.
    m_edited = true;
}

// Only adds: database prefixes that the CTY record lacks stay in the list.
void Form47::addMissingPrefixes()
{
    for (int i = 0; i < m_list1->count(); ++i)
        if (!listHolds(m_list2, m_list1->item(i)->text()))
            addToList2(m_list1->item(i)->text(), 0);
}

void Form47::selPfx()
{
    // Only an entry the operator selected: tabbing in makes one current
    // without selecting it.
    const QListWidgetItem *selected = m_list1->currentItem();
    if (!selected || !selected->isSelected() || listHolds(m_list2, selected->text()))
        return;
    addToList2(selected->text(), 0);
    m_edited = true;
    // Equal counts alone do not prove equal lists. With A and B in the CTY list and A and C in the
    // database, both count 2, but C is foreign and the mark stays.
    bool foreign = false;
    for (int i = 0; i < m_list2->count(); ++i)
        foreign = foreign || !listHolds(m_list1, m_list2->item(i)->text());
    if (m_list1->count() != m_list2->count() || foreign)
        paint(m_list2, true);
}

void Form47::allPfxs()
{
    addMissingPrefixes();
    m_edited = true;
    // After the addition the right list holds all CTY prefixes, so equal counts mean that nothing
    // else is in it. With A, B, C against A, X the right list grows to 4 entries, and the mark is
    // left as it was.
    if (m_list1->count() == m_list2->count())
        paint(m_list2, false);
}

void Form47::transferAll()
{
    for (int i = 0; i < 8; ++i)
        transferField(i, false);
    clearEditState();
    addMissingPrefixes();
    // Must be set before the save, which otherwise only reports that there is nothing to update.
    // The run then goes on to the next entity that differs.
    m_edited = true;
    SaveEntityEdits();
    RunAutoCompare();
}

// Takes the prefix out of the list only; the store learns of it at the next save.
void Form47::deletePfx()
{
    QListWidgetItem *item = m_list2->currentItem();
    if (!item || !item->isSelected()) {
        m_prompts.notice(QStringLiteral("Select prefix to remove"));
        return;
    }
    // takeItem hands the entry over to the caller, so it has to be deleted here.
    delete m_list2->takeItem(m_list2->row(item));
    // Otherwise the list could make a neighbour current, and a second press would remove that one
    // unasked.
    m_list2->setCurrentItem(nullptr);
    m_edited = true;
}

// Stops at record 1. The save comes before the step because showing the other record overwrites
// the right side.
void Form47::previous()
{
    if (m_edited)
        SaveEntityEdits();
    if (m_entityNumber > 1)
        ShowCtyEntity(--m_entityNumber);
    m_deletePfx->setEnabled(false);
}

void Form47::next()
{
    if (m_edited)
        SaveEntityEdits();
    ShowCtyEntity(++m_entityNumber);
    m_deletePfx->setEnabled(false);
}

// toggled fires for both directions, and releasing the button starts nothing.
void Form47::start(bool pressed)
{
    if (!pressed)
        return;
    // RunAutoCompare counts up before it shows, so 0 makes record 1 the first.
    m_entityNumber = 0;
    m_progress->setValue(0);
    RunAutoCompare();
}

// Goes on behind the record the run stopped at; that one is not compared again.
void Form47::continueCompare()
{
    if (m_edited)
        SaveEntityEdits();
    RunAutoCompare();
}

// Shows the record that holds the prefix. An empty text searches for nothing. In either case the
// search text is left selected, ready to be typed over.
void Form47::FindCtyPrefix(const QString &prefix)
{
    if (!prefix.isEmpty()) {
        if (const int n = FindCtyRecordOfPrefix(m_cty, prefix); n > 0) {
            ShowCtyEntity(n);
        } else {
            m_prompts.notice(prefix + QStringLiteral(" not found in CTY."));
            OfferNewEntity();
        }
    }
    m_text17->setSelection(0, 50);
}

// Looks the prefix up among the links of the store, then brings up the CTY record that belongs to
// the entity found.
void Form47::findInDatabase()
{
    const QString q = m_text18->text();
    // Asked before anything is shown, since compareCtyEntity overwrites the right side and clears
    // m_edited. Answering No therefore drops the edits.
    if (m_edited) {
        const auto answer =
            m_prompts.message(QMessageBox::NoIcon, QStringLiteral("Save Changes?"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes)
            SaveEntityEdits();
    }
    if (const std::optional<qint32> id = m_store.entityOfLink(q, false)) {
        // The entity is shown first, so it stays in view if the CTY text has no record for its
        // main prefix. If there is one, showing it runs the usual match again.
        m_entityId = id;
        compareCtyEntity();
        FindCtyPrefix(m_store.entity(*id)->fields.prefix);
    } else {
        m_prompts.notice(q + QStringLiteral(" not found in Velorin."));
    }
    m_text18->setSelection(0, 50);
    m_text18->setFocus();
}

// Looks up the main prefix of the shown CTY record again; the left side stays as it is.
void Form47::findByMainPrefix()
{
    const QString main = m_ctyBoxes[1]->text();
    // Unlike the automatic match, a deleted row is found too: offering to
    // add it again would make a second entity of it.
    std::optional<qint32> id = m_store.anyEntityByPrefix(main);
    if (!id)
        id = m_store.entityOfLink(main, true);
    if (id) {
        m_entityId = id;
        compareCtyEntity();
        enableTransferButtons(true);
    } else {
        showNotFound(QStringLiteral("Still Not Found"), false);
        OfferNewEntity();
    }
    clearEditState();
    m_deletePfx->setEnabled(false);
}

// A failed cleanup is reported but does not keep the window open. The close box ends the dialog
// through reject() and leaves the cleanup out.
void Form47::done_()
{
    if (!m_store.deleteDetachedLinks())
        m_prompts.notice(QStringLiteral("Detached prefixes not removed: ") + m_store.lastError(),
                         QMessageBox::Warning);
    accept();
}

// Goes through the file check, the reading and the opening of the store in turn; the first that
// fails shows its notice, and no window opens.
void OpenCtyComparator(Globals &g, QWidget *parent, const Prompts &prompts)
{
    const QString path =
        platform::FindPathAnyCase(g.DataPath + QStringLiteral("/Databases/cty.dat"));
    const QString notFound =
        QStringLiteral("CTY.dat not found in ") + g.DataPath + QStringLiteral("/Databases folder.");
    if (!QFileInfo::exists(path)) {
        prompts.notice(notFound + QStringLiteral("\n\nVelorin copies its own cty.dat there when "
                                                 "it starts. A newer CTY country file is "
                                                 "published with the country files for DX "
                                                 "logging programs: put it in that folder as "
                                                 "cty.dat and open the comparator again."),
                       QMessageBox::Information);
        return;
    }
    CtyPrompts check;
    // These hooks hold references to the parameters and locals of this function, so they must not
    // be kept beyond it.
    check.warn = [&](const QString &text) { prompts.notice(text, QMessageBox::Warning); };
    check.useOlderFile = [&](const QString &text) {
        return prompts.message(QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    CheckHooksSet(check);
    if (!g.CtyLastUsed.accept(path, check)) {
        prompts.notice(notFound, QMessageBox::Information);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts.notice(path + QStringLiteral(" cannot be read: ") + file.errorString(),
                       QMessageBox::Warning);
        return;
    }
    QString error;
    const QString text = LoadCtyText(file.readAll(), &error);
    // An empty text is how LoadCtyText reports failure, with the reason in `error`.
    if (text.isEmpty()) {
        prompts.notice(error, QMessageBox::Warning);
        return;
    }
    // Declared before the window, which holds a reference to it, and so destroyed after it.
    EntityStore store(g.Tables.get());
    if (!store.open(g.BandPlanDb, &error)) {
        prompts.notice(error, QMessageBox::Warning);
        return;
    }
    Form47 window(text, store, prompts, parent);
    window.exec();
}

} // namespace velorin::settings
