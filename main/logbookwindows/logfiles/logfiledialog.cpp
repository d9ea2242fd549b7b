/*
 * Common frame for a modal dialog that has a log name, a comment box, and OK and Cancel buttons.
 * `finishLayout` creates the buttons and the status bar, so it has to run before `setOkReady`, and
 * after the dialog's other controls exist. Size and position travel through m_place: `restoreSize`
 * reads them and `done` writes them back. Messages go through the LogFileServices object handed to
 * the constructor. The free functions at the end trim text boxes and look up list entries.
 */
#include "main/logbookwindows/logfiles/logfiledialog.h"

#include "main/core/globals.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/logbookwindows/logfiles/loglist.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

namespace velorin {

LogFileDialog::LogFileDialog(Globals &g, LogFileServices &services, RememberedPlace remembered,
                             QWidget *parent)
    : QDialog(parent), m_g(g), m_s(services), m_place(remembered)
{
    setModal(true);
}

// While OK isn't ready it is disabled and Cancel becomes the default, so Enter in a single-line
// box then closes the dialog.
void LogFileDialog::setOkReady(bool ready)
{
    m_ok->setEnabled(ready);
    m_ok->setDefault(ready);
    m_cancel->setDefault(!ready);
}

int LogFileDialog::message(const QString &text, int icon, int buttons, const QString &title) const
{
    return m_s.messageBox(const_cast<LogFileDialog *>(this), title, text, icon, buttons);
}

void LogFileDialog::refuseName(QLineEdit *box, const QString &text, const QString &title)
{
    // Told once the focus change in progress has ended, so the box can take
    // the focus back.
    m_nameRefused = true;
    m_refusedBox = box;
    // The box is the timer's context object, so the call is dropped if the box is destroyed before
    // the event loop gets to it.
    QTimer::singleShot(0, box, [this, box, text, title] {
        message(text, QMessageBox::NoIcon, QMessageBox::Ok, title);
        box->setFocus();
        box->selectAll();
    });
}

bool LogFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The refusal stands until a key is pressed in the refused box itself; keys in other widgets
    // don't lift it. The event is passed on, so the key still reaches the box.
    if (event->type() == QEvent::KeyPress && watched == m_refusedBox)
        m_nameRefused = false;
    return QDialog::eventFilter(watched, event);
}

QLabel *LogFileDialog::addLabel(const char *name, const QString &text)
{
    return NamedChild<QLabel>(name, text, this);
}

QPlainTextEdit *LogFileDialog::addCommentBox(const char *name)
{
    auto *box = NamedChild<QPlainTextEdit>(name, this);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control and doesn't put a tab character into the comment.
    box->setTabChangesFocus(true);
    return box;
}

void LogFileDialog::finishLayout(QBoxLayout *main, const char *nameLabel, const QString &nameText,
                                 QLineEdit *name, const char *commentLabel, QWidget *comment)
{
    auto *nameRow = new QHBoxLayout;
    QLabel *label = addLabel(nameLabel, nameText);
    label->setBuddy(name);
    nameRow->addWidget(label);
    nameRow->addWidget(name, 1);
    main->addLayout(nameRow);
    label = addLabel(commentLabel, QStringLiteral("&Comments"));
    label->setBuddy(comment);
    main->addWidget(label);
    auto *row = new QHBoxLayout;
    row->addWidget(comment, 1);
    // Made after the window's own controls, so that they come last in the
    // focus chain and the window opens on its first control.
    m_ok = NamedChild<QPushButton>("Command1", "OK", this);
    m_cancel = NamedChild<QPushButton>("Command2", "Cancel", this);
    // Enter presses the default that the boxes set, or the button the
    // focus stands on: Enter on a focused Cancel never runs OK.
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    row->addLayout(buttons);
    main->addLayout(row, 1);
    m_status = NamedChild<QStatusBar>("StatusBar1", this);
    m_status->setSizeGripEnabled(true);
    main->addWidget(m_status);
    // Cancel leaves without the name check that a focus change runs.
    m_cancel->setFocusPolicy(Qt::TabFocus);
}

void LogFileDialog::setTips(QWidget *list, QWidget *name, const QString &nameTip, QWidget *comment)
{
    if (!m_g.DisplayToolTips)
        return;
    list->setToolTip(QStringLiteral("List of available logs"));
    name->setToolTip(nameTip);
    comment->setToolTip(QStringLiteral("Comments for selected log"));
}

void LogFileDialog::addLogNames(QListWidget *list, bool sorted)
{
    QString error;
    list->addItems(sorted ? SortedLogNames(m_g.Log.path(), &error)
                          : StoredLogNames(m_g.Log.path(), &error));
    if (!error.isEmpty())
        message(QStringLiteral("The list of logs could not be read: ") + error,
                QMessageBox::Warning);
}

void LogFileDialog::restoreSize(int designWidth, int designHeight, int minimumHeight)
{
    // Twips of the design at 96 dots per inch.
    constexpr int TwipsPerPixel = 15;
    // The remembered size is in pixels, the design values are in twips. With a minimumHeight of
    // 4500 the floor is 300 pixels, so a remembered height of 250 opens at 300. The design size is
    // used unless both remembered values are above zero.
    if (m_place.width > 0 && m_place.height > 0)
        resize(m_place.width, qMax(m_place.height, minimumHeight / TwipsPerPixel));
    else
        resize(designWidth / TwipsPerPixel, designHeight / TwipsPerPixel);
    // A place of 0, 0 counts as none remembered, and the position is left to Qt and the window
    // system.
    if (m_place.left != 0 || m_place.top != 0)
        move(m_place.left, m_place.top);
}

// QDialog's accept and reject both end here, so the place is kept after Cancel as well as after
// OK. It is read before QDialog::done hides the window.
void LogFileDialog::done(int result)
{
    m_s.updateMainCaption();
    m_place.width = width();
    m_place.height = height();
    m_place.left = x();
    m_place.top = y();
    QDialog::done(result);
}

QString TrimBox(QPlainTextEdit *box)
{
    const QString text = box->toPlainText();
    const QString trimmed = text.trimmed();
    // Written back only when it differs, because setPlainText moves the cursor, clears the undo
    // history and signals a change.
    if (trimmed != text)
        box->setPlainText(trimmed);
    return trimmed;
}

int LogFileServices::messageBox(QWidget *parent, const QString &title, const QString &text,
                                int icon, int buttons)
{
    // Icon and buttons arrive as plain ints holding QMessageBox values, and are turned back into
    // their types here.
    return ShowTitledMessage(parent, QMessageBox::Icon(icon), title, text,
                             QMessageBox::StandardButtons(buttons));
}

} // namespace velorin

namespace velorin {

QString TrimBox(QLineEdit *box)
{
    const QString trimmed = box->text().trimmed();
    if (trimmed != box->text())
        box->setText(trimmed);
    return trimmed;
}

bool ListHolds(const QListWidget *list, const QString &text)
{
    // The whole text has to match, including case: a list with "Field Day" doesn't hold "field
    // day" or "Field".
    return !list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

} // namespace velorin
