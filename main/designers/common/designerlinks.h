#pragma once

#include "main/core/hookmembers.h"
#include "main/designers/common/entitypictures.h"

#include <QString>
#include <functional>

class QTime;
class QWidget;

namespace velorin::designers {

// What a designer asks of the frame and the desktop; each designer adds
// what only it needs.
struct DesignerLinks
{
    // A system printer is installed.
    std::function<bool()> printerInstalled;
    // A message the operator reads while the window goes on (OK only);
    // icon as QMessageBox::Icon.
    std::function<void(const QString &text, int icon)> notice;
    // A question (QMessageBox buttons in, the button pressed out); only
    // from the operator's own actions.
    std::function<int(const QString &text, int icon, int buttons)> ask;
    // The Text Edit dialog: the text it leaves (empty after Cancel).
    std::function<QString(const QString &startText)> editText;
    std::function<void()> restoreMaximizedWindows;
    // The Report Settings dialog, on the page in Globals' report mode.
    std::function<void()> reportSettings;
    std::function<QTime()> now;
    // Whether the designer is the window the operator works in.
    std::function<bool(const QWidget *designer)> isActive;
    // The screen's dots per inch (0: the window's own).
    double dpi = 0;
    // The Flag and Map fields' pictures.
    EntityPictureSource entityPictures;
    using Members =
        MemberList<&DesignerLinks::printerInstalled, &DesignerLinks::notice, &DesignerLinks::ask,
                   &DesignerLinks::editText, &DesignerLinks::restoreMaximizedWindows,
                   &DesignerLinks::reportSettings, &DesignerLinks::now, &DesignerLinks::isActive,
                   &DesignerLinks::dpi, &DesignerLinks::entityPictures>;
    using Optional = MemberList<
        // Empty: the clock; tests set the time.
        &DesignerLinks::now,
        // Empty: the active window decides.
        &DesignerLinks::isActive>;
};

} // namespace velorin::designers
