#include "main/mainwindow/selectall.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace velorin {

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
    return name == QLatin1String("Form7");
}

void SelectAllText(QWidget *control)
{
    if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(control))
        line->selectAll();
    else
        return;
    control->setFocus();
}

} // namespace velorin
