/*
 * Puts a question to the operator and passes the answer to a callback, either at once from a hook
 * or later from the finished signal of an opened message box.
 */
#include "main/logbook/export/asyncask.h"
#include "main/core/widgets/programmessage.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace velorin {

void AskAsync(QWidget *parent, const MessageHook &hook, const QString &text, int icon, int buttons,
              std::function<void(int answer)> then, const QString &title)
{
    // With a hook, `then` runs before this function returns; with a real box it runs afterwards,
    // so callers must cope with both orders.
    if (hook) {
        const int answer = hook(text, icon, buttons);
        if (then)
            then(answer);
        return;
    }
    auto *box = NewProgramBox(parent, QMessageBox::Icon(icon),
                              title.isEmpty() ? QStringLiteral("Velorin") : title, text,
                              QMessageBox::StandardButtons(buttons));
    // Captures `then` by copy, since the parameter is gone by the time the box finishes.
    QObject::connect(box, &QMessageBox::finished, box, [box, then](int) {
        QAbstractButton *clicked = box->clickedButton();
        int answer = clicked ? int(box->standardButton(clicked)) : int(QMessageBox::Cancel);
        // A clicked button that is not a standard one yields NoButton, which callers receive as
        // Cancel even if `buttons` offered none.
        if (answer == QMessageBox::NoButton)
            answer = QMessageBox::Cancel;
        if (then)
            then(answer);
    });
    box->open();
}

} // namespace velorin
