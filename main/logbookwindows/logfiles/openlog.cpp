/*
 * Runs the dialog that makes an existing log the current one and saves the comment edited with it.
 * A click in the list copies the log's name and comment into the boxes, and OK or a double click
 * opens what the boxes hold. OpenNamedLog works on a local CurrentLog and hands it to the globals
 * only after the logbook accepted the change. okClicked then announces the switch and has an open
 * log window show all contacts.
 */
#include "main/logbookwindows/logfiles/openlog.h"

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/rowgrid.h"
#include "main/logbookwindows/logfiles/loglist.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin {

Form25::Form25(Globals &g, LogFileServices &services, QWidget *parent)
    : LogFileDialog(g, services, {g.OpenLogLeft, g.OpenLogTop, g.LogDialogWidth, g.LogDialogHeight},
                    parent)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("Open Log"));

    m_list = NamedChild<QListWidget>("List1", this);
    m_name = NamedChild<QLineEdit>("Text1", this);
    m_comment = addCommentBox("Text2");
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_list, 1);
    finishLayout(main, "Label1", QStringLiteral("&Name"), m_name, "Label2", m_comment);
    setTips(m_list, m_name, QStringLiteral("Name of log to open"), m_comment);
    addLogNames(m_list, true);
    // The current log is preselected only on an exact match, letter case included; otherwise the
    // first entry is. In an empty logbook there is no current item and the name box stays empty.
    const QList<QListWidgetItem *> current =
        m_list->findItems(m_g.Log.logName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!current.isEmpty())
        m_list->setCurrentItem(current.first());
    else if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    if (QListWidgetItem *item = m_list->currentItem())
        m_name->setText(item->text());
    restoreSize(5040, 3285);
    setOkReady(false);
    // The style set here is what a log without a LogList row opens with, because the free
    // OpenNamedLog keeps the current style when it finds no row.
    if (const std::optional<LogListRow> row = FindLogListRow(m_g.Log.path(), m_name->text())) {
        m_comment->setPlainText(row->comment);
        m_g.Log.setStyle(row->style.isEmpty() ? AllFieldsStyle() : row->style);
    } else {
        m_g.Log.setStyle(AllFieldsStyle());
    }

    // Connected only after the boxes are filled, so the filling does not make OK ready; it takes a
    // change by the operator or a pick from the list.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_nameRefused = false;
        setOkReady(!text.trimmed().isEmpty());
    });
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { setOkReady(true); });
    connect(new MouseReleaseWatch(m_list), &MouseReleaseWatch::released, this,
            [this] { pickLog(); });
    LeftButtonSelectsOnly(m_list);
    LeftDoubleClickOnly(*m_list);
    // Picks again before opening, so the boxes hold the double-clicked log and not a name typed
    // earlier.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        pickLog();
        okClicked();
    });
    connect(okButton(), &QPushButton::clicked, this, &Form25::okClicked);
    m_name->installEventFilter(this);
    m_comment->installEventFilter(this);
}

void Form25::pickLog()
{
    if (QListWidgetItem *item = m_list->currentItem()) {
        m_name->setText(item->text());
        showComment(item->text());
    }
}

void Form25::showComment(const QString &name)
{
    const std::optional<LogListRow> row = FindLogListRow(m_g.Log.path(), name);
    // A name without a row empties the box, so the previous log's comment is not saved under this
    // name.
    m_comment->setPlainText(row ? row->comment : QString());
}

bool Form25::eventFilter(QObject *watched, QEvent *event)
{
    const bool leaving = IsFocusLeaving(event);
    if (watched == m_name && event->type() == QEvent::FocusIn && !IsPopupFocusChange(event)) {
        QTimer::singleShot(0, m_name, &QLineEdit::selectAll);
    } else if (watched == m_name && leaving) {
        // The list check compares the text before it is trimmed.
        const QString text = m_name->text();
        // The reverse of a new name's check: the text has to be in the list exactly. With
        // "Contest" listed, "contest" or "Contest " is refused. Blanks alone pass and are trimmed
        // to an empty box, which leaves OK disabled.
        if (!text.trimmed().isEmpty() && !ListHolds(m_list, text)) {
            refuseName(m_name,
                       QStringLiteral("Log name not found. Please enter a name from the list."),
                       QStringLiteral("Velorin"));
        } else {
            m_nameRefused = false;
            TrimBox(m_name);
        }
    } else if (watched == m_comment && leaving) {
        // Taken only when the focus leaves the box. This copy decides whether a name without a row
        // may get one; the comment that is stored is read from the box itself.
        m_typedComment = TrimBox(m_comment);
    }
    return LogFileDialog::eventFilter(watched, event);
}

bool Form25::OpenNamedLog()
{
    const QString name = m_name->text().trimmed();
    QString error;
    const std::optional<LogListRow> row = FindLogListRow(m_g.Log.path(), name, &error);
    // The rules for new names apply only where no row was found, so a stored log opens even if its
    // name is longer than a new one may be.
    if (!row && error.isEmpty())
        error = NewLogNameProblem(name);
    CurrentLog log{m_g.Log.logName(), m_g.Log.style(), m_g.Log.qslSent(), m_g.Log.qslReceived()};
    // The qualified name is needed because this member hides the free function. An error found
    // above skips the call, so nothing is written.
    if (!error.isEmpty() || !velorin::OpenNamedLog(m_g.Log.path(), name, TrimBox(m_comment),
                                                   !m_typedComment.isEmpty(), log, &error)) {
        message(QStringLiteral("The log could not be opened: ") + error, QMessageBox::Warning);
        return false;
    }
    m_g.Log.setLogName(log.name);
    m_g.Log.setStyle(log.style);
    m_g.Log.setQslDefaults(log.qslSent, log.qslReceived);
    return true;
}

// The name, style and flags are in the globals before the switch is told, and All Contacts is set
// before the open log window is asked to list them. A failed opening leaves the dialog up for
// another try.
void Form25::okClicked()
{
    // The click that moved the focus out of a refused name does not open it.
    if (m_nameRefused || !OpenNamedLog())
        return;
    m_s.startLogEdit();
    m_g.Log.setAllLogsView(false);
    m_g.Log.tellLogSwitched();
    m_s.logView().setAllContacts(true);
    if (m_s.logView().windowOpen())
        m_s.logAllContacts();
    accept();
}

} // namespace velorin
