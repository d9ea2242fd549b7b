#pragma once

#include "main/core/frequency.h"
#include "main/core/radiofrequency.h"
#include "main/core/storedbandplan.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QComboBox;

namespace velorin {

struct Globals;
class EntryForm;

// What the radio's reports need of the window besides its boxes: the mode
// box itself and the style's fixed mode.
class RigReportsHost
{
public:
    virtual QComboBox &modeBox() = 0;
    // The mode the log style logs whatever the radio reports ("" for none).
    virtual QString fixedMode() const = 0;
    virtual void setFixedMode(const QString &mode) = 0;

protected:
    ~RigReportsHost() = default;
};

// What the radio server reports into the log window's entry: the receive
// and split frequencies with their band, and the mode; and the contest
// serial the window sends back.
class RigReports : public QObject
{
    Q_OBJECT

public:
    RigReports(Globals &g, EntryForm &entry, RigReportsHost &host);

    // Radio events (the radio server's sink binds them).
    void bindRigServer(QObject *server);
    void ShowRxFrequency(RadioFrequency f);
    void ShowSplitFrequency(RadioFrequency f);
    void FollowRadioMode(const QString &mode);
    // A mode the operator picked in the mode box: the station's mode.
    void Modetext_Click();
    // A mode the program put into the mode box (the style's, the radio's):
    // the entry's only, never taken for the radio's.
    void modeShown();
    // While split is on, the transmit box shows the split frequency.
    void showSplitTransmitFrequency();
    // While a modem window is in use the mode box shows the mode it logs.
    void followModemWindowMode();
    // The radio server keys the contest serial the entry now shows.
    void serialToRadio();

    // The frequencies last shown from the radio (0 for none); the receive
    // one as written in its box.
    RadioFrequency rxFrequency() const { return lRxFrequency; }
    RadioFrequency txFrequency() const { return lTxFrequency; }
    const QString &rxFrequencyText() const { return m_rxFrequencyText; }
    // The next report writes both frequency boxes again.
    void forgetFrequencies();
    // The next report of the radio's mode applies it again.
    void applyModeAgain() { bModeApplied = false; }
    // While a contact is being stored its boxes keep what was logged: the
    // radio's reports wait, the last of each kind shown when released.
    void holdReports(bool held);

signals:
    // The band box took another band from the radio.
    void bandChanged(const QString &band);

private slots:
    void cmnTavrix_NewFrequency(qint32 frequency);
    void cmnTavrix_NewSplitFrequency(qint32 frequency);
    void cmnTavrix_RigMode(const QString &mode);
    void cmnTavrix_RigChanged();

private:
    // A reported frequency with the RTTY offset where the mode or a modem
    // window asks for it.
    RadioFrequency withRttyOffset(qint32 frequency);
    // The mode to log while an RTTY or PSK window is open ("" while it tells
    // none); `radioMode` is what "same as radio" logs.
    QString GetDigitalLogMode(const QString &radioMode);
    // Shows a mode in the mode box: 1 an entry of the list was selected, 2
    // the logbook's own name of the mode was, 0 the mode shows as typed.
    int showModeInBox(const QString &mode);
    // The mode the box is to follow for a reported one: the modem window's,
    // the style's fixed mode, the reverse modes as their own.
    QString modeToFollow(const QString &modeIn);
    // Whether the mode box shows a reported mode already; it then counts as
    // the mode the box follows.
    bool boxShowsMode(const QString &mode);

    Globals &m_g;
    EntryForm &m_entry;
    RigReportsHost &m_host;
    QPointer<QObject> m_rigServer;
    QString sAppliedMode;
    QString sLastModemMode; // the modem window's mode last traced
    QString m_rxFrequencyText;
    RadioFrequency lRxFrequency = 0;
    RadioFrequency lTxFrequency = 0;
    bool bModeApplied = false;
    bool m_reportsHeld = false;
    std::optional<qint32> m_heldFrequency, m_heldSplitFrequency;
    std::optional<QString> m_heldMode;
    bool m_heldRigChange = false;
    StoredBandPlan *m_plan; // read at the first radio report and after a save
};

} // namespace velorin
