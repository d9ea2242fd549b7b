/*
 * Builds a dialog round one call sign box that starts with the current focus call. Each edit is
 * raised to capitals at once, and an event filter selects text when the box gains focus. OK passes
 * the trimmed text to SetFocusCallSign; Cancel closes the dialog and leaves the globals alone.
 */
#include "main/core/widgets/callsignprompt.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin {

Form9::Form9(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Enter Callsign"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *label = new QLabel(QStringLiteral("&Callsign:"), this);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    label->setBuddy(m_text1);
    m_command1 = new QPushButton(QStringLiteral("OK"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setDefault(true);
    m_command2 = new QPushButton(QStringLiteral("Cancel"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_text1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_command1);
    buttons->addWidget(m_command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The call in effect while no contact is being entered.
    m_text1->setText(m_g.FocusCall);
    m_text1->installEventFilter(this);
    connect(m_text1, &QLineEdit::textEdited, this, &Form9::upperCase);
    connect(m_command1, &QPushButton::clicked, this, &Form9::accept);
    connect(m_command2, &QPushButton::clicked, this, &Form9::reject);
}

// Centres the dialog on the parent's window at each show. Setting the focus last also sets off the
// selection made in eventFilter.
void Form9::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    m_text1->setFocus();
}

bool Form9::eventFilter(QObject *watched, QEvent *event)
{
    // The selection waits for the event loop, because the box has yet to handle this focus event
    // and could change the selection itself. The timer is tied to the box, so nothing runs once
    // the box is deleted.
    if (watched == m_text1 && event->type() == QEvent::FocusIn) {
        // Ten characters from the caret: the whole call when it stands at the start.
        QTimer::singleShot(0, m_text1, [edit = m_text1] {
            const int start = edit->cursorPosition();
            edit->setSelection(start, 10);
        });
    }
    return QDialog::eventFilter(watched, event);
}

// Connected to textEdited, which setText does not emit, so the call below cannot lead back here.
// setText moves the caret to the end, hence the saved position; without it, typing in the middle
// of a call would jump.
void Form9::upperCase(const QString &text)
{
    const int caret = m_text1->cursorPosition();
    m_text1->setText(text.toUpper());
    m_text1->setCursorPosition(caret);
}

void Form9::accept()
{
    const QString text = m_text1->text();
    // A text of one or two characters still closes the dialog as accepted, but the focus call
    // stays as it was.
    if (text.size() > 2)
        SetFocusCallSign(m_g, text.trimmed().toUpper());
    QDialog::accept();
}

} // namespace velorin
