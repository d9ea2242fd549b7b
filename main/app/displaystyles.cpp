#include "main/app/displaystyles.h"

#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/mainwindow/workedbefore/workedbeforewindow.h"

namespace velorin {

void FollowDisplayStyles(MDIForm1 &main)
{
    if (Form23 *log = LiveLogWindow(main))
        log->followDisplayStyles();
    // The contacts listed for the call shown, in the new styles.
    if (auto *wb = FormContent<Form95>(main.opener().loadedForm(QStringLiteral("Form95"))))
        wb->RefreshWorkedBefore();
}

} // namespace velorin
