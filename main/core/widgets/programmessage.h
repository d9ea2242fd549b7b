#pragma once

#include <QMessageBox>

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

} // namespace velorin
