#include "main/mainwindow/selectall.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace velorin {

namespace {

// A web pane at or above the control (a page's own focus widget lies
// inside the view); it offers "selectAll" to be reached without its module.
QObject *WebPaneOf(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (w->inherits("QWebEngineView"))
            return const_cast<QWidget *>(w);
    return nullptr;
}

} // namespace

bool CanSelectAll(const QWidget *activeWindow, const QWidget *activeControl)
{
    if (!activeWindow)
        return true;
    static const char *const listed[] = {"Form7", "Form20", "Form3", "Form5", "Form2", "Form74"};
    const QString name = activeWindow->objectName();
    bool inList = false;
    for (const char *n : listed)
        inList = inList || name == QLatin1String(n);
    if (!inList)
        return false;
    if (!activeControl)
        return true;
    if (const auto *rich = qobject_cast<const QTextEdit *>(activeControl))
        return !rich->document()->isEmpty();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(activeControl))
        return !plain->document()->isEmpty();
    return name == QLatin1String("Form7") || WebPaneOf(activeControl);
}

void SelectAllText(QWidget *control)
{
    if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(control))
        line->selectAll();
    else if (QObject *pane = WebPaneOf(control))
        QMetaObject::invokeMethod(pane, "selectAll");
    else
        return;
    control->setFocus();
}

} // namespace velorin
