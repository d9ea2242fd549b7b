/*
 * Gives dialogs their closing buttons, wired to accept and reject, and sets fixed captions on a
 * button box. The dialog owns the Close button made here; the OK and Cancel buttons come from the
 * caller.
 */
#include "main/core/widgets/okcancelrow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace velorin {

QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *ok, QPushButton *cancel)
{
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

void UseOwnButtonCaptions(QDialogButtonBox &buttons)
{
    static const std::pair<QDialogButtonBox::StandardButton, const char *> captions[] = {
        {QDialogButtonBox::Ok, "OK"},
        {QDialogButtonBox::Cancel, "Cancel"},
        {QDialogButtonBox::Help, "Help"}};
    // A box without one of these buttons gives null for it, so a box with OK alone is fine.
    for (const auto &[which, caption] : captions)
        if (QPushButton *b = buttons.button(which))
            b->setText(QLatin1String(caption));
}

QPushButton *CloseButton(QDialog *dialog)
{
    auto *close = new QPushButton(QStringLiteral("Cl&ose"), dialog);
    close->setObjectName(QStringLiteral("cmdClose"));
    // A push button in a dialog is auto-default unless told otherwise, and Return could then press
    // it.
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    return close;
}

} // namespace velorin
