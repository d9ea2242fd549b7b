#include "main/logbook/import/messagebox.h"

#include <QMessageBox>

namespace velorin {

AskFunction VelorinMessageBox(QWidget *owner)
{
    return [owner](const QString &text, int icon, int buttons) {
        QMessageBox box(QMessageBox::Icon(icon), QStringLiteral("Velorin"), text,
                        QMessageBox::StandardButtons(buttons), owner);
        return box.exec();
    };
}

} // namespace velorin
