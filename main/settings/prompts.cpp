/*
 * Builds the pair of hooks through which a settings window puts messages and questions to the
 * operator.
 */
#include "main/settings/prompts.h"

#include "main/core/widgets/programmessage.h"

#include <QInputDialog>
#include <QPointer>

namespace velorin::settings {

Prompts Prompts::forWindow(QWidget *parent)
{
    // Both hooks copy this guarded pointer: if the window is destroyed before one runs, it reads
    // as null instead of dangling.
    QPointer<QWidget> owner(parent);
    Prompts p;
    p.message = [owner](QMessageBox::Icon icon, const QString &text,
                        QMessageBox::StandardButtons buttons) {
        return ShowProgramMessage(owner, icon, text, buttons);
    };
    p.input = [owner](const QString &prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(owner, QStringLiteral("Velorin"), prompt,
                                                   QLineEdit::Normal, QString(), &ok);
        // `ok` tells Cancel (nullopt) from an accepted empty text.
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    CheckHooksSet(p);
    return p;
}

} // namespace velorin::settings
