#pragma once

#include <QDialog>
#include <QMessageBox>
#include <array>
#include <memory>

#include "main/core/globals.h"

namespace velorin {
class RefusedLeavePress;
}

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace velorin::radio::config {

class ConfigServer;

// What the express set-up needs of the main window.
class Form63Hooks
{
public:
    virtual ~Form63Hooks() = default;
    virtual void assignCurrentRig(const QString &letter) = 0;
    virtual int setUpRig() = 0;
    // Stores the settings (the own call and name entered here).
    virtual bool saveSettings() = 0;
    virtual void setRigFault(bool fault) = 0;
    virtual void updateRigToolbar(const QString &letter) = 0;
    // A reported frequency as shown (the RTTY offset where it applies).
    virtual qint32 shownFrequency(qint32 frequency) = 0;
    // Shows a message from an operator's action over `parent`; answers the
    // button pressed. A message box unless overridden.
    virtual QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::Icon icon);
    virtual QStringList serialPorts() = 0; // "COM3:" ...
    virtual QString bandPlanPath() = 0;    // its `zipcodes` table
};

// "Express Setup": the first-run wizard for the station's location and
// radio A, with a connection test that waits for the radio's frequency.
class Form63 : public QDialog
{
    Q_OBJECT

public:
    Form63(Globals &g, std::shared_ptr<ConfigServer> server, std::unique_ptr<Form63Hooks> hooks,
           QWidget *parent = nullptr);
    ~Form63() override;

    int step() const { return m_step; }
    // Closed by Cancel or "Set Up Later".
    bool cancelled() const { return m_cancelled; }
    // How long a connection test waits for the radio's frequency.
    int testDeadlineMs = 20000;
    bool testRunning() const;

    // The radio server's frequency report (10 Hz units).
    void NewFrequency(qint32 frequency);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrames();
    void showStep(int step);
    void next();
    bool takeNameAndCall();
    void back();
    void answerLocation(bool inUs);
    void fillSetupLists();
    void manufacturerClicked();
    void modelClicked();
    void computeFromZip();
    void test();
    void testTimedOut();
    void finish();
    void cancel();
    void restoreRadioA();
    bool locationBoxesPass(QLineEdit *latitude, QLineEdit *longitude);
    void storeModelChoice();
    // Radio A takes the chosen model, port, address and lines.
    void storeRadioChoices();
    int manufacturerNumber() const;
    QString manufacturerText() const;
    QString modelText() const;
    bool isIcom() const;
    QMessageBox::StandardButton say(const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon);

    Globals &m_g;
    std::shared_ptr<ConfigServer> m_server;
    const std::unique_ptr<Form63Hooks> m_hooks;
    int m_step = 1;
    int m_previous = 1;
    bool m_inUs = false;
    bool m_loading = true;
    bool m_frequencyReceived = false;
    bool m_closedByButton = false;
    bool m_cancelled = false;
    // What radio A and the current radio were, for Cancel and the close box.
    RigSetup m_savedRadioA;
    QString m_savedLetter;
    QTimer *m_deadline = nullptr;

    QStackedWidget *m_frames = nullptr;
    std::array<QWidget *, 12> m_frameOfStep{};
    QPushButton *m_back = nullptr, *m_next = nullptr, *m_finish = nullptr;
    QPushButton *m_compute = nullptr;
    QCheckBox *m_dontShow = nullptr, *m_dtr = nullptr, *m_rts = nullptr;
    QLineEdit *m_name = nullptr, *m_call = nullptr, *m_zip = nullptr;
    QLabel *m_nameCallText = nullptr;
    QLineEdit *m_usLatitude = nullptr, *m_usLongitude = nullptr;
    QLineEdit *m_latitude = nullptr, *m_longitude = nullptr;
    QLineEdit *m_address = nullptr, *m_frequency = nullptr;
    RefusedLeavePress *m_refusedPress = nullptr;
    QListWidget *m_makers = nullptr, *m_models = nullptr, *m_ports = nullptr, *m_bauds = nullptr;
};

} // namespace velorin::radio::config
