/*
 * Supplies the default bodies of two services, which subclasses may override: the callbook lookup,
 * made through the subclass's own pellum(), and the message box.
 */
#include "main/logcompanions/quicklog/quicklogservices.h"

#include "main/core/widgets/programmessage.h"

namespace velorin::quicklog {

void QuickLogServices::callbook(const QString &call,
                                std::function<void(std::optional<CallbookRecord>)> answer)
{
    LookUpPellumCallbook(pellum(), call, false, std::move(answer));
}

// icon and buttons carry QMessageBox enum values as plain integers.
int QuickLogServices::messageBox(QWidget *parent, const QString &text, int icon, int buttons)
{
    return ShowProgramMessage(parent, QMessageBox::Icon(icon), text,
                              QMessageBox::StandardButtons(buttons));
}

} // namespace velorin::quicklog
