/*
 * Runs the dialog that adds a named log to the logbook and makes it the current one. Picking an
 * existing log offers its style for the new log and shows its comment, while the operator's own
 * comment waits in m_typedComment and returns when the name box gets the focus. The event filter
 * does this swapping and checks the name when the focus leaves it. OK checks the name again
 * against the logbook, asks, creates the row, and only then changes the global log state. The
 * switch is announced from done(), by comparing the log's name with the one held at opening.
 */
#include "main/logbookwindows/logfiles/newlog.h"

#include "main/core/globals.h"
#include "main/core/namedlayouts.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/logbookwindows/logfiles/loglist.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin {

Form24::Form24(Globals &g, LogFileServices &services, const QString &layoutFile, QWidget *parent)
    : LogFileDialog(g, services,
                    {g.NewLogLeft, g.NewLogTop, g.NewLogDialogWidth, g.NewLogDialogHeight}, parent),
      m_logAtOpening(g.Log.logName())
{
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("New Log"));

    m_logs = NamedChild<QListWidget>("List1", this);
    m_styles = NamedChild<QListWidget>("List2", this);
    m_name = NamedChild<QLineEdit>("Text1", this);
    m_comment = NamedChild<QLineEdit>("Text2", this);
    m_comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *main = new QVBoxLayout(this);
    auto *lists = new QGridLayout;
    lists->addWidget(addLabel("Label3", QStringLiteral("Existing Logs")), 0, 0);
    lists->addWidget(addLabel("Label4", QStringLiteral("Log Styles")), 0, 1);
    lists->addWidget(m_logs, 1, 0);
    lists->addWidget(m_styles, 1, 1);
    main->addLayout(lists, 1);
    finishLayout(main, "Label1", QStringLiteral("&Name"), m_name, "Label2", m_comment);
    setTips(m_logs, m_name, QStringLiteral("Name of new log to open"), m_comment);
    addLogNames(m_logs, false);
    restoreSize(5040, 3285);
    setOkReady(false);
    // Without the style file every new log takes the current log's style.
    QString layoutError;
    m_styles->addItems(NamedLayoutStore(layoutFile).names(&layoutError));
    if (!layoutError.isEmpty())
        findChild<QStatusBar *>(QStringLiteral("StatusBar1"))
            ->showMessage(QStringLiteral("Log styles not read: ") + layoutError);

    // An edit lifts an earlier refusal, since the refused text is no longer in the box. Blanks
    // alone do not make OK ready: "  " trims to nothing.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_nameRefused = false;
        setOkReady(!text.trimmed().isEmpty());
    });
    connect(m_logs, &QListWidget::itemSelectionChanged, this, &Form24::logSelected);
    connect(new MouseReleaseWatch(m_logs), &MouseReleaseWatch::released, this, &Form24::logClicked);
    LeftButtonSelectsOnly(m_logs);
    LeftButtonSelectsOnly(m_styles);
    // A style chosen in the list replaces the one remembered from a picked log. Clearing the
    // selection must not do so, because logSelected clears it just when it remembers such a style.
    connect(m_styles, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_styles->selectedItems().isEmpty())
            m_pickedStyle.clear();
    });
    connect(okButton(), &QPushButton::clicked, this, &Form24::okClicked);
    // The log list is watched too, because leaving it has to take the other log's comment out of
    // the box.
    m_logs->installEventFilter(this);
    m_name->installEventFilter(this);
    m_comment->installEventFilter(this);
}

// Carries the picked log's style over to the new log. An empty selection returns early, so the
// style choice survives when the name box gets the focus and the filter clears the log list.
void Form24::logSelected()
{
    const QList<QListWidgetItem *> picked = m_logs->selectedItems();
    if (picked.isEmpty())
        return;
    const std::optional<LogListRow> row = FindLogListRow(m_g.Log.path(), picked.first()->text());
    if (!row)
        return;
    // Style names compare without regard to letter case, as in the logbook.
    const QList<QListWidgetItem *> style = m_styles->findItems(row->style, Qt::MatchFixedString);
    if (!style.isEmpty()) {
        m_styles->setCurrentItem(style.first());
        m_pickedStyle.clear();
    } else {
        // The style list does not hold this style, so no entry may stay selected: okClicked
        // prefers a selected entry over m_pickedStyle.
        m_styles->clearSelection();
        m_pickedStyle = row->style;
    }
}

// Shows the picked log's comment after a mouse release. Selecting by keyboard goes through
// logSelected alone and changes only the style. Disabling the box also keeps the shown text out of
// m_typedComment, since the filter and okClicked take the text only from an enabled box.
void Form24::logClicked()
{
    const QList<QListWidgetItem *> picked = m_logs->selectedItems();
    const std::optional<LogListRow> row =
        picked.isEmpty() ? std::nullopt : FindLogListRow(m_g.Log.path(), picked.first()->text());
    if (!row) {
        m_comment->clear();
        return;
    }
    // Another log's comment is shown for reading only.
    m_comment->setEnabled(false);
    m_comment->setText(row->comment);
}

bool Form24::eventFilter(QObject *watched, QEvent *event)
{
    const bool leaving = IsFocusLeaving(event);
    if (watched == m_logs && leaving) {
        m_comment->clear();
    } else if (watched == m_name && event->type() == QEvent::FocusIn &&
               !IsPopupFocusChange(event)) {
        // The filter runs before the box handles its own focus event; the zero timer puts the
        // selection after it, so that handling cannot undo it.
        QTimer::singleShot(0, m_name, &QLineEdit::selectAll);
        // Brings back the operator's own comment after another log's was shown. Clearing the log
        // list then fires logSelected with an empty selection, which does nothing.
        m_comment->setEnabled(true);
        m_comment->setText(m_typedComment);
        m_logs->clearSelection();
    } else if (watched == m_name && leaving) {
        // The list check compares the text before it is trimmed.
        const QString text = m_name->text();
        // ListHolds compares exactly: with "Contest" in the list, "contest" and "Contest " pass
        // here. okClicked catches both, as it trims the name and asks the logbook without regard
        // to letter case.
        if (!text.trimmed().isEmpty() && ListHolds(m_logs, text)) {
            refuseName(m_name,
                       QStringLiteral("Log name already exists. Please enter a unique name."),
                       QStringLiteral("Duplicate Log Name"));
        } else {
            m_nameRefused = false;
            TrimBox(m_name);
        }
    } else if (watched == m_comment && leaving && m_comment->isEnabled()) {
        m_typedComment = TrimBox(m_comment);
    }
    return LogFileDialog::eventFilter(watched, event);
}

void Form24::okClicked()
{
    if (m_nameRefused)
        return;
    const QString name = m_name->text().trimmed();
    QString error;
    const std::optional<LogListRow> row = FindLogListRow(m_g.Log.path(), name, &error);
    const QString problem = NewLogNameProblem(name);
    // `error` is set only when the logbook could not be read, so a free name leaves both it and
    // `row` empty. The message goes by rank: a used name first, then a problem with the name
    // itself, then the read error.
    if (row || !error.isEmpty() || !problem.isEmpty()) {
        message(row ? QStringLiteral("Log name already used.")
                    : (problem.isEmpty() ? QStringLiteral("The logbook could not be read: ") + error
                                         : problem),
                QMessageBox::Warning);
        m_name->setFocus();
        return;
    }
    // A comment typed and not yet left (Enter in the box) counts as typed;
    // a box the log list emptied holds no comment of the operator's. Taken
    // before the question takes the focus.
    if (m_comment->isEnabled() && m_comment->hasFocus())
        m_typedComment = TrimBox(m_comment);
    const QList<QListWidgetItem *> styles = m_styles->selectedItems();
    // The order of preference is the entry selected in the style list, then a picked log's style
    // that the list lacks, then the current log's style.
    const QString style = !styles.isEmpty()          ? styles.first()->text()
                          : !m_pickedStyle.isEmpty() ? m_pickedStyle
                                                     : m_g.Log.style();
    if (message(QStringLiteral("Create a new log named ") + name +
                    QStringLiteral(" having a style named ") + style + QLatin1Char('.'),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        m_name->setFocus();
        return;
    }
    // The name can still turn out to be in use here, as the check above ran before the question
    // and outside this transaction. The global log state is untouched until the row exists.
    switch (CreateNamedLog(m_g.Log.path(), name, m_typedComment, style, &error)) {
    case CreateLogResult::NameInUse:
        message(QStringLiteral("Log name already used."), QMessageBox::Warning);
        m_name->setFocus();
        return;
    case CreateLogResult::Failed:
        message(QStringLiteral("The log could not be created: ") + error, QMessageBox::Warning);
        return;
    case CreateLogResult::Created:
        break;
    }
    // Starts from the current flags, so they stay as they are if the defaults cannot be read. Only
    // the flags are used from `log`: the chosen style is kept by name even where its flags came
    // from "All Fields".
    CurrentLog log{m_g.Log.logName(), m_g.Log.style(), m_g.Log.qslSent(), m_g.Log.qslReceived()};
    // New contacts of the new log take its style's QSL flags.
    TakeStyleDefaults(m_g.Log.path(), style, log);
    m_g.Log.setLogName(name);
    m_g.Log.setStyle(style);
    m_g.Log.setQslDefaults(log.qslSent, log.qslReceived);
    m_g.Log.setAllLogsView(false);
    m_s.startLogEdit();
    accept();
}

// QDialog's accept and reject both end here, so a log switch is told in one place. After Cancel
// the name equals the one at opening and nothing is told.
void Form24::done(int result)
{
    if (m_g.Log.logName() != m_logAtOpening)
        m_g.Log.tellLogSwitched();
    LogFileDialog::done(result);
}

} // namespace velorin
