#pragma once

#include "main/core/hookmembers.h"

#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace velorin::settings {

// How the reference-data windows talk to the operator (title "Velorin");
// tests answer in place of the operator.
struct Prompts
{
    // Answers the pressed button.
    std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString &text,
                                              QMessageBox::StandardButtons buttons)>
        message;
    // The typed text; empty optional when cancelled.
    std::function<std::optional<QString>(const QString &prompt)> input;
    using Members = MemberList<&Prompts::message, &Prompts::input>;

    // Message boxes and input boxes over `parent`.
    static Prompts forWindow(QWidget *parent);

    void notice(const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon) const
    {
        message(icon, text, QMessageBox::Ok);
    }
};

} // namespace velorin::settings
