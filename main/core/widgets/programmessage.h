#pragma once

#include <QMessageBox>
#include <optional>

class QWidget;

namespace velorin {

// A message box under the program's name, modal to `parent`; the button the
// operator pressed.
QMessageBox::StandardButton ShowProgramMessage(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons);

// The same box under a title of the caller's own.
QMessageBox::StandardButton ShowTitledMessage(QWidget *parent, QMessageBox::Icon icon,
                                              const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons);

// A box of the program's, closing itself when answered, for the caller to
// open or show. Its text is shown as written: a server's answer or a file's
// line in it is never read as markup; a held key's repeats do not answer it.
QMessageBox *NewProgramBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                           const QString &text,
                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The same box, without waiting: it closes itself when answered, so that
// a server event or a timer shows it and goes on at once.
void ShowProgramNotice(QWidget *parent, QMessageBox::Icon icon, const QString &text);

// An input box under the program's name, starting at `start`: nothing
// after Cancel.
std::optional<QString> AskProgramText(QWidget *parent, const QString &prompt, const QString &start);

} // namespace velorin
