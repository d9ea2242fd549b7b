/*
 * Shows the program's message and input boxes in two ways. The asking functions run the box on the
 * spot and return the answer, so the caller waits while a nested event loop keeps delivering
 * events. The others make a box on the heap that deletes itself on closing, and the notice opens
 * it without waiting.
 */
#include "main/core/widgets/programmessage.h"

#include "main/core/widgets/busypointer.h"

#include <QInputDialog>

namespace velorin {

QMessageBox::StandardButton ShowProgramMessage(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons)
{
    return ShowTitledMessage(parent, icon, QStringLiteral("Velorin"), text, buttons);
}

QMessageBox::StandardButton ShowTitledMessage(QWidget *parent, QMessageBox::Icon icon,
                                              const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons)
{
    // Asked during busy work too: the operator answers under the normal pointer.
    const NormalPointer normal;
    QMessageBox box(icon, title, text, buttons, parent);
    // Qt's default guesses the format from the text, so a message holding tags could be rendered
    // as markup.
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox *NewProgramBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                           const QString &text, QMessageBox::StandardButtons buttons)
{
    auto *box = new QMessageBox(icon, title, text, buttons, parent);
    // Closing the box deletes it, so a caller must not use the pointer after that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    return box;
}

void ShowProgramNotice(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    NewProgramBox(parent, icon, QStringLiteral("Velorin"), text)->open();
}

std::optional<QString> AskProgramText(QWidget *parent, const QString &prompt, const QString &start)
{
    const NormalPointer normal;
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QStringLiteral("Velorin"), prompt,
                                               QLineEdit::Normal, start, &ok);
    // The flag, not the text, tells Cancel apart: OK on an empty line gives an empty string,
    // Cancel gives no value.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

} // namespace velorin
