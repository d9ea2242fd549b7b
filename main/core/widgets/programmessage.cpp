#include "main/core/widgets/programmessage.h"

namespace velorin {

QMessageBox::StandardButton ShowProgramMessage(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QStringLiteral("Velorin"), text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace velorin
