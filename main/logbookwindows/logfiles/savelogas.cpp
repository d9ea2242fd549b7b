/*
 * Runs the dialog that copies contacts into a new log: those of the current log, of several logs
 * picked in the list, or those selected in the open log window. SaveLogAs checks the name, builds
 * a LogCopyRequest from the chosen option and hands it to CopyToNewLog; the globals take the new
 * name only after the copy succeeded. While the dialog is open the current style is set to "All
 * Fields", which the new log receives. Cancelling therefore has to put back the style remembered
 * at opening. okClicked announces the switch after a successful save.
 */
#include "main/logbookwindows/logfiles/savelogas.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/logbookwindows/logfiles/logcopy.h"
#include "main/logbookwindows/logfiles/loglist.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin {

// The style is remembered in the initializer list because the body replaces the global one. Place
// and size are kept in the same globals as the Open Log dialog's, so each of the two opens where
// the other last closed.
Form69::Form69(Globals &g, LogFileServices &services, QWidget *parent)
    : LogFileDialog(g, services, {g.OpenLogLeft, g.OpenLogTop, g.LogDialogWidth, g.LogDialogHeight},
                    parent),
      m_styleAtOpening(g.Log.style())
{
    setObjectName(QStringLiteral("Form69"));
    setWindowTitle(QStringLiteral("Save Log As"));

    auto *frame = NamedChild<QGroupBox>("Frame1", "Save As Options", this);
    auto *options = new QVBoxLayout(frame);
    const auto option = [frame, options](const char *name, const char *text) {
        auto *o = NamedChild<QRadioButton>(name, text, frame);
        options->addWidget(o);
        return o;
    };
    m_currentLog = option("Option1", "Save current log as");
    m_combination = option("Option2", "Save combination selected below as");
    m_selection = option("Option3", "Save Advanced Log selected QSO's as");
    m_list = NamedChild<QListWidget>("List1", this);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    LeftButtonSelectsOnly(m_list);
    // Kept in the logbook's order (letter case ignored), as the names come.
    m_name = NamedChild<QLineEdit>("Text1", this);
    m_comment = addCommentBox("Text2");

    auto *main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addWidget(addLabel("Label1", QStringLiteral("Current Logs")));
    main->addWidget(m_list, 1);
    finishLayout(main, "Label2", QStringLiteral("Save As"), m_name, "Label3", m_comment);
    setTips(m_list, m_name, QStringLiteral("New log name"), m_comment);
    addLogNames(m_list, true);
    // The box starts with the name of an existing log, which cannot be saved under as it stands.
    // OK stays disabled until something is edited, and SaveLogAs refuses the name if only the
    // comment was changed.
    if (m_list->count() > 0) {
        // The first entry holds the focus mark; nothing is selected yet.
        m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        m_name->setText(m_list->item(0)->text());
    }
    restoreSize(5040, 6285, 6200);
    setOkReady(false);
    // SaveLogAs reads this global as the new log's style, so it has to stay set until the save.
    m_g.Log.setStyle(AllFieldsStyle());

    // The selection counts only while a log window is open. With 3 contacts selected the third
    // option is enabled, checked and reads "Save 3 selected contacts as"; with none it is disabled
    // and the current log is the default.
    const int selected = m_s.logView().windowOpen() ? int(m_s.selectedContacts().size()) : 0;
    m_selection->setEnabled(selected > 0);
    if (selected > 0) {
        m_selection->setChecked(true);
        m_selection->setText(QStringLiteral("Save ") + QString::number(selected) +
                             QStringLiteral(" selected contacts as"));
    } else {
        m_currentLog->setChecked(true);
    }

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &text) { setOkReady(!text.trimmed().isEmpty()); });
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { setOkReady(true); });
    connect(okButton(), &QPushButton::clicked, this, &Form69::okClicked);
    m_name->installEventFilter(this);
    m_comment->installEventFilter(this);
}

bool Form69::eventFilter(QObject *watched, QEvent *event)
{
    // Selects after the box has handled its focus event, which this filter sees first. The length
    // may exceed the text: Qt stops the selection at its end. Unlike the other two dialogs,
    // leaving the name box only trims it; the name is checked in SaveLogAs.
    if (watched == m_name && event->type() == QEvent::FocusIn && !IsPopupFocusChange(event))
        QTimer::singleShot(0, m_name, [this] { m_name->setSelection(0, 100); });
    else if (watched == m_name && IsFocusLeaving(event))
        TrimBox(m_name);
    else if (watched == m_comment && IsFocusLeaving(event))
        TrimBox(m_comment);
    return LogFileDialog::eventFilter(watched, event);
}

// The result is false in every case, so SaveLogAs can show its message and give up in one return
// statement. The focus moves only after the message box has closed.
bool Form69::refuse(const QString &text, int icon, bool focusName)
{
    message(text, icon);
    if (focusName)
        m_name->setFocus();
    return false;
}

bool Form69::SaveLogAs()
{
    const QString name = m_name->text().trimmed();
    if (const QString problem = NewLogNameProblem(name); !problem.isEmpty())
        return refuse(problem, QMessageBox::Question, true);
    const QString inUse =
        QStringLiteral("Log name ") + m_name->text() + QStringLiteral(" is already in use.");
    QString error;
    // A missing row leaves `error` empty, so the two tests below separate a used name from a
    // logbook that could not be read.
    const std::optional<LogListRow> row = FindLogListRow(m_g.Log.path(), name, &error);
    if (row)
        return refuse(inUse, QMessageBox::Question, true);
    if (!error.isEmpty())
        return refuse(QStringLiteral("The logbook could not be read: ") + error,
                      QMessageBox::Warning, false);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack in Qt, and each one set needs its own restore. The guard does it on
    // every return from here on, the refusals included.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    LogCopyRequest request;
    request.newName = name;
    request.comment = TrimBox(m_comment);
    request.style = m_g.Log.style();
    if (m_combination->isChecked()) {
        // The names go into the request in list order, not in the order they were clicked.
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->isSelected())
                request.logs << m_list->item(i)->text();
        if (request.logs.isEmpty())
            return refuse(QStringLiteral("No logbooks selected."), QMessageBox::Information, false);
    } else if (m_selection->isChecked()) {
        // Window and selection are asked for again, as they may differ from what the option's text
        // counted at opening.
        if (!m_s.logView().windowOpen())
            return refuse(QStringLiteral("Selected QSO's not found."), QMessageBox::Information,
                          false);
        int missing = 0;
        // The contacts have to be gathered before CopyToNewLog runs, since the request names only
        // the Selection source and carries no contacts. When some are missing, the error text is
        // shown with "Nothing was saved."; other failures get their own introduction.
        if (!CopySelectedToLogTemp(m_g.Log.path(), m_s.selectedContacts(), &missing, &error))
            return refuse(missing > 0 ? error + QStringLiteral(" Nothing was saved.")
                                      : QStringLiteral("The selected contacts could not be "
                                                       "gathered: ") +
                                            error,
                          QMessageBox::Information, false);
        request.source = LogCopySource::Selection;
    } else {
        request.logs << m_g.Log.logName();
    }

    const LogCopyResult result = CopyToNewLog(m_g.Log.path(), request);
    // The copy reports a used name itself, so a name taken since the check above gets the same
    // message.
    if (result.outcome == LogCopyOutcome::NameInUse)
        return refuse(inUse, QMessageBox::Question, true);
    if (result.outcome == LogCopyOutcome::Failed)
        return refuse(QStringLiteral("The log could not be saved; nothing was written: ") +
                          result.error,
                      QMessageBox::Warning, false);
    ContactsWritten(m_g.Log);
    m_g.Log.setLogName(name);
    // The new log starts with the style every log has; so do its QSL flags.
    CurrentLog log{name, m_g.Log.style(), m_g.Log.qslSent(), m_g.Log.qslReceived()};
    // The log is already saved, so unreadable defaults do not turn this into a failure; the
    // current QSL flags then stay. The style needs no setting, as it has been the request's style
    // since the dialog opened.
    if (TakeStyleDefaults(m_g.Log.path(), request.style, log)) {
        m_g.Log.setQslDefaults(log.qslSent, log.qslReceived);
    }
    return true;
}

// A refused save leaves the dialog open with its entries, so the operator can correct them and
// press OK again.
void Form69::okClicked()
{
    if (!SaveLogAs())
        return;
    m_s.startLogEdit();
    m_g.Log.setAllLogsView(false);
    m_g.Log.tellLogSwitched();
    accept();
}

void Form69::reject()
{
    // Nothing was saved: the current log keeps its style.
    m_g.Log.setStyle(m_styleAtOpening);
    LogFileDialog::reject();
}

} // namespace velorin
