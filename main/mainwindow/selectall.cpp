#include "main/mainwindow/selectall.h"

#include "main/core/widgets/focusedtext.h"

#include <QWidget>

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

bool CanSelectAll(const QString &activeForm, const QWidget *activeControl)
{
    if (activeForm.isEmpty())
        return true;
    static const char *const listed[] = {"Form7", "Form20", "Form3", "Form5", "Form2", "Form74"};
    const QString &name = activeForm;
    bool inList = false;
    for (const char *n : listed)
        inList = inList || name == QLatin1String(n);
    if (!inList)
        return false;
    // The Instant Web Page selects its page wherever its focus rests (its
    // keyboard sink is an empty text box).
    if (!activeControl || name == QLatin1String("Form7"))
        return true;
    // Every kind of text control: a text to select.
    if (const FocusedText text(const_cast<QWidget *>(activeControl)); text.isText())
        return !text.text().isEmpty();
    return WebPaneOf(activeControl);
}

void SelectAllText(QWidget *control)
{
    if (const FocusedText text(control); text.isText())
        text.selectAll();
    else if (QObject *pane = WebPaneOf(control))
        QMetaObject::invokeMethod(pane, "selectAll");
    else
        return;
    control->setFocus();
}

} // namespace velorin
