#pragma once

#include "main/core/widgets/activationwatch.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace velorin {

// The window a content widget is shown in: its frame inside the main window
// or its own top-level window outside it (the widget itself when alone).
QWidget *HostOf(QWidget *content);

// Sets the caption of the content and of its host.
void SetHostCaption(QWidget *content, const QString &text);

// Keeps the main window's activation with the sub-window that had it. When
// the main window becomes active again (a dialog or message box closed), Qt
// tells every widget of every sub-window that its window is active; a window
// that takes the focus on that would pull its frame over the one the
// operator works in, and the next command would act on it. Only the active
// sub-window's widgets hear of the main window's activation.
class SubWindowActivationGuard : public QObject
{
public:
    explicit SubWindowActivationGuard(QMdiArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void guard(QObject *child);

    QMdiArea *m_area;
    // The sub-window that was active when the main window lost the
    // activation.
    QPointer<QMdiSubWindow> m_kept;
};

} // namespace velorin
