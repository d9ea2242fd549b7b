#pragma once

// A grid's cells clicked with every mouse button but the left, as the
// operator might press them on another row.
#include "testsupport/combolist.h"
#include "testsupport/doubleclick.h"

#include <QAbstractItemView>
#include <QTest>

namespace velorin::testing {

// Clicks and double clicks each button but the left on `other`: true when
// the view's current cell stayed where it was and no cell opened its editor.
inline bool OtherButtonsLeaveTheCurrentCell(QAbstractItemView *view, const QModelIndex &other)
{
    const QModelIndex current = view->currentIndex();
    view->scrollTo(other);
    const QPoint at = view->visualRect(other).center();
    for (const Qt::MouseButton button : kOtherMouseButtons) {
        QTest::mouseClick(view->viewport(), button, {}, at);
        DoubleClick(view->viewport(), button, at);
        if (view->currentIndex() != current || view->indexWidget(other))
            return false;
    }
    return true;
}

} // namespace velorin::testing
