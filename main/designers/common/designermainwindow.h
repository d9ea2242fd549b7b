#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace velorin::designers {

// What a designer inside the main window uses of it.
class DesignerMainWindow
{
public:
    virtual ~DesignerMainWindow() = default;
    // The window the designer's notices and dialogs sit over.
    virtual QWidget &window() = 0;
    // The program's message box (QMessageBox icon and buttons in, the
    // button pressed out); No without one.
    virtual int ask(const QString &text, int icon, int buttons) = 0;
    // The frame's maximised windows as they were.
    virtual void restoreMaximizedWindows() = 0;
    // Report Settings, modal, on `page` first.
    virtual void openReportSettings(qint16 page) = 0;
};

} // namespace velorin::designers
