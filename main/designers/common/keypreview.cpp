#include "main/designers/common/keypreview.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace velorin::designers {

int DesignerKeyCode(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    default:
        if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
            return 'A' + (e.key() - Qt::Key_A);
        if (e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9)
            return '0' + (e.key() - Qt::Key_0);
        return 0;
    }
}

int DesignerShiftState(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
           ((m & Qt::AltModifier) ? 4 : 0);
}

bool DesignerKeys::windowKeyPressed(QKeyEvent &event)
{
    int code = DesignerKeyCode(event);
    if (code == 0)
        return false;
    designerKeyDown(code, DesignerShiftState(event.modifiers()));
    return code == 0;
}

bool DesignerKeys::windowKeyReleased(QKeyEvent &event)
{
    int code = DesignerKeyCode(event);
    if (code == 0)
        return false;
    if (!event.isAutoRepeat())
        designerKeyUp(code, DesignerShiftState(event.modifiers()));
    return code == 0;
}

bool DesignerKeys::keepsOwnKeys(const QWidget &at) const
{
    return qobject_cast<const QLineEdit *>(&at) != nullptr;
}

} // namespace velorin::designers
