/*
 * Makes AskFunction callbacks that show a titled message box, turning the plain int icon and
 * buttons back into QMessageBox values; each keeps only a raw owner pointer.
 */
#include "main/logbook/import/messagebox.h"

#include "main/core/widgets/programmessage.h"

#include <QMessageBox>

namespace velorin {

AskFunction VelorinMessageBox(QWidget *owner)
{
    return TitledMessageBox(owner, QStringLiteral("Velorin"));
}

AskFunction TitledMessageBox(QWidget *owner, const QString &title)
{
    return [owner, title](const QString &text, int icon, int buttons) {
        return ShowTitledMessage(owner, QMessageBox::Icon(icon), title, text,
                                 QMessageBox::StandardButtons(buttons));
    };
}

} // namespace velorin
