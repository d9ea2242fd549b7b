#include "main/logwindow/rigreports.h"

#include "main/core/digitaloffset.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/logwindow.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigdesk.h"

#include <QComboBox>

namespace velorin {

namespace {

// RTTY marks the mark frequency; the offset shows the carrier the log keeps.
RadioFrequency WithRttyOffset(const Globals &g, RadioFrequency f, bool modemOpen,
                              const QString &planMode)
{
    const bool rtty = g.RTTYMode.compare(g.Rig().sMode, Qt::CaseInsensitive) == 0 &&
                      planMode == QLatin1String("RTTY");
    if (rtty || modemOpen)
        return f + DigitalOffsetHz(g) / 10;
    return f;
}

} // namespace

RigReports::RigReports(Globals &g, Form23 &window)
    : m_g(g), m_w(window), m_plan(new StoredBandPlan(g, this))
{}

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
    const QString planMode =
        m_g.RTTYMode.isEmpty() ? QStringLiteral("UNK") : m_plan->index().lookup(frequency);
    return WithRttyOffset(m_g, frequency, m_g.Rig().iModemWindow > 0, planMode);
}

void RigReports::cmnTavrix_NewFrequency(qint32 frequency)
{
    if (m_g.LogFromRadio)
        ShowRxFrequency(withRttyOffset(frequency));
}

void RigReports::cmnTavrix_NewSplitFrequency(qint32 frequency)
{
    if (m_g.LogFromRadio)
        ShowSplitFrequency(withRttyOffset(frequency));
}

void RigReports::cmnTavrix_RigMode(const QString &mode)
{
    m_radioMode = mode;
    if (!m_g.LogFromRadio)
        return;
    // A mode the box shows already is not applied again: the reports the
    // operator typed stay.
    QString shown = m_g.Rig().iModemWindow > 0
                        ? ModemLogMode(m_g.RTTYLogMode, mode, m_g.Rig().sModemMode, m_g.Psk.speed())
                        : mode;
    if (shown == QLatin1String("cwr"))
        shown = QStringLiteral("cw");
    if (shown == QLatin1String("rttyu"))
        shown = QStringLiteral("rtty");
    if (shown.compare(m_w.boxText(QStringLiteral("Modetext")), Qt::CaseInsensitive) == 0)
        return;
    FollowRadioMode(mode);
}

void RigReports::cmnTavrix_RigChanged()
{
    m_w.setBoxText(QStringLiteral("Transmittertext"), m_g.Rig().sRigName);
}

void RigReports::ShowRxFrequency(RadioFrequency f)
{
    if (f != m_w.lRxFrequency) {
        m_w.m_bandTyped = false;
        m_w.m_rxFrequencyText = FormatFrequency(f, m_g.FrequencyFormat);
        m_w.setBoxText(QStringLiteral("Rx_Frequencytext"), m_w.m_rxFrequencyText);
        m_w.lRxFrequency = f;
    }
    if (!m_g.Rig().bSplitOn && m_g.LogFromRadio) {
        m_w.setBoxText(QStringLiteral("Tx_Frequencytext"), m_w.m_rxFrequencyText);
        if (m_w.bSatMode)
            return m_w.setBand(QStringLiteral("SAT"), true);
        const auto tx = ReadFrequencyBox(m_w.m_rxFrequencyText);
        const QString band = GetBandFromFrequency(m_g, tx.value_or(0));
        const bool newBand = m_w.boxText(QStringLiteral("Bandtext")) != band;
        m_w.setBand(band, false);
        // The history tree follows the new band.
        if (newBand)
            m_w.CallTree();
    }
}

void RigReports::ShowSplitFrequency(RadioFrequency f)
{
    if (f == 0)
        return;
    if ((!m_g.Rig().bSplitOn && m_g.Rig().lPendingSplit < 1) || !m_g.LogFromRadio) {
        m_w.setBoxText(QStringLiteral("Tx_Frequencytext"),
                       m_w.boxText(QStringLiteral("Rx_Frequencytext")));
        m_w.lTxFrequency = 0;
    } else {
        const QString t = FormatFrequency(f, m_g.FrequencyFormat);
        if (m_w.boxText(QStringLiteral("Tx_Frequencytext")) != t)
            m_w.setBoxText(QStringLiteral("Tx_Frequencytext"), t);
        m_w.lTxFrequency = f;
    }
    if (m_w.bSatMode)
        m_w.setBand(QStringLiteral("SAT"), true);
    else if (m_w.lTxFrequency > 0)
        m_w.setBand(GetBandFromFrequency(m_g, m_w.lTxFrequency), false);
}

void RigReports::Modetext_Click()
{
    radio::RigDesk(m_g).modeKnown(m_w.m_mode->currentText());
    if (!m_w.sFixedMode.isEmpty())
        m_w.sFixedMode = m_w.m_mode->currentText();
}

QString RigReports::GetDigitalLogMode()
{
    const QString mode =
        ModemLogMode(m_g.RTTYLogMode, m_radioMode, m_g.Rig().sModemMode, m_g.Psk.speed());
    // The m_w.trace tells when the modem window's own mode changes what is logged.
    if (m_g.RTTYLogMode.trimmed().compare(QLatin1String("mmvari mode"), Qt::CaseInsensitive) == 0 &&
        mode != sLastModemMode) {
        m_w.trace(QStringLiteral("RTTY Mode now: ") + mode);
        sLastModemMode = mode;
    }
    return mode;
}

int RigReports::showModeInBox(const QString &mode)
{
    int i = m_w.m_mode->findText(mode, Qt::MatchFixedString);
    if (i >= 0) {
        m_w.m_mode->setCurrentIndex(i);
        return 1;
    }
    // A mode as another program names it ("BPSK31"): the logbook's own is
    // shown.
    i = m_w.m_mode->findText(LogbookShortMode(mode, ModeNameTable(m_g.BandPlanDb)),
                             Qt::MatchFixedString);
    if (i >= 0) {
        m_w.m_mode->setCurrentIndex(i);
        return 2;
    }
    m_w.m_mode->setEditText(mode.toUpper());
    return 0;
}

void RigReports::FollowRadioMode(const QString &modeIn)
{
    if (!m_g.LogFromRadio)
        return;
    QString mode = modeIn;
    // An RTTY or PSK window logs its own mode; "same as radio" is the mode
    // the radio reported last.
    if (m_g.Rig().iModemWindow > 0)
        mode = GetDigitalLogMode();
    if (!m_w.sFixedMode.isEmpty())
        mode = m_w.sFixedMode;
    if (mode == QLatin1String("cwr"))
        mode = QStringLiteral("cw");
    if (mode == QLatin1String("rttyu"))
        mode = QStringLiteral("rtty");
    if (mode == sAppliedMode && m_w.bModeApplied)
        return;
    // A mode found under another name leaves the radio's mode as reported.
    const int shown = showModeInBox(mode);
    if (shown == 1)
        Modetext_Click();
    else if (shown == 2 && !m_w.sFixedMode.isEmpty())
        m_w.sFixedMode = m_w.m_mode->currentText();
    m_w.SetDefaultRSTs(QString(), QString(), m_w.m_mode->currentText().toUpper());
    sAppliedMode = mode;
    m_w.bModeApplied = true;
}

void RigReports::followModemWindowMode()
{
    // While the PSK or RTTY window is the one in use, the mode box shows the
    // mode it logs, also when the radio reports nothing new.
    if (m_g.Rig().iModemWindow > 0 && m_g.DigitalMode->windowActive() && m_g.LogFromRadio) {
        const QString mode = GetDigitalLogMode();
        if (!mode.isEmpty() && m_w.m_mode->currentText().compare(mode, Qt::CaseInsensitive) != 0)
            showModeInBox(mode);
    } else {
        m_w.m_mode->setEnabled(true);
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
    if (t.isEmpty() || t == m_w.boxText(tx))
        return;
    m_w.setBoxText(tx, t);
    if (m_w.bSatMode)
        return m_w.setBand(QStringLiteral("SAT"), true);
    m_w.setBand(GetBandFromFrequency(m_g, ReadFrequencyBox(t).value_or(0)), false);
}

} // namespace velorin
