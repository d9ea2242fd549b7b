#pragma once

#include <QApplication>

#include "main/mainwindow/popups/alertpopups.h"

namespace velorin::testing {

// The alert pop-up on the screen now, as the operator sees it; none when
// none shows.
inline PopupWindow *ShownPopup()
{
    PopupWindow *shown = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *popup = qobject_cast<PopupWindow *>(top); popup && popup->isVisible())
            shown = popup;
    return shown;
}

} // namespace velorin::testing
