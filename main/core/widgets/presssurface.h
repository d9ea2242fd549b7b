#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace velorin {

// A surface that acts on a mouse press. The window system gives a double
// click in place of its second press, and QWidget would hand that on as a
// press again: the first press has acted, the double click does nothing more.
class PressSurface : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace velorin
