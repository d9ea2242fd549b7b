#pragma once

#include "main/logbook/import/messagebox.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace velorin {

// The LoTW Upload window: the operator confirms the TrustedQSL station
// location a signed LoTW upload is signed with. Shown modally by the export.
class Form93 : public QDialog
{
    Q_OBJECT

public:
    explicit Form93(const QString &dataPath, QWidget *parent = nullptr);

    // True once Next was pressed; Cancel and the close box leave it false.
    bool gotIt() const { return m_gotIt; }
    // The location Next stored.
    QString location() const { return m_location; }

    AskFunction messageBox;

private:
    void next();

    QString m_dataPath;
    bool m_gotIt = false;
    QString m_location;
    QLineEdit *Text1, *Text2;
    QPushButton *Command1, *Command2;
};

// Shows the LoTW Upload window window-modal, without waiting for it:
// `answer` gets the station location Next confirmed (also when LoTW.ini
// could not keep it), nothing after Cancel or close.
void ShowLotwUploadWindow(const QString &dataPath, QWidget *parent,
                          std::function<void(std::optional<QString> location)> answer);

} // namespace velorin
