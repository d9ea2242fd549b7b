/*
 * Runs the modal window in which notify rules are edited and grouped into profiles. The rules of
 * the current profile live in a working copy, m_list, whose row numbers match the lines of the
 * rule list; commands change the copy, redraw the list from it and write it back through
 * SaveProfileRules. The current profile name and the notify switch are kept in the shared
 * NotifyRules state, so a change of profile has to save the copy before it switches and loads. Two
 * flags, m_ignoreClicks and m_filling, keep list signals raised by the code itself from being
 * taken for user actions. Arriving spots are held from load() until the window is done or
 * destroyed.
 */
#include "main/spots/notifyrules/notifyrules.h"

#include "main/core/globals.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/savefilename.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/notifyrules/busycursor.h"
#include "main/spots/notifyrules/profileexchange.h"
#include "main/spots/notifyrules/ruledescriptionview.h"
#include "main/spots/rules/rulerecord.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace velorin::spots::notifyrules {

namespace {

const QString kNoneDefined = QStringLiteral("None defined");
const QString kNotificationOff = QStringLiteral("Notification Off");
const QString kInvalidZip = QStringLiteral("Invalid Profile zip file.");

} // namespace

// Builds the widgets, connects them and then loads the data, in that order: load() touches the
// buttons and both lists, and it sets m_ignoreClicks before its selections can reach the slots
// connected here.
Form10::Form10(Globals &g, std::unique_ptr<Services> services, QWidget *parent)
    : QDialog(parent), m_g(g), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Notify Rules"));
    setModal(true);

    auto *layout = new QGridLayout(this);
    auto *rulesLabel = new QLabel(QStringLiteral("&These rules will be applied to DX spots:"));
    m_rules = new QListWidget;
    m_rules->setObjectName(QStringLiteral("List1"));
    rulesLabel->setBuddy(m_rules);
    m_text = new QTextBrowser;
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    m_text->setOpenLinks(false);
    m_profiles = new QListWidget;
    m_profiles->setObjectName(QStringLiteral("List2"));
    m_profiles->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *profilesLabel = new QLabel(QStringLiteral("Notify &Profiles:"));
    profilesLabel->setBuddy(m_profiles);

    // The number is the button's index in m_cmd and part of its object name, "Command5" for Apply
    // Now. It says nothing about the place on screen, which the layout loops below decide.
    struct Spec
    {
        int n;
        const char *caption;
    };
    const Spec specs[] = {{1, "N&ew Rule..."}, {2, "&Modify..."},       {3, "&Copy"},
                          {4, "Remo&ve"},      {6, "Move &Up"},         {7, "Move &Down"},
                          {10, "C&lear All"},  {5, "&Apply Now"},       {8, "OK"},
                          {9, "Cancel"},       {11, "&New Profile..."}, {12, "Rem&ove"},
                          {13, "Cop&y"},       {14, "&Rename..."}};
    for (const Spec &s : specs) {
        auto *b = new QPushButton(QString::fromUtf8(s.caption));
        b->setObjectName(QStringLiteral("Command%1").arg(s.n));
        m_cmd[s.n] = b;
    }
    auto *ruleButtons = new QVBoxLayout;
    // Gives the order from top to bottom, which differs from the numbering: Clear All (10) stands
    // before Apply Now (5).
    for (int n : {1, 2, 3, 4, 6, 7, 10, 5})
        ruleButtons->addWidget(m_cmd[n]);
    ruleButtons->addStretch();
    auto *notification = new QGroupBox(QStringLiteral("Notification"));
    m_on = new QRadioButton(QStringLiteral("On"));
    m_on->setObjectName(QStringLiteral("Option1"));
    m_off = new QRadioButton(QStringLiteral("Off"));
    m_off->setObjectName(QStringLiteral("Option2"));
    auto *nl = new QHBoxLayout(notification);
    nl->addWidget(m_on);
    nl->addWidget(m_off);
    auto *profileButtons = new QVBoxLayout;
    for (int n : {11, 12, 13, 14})
        profileButtons->addWidget(m_cmd[n]);
    profileButtons->addStretch();
    auto *okCancel = new QHBoxLayout;
    okCancel->addStretch();
    okCancel->addWidget(m_cmd[8]);
    okCancel->addWidget(m_cmd[9]);

    layout->addWidget(rulesLabel, 0, 0);
    layout->addWidget(m_rules, 1, 0);
    layout->addLayout(ruleButtons, 1, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("Rule description (click Modify Rule... to change):")), 2, 0);
    layout->addWidget(m_text, 3, 0, 1, 2);
    layout->addWidget(profilesLabel, 0, 2);
    layout->addWidget(m_profiles, 1, 2);
    layout->addLayout(profileButtons, 1, 3);
    layout->addWidget(notification, 2, 2, 1, 2);
    layout->addLayout(okCancel, 4, 0, 1, 4);

    connect(m_cmd[1], &QPushButton::clicked, this, &Form10::newRule);
    connect(m_cmd[2], &QPushButton::clicked, this, &Form10::modifyRule);
    connect(m_cmd[3], &QPushButton::clicked, this, &Form10::copyRule);
    connect(m_cmd[4], &QPushButton::clicked, this, &Form10::removeRule);
    connect(m_cmd[5], &QPushButton::clicked, this, &Form10::applyNow);
    connect(m_cmd[6], &QPushButton::clicked, this, [this] { moveRule(-1); });
    connect(m_cmd[7], &QPushButton::clicked, this, [this] { moveRule(1); });
    connect(m_cmd[8], &QPushButton::clicked, this, [this] {
        const int line = m_profiles->currentRow();
        m_g.NotifyRules.chooseProfile(profileText(line));
        m_g.NotifyRules.setSpotNotify(line != 0);
        SaveProfileRules();
        m_s->storeChoice();
        accept();
    });
    // Cancel does not undo what is already stored. Moving or removing a rule and choosing another
    // profile save at once; a tick or a copied rule that no save has followed is dropped.
    connect(m_cmd[9], &QPushButton::clicked, this, &Form10::reject);
    connect(m_cmd[10], &QPushButton::clicked, this, &Form10::clearAll);
    connect(m_cmd[11], &QPushButton::clicked, this, &Form10::newProfile);
    connect(m_cmd[12], &QPushButton::clicked, this, &Form10::removeProfile);
    connect(m_cmd[13], &QPushButton::clicked, this, &Form10::copyProfile);
    connect(m_cmd[14], &QPushButton::clicked, this, &Form10::renameProfile);
    // Uses clicked, which setChecked() does not emit, so showing the stored state in load() does
    // not write it back.
    connect(m_on, &QRadioButton::clicked, this, [this] { m_g.NotifyRules.setSpotNotify(true); });
    // A line is chosen by the left button or the keys; the right button only
    // opens the menu, whose commands act on the line chosen before.
    LeftButtonSelectsOnly(m_rules);
    LeftButtonSelectsOnly(m_profiles);
    connect(m_rules, &QListWidget::currentRowChanged, this, [this] { ruleListClicked(); });
    // The signal also comes when code changes an item, so m_filling separates the user's ticks
    // from a refill.
    connect(m_rules, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            ruleTicked(m_rules->row(item), item->checkState() == Qt::Checked);
    });
    connect(m_profiles, &QListWidget::currentRowChanged, this, &Form10::chooseProfile);
    connect(m_profiles, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        profileMenu()->popup(m_profiles->viewport()->mapToGlobal(at));
    });
    // Comes last because it needs all the widgets above.
    load();
}

Form10::~Form10()
{
    // A window destroyed without closing still lets the spots go.
    if (!m_closed) {
        m_g.SpotList->setHold(false);
        m_g.SpotList->setWindowHold(false);
    }
}

QString Form10::profileFolder() const
{
    // A folder given by the services wins; an empty answer falls back to "profile" below the data
    // path.
    const QString folder = m_s->profileFolder();
    return folder.isEmpty() ? QDir(m_g.DataPath).filePath(QStringLiteral("profile")) : folder;
}

QString Form10::soundFolder() const
{
    return QDir(m_g.DataPath).filePath(QStringLiteral("audio"));
}

// --- Load, activation and close ---

void Form10::load()
{
    // Stays set until the first showEvent. The selections made while loading would otherwise run
    // chooseProfile and ruleListClicked on a half-built window, and chooseProfile saves.
    m_ignoreClicks = true;
    m_list = RuleListData();
    // Arriving spots wait in the intake's buffers while rules may be half edited.
    m_g.SpotList->setWindowHold(true);
    m_g.SpotList->setHold(true);

    int rows = 0;
    bool spotsEmpty = true;
    {
        // The connection is released at the end of this block, before LoadProfileRules opens its
        // own. A negative row count is treated as no rules.
        DbConnection c(m_g.SpotListDb);
        if (c.isOpen()) {
            rows = std::max(0, ResponseRowCount(c.db()));
            QSqlQuery q(c.db());
            // A failed query leaves the list counted as empty, the same as one without rows.
            spotsEmpty = !(q.exec(QStringLiteral("SELECT 1 FROM spots LIMIT 1")) && q.next());
        }
    }
    if (rows > 0) {
        // Comes before LoadProfileRules, which may switch buttons off again when the current
        // profile has no rules.
        EnableRuleButtons(true);
        LoadProfileRules();
    } else {
        showNoneDefined();
        m_g.NotifyRules.restartRuleNames();
        EnableRuleButtons(false);
    }
    // Raises a signal that m_ignoreClicks swallows; showEvent fills in the description of this
    // line.
    m_rules->setCurrentRow(0);

    ShowToolTips(m_g.DisplayToolTips, {{m_cmd[1], "Create new rule"},
                                       {m_cmd[2], "Modify existing rule"},
                                       {m_cmd[3], "Create new rule from existing rule"},
                                       {m_cmd[4], "Remove rule"},
                                       {m_cmd[5], "Apply rules now"},
                                       {m_cmd[6], "Move selected rule up in list"},
                                       {m_cmd[7], "Move selected rule down in list"},
                                       {m_cmd[10], "Remove all rules"},
                                       {m_on, "Enable rule notification"},
                                       {m_off, "Disable rule notification"},
                                       {m_rules, "Current rules"},
                                       {m_text, "Rule details"}});
    if (spotsEmpty) {
        m_cmd[10]->setEnabled(false);
        m_cmd[5]->setEnabled(false);
    }
    m_on->setChecked(m_g.NotifyRules.spotNotify());
    m_off->setChecked(!m_g.NotifyRules.spotNotify());
    FillProfileList();

    // Needs the filled profile list, because the stored profile name is looked up among its lines.
    selectCurrentProfile();
    if (m_rules->count() < 2)
        m_cmd[7]->setEnabled(false);
    // Enter presses the command that has the focus (Copy hands it to Modify),
    // and OK wherever no command has it.
    m_cmd[8]->setDefault(true);
}

// Selects the line of the stored profile without running chooseProfile, and returns it. With the
// lines "Notification Off", "Contest" and "DX", a stored "DX" gives 2; with notification off the
// result is 0 whatever name is stored.
int Form10::selectCurrentProfile()
{
    int line = 0;
    if (m_g.NotifyRules.spotNotify()) {
        line = m_g.NotifyRules.currentRuleProfile().isEmpty()
                   ? -1
                   : profileLines().indexOf(m_g.NotifyRules.currentRuleProfile());
        // A stored profile that is gone notifies by nothing. No profile at
        // all still notifies by the rules made before profiles had names;
        // only OK on "Notification Off" ends that, never opening the window.
        if (line < 0) {
            if (!m_g.NotifyRules.currentRuleProfile().isEmpty()) {
                m_g.NotifyRules.setSpotNotify(false);
                m_off->setChecked(true);
            }
            line = 0;
        }
    }
    // The earlier value is put back instead of false, because during load() the flag has to stay
    // set after this call.
    const bool ignoring = m_ignoreClicks;
    m_ignoreClicks = true;
    m_profiles->setCurrentRow(line);
    m_ignoreClicks = ignoring;
    if (line == 0) {
        m_cmd[1]->setEnabled(false);
        m_cmd[12]->setEnabled(false);
        m_cmd[5]->setEnabled(true);
    }
    return line;
}

void Form10::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // True on the first showing, when the flag from load() is still set. The description is filled
    // in here, and from now on list clicks count; a later showing skips this.
    if (m_ignoreClicks) {
        m_profiles->setFocus();
        ShowRuleDescription(0);
    }
    m_ignoreClicks = false;
}

void Form10::done(int result)
{
    // OK, Cancel and Escape all end in done(). The flag lets the release run once and tells the
    // destructor that it has happened.
    if (!m_closed) {
        m_closed = true;
        // Releases both holds taken in load(); a hold left behind would keep arriving spots
        // waiting.
        m_g.SpotList->setHold(false);
        m_g.SpotList->setWindowHold(false);
        m_s->spotsQueriedNow();
    }
    QDialog::done(result);
}

// --- Rule list ---

void Form10::fillRuleLines()
{
    // Rebuilds the list from m_list so that line r shows rows[r], which is what lets the other
    // methods use a line number as an index. No line is selected afterwards; the caller has to
    // select one to refresh the description and the move buttons.
    m_filling = true;
    m_rules->clear();
    for (int r = 0; r < m_list.count(); ++r) {
        auto *item = new QListWidgetItem(m_list.name(r));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_list.used(r) ? Qt::Checked : Qt::Unchecked);
        m_rules->addItem(item);
    }
    m_filling = false;
}

// Shows a placeholder line and leaves m_list alone. The list then has one line although there may
// be no rule, so commands check their line against m_list.count() and not against the widget.
void Form10::showNoneDefined()
{
    m_filling = true;
    m_rules->clear();
    auto *item = new QListWidgetItem(kNoneDefined);
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    // The placeholder is known by this mark and not by its text, so a rule that happens to be
    // named "None defined" still works as a rule.
    item->setData(Qt::UserRole, true);
    m_rules->addItem(item);
    m_filling = false;
}

// Replaces the working copy with the stored rules of the current profile, so ticks, copies and
// moves not yet saved are lost; callers that want them save first. If the database is not open or
// holds no rules at all, list and copy stay as they are.
void Form10::LoadProfileRules()
{
    QVector<RuleRow> rows;
    {
        DbConnection c(m_g.SpotListDb);
        if (!c.isOpen() || ResponseRowCount(c.db()) <= 0)
            return;
        rows = ReadProfileRows(c.db(), m_g.NotifyRules.currentRuleProfile());
    }
    // Clearing the list changes its current row, and the flag keeps ruleListClicked from acting on
    // that.
    m_filling = true;
    m_rules->clear();
    m_filling = false;
    if (rows.isEmpty()) {
        // The copy keeps what it held; SaveProfileRules knows it by its profile.
        m_cmd[1]->setEnabled(true);
        for (int n : {2, 3, 4, 5, 6, 7, 10})
            m_cmd[n]->setEnabled(false);
        return;
    }
    // The callers go on to select a line, and ruleListClicked then sets Move Up and Move Down for
    // it.
    m_cmd[6]->setEnabled(false);
    for (int n : {1, 2, 3, 4, 5, 10})
        m_cmd[n]->setEnabled(true);
    // Numbers follow the position in the list: rules stored with 3, 7 and 9 become 0, 1 and 2 in
    // the copy.
    for (int r = 0; r < rows.size(); ++r)
        rows[r][rcol::RuleNumber] = r;
    m_list.rows = rows;
    m_list.loaded = true;
    fillRuleLines();
}

// Writes the whole working copy for the current profile, ticks included. With nothing loaded there
// is nothing to store, and that counts as success. On failure the user is told and false comes
// back, which modifyRule uses to stop.
bool Form10::SaveProfileRules()
{
    if (!m_list.loaded)
        return true;
    const int line = m_rules->currentRow();
    QString error;
    bool ok = false;
    {
        DbConnection c(m_g.SpotListDb);
        // The namespace is spelled out because this method has the same name and would hide the
        // free function. If the connection is not open the function is not called, and the error
        // text comes from the connection.
        ok = c.isOpen() && notifyrules::SaveProfileRules(
                               c.db(), m_g.NotifyRules.currentRuleProfile(), m_list, &error);
        if (!c.isOpen())
            error = c.errorText();
    }
    if (!ok)
        message(
            QStringLiteral("The rules could not be stored: %1\nThe rules stored before are kept.")
                .arg(error),
            QMessageBox::Warning);
    m_rules->setCurrentRow(-1);
    selectRuleLine(line < 0 ? 0 : line);
    return ok;
}

// Selects a line and makes sure its click handling runs. The list emits nothing when the row stays
// the same, so that case calls ruleListClicked directly. A line past the end is ignored.
void Form10::selectRuleLine(int line)
{
    if (line >= m_rules->count())
        return;
    if (m_rules->currentRow() == line)
        ruleListClicked();
    else
        m_rules->setCurrentRow(line);
}

void Form10::ruleListClicked()
{
    // Also left without effect when the selection is dropped with row -1, which several methods do
    // on purpose.
    if (m_ignoreClicks || m_filling)
        return;
    const int line = m_rules->currentRow();
    if (line < 0)
        return;
    if (m_rules->item(line)->data(Qt::UserRole).toBool())
        return; // "None defined" never carries a tick
    m_cmd[6]->setEnabled(line != 0);
    m_cmd[7]->setEnabled(line != m_rules->count() - 1);
    ShowRuleDescription(line);
}

// Changes the working copy alone; the tick reaches the database with the next save. A row too
// short to have the column is left as it is.
void Form10::ruleTicked(int line, bool on)
{
    if (line >= 0 && line < m_list.count() && m_list.rows[line].size() > rcol::RuleUsed)
        m_list.rows[line][rcol::RuleUsed] = on;
}

void Form10::ShowRuleDescription(int line)
{
    QListWidgetItem *item = m_rules->item(line);
    // The text is cleared for a missing line, the placeholder, or a line without a row in the
    // copy.
    if (!item || item->text().isEmpty() || item->data(Qt::UserRole).toBool() || !m_list.loaded ||
        line >= m_list.count()) {
        m_text->clear();
        return;
    }
    // Brings the copy in line with the tick on screen, so that the description is built from the
    // state the user sees.
    ruleTicked(line, item->checkState() == Qt::Checked);
    setDescription(RuleDescriptionHtml(m_list.rows.at(line), m_g.KM));
}

void Form10::setDescription(const QString &html)
{
    m_text->setHtml(html);
}

// Covers buttons 1 to 7 and leaves Clear All (10) to its callers. It sets the move buttons without
// regard to the line, so a selection has to follow to correct them.
void Form10::EnableRuleButtons(bool on)
{
    for (int n : {1, 2, 3, 4, 5, 6, 7})
        m_cmd[n]->setEnabled(on);
}

// --- Profile list ---

QString Form10::profileText(int line) const
{
    // A line outside the list, such as -1 for no selection, gives an empty name.
    const QListWidgetItem *item = m_profiles->item(line);
    return item ? item->text() : QString();
}

QStringList Form10::profileLines() const
{
    // Includes "Notification Off" as entry 0, so an index found here can be used directly as a
    // row.
    QStringList lines;
    for (int i = 0; i < m_profiles->count(); ++i)
        lines << m_profiles->item(i)->text();
    return lines;
}

// Refills the list from the names in the database. A new profile that has no stored rule yet is
// known to its list line alone and disappears with a refill.
void Form10::FillProfileList()
{
    QStringList names;
    {
        DbConnection c(m_g.SpotListDb);
        if (c.isOpen())
            names = ProfileNames(c.db());
    }
    // Without the blocker each change of the current row would reach chooseProfile while the list
    // is half filled.
    const QSignalBlocker block(m_profiles);
    m_profiles->clear();
    m_profiles->addItem(kNotificationOff);
    m_profiles->addItems(names);
    ClearCurrentEntry(m_profiles);
}

// Same reason as in selectRuleLine: selecting the row that is already current emits nothing, so
// chooseProfile is called directly.
void Form10::selectProfileLine(int line)
{
    if (m_profiles->currentRow() == line)
        chooseProfile(line);
    else
        m_profiles->setCurrentRow(line);
}

// --- Rule commands ---

void Form10::newRule()
{
    int rows = 0;
    {
        DbConnection c(m_g.SpotListDb);
        rows = c.isOpen() ? ResponseRowCount(c.db()) : 0;
    }
    // With rules present, the next free name is worked out from the names in the copy. Without
    // them the name held by NotifyRules is used as it stands.
    if (rows > 0 && m_list.loaded && m_list.count() >= 1) {
        QStringList names;
        for (int r = 0; r < m_list.count(); ++r)
            names << m_list.name(r);
        m_g.NotifyRules.nameNewRule(NextNewRuleName(names));
        // The copy is read anew after the editor, so ticks and copied rules not yet stored have to
        // be saved before it opens.
        SaveProfileRules();
    }
    const bool written =
        m_s->openRuleEditor(this, {.isNew = true, .name = m_g.NotifyRules.newRuleName()});
    {
        DbConnection c(m_g.SpotListDb);
        rows = c.isOpen() ? ResponseRowCount(c.db()) : 0;
    }
    // When the editor wrote nothing, the list and the copy are still right and are left alone.
    if (rows > 0 && written) {
        LoadProfileRules();
        EnableRuleButtons(true);
        selectRuleLine(0);
    }
    m_cmd[8]->setDefault(true);
}

void Form10::modifyRule()
{
    const int line = m_rules->currentRow();
    // The placeholder line fails this test when the copy is empty, so it cannot be opened in the
    // editor.
    if (line < 0 || line >= m_list.count())
        return;
    // The row is found by its place among the stored rows: unstored, that
    // place may hold another rule.
    if (!SaveProfileRules())
        return;
    qint64 id = 0;
    ReadFirstRow(m_g.SpotListDb,
                 QStringLiteral("SELECT ID1 FROM response WHERE Expansion4 = ? ORDER BY ID1 "
                                "LIMIT 1 OFFSET ?"),
                 {m_g.NotifyRules.currentRuleProfile(), line},
                 [&](const QSqlQuery &q) { id = q.value(0).toLongLong(); });
    const bool written = m_s->openRuleEditor(
        this, {.isNew = false, .name = m_g.NotifyRules.newRuleName(), .id = id});
    if (m_list.count() > 0 && written)
        LoadProfileRules();
    // Forces a fresh description, since the editor may have changed the rule while the line stayed
    // the same.
    m_rules->setCurrentRow(-1);
    selectRuleLine(line);
    m_rules->setFocus();
}

void Form10::copyRule()
{
    const int line = m_rules->currentRow();
    if (line < 0 || line >= m_list.count())
        return;
    CopyRule(m_list, line);
    fillRuleLines();
    selectRuleLine(line + 1);
    m_cmd[2]->setFocus();
}

void Form10::removeRule()
{
    const int line = m_rules->currentRow();
    if (line < 0 || line >= m_list.count())
        return;
    RemoveRule(m_list, line);
    // After the last rule is gone the placeholder returns, and New Rule is the command left to go
    // on with. EnableRuleButtons(false) switches that off too, so it is switched on again
    // afterwards.
    if (m_list.count() == 0) {
        showNoneDefined();
        m_g.NotifyRules.restartRuleNames();
        m_text->setPlainText(QStringLiteral("Click New to create new Rule"));
        EnableRuleButtons(false);
        m_cmd[1]->setEnabled(true);
    } else {
        fillRuleLines();
        EnableRuleButtons(true);
    }
    m_cmd[8]->setFocus();
    m_cmd[1]->setEnabled(true);
    // Runs for the empty list too, so that removing the last rule is also passed to the database.
    SaveProfileRules();
    // For the placeholder ruleListClicked returns early, which leaves the "Click New" text
    // standing.
    if (m_rules->count() > 0) {
        m_rules->setCurrentRow(-1);
        selectRuleLine(0);
    }
}

void Form10::moveRule(int step)
{
    const int line = m_rules->currentRow();
    if (line < 0 || line + step < 0 || line + step >= m_list.count())
        return;
    MoveRule(m_list, line, step);
    fillRuleLines();
    // The selection follows the moved rule, so repeated clicks carry the same rule on.
    selectRuleLine(line + step);
    SaveProfileRules();
}

// Clears what the rules did to the spots; the rules in the working copy stay. The button is then
// off until Apply Now gives it something to clear again.
void Form10::clearAll()
{
    ClearRuleEffects();
    m_cmd[10]->setEnabled(false);
}

void Form10::ClearRuleEffects()
{
    const BusyCursorScope busy;
    // The running pass is told to stop before the effects are cleared.
    m_s->stopRulePass();
    bool noSpots = false;
    QString error;
    bool ok = false;
    {
        DbConnection c(m_g.SpotListDb);
        ok = c.isOpen() && notifyrules::ClearRuleEffects(c.db(), &noSpots, &error);
        if (!c.isOpen())
            error = c.errorText();
    }
    if (!ok) {
        message(QStringLiteral("The rule effects could not be cleared: %1").arg(error),
                QMessageBox::Warning);
        return;
    }
    // With no spots the folder counts cannot have changed, and the save and reload are skipped as
    // well. applyNow, which calls this too, does both itself.
    if (noSpots)
        return;
    m_g.SpotList->tell(SpotListState::FolderCounts);
    // Saved before the active rules are reloaded, so that the reload comes after the edits are
    // stored.
    SaveProfileRules();
    m_s->reloadActiveRules();
}

// Clears the old effects, stores the rules and the choice, reloads the active rules and applies
// them. Clearing has to come before applying, or it would wipe the new effects.
void Form10::applyNow()
{
    const BusyCursorScope busy;
    const int line = m_profiles->currentRow();
    m_g.NotifyRules.chooseProfile(profileText(line));
    m_g.NotifyRules.setSpotNotify(line != 0);
    ClearRuleEffects();
    // With Off checked the rules are still applied to the spots, but notification stays off.
    if (m_off->isChecked())
        m_g.NotifyRules.setSpotNotify(false);
    SaveProfileRules();
    m_s->storeChoice();
    m_s->reloadActiveRules();
    m_s->applyRules();
    m_cmd[10]->setEnabled(true);
}

// --- Profiles ---

void Form10::newProfile()
{
    // A cancelled prompt gives no value and OK on an empty field gives an empty one; both end the
    // command.
    const std::optional<QString> answer =
        input(QStringLiteral("Enter new Profile name:"), QStringLiteral("New Profile"), QString());
    if (!answer || answer->isEmpty())
        return;
    QStringList used;
    {
        DbConnection c(m_g.SpotListDb);
        if (c.isOpen())
            used = ProfileNames(c.db());
    }
    // A name still waiting for its first rule, or "Notification Off", counts too.
    if (used.contains(*answer) || profileLines().contains(*answer)) {
        message(QStringLiteral("Profile name ") + *answer + QStringLiteral(" is already used."),
                QMessageBox::Information);
        return;
    }
    m_g.NotifyRules.chooseProfile(*answer);
    // The new line is selected with clicks ignored, so chooseProfile(int) does not run: there are
    // no rules to load for a profile without any. Nothing is stored here either; the name exists
    // as a list line until a rule is written.
    m_ignoreClicks = true;
    m_profiles->addItem(*answer);
    m_profiles->setFocus();
    m_profiles->setCurrentRow(m_profiles->count() - 1);
    m_ignoreClicks = false;
    m_cmd[1]->setEnabled(true);
    showNoneDefined();
    m_g.NotifyRules.restartRuleNames();
    m_text->setPlainText(QStringLiteral("Click New to add a new rule"));
}

void Form10::removeProfile()
{
    const int line = m_profiles->currentRow();
    if (line <= 0)
        return;
    if (!confirm(QStringLiteral(
            "Are you sure you want to permanently remove this Profile and its rules?")))
        return;
    QString error;
    bool ok = false;
    {
        DbConnection c(m_g.SpotListDb);
        ok = c.isOpen() && DeleteProfile(c.db(), profileText(line), &error);
    }
    if (!ok) {
        message(QStringLiteral("The profile could not be removed: %1").arg(error),
                QMessageBox::Warning);
        return;
    }
    // The removed rules must not come back with a profile of the same name.
    m_list = RuleListData();
    m_g.NotifyRules.forgetProfile();
    FillProfileList();
    // Selecting the line runs chooseProfile, which saves the copy before switching. That is why
    // m_list is emptied before this point and not after.
    selectProfileLine(0);
    m_filling = true;
    m_rules->clear();
    m_filling = false;
    m_cmd[12]->setEnabled(false);
}

void Form10::copyProfile()
{
    const QString current = m_g.NotifyRules.currentRuleProfile();
    const QString name = QStringLiteral("Copy of ") + current;
    // Checks the list lines as well as the database, because a profile without stored rules is
    // found just in the list.
    bool taken = profileLines().contains(name);
    {
        DbConnection c(m_g.SpotListDb);
        taken = taken || (c.isOpen() && ProfileInUse(c.db(), name));
    }
    // A second copy would pour its rules into the first one.
    if (taken) {
        message(name + QStringLiteral(" already exists."), QMessageBox::Warning);
        return;
    }
    QString error;
    bool ok = false;
    {
        DbConnection c(m_g.SpotListDb);
        // A profile without rules yet copies none.
        const QVector<RuleRow> none;
        ok = c.isOpen() &&
             CopyProfile(c.db(),
                         m_list.loaded && !HoldsOtherProfile(m_list, current) ? m_list.rows : none,
                         name, &error);
    }
    if (!ok) {
        message(QStringLiteral("The profile could not be copied: %1").arg(error),
                QMessageBox::Warning);
        return;
    }
    m_g.NotifyRules.chooseProfile(name);
    m_profiles->addItem(name);
    // The new line was appended, so it is the last one. Selecting it loads the copied rules into
    // the working copy.
    selectProfileLine(m_profiles->count() - 1);
}

void Form10::renameProfile()
{
    // Counts the rules of all profiles: one stored rule anywhere is enough to go on.
    int rows = 0;
    {
        DbConnection c(m_g.SpotListDb);
        rows = c.isOpen() ? ResponseRowCount(c.db()) : 0;
    }
    if (rows <= 0) {
        message(QStringLiteral("Please create a new Profile."), QMessageBox::NoIcon);
        return;
    }
    const std::optional<QString> answer =
        input(QStringLiteral("Enter new name for this profile:"), QStringLiteral("Velorin"),
              m_g.NotifyRules.currentRuleProfile());
    if (!answer || answer->isEmpty())
        return;
    // The fixed first line is not a stored profile, so its text has to be refused separately.
    bool taken = *answer == kNotificationOff;
    {
        DbConnection c(m_g.SpotListDb);
        taken = taken || (c.isOpen() && ProfileInUse(c.db(), *answer));
    }
    if (taken) {
        message(*answer + QStringLiteral(" already exists."), QMessageBox::Warning);
        return;
    }
    QString error;
    bool ok = false;
    {
        DbConnection c(m_g.SpotListDb);
        ok = c.isOpen() &&
             RenameProfile(c.db(), m_g.NotifyRules.currentRuleProfile(), *answer, &error);
    }
    if (!ok) {
        message(QStringLiteral("The profile could not be renamed: %1").arg(error),
                QMessageBox::Warning);
        return;
    }
    // The working copy follows the rows it came from.
    for (RuleRow &row : m_list.rows)
        if (row.size() > rcol::Expansion4 &&
            row.at(rcol::Expansion4).toString() == m_g.NotifyRules.currentRuleProfile())
            row[rcol::Expansion4] = *answer;
    // Comes after the loop above, which still compares with the old name. It has to come before
    // the selection below, because choosing a line saves the relabelled copy under the current
    // name.
    m_g.NotifyRules.chooseProfile(*answer);
    FillProfileList();
    const int line = profileLines().indexOf(*answer);
    // The refilled list shows stored profiles alone; if the new name is not among them, no line is
    // selected.
    if (line >= 0)
        selectProfileLine(line);
}

// Switches to the profile on a line, whether the user or selectProfileLine chose it.
void Form10::chooseProfile(int line)
{
    if (m_ignoreClicks || line < 0)
        return;
    // Save, switch and load must keep this order. The save writes under the current profile name,
    // so going from "Contest" to "DX" first stores the copy for "Contest", and the load then
    // replaces it.
    SaveProfileRules();
    m_text->clear();
    m_g.NotifyRules.chooseProfile(profileText(line));
    LoadProfileRules();
    if (line == 0) {
        for (int n : {1, 12, 13, 14})
            m_cmd[n]->setEnabled(false);
        m_cmd[5]->setEnabled(true);
    } else {
        for (int n : {12, 13, 14})
            m_cmd[n]->setEnabled(true);
    }
    m_cmd[6]->setEnabled(false);
    if (m_rules->count() > 0) {
        // Forces a refresh, as the row number may be the same as in the profile before.
        m_rules->setCurrentRow(-1);
        selectRuleLine(0);
    }
}

// --- Prompts ---

void Form10::message(const QString &text, QMessageBox::Icon icon,
                     QMessageBox::StandardButtons buttons)
{
    // All questions and messages of the window go through the prompts of the services, so another
    // implementation can answer them without opening a dialog.
    m_s->prompts().message(text, icon, buttons);
}

bool Form10::confirm(const QString &text)
{
    return m_s->prompts().confirm(text);
}

std::optional<QString> Form10::input(const QString &prompt, const QString &title,
                                     const QString &preset)
{
    return m_s->prompts().input(prompt, title, preset);
}

namespace {

// The dialogs' parent: the Notify Rules window while it runs.
QWidget *PromptParent()
{
    // A modal window comes first, so a dialog opens above it and not behind it. The active window
    // may be null, and the dialog then has no parent.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

const QString kProfileFilter = QStringLiteral("Compressed Profile (*.zip)");

} // namespace

void Form10::Prompts::message(const QString &text, QMessageBox::Icon icon,
                              QMessageBox::StandardButtons buttons)
{
    ShowProgramMessage(PromptParent(), icon, text, buttons);
}

// Closing the box or choosing Cancel counts as no; the sole yes is OK.
bool Form10::Prompts::confirm(const QString &text)
{
    return ShowProgramMessage(PromptParent(), QMessageBox::Question, text,
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<QString> Form10::Prompts::input(const QString &prompt, const QString &title,
                                              const QString &preset)
{
    // Tells a cancelled dialog from an empty entry, since the returned text is empty in both
    // cases.
    bool ok = false;
    const QString answer =
        QInputDialog::getText(PromptParent(), title, prompt, QLineEdit::Normal, preset, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QString Form10::Prompts::saveFile(const QString &title, const QString &folder)
{
    return ChooseSaveFileName(PromptParent(), title, folder, kProfileFilter);
}

// The result is empty when the user cancels, so a caller has to test for that before using it as a
// path.
QString Form10::Prompts::openFile(const QString &title, const QString &folder)
{
    return QFileDialog::getOpenFileName(PromptParent(), title, folder, kProfileFilter);
}

} // namespace velorin::spots::notifyrules
