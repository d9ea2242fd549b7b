/*
 * Asks for the QRZ password in a modal dialog and hands back what was typed. The dialog lives on
 * the stack of the asking function, so the text is read out after it closes and before it is
 * destroyed.
 */
#include "main/mainwindow/qrzpassword.h"

#include "main/core/widgets/okcancelrow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin {

Dialog32::Dialog32(const QString &current, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog32"));
    setWindowTitle(QStringLiteral("QRZ Password"));
    setModal(true);
    auto *label = new QLabel(QStringLiteral("Please enter QRZ Password:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    auto *text = new QLineEdit(current, this);
    text->setObjectName(QStringLiteral("Text1"));
    // Masks only what is shown; text() still gives the real characters.
    text->setEchoMode(QLineEdit::Password);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = OkCancelRow(this, ok, cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

QString Dialog32::typed() const
{
    // The field is found by the object name the constructor gave it; renaming it in one place
    // alone would make this a null pointer.
    return findChild<QLineEdit *>(QStringLiteral("Text1"))->text();
}

std::optional<QString> AskQrzPassword(const QString &current, QWidget *parent)
{
    Dialog32 d(current, parent);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK on an empty field gives an empty string, which callers can tell from the nullopt of
    // Cancel.
    return d.typed();
}

} // namespace velorin
