#pragma once

#include "main/designers/common/entitypictures.h"

#include <QString>

class QTime;
class QWidget;

namespace velorin::designers {

// What a designer asks of the frame and the desktop; each designer adds
// what only it needs.
class DesignerLinks
{
public:
    virtual ~DesignerLinks() = default;
    // A system printer is installed.
    virtual bool printerInstalled() = 0;
    // A message the operator reads while the window goes on (OK only);
    // icon as QMessageBox::Icon.
    virtual void notice(const QString &text, int icon) = 0;
    // A question (QMessageBox buttons in, the button pressed out); only
    // from the operator's own actions.
    virtual int ask(const QString &text, int icon, int buttons) = 0;
    // The same under a title of its own instead of the program's name.
    virtual int askTitled(const QString &title, const QString &text, int icon, int buttons) = 0;
    // The Text Edit dialog: the text it leaves (empty after Cancel).
    virtual QString editText(const QString &startText) = 0;
    virtual void restoreMaximizedWindows() = 0;
    // The Report Settings dialog, on `page` first.
    virtual void reportSettings(qint16 page) = 0;
    // The clock; tests set the time.
    virtual QTime now();
    // Whether the designer is the window the operator works in (by default
    // the active window decides).
    virtual bool isActive(const QWidget *designer);

    // The screen's dots per inch (0: the window's own).
    double dpi = 0;
    // The Flag and Map fields' pictures.
    EntityPictureSource entityPictures;
};

} // namespace velorin::designers
