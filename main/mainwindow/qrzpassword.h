#pragma once

#include <QDialog>
#include <QString>
#include <optional>

namespace velorin {

// "QRZ Password": asks for the callbook password; what was typed comes
// back on OK, nothing on Cancel.
class Dialog32 : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog32(const QString &current, QWidget *parent = nullptr);
    QString typed() const;
};

// Shows the prompt modally.
std::optional<QString> AskQrzPassword(const QString &current, QWidget *parent = nullptr);

} // namespace velorin
