#include "main/core/widgets/programmessage.h"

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
    QMessageBox box(icon, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace velorin
