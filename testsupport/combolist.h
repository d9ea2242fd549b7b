#pragma once

// The list of a combo box, opened and clicked as the operator does: the
// pointer moves onto an entry, then a button is pressed and let go there.
#include "testsupport/doubleclick.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

namespace velorin::testing {

// Every button of a mouse but the left one.
inline constexpr Qt::MouseButton kOtherMouseButtons[] = {Qt::MiddleButton, Qt::RightButton,
                                                         Qt::BackButton, Qt::ForwardButton};

// Opens the list of `box`; the list once it shows, or null.
inline QAbstractItemView *OpenComboList(QComboBox *box, int timeoutMs = 10000)
{
    box->showPopup();
    QAbstractItemView *list = box->view();
    return QTest::qWaitFor([list] { return list->isVisible(); }, timeoutMs) ? list : nullptr;
}

inline bool ComboListShown(const QComboBox *box)
{
    return box->view()->isVisible();
}

// The centre of the entry `row` of the open list of `box`, scrolled into
// sight, in its viewport's coordinates.
inline QPoint ComboListEntry(QComboBox *box, int row)
{
    QAbstractItemView *list = box->view();
    const QModelIndex entry = list->model()->index(row, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(entry);
    return list->visualRect(entry).center();
}

// A click of `button` on the entry `row` of the open list of `box`; a
// double click when `twice`.
inline void ClickComboListEntry(QComboBox *box, int row, Qt::MouseButton button, bool twice = false)
{
    QWidget *viewport = box->view()->viewport();
    const QPoint at = ComboListEntry(box, row);
    QTest::mouseMove(viewport, at);
    if (twice)
        DoubleClick(viewport, button, at);
    else
        QTest::mouseClick(viewport, button, {}, at);
}

// A click of `button` beside the open list of `box`, which the window
// system gives to the popup window while it is open.
inline void ClickBesideComboList(QComboBox *box, Qt::MouseButton button)
{
    QWidget *popup = box->view()->window();
    QTest::mouseClick(popup->windowHandle(), button, {},
                      QPoint(popup->width() + 20, popup->height() + 20));
}

// One notch of the wheel over `at`, as the window system delivers it: a
// turn no widget takes goes on to its parents. (Sent with sendEvent it would
// be the program's own, which Qt hands to the widget alone.)
inline void TurnTheWheelOver(QWidget *at)
{
    const QPointF centre = QRectF(at->rect()).center();
    QWheelEvent wheel(centre, at->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(at, &wheel);
}

} // namespace velorin::testing
