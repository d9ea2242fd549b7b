/*
 * Lets the operator edit one notify rule and stores it when OK is pressed. load() fills m_state
 * and m_lines from fixed defaults or from the stored row, and the two lists and the description
 * are drawn from them. A tick goes through conditionTicked or actionTicked into m_lines; a click
 * on a link goes through openLink to editJoinWord or editValue, which open a dialog and put its
 * answer into m_lines, m_state or both. showDescription then writes the description anew from
 * m_lines. okClicked checks the lines, gathers both objects into a RuleRow and accepts the dialog
 * only after SaveRule returned an id.
 */
#include "main/spots/ruleeditor/ruleeditor.h"

#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/ruleeditor/actiondialogs.h"
#include "main/spots/ruleeditor/conditiondialogs.h"
#include "main/spots/ruleeditor/entitystatusdialogs.h"
#include "main/spots/ruleeditor/saverule.h"
#include "main/spots/ruleeditor/valueanswers.h"
#include "main/spots/rules/ruledescription.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace velorin::spots::ruleeditor {

namespace {

// The buddy makes the & shortcut in the label's text focus that widget, so the buddy has to be
// created before its label.
QLabel *Label(const QString &text, QWidget *buddy, const char *name, QWidget *parent)
{
    auto *l = NamedChild<QLabel>(name, text, parent);
    l->setBuddy(buddy);
    return l;
}

// The value a loaded condition shows: its stored text, or the link text
// when none is stored (an empty link could not be clicked).
QVariant ShownValue(const QVariant &stored, const QString &placeholder)
{
    return stored.isNull() || stored.toString().isEmpty() ? QVariant(placeholder) : stored;
}

} // namespace

// One set for the whole program, returned by reference so that it can be filled from outside. The
// constructor copies it, so a later change reaches the next editor opened and not one already
// open.
SpotValueDialogs &RuleEditorSpotDialogs()
{
    static SpotValueDialogs dialogs;
    return dialogs;
}

// Keeps a reference to `g`, which must outlive the dialog. The widgets come first, then the
// connections, then load(), because load() uses the widgets and relies on the tick handlers being
// connected.
Form11::Form11(Globals &g, const QString &spotListPath, const RuleToEdit &rule, QWidget *parent)
    : QDialog(parent), m_g(g), m_path(spotListPath), m_rule(rule)
{
    setObjectName(QStringLiteral("Form11"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Defaults for the hooks. load() calls none of them, so a caller may still replace them once
    // the constructor has returned.
    showModal = [](QDialog &dialog) { dialog.exec(); };
    message = [this](const QString &text) {
        ShowProgramMessage(this, QMessageBox::Question, text, QMessageBox::Ok);
    };
    confirm = [this](const QString &text) {
        return ShowProgramMessage(this, QMessageBox::Warning, text,
                                  QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    spotDialogs = RuleEditorSpotDialogs();

    auto *layout = new QVBoxLayout(this);
    m_conditions = NamedChild<QListWidget>("List1", this);
    m_actions = NamedChild<QListWidget>("List2", this);
    m_text = NamedChild<QTextBrowser>("RuleText", this);
    // Without this the browser would try to load the href as a document and lose the description;
    // anchorClicked is emitted all the same.
    m_text->setOpenLinks(false);
    m_text->setOpenExternalLinks(false);
    // The values are clicked, never walked by Tab: Tab goes on to the name
    // box and Enter stays the window's OK.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // Any button opens a value; the browser itself follows the left one only.
    m_text->setContextMenuPolicy(Qt::NoContextMenu);
    // Mouse events of a scroll area arrive at its viewport, so a filter on m_text itself would not
    // see them.
    m_text->viewport()->installEventFilter(this);
    m_name = NamedChild<QLineEdit>("Text1", this);
    for (QListWidget *list : {m_conditions, m_actions})
        list->setMinimumSize(410, 64);
    m_text->setMinimumSize(410, 81);

    auto *intro = new QLabel(
        QStringLiteral(
            "Select your Conditions, then Action, and finally values in the Description."),
        this);
    intro->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(intro);
    layout->addWidget(Label(QStringLiteral("1. Select the &Conditions for this rule:"),
                            m_conditions, "Label2", this));
    layout->addWidget(m_conditions);
    layout->addWidget(
        Label(QStringLiteral("2. Select the &Action for this rule:"), m_actions, "Label3", this));
    layout->addWidget(m_actions);
    layout->addWidget(
        Label(QStringLiteral("3. Rule &Description (click on an underlined value to edit it):"),
              m_text, "Label4", this));
    layout->addWidget(m_text);
    layout->addWidget(Label(QStringLiteral("4. &Name of the rule:"), m_name, "Label5", this));
    layout->addWidget(m_name);
    auto *line = NamedChild<QFrame>("Line1", this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = NamedChild<QPushButton>("Command1", "OK", this);
    m_ok->setDefault(true);
    // Enter on a focused Cancel cancels; elsewhere it is OK.
    auto *cancel = NamedChild<QPushButton>("Command2", "Cancel", this);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setTabOrder(m_conditions, m_actions);
    setTabOrder(m_actions, m_text);
    setTabOrder(m_text, m_name);
    setTabOrder(m_name, m_ok);
    setTabOrder(m_ok, cancel);

    // Must stand before load(): the ticks fillLists() sets for a stored rule reach these handlers,
    // which also turn OK on.
    connect(m_conditions, &QListWidget::itemChanged, this, &Form11::conditionTicked);
    connect(m_actions, &QListWidget::itemChanged, this, &Form11::actionTicked);
    connect(m_text, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { openLink(url.toString()); });
    connect(m_ok, &QPushButton::clicked, this, &Form11::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

// Brings the window to its starting state: defaults first, then the stored row laid over them,
// then the lists and the description. A failed read returns before the lists are filled.
void Form11::load()
{
    // Only the tick handlers turn OK on. A new rule has it off until the first tick, a stored rule
    // with a ticked row gets it during fillLists(), and after a failed read it stays off.
    m_ok->setEnabled(false);
    // Zero means that no age was chosen in this window; SaveRule then works the minutes out from
    // the text of condition 8.
    m_ageMinutes = 0;
    m_lines = RuleDescriptionLines();
    m_name->setText(m_rule.name);
    // Also on a rule that could not be read: the tips belong to the window.
    ShowToolTips(m_g.DisplayToolTips, {{m_conditions, "List of possible conditions"},
                                       {m_actions, "List of possible actions"},
                                       {m_text, "Rule details"},
                                       {m_name, "Rule name"}});
    // A new rule starts from fixed values, never from the rule edited last.
    m_state = RuleEditState();
    const auto conditionPhrases = ConditionPhrases(m_g.KM);
    const auto actionPhrases = ActionPhrases();
    // Fills all rows, also for a stored rule, because the row read later replaces just the values
    // and ticks, while phrase and kind come from here.
    for (int i = 0; i < 14; ++i)
        m_lines.conditions[i] = {conditionPhrases[i].lead, conditionPhrases[i].placeholder,
                                 QStringLiteral("And"), false, ConditionKind(i)};
    for (int i = 0; i < 15; ++i)
        m_lines.actions[i] = {actionPhrases[i].lead, actionPhrases[i].placeholder,
                              QStringLiteral("And"), false, ActionKind(i)};

    if (m_rule.isNew) {
        setWindowTitle(QStringLiteral("New Notify Rule"));
    } else {
        setWindowTitle(QStringLiteral("Modify Notify Rule"));
        // The row is copied out of the database, so the connection is needed for this block alone
        // and not while the operator edits.
        std::optional<RuleRow> row;
        {
            DbConnection c(m_path);
            if (c.isOpen())
                row = LoadRuleForEdit(c.db(), m_rule.id, &m_loadError);
            else
                m_loadError = c.errorText();
        }
        if (!row) {
            // Never show or change another rule: only Cancel is left.
            m_loadError = QStringLiteral("The rule could not be read: ") + m_loadError;
            m_conditions->setEnabled(false);
            m_actions->setEnabled(false);
            m_name->setEnabled(false);
            m_text->setPlainText(m_loadError);
            return;
        }
        m_loadError.clear();
        m_name->setText(row->name);
        m_state = row->state;
        m_lines.setJoinWord(row->andOr ? QStringLiteral("And") : QStringLiteral("Or"));
        for (int i = 0; i < 14; ++i) {
            m_lines.conditions[i].value =
                ShownValue(row->conditionValues[i], conditionPhrases[i].placeholder);
            m_lines.conditions[i].ticked = row->conditionUsed[i];
        }
        // The stored number is turned into text because ForwardDestination takes its code as a
        // string; a 2 is passed as "2". An empty result leaves the link text in place, so the row
        // can still be clicked.
        const QString forward =
            ForwardDestination(QString::number(RuleCellNumber(row->spotForwardType)));
        if (!forward.isEmpty())
            m_lines.actions[6].value = forward;
        // The folder rows show what m_state holds. When the column was null that is the default
        // "specified folder" of RuleEditState.
        m_lines.actions[8].value = m_state.EditMoveFolder;
        m_lines.actions[9].value = m_state.EditCopyFolder;
        for (int i = 0; i < 15; ++i)
            m_lines.actions[i].ticked = row->actionUsed[i];
    }
    // The lists go first, since their ticks run through m_lines; the texts are then built once
    // from the finished rows.
    fillLists();
    m_lines.buildConditionText();
    m_lines.buildActionText();
    showDescription();
}

// Works in two passes per list: add the rows silently, then tick the stored ones. List row i is
// array entry i, which the tick handlers depend on when they pass the list row on as an index.
void Form11::fillLists()
{
    // Lines are added unticked; ticking the stored ones runs the handlers
    // as the operator's ticks do.
    auto fill = [this](QListWidget *list, const auto &rows) {
        // Setting flags and check state emits itemChanged. Unguarded, the handlers would report
        // the rows to m_lines as unticked before the second pass has read their stored ticks.
        m_loading = true;
        list->clear();
        for (const EditorRow &r : rows) {
            auto *item = new QListWidgetItem(r.lead + r.valueText(), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        m_loading = false;
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].isTicked())
                list->item(i)->setCheckState(Qt::Checked);
    };
    fill(m_conditions, m_lines.conditions);
    fill(m_actions, m_lines.actions);
}

// Runs for the operator's ticks and for those set by fillLists(). toggleCondition changes the
// lines, so the description has to be drawn again afterwards.
void Form11::conditionTicked(QListWidgetItem *item)
{
    if (m_loading)
        return;
    m_ok->setEnabled(true);
    m_lines.toggleCondition(m_conditions->row(item), item->checkState() == Qt::Checked);
    showDescription();
}

void Form11::actionTicked(QListWidgetItem *item)
{
    if (m_loading)
        return;
    m_ok->setEnabled(true);
    m_lines.toggleAction(m_actions->row(item), item->checkState() == Qt::Checked);
    showDescription();
}

// Must be called after a change to m_lines, because the browser keeps its own copy of the text and
// does not follow the object.
void Form11::showDescription()
{
    m_text->setHtml(m_lines.html());
}

// Handles releases of buttons other than the left. Those are swallowed even beside a link, while a
// left release passes on, so the browser reports it through anchorClicked and the link is not
// opened twice.
bool Form11::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton) {
            const QString href = m_text->anchorAt(mouse->position().toPoint());
            if (!href.isEmpty())
                openLink(href);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// With the default showModal this returns once the dialog is closed. The dialog belongs to the
// caller, which reads the answer from it or from the string it was given.
void Form11::runDialog(QDialog &dialog)
{
    // The description takes no clicks while a value dialog is open.
    m_text->setEnabled(false);
    showModal(dialog);
    m_text->setEnabled(true);
}

// Left clicks come here from anchorClicked, other buttons from eventFilter. An href that does not
// parse is ignored, and so is a link to a row that is not ticked, so a value outside the rule's
// lines cannot be edited this way.
void Form11::openLink(const QString &href)
{
    const std::optional<DescriptionLink> link = ParseLinkHref(href);
    if (!link)
        return;
    switch (link->part) {
    case DescriptionLink::JoinWord:
        if (m_lines.conditions[link->row].isTicked())
            editJoinWord();
        break;
    case DescriptionLink::ConditionValue:
        if (m_lines.conditions[link->row].isTicked())
            editValue(m_lines.conditions[link->row], true);
        break;
    case DescriptionLink::ActionValue:
        if (m_lines.actions[link->row].isTicked())
            editValue(m_lines.actions[link->row], false);
        break;
    }
}

// The word belongs to the whole rule, whichever line was clicked. setJoinWord gives it to all
// condition rows, which is why reading row 0 is enough to find the current one.
void Form11::editJoinWord()
{
    const QString before = m_lines.conditions[0].join.contains(QStringLiteral("And"))
                               ? QStringLiteral("And")
                               : QStringLiteral("Or");
    Form13 dialog(before, m_g.DisplayToolTips, this);
    runDialog(dialog);
    if (dialog.cancelled())
        return;
    m_lines.setJoinWord(dialog.andOrChoice() ? QStringLiteral("And") : QStringLiteral("Or"));
    m_lines.buildConditionText();
    showDescription();
}

// Opens the dialog that fits row.kind and stores its answer. `row` refers into m_lines, so
// assigning row.value changes the rule directly. Cases that alter nothing visible return early;
// the others set `rebuild`, and `condition` then tells which half of the text is built anew.
void Form11::editValue(EditorRow &row, bool condition)
{
    // The value a dialog opens on and the answer it leaves there.
    QString text;
    const bool tips = m_g.DisplayToolTips;
    bool rebuild = false;
    // A non-empty answer becomes the value.
    auto storeAnswer = [&] {
        if (!text.isEmpty()) {
            row.value = text;
            rebuild = true;
        }
    };
    // For dialogs supplied as hooks. It returns false when the hook is not set, and the caller
    // then leaves the rule as it was. The description is locked here because the hook opens its
    // own window and does not pass through runDialog.
    auto outside = [&](const SpotValueDialogs::Dialog &dialog) {
        if (!dialog)
            return false;
        m_text->setEnabled(false);
        text = dialog(this, text);
        m_text->setEnabled(true);
        return true;
    };
    switch (row.kind) {
    case ValueKind::None:
    case ValueKind::NoLink:
        return;
    case ValueKind::Criteria: {
        text = row.valueText();
        Form12 dialog(text, tips, this);
        runDialog(dialog);
        storeAnswer();
        break;
    }
    // The answer is read from the dialog's parts and not from `text`. An empty part 3 counts as no
    // answer and keeps the old range.
    case ValueKind::Frequency: {
        Form15 dialog(row.valueText(), tips, this);
        runDialog(dialog);
        if (!dialog.frequencyParts()[3].isEmpty()) {
            row.value = FrequencyRangeValue(dialog.frequencyParts());
            rebuild = true;
        }
        break;
    }
    case ValueKind::Source: {
        Form14 dialog(tips, this);
        runDialog(dialog);
        const QString source = SourceName(dialog.sourceChoice());
        if (!source.isEmpty())
            row.value = source;
        rebuild = true;
        break;
    }
    case ValueKind::Entity: {
        text = row.valueText();
        Form18 dialog(text, m_g.BandPlanDb, tips, this);
        // An empty country list is told; "Unresolved Entity" still answers.
        if (!dialog.loadError().isEmpty())
            ShowProgramMessage(this, QMessageBox::Warning,
                               QStringLiteral("The country list could not be read: ") +
                                   dialog.loadError(),
                               QMessageBox::Ok);
        runDialog(dialog);
        storeAnswer();
        break;
    }
    case ValueKind::Continent: {
        text = row.valueText();
        Form16 dialog(text, tips, this);
        runDialog(dialog);
        storeAnswer();
        break;
    }
    case ValueKind::Style: {
        Form22 dialog(m_state, tips, this);
        runDialog(dialog);
        return; // the description does not change
    }
    case ValueKind::Time: {
        text = row.valueText();
        Form17 dialog(text, tips, this);
        runDialog(dialog);
        storeAnswer();
        break;
    }
    case ValueKind::Announce: {
        Dialog7 dialog(m_state, QDir(m_g.DataPath).filePath(QStringLiteral("audio")), this);
        runDialog(dialog);
        return;
    }
    // The dialog works on a code: the shown text becomes a code, and the code left behind becomes
    // text and minutes again. Both are stored together so that m_ageMinutes matches the line
    // shown; an empty text changes neither.
    case ValueKind::Age: {
        text = AgeCodeForValue(row.valueText());
        Form36 dialog(text, this);
        runDialog(dialog);
        const AgeAnswer age = AgeForCode(text);
        if (!age.text.isEmpty()) {
            m_ageMinutes = age.minutes;
            row.value = age.text;
        }
        rebuild = true;
        break;
    }
    // The key goes to m_state, which is what gets saved as WorkedKey, and the row gets the
    // readable text derived from it.
    case ValueKind::Status: {
        text = m_state.EditWorkedKey;
        Form37 dialog(text, this);
        runDialog(dialog);
        m_state.EditWorkedKey = text;
        row.value = ContactStatusValue(text);
        rebuild = true;
        break;
    }
    case ValueKind::Forward: {
        // With no confirm hook set the dialog opens without a question.
        if (confirm &&
            !confirm(QStringLiteral("IMPORTANT: Do NOT forward a spot back to it's source!")))
            return;
        text = row.valueText();
        Form38 dialog(text, this);
        runDialog(dialog);
        // The destination is kept solely as the row's text; okClicked passes that text on, and
        // ForwardTypeFromText turns it into the stored number.
        const QString destination = ForwardDestination(text);
        if (!destination.isEmpty())
            row.value = destination;
        rebuild = true;
        break;
    }
    case ValueKind::Folder: {
        // The move and copy rows share this kind, so the row's phrase decides. The move phrase
        // must keep the word "move" in some letter case, or its folder would be written to
        // EditCopyFolder.
        QString &folder = row.lead.contains(QStringLiteral("move"), Qt::CaseInsensitive)
                              ? m_state.EditMoveFolder
                              : m_state.EditCopyFolder;
        text = folder;
        Form39 dialog(text, m_path, m_g.SpotList->currentFolder(), this);
        runDialog(dialog);
        folder = text;
        row.value = text;
        rebuild = true;
        break;
    }
    case ValueKind::Priority: {
        // The number is handed over with a leading space, so 5 becomes " 5"; hence the trimmed()
        // before the answer is converted.
        text = QLatin1Char(' ') + QString::number(m_state.EditPriority);
        if (!outside(spotDialogs.priority))
            return;
        bool ok = false;
        const int priority = text.trimmed().toInt(&ok);
        // An answer that is no number or lies outside 0 to 10 leaves EditPriority unchanged.
        if (ok && priority >= 0 && priority <= 10) // "100" is the dialog's Cancel
            m_state.EditPriority = qint16(priority);
        rebuild = true;
        break;
    }
    case ValueKind::Mode:
    case ValueKind::Band:
    case ValueKind::Distance: {
        text = row.valueText();
        const SpotValueDialogs::Dialog &dialog = row.kind == ValueKind::Mode ? spotDialogs.mode
                                                 : row.kind == ValueKind::Band
                                                     ? spotDialogs.band
                                                     : spotDialogs.distance;
        if (!outside(dialog))
            return;
        storeAnswer();
        break;
    }
    }
    if (!rebuild)
        return;
    if (condition)
        m_lines.buildConditionText();
    else
        m_lines.buildActionText();
    showDescription();
}

// Checks in order: a condition, an action, a name, then values left unset. The first failure is
// told and ends the attempt with the window still open.
void Form11::okClicked()
{
    // Only a written rule reports OK: a refused or failed OK followed by the
    // close box must not look like a saved rule to the opener.
    if (!m_lines.anyConditionTicked()) {
        message(QStringLiteral("Please specify a condition for this rule."));
        return;
    }
    if (!m_lines.anyActionTicked()) {
        message(QStringLiteral("Please specify an action for this rule."));
        return;
    }
    // A rule without a name cannot be told apart in the list; a value never
    // chosen would be stored as its link text.
    if (m_name->text().trimmed().isEmpty()) {
        message(QStringLiteral("Please enter a name for this rule."));
        m_name->setFocus();
        return;
    }
    // An upgraded rule's condition still holds the text the upgrade gave it.
    std::array<QStringList, 14> conditionUnset;
    std::array<QString, 15> actionStarts;
    // ConditionPhrases gets the same m_g.KM as in load(), so the link texts compared here are the
    // ones the rows were given there.
    const auto conditionPhrases = ConditionPhrases(m_g.KM);
    const auto actionPhrases = ActionPhrases();
    for (size_t i = 0; i < conditionUnset.size(); ++i)
        for (const QString &text :
             {conditionPhrases[i].placeholder, conditionPhrases[i].upgradeFill})
            if (!text.isEmpty())
                conditionUnset[i] << text;
    for (size_t i = 0; i < actionStarts.size(); ++i)
        actionStarts[i] = actionPhrases[i].placeholder;
    if (const QString line = m_lines.firstUnsetLine(conditionUnset, actionStarts);
        !line.isEmpty()) {
        message(QStringLiteral("Please click the underlined value to set it:\n\n") + line);
        return;
    }
    RuleRow rule;
    rule.name = m_name->text();
    rule.andOr = m_lines.andOrWord == QLatin1String("And");
    // Values of unticked conditions are saved too, link text included; the used flag alone tells
    // whether the condition counts.
    for (int i = 0; i < 14; ++i) {
        rule.conditionValues[i] = m_lines.conditions[i].value;
        rule.conditionUsed[i] = m_lines.conditions[i].isTicked();
    }
    for (int i = 0; i < 15; ++i)
        rule.actionUsed[i] = m_lines.actions[i].isTicked();
    rule.state = m_state;
    SaveRuleInput input;
    input.newRule = m_rule.isNew;
    input.ruleId = m_rule.id;
    // A RuleRow has no texts for actions, so the destination of action 6 travels separately. The
    // indices 6 and 8 are fixed and must match the order of the phrase lists.
    input.actionForwardText = m_lines.actions[6].valueText();
    input.ageText = m_lines.conditions[8].valueText();
    input.ageMinutes = m_ageMinutes;
    input.currentProfile = m_g.NotifyRules.currentRuleProfile();
    QString error;
    std::optional<qint64> saved;
    {
        DbConnection c(m_path);
        if (c.isOpen())
            saved = SaveRule(c.db(), rule, input, &error);
        else
            error = c.errorText();
    }
    // The window stays open with its entries after a failure, so OK can be pressed again.
    if (!saved) {
        message(QStringLiteral("The rule could not be saved: ") + error);
        return;
    }
    accept();
}

} // namespace velorin::spots::ruleeditor
