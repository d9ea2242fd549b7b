#pragma once

#include "main/core/globals.h"
#include "main/spots/sendspot.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velorin::calldata {
class PellumControl;
}

namespace velorin::cluster {

// What is wrong with the entries when Send is pressed, and which box to fix.
struct SpotEntryProblem
{
    enum class Box { Call, Frequency };
    QString message;
    Box box = Box::Frequency;
};
std::optional<SpotEntryProblem> CheckSpotEntry(const QString &call, const QString &frequency);

// The kHz text with its decimals settled: "14025." and "14025.25" give
// "14025.0", "14025.1" and "3525.1234" stay as typed.
QString SettleSpotFrequency(const QString &frequency);

// "Spot will be sent to Packet, Telnet" or the warning that no destination is chosen.
QString SpotDestinationText(qint16 mask);

// A frequency in 10 Hz units as the frequency box shows it: kHz, one decimal.
QString SpotBoxFrequency(RadioFrequency f);
// The note's split hint for a transmit offset in 10 Hz units ("Up 5.0",
// "Dn .5"); nothing for no offset or one of 50 kHz or more.
std::optional<QString> SplitNoteText(RadioFrequency receive, RadioFrequency transmit);

// The Send DX Spot dialog: prepares the operator's own spot and follows the
// radio while it is open. Sends nothing itself.
class Form21 : public QDialog
{
    Q_OBJECT

public:
    Form21(Globals &g, calldata::PellumControl *pellum, QWidget *parent = nullptr);

    // The entry after Send; nothing after Cancel.
    std::optional<spots::OwnSpotEntry> entry() const { return m_entry; }
    // How the dialog tells the operator; a message box unless replaced.
    std::function<void(const QString &text, QMessageBox::Icon icon)> tell;

    void send();
    void followRadio();
    void addGridSquare();
    bool gridAsked() const { return m_gridAsked; }

private:
    void leaveCall();
    void leaveNote();
    void updateSendFromFrequency();
    void addGrid(const QString &theirs);

    Globals &m_g;
    calldata::PellumControl *m_pellum = nullptr;
    bool m_gridAsked = false; // the callbook's answer for the grid is out
    std::optional<spots::OwnSpotEntry> m_entry;
    RadioFrequency m_lastRx = 0;
    RadioFrequency m_lastTx = 0;
    bool m_lastSplit = false;

    QLineEdit *m_call = nullptr;
    QLineEdit *m_frequency = nullptr;
    QLineEdit *m_note = nullptr;
    QLineEdit *m_mode = nullptr;
    QLineEdit *m_longComment = nullptr;
    QLabel *m_destinations = nullptr;
    QPushButton *m_send = nullptr;
    QTimer *m_timer = nullptr;
};

// The dialog as SendSpot's seam: shown modally from the operator's command.
std::optional<spots::OwnSpotEntry> ShowSendSpotDialog(Globals &g, calldata::PellumControl *pellum,
                                                      QWidget *parent);

} // namespace velorin::cluster
