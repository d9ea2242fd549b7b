#pragma once

#include <QMessageBox>

class QWidget;

namespace velorin {

// A message box under the program's name, modal to `parent`; the button the
// operator pressed.
QMessageBox::StandardButton ShowProgramMessage(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons);

} // namespace velorin
