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
// `answer` tells whether Next confirmed it (the station location is then
// in LoTW.ini); after Cancel or close the export stops without signing.
void ShowLotwUploadWindow(const QString &dataPath, QWidget *parent,
                          std::function<void(bool confirmed)> answer);

} // namespace velorin
