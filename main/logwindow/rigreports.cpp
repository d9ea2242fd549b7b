#include "main/logwindow/rigreports.h"

#include "main/core/digitaloffset.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/entryform.h"
#include "main/logwindow/entryrules.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigdesk.h"

#include <QComboBox>

#include <utility>

namespace velorin {

namespace {

// RTTY marks the mark frequency; the offset shows the carrier the log keeps.
RadioFrequency WithRttyOffset(const Globals &g, RadioFrequency f, bool modemOpen,
                              const QString &planMode)
{
    const bool rtty = g.RTTYMode.compare(g.Rig().sMode, Qt::CaseInsensitive) == 0 &&
                      planMode == QLatin1String("RTTY");
    if (rtty || modemOpen)
        return OffsetFrequency(f, DigitalOffsetSteps(g));
    return f;
}

} // namespace

RigReports::RigReports(Globals &g, EntryForm &entry, RigReportsHost &host)
    : m_g(g), m_entry(entry), m_host(host), m_plan(new StoredBandPlan(g, this))
{}

void RigReports::forgetFrequencies()
{
    lRxFrequency = 0;
    lTxFrequency = 0;
}

void RigReports::serialToRadio()
{
    if (m_rigServer)
        QMetaObject::invokeMethod(
            m_rigServer, "SetSerialNumber", Qt::DirectConnection,
            Q_ARG(QString, radio::SerialNumberText(m_g.contestSerial().value(), m_g.SerialLength)));
}

void RigReports::bindRigServer(QObject *server)
{
    if (!server)
        return;
    m_rigServer = server;
    connect(server, SIGNAL(NewFrequency(qint32)), this, SLOT(cmnTavrix_NewFrequency(qint32)));
    connect(server, SIGNAL(NewSplitFrequency(qint32)), this,
            SLOT(cmnTavrix_NewSplitFrequency(qint32)));
    connect(server, SIGNAL(RigMode(QString)), this, SLOT(cmnTavrix_RigMode(QString)));
    connect(server, SIGNAL(RigChanged()), this, SLOT(cmnTavrix_RigChanged()));
}

RadioFrequency RigReports::withRttyOffset(qint32 frequency)
{
    // The band plan is read only when the mode rule can hold.
    const bool rttyMode = m_g.RTTYMode.compare(m_g.Rig().sMode, Qt::CaseInsensitive) == 0;
    const QString planMode = rttyMode ? m_plan->index().lookup(frequency) : QStringLiteral("UNK");
    return WithRttyOffset(m_g, frequency, m_g.Rig().iModemWindow > 0, planMode);
}

void RigReports::holdReports(bool held)
{
    m_reportsHeld = held;
    if (held)
        return;
    if (const auto f = std::exchange(m_heldFrequency, std::nullopt))
        cmnTavrix_NewFrequency(*f);
    if (const auto f = std::exchange(m_heldSplitFrequency, std::nullopt))
        cmnTavrix_NewSplitFrequency(*f);
    if (const auto mode = std::exchange(m_heldMode, std::nullopt))
        cmnTavrix_RigMode(*mode);
    if (std::exchange(m_heldRigChange, false))
        cmnTavrix_RigChanged();
}

void RigReports::cmnTavrix_NewFrequency(qint32 frequency)
{
    if (m_reportsHeld) {
        m_heldFrequency = frequency;
        return;
    }
    if (m_g.LogFromRadio)
        ShowRxFrequency(withRttyOffset(frequency));
}

void RigReports::cmnTavrix_NewSplitFrequency(qint32 frequency)
{
    if (m_reportsHeld) {
        m_heldSplitFrequency = frequency;
        return;
    }
    if (m_g.LogFromRadio)
        ShowSplitFrequency(withRttyOffset(frequency));
}

void RigReports::cmnTavrix_RigMode(const QString &mode)
{
    if (m_reportsHeld) {
        m_heldMode = mode;
        return;
    }
    FollowRadioMode(mode);
}

bool RigReports::boxShowsMode(const QString &mode)
{
    // The modem window's mode counts only while that window is the one in
    // use.
    const bool modemInUse =
        m_g.Rig().iModemWindow > 0 && m_g.DigitalMode && m_g.DigitalMode->windowActive();
    QString shown = modemInUse
                        ? ModemLogMode(m_g.RTTYLogMode, mode, m_g.Rig().sModemMode, m_g.Psk.speed())
                        : mode;
    if (shown == QLatin1String("cwr"))
        shown = QStringLiteral("cw");
    if (shown == QLatin1String("rttyu"))
        shown = QStringLiteral("rtty");
    const QString box = m_entry.boxText(QStringLiteral("Modetext"));
    if (shown.compare(box, Qt::CaseInsensitive) != 0)
        return false;
    // The box follows this mode now: a later report of the mode it followed
    // before is applied again.
    if (const QString followed = modeToFollow(mode);
        followed.compare(box, Qt::CaseInsensitive) == 0) {
        sAppliedMode = followed;
        bModeApplied = true;
    }
    return true;
}

void RigReports::cmnTavrix_RigChanged()
{
    // The transmitter box is stored with the contact, as the frequencies are.
    if (m_reportsHeld) {
        m_heldRigChange = true;
        return;
    }
    m_entry.setBoxText(QStringLiteral("Transmittertext"), m_g.Rig().sRigName);
}

void RigReports::ShowRxFrequency(RadioFrequency f)
{
    if (f != lRxFrequency) {
        m_entry.forgetTypedBand();
        m_rxFrequencyText = FormatFrequency(f, m_g.FrequencyFormat);
        m_entry.setBoxText(QStringLiteral("Rx_Frequencytext"), m_rxFrequencyText);
        lRxFrequency = f;
    }
    if (!m_g.Rig().bSplitOn && m_g.LogFromRadio) {
        m_entry.setBoxText(QStringLiteral("Tx_Frequencytext"), m_rxFrequencyText);
        if (m_entry.satelliteMode())
            return m_entry.setBand(QStringLiteral("SAT"), true);
        const auto tx = ReadFrequencyBox(m_rxFrequencyText);
        const QString band = GetBandFromFrequency(m_g, tx.value_or(0));
        const bool newBand = m_entry.boxText(QStringLiteral("Bandtext")) != band;
        m_entry.setBand(band, false);
        // The history tree follows the new band.
        if (newBand)
            emit bandChanged(band);
    }
}

void RigReports::ShowSplitFrequency(RadioFrequency f)
{
    if (f == 0)
        return;
    if ((!m_g.Rig().bSplitOn && m_g.Rig().lPendingSplit < 1) || !m_g.LogFromRadio) {
        m_entry.setBoxText(QStringLiteral("Tx_Frequencytext"),
                           m_entry.boxText(QStringLiteral("Rx_Frequencytext")));
        lTxFrequency = 0;
    } else {
        const QString t = FormatFrequency(f, m_g.FrequencyFormat);
        if (m_entry.boxText(QStringLiteral("Tx_Frequencytext")) != t)
            m_entry.setBoxText(QStringLiteral("Tx_Frequencytext"), t);
        lTxFrequency = f;
    }
    if (m_entry.satelliteMode())
        m_entry.setBand(QStringLiteral("SAT"), true);
    else if (lTxFrequency > 0)
        m_entry.setBand(GetBandFromFrequency(m_g, lTxFrequency), false);
}

void RigReports::Modetext_Click()
{
    radio::RigDesk(m_g).modeKnown(m_host.modeBox().currentText());
    modeShown();
}

void RigReports::modeShown()
{
    if (!m_host.fixedMode().isEmpty())
        m_host.setFixedMode(m_host.modeBox().currentText());
}

QString RigReports::GetDigitalLogMode(const QString &radioMode)
{
    const QString mode =
        ModemLogMode(m_g.RTTYLogMode, radioMode, m_g.Rig().sModemMode, m_g.Psk.speed());
    // The trace tells when the modem window's own mode changes what is logged.
    if (m_g.RTTYLogMode.trimmed().compare(QLatin1String("mmvari mode"), Qt::CaseInsensitive) == 0 &&
        mode != sLastModemMode) {
        DebugTrace(QStringLiteral("RTTY Mode now: ") + mode);
        sLastModemMode = mode;
    }
    return mode;
}

int RigReports::showModeInBox(const QString &mode)
{
    QComboBox &box = m_host.modeBox();
    int i = box.findText(mode, Qt::MatchFixedString);
    if (i >= 0) {
        box.setCurrentIndex(i);
        return 1;
    }
    // A mode as another program names it ("BPSK31"): the logbook's own is
    // shown.
    i = box.findText(LogbookShortMode(mode, ModeNameTable(m_g.BandPlanDb)), Qt::MatchFixedString);
    if (i >= 0) {
        box.setCurrentIndex(i);
        return 2;
    }
    box.setEditText(mode.toUpper());
    return 0;
}

QString RigReports::modeToFollow(const QString &modeIn)
{
    QString mode = modeIn;
    // An RTTY or PSK window logs its own mode; "same as radio" is the mode
    // given here, and a window that tells no mode yet leaves it.
    if (m_g.Rig().iModemWindow > 0) {
        const QString modem = GetDigitalLogMode(modeIn);
        if (!modem.isEmpty())
            mode = modem;
    }
    if (!m_host.fixedMode().isEmpty())
        mode = m_host.fixedMode();
    if (mode == QLatin1String("cwr"))
        mode = QStringLiteral("cw");
    if (mode == QLatin1String("rttyu"))
        mode = QStringLiteral("rtty");
    return mode;
}

void RigReports::FollowRadioMode(const QString &modeIn)
{
    if (!m_g.LogFromRadio)
        return;
    // A mode the box shows already is not applied again: the reports the
    // operator typed stay.
    if (boxShowsMode(modeIn))
        return;
    const QString mode = modeToFollow(modeIn);
    if (mode == sAppliedMode && bModeApplied)
        return;
    // A mode found under another name leaves the radio's mode as reported.
    const int shown = showModeInBox(mode);
    if (shown > 0)
        modeShown();
    m_entry.SetDefaultRSTs(QString(), QString(), m_host.modeBox().currentText().toUpper());
    sAppliedMode = mode;
    bModeApplied = true;
}

void RigReports::followModemWindowMode()
{
    // While the PSK or RTTY window is the one in use, the mode box shows the
    // mode it logs, also when the radio reports nothing new.
    if (m_g.Rig().iModemWindow > 0 && m_g.DigitalMode->windowActive() && m_g.LogFromRadio) {
        const QString mode = GetDigitalLogMode(m_g.Rig().sMode);
        if (!mode.isEmpty() &&
            m_host.modeBox().currentText().compare(mode, Qt::CaseInsensitive) != 0)
            showModeInBox(mode);
    } else {
        m_host.modeBox().setEnabled(true);
    }
}

void RigReports::showSplitTransmitFrequency()
{
    if (!m_g.LogFromRadio || !m_g.Rig().bSplitOn || m_g.Rig().lSplitFrequency <= 0)
        return;
    // The same carrier rule as the radio's own split report.
    const QString t =
        FormatFrequency(withRttyOffset(m_g.Rig().lSplitFrequency), m_g.FrequencyFormat);
    const QString tx = QStringLiteral("Tx_Frequencytext");
    if (t.isEmpty() || t == m_entry.boxText(tx))
        return;
    m_entry.setBoxText(tx, t);
    if (m_entry.satelliteMode())
        return m_entry.setBand(QStringLiteral("SAT"), true);
    m_entry.setBand(GetBandFromFrequency(m_g, ReadFrequencyBox(t).value_or(0)), false);
}

} // namespace velorin
