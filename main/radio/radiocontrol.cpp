#include "main/radio/radiocontrol.h"

#include "main/core/digitaloffset.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/spotretest.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/assigncurrentrig.h"
#include "main/radio/radiorules.h"
#include "main/radio/virtualkeys.h"
#include "tavrixproxy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QUuid>
#include <cmath>

namespace velorin::radio {

namespace {

// Waits for a server answer (the bus call blocks without an event loop);
// none when the server failed or is missing.
template <typename T> std::optional<T> answer(QDBusPendingReply<T> reply, const char *member)
{
    reply.waitForFinished();
    if (reply.isError()) {
        DebugTrace(QLatin1String(member) + QStringLiteral(": ") + reply.error().message());
        return std::nullopt;
    }
    return reply.value();
}

constexpr int RadioToolbarIds[] = {1064, 1065, 1066, 1067, 1068};
constexpr int ServerCallTimeoutMs = 5000;
// Faults reported in a row before the not-responding prompt.
constexpr int FaultsBeforePrompt = 5;

// An own connection to a database file for the duration of one job.
class DatabaseConnection
{
public:
    explicit DatabaseConnection(const QString &path)
        : m_name(QStringLiteral("radio-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_ok = QFileInfo::exists(path) && db.open();
    }
    ~DatabaseConnection() { QSqlDatabase::removeDatabase(m_name); }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_ok = false;
};

// The first row of `sql` with one bound value; false when none or on error.
bool firstRow(QSqlQuery &q, const QString &sql, const QVariant &value)
{
    q.prepare(sql);
    q.addBindValue(value);
    if (!q.exec()) {
        DebugTrace(QStringLiteral("Antenna database: ") + q.lastError().text());
        return false;
    }
    return q.next();
}

QString describe(const QVariant &description)
{
    const QString text = description.toString();
    return text.isEmpty() ? QStringLiteral("Not specified") : text;
}

} // namespace

RadioControl::RadioControl(Globals &g, MDIForm1 &window) : QObject(&window), m_g(g), m_w(window)
{
    setObjectName(QStringLiteral("cmnTavrix"));
    m_timerForExt = new QTimer(this);
    m_timerForExt->setObjectName(QStringLiteral("TimerForExt"));
    m_timerForExt->setInterval(1);
    m_timerForExt->setSingleShot(true);
    connect(m_timerForExt, &QTimer::timeout, this, &RadioControl::externalChange);
    window.installEventFilter(this);
}

RadioControl::~RadioControl() = default;

void RadioControl::setServer(std::shared_ptr<TavrixProxy> server)
{
    if (m_rig)
        disconnect(m_rig.get(), nullptr, this, nullptr);
    m_rig = std::move(server);
    TavrixProxy *p = m_rig.get();
    if (!p)
        return;
    p->setTimeout(ServerCallTimeoutMs);
    connect(p, &TavrixProxy::NewFrequency, this, &RadioControl::cmnTavrix_NewFrequency);
    connect(p, &TavrixProxy::NewSplitFrequency, this, &RadioControl::cmnTavrix_NewSplitFrequency);
    connect(p, &TavrixProxy::RigFault, this, &RadioControl::cmnTavrix_RigFault);
    connect(p, &TavrixProxy::RigStatus, this, &RadioControl::cmnTavrix_RigStatus);
    connect(p, &TavrixProxy::NewCWSpeed, this, &RadioControl::cmnTavrix_NewCWSpeed);
    connect(p, &TavrixProxy::CWDone, this, &RadioControl::cmnTavrix_CWDone);
    connect(p, &TavrixProxy::NewCWBuffer, this, &RadioControl::cmnTavrix_NewCWBuffer);
    connect(p, &TavrixProxy::SendMacro, this, &RadioControl::cmnTavrix_SendMacro);
    connect(p, &TavrixProxy::RigSplit, this, &RadioControl::cmnTavrix_RigSplit);
    connect(p, &TavrixProxy::RigSignalStrength, this, &RadioControl::cmnTavrix_RigSignalStrength);
    connect(p, &TavrixProxy::NewCWPitch, this, &RadioControl::cmnTavrix_NewCWPitch);
    connect(p, &TavrixProxy::RigMode, this, &RadioControl::cmnTavrix_RigMode);
    connect(p, qOverload<bool>(&TavrixProxy::TavrixOK), this, &RadioControl::cmnTavrix_TavrixOK);
    connect(p, &TavrixProxy::RigCheckEXETimeout, this, &RadioControl::cmnTavrix_RigCheckEXETimeout);
    connect(p, &TavrixProxy::RotorPosition, this, &RadioControl::cmnTavrix_RotorPosition);
    connect(p, &TavrixProxy::RotorStatus, this, &RadioControl::cmnTavrix_RotorStatus);
    connect(p, &TavrixProxy::CWCharacterSent, this, &RadioControl::cmnTavrix_CWCharacterSent);
    connect(p, &TavrixProxy::CWSending, this, &RadioControl::cmnTavrix_CWSending);
    connect(p, &TavrixProxy::NewLogRecordPlus, this,
            [this](const QString &a, const QString &b, const QString &c, const QString &d,
                   const QString &e, const QString &f, const QString &g, const QString &h,
                   const QString &i, const QString &j, const QString &k, const QString &l) {
                cmnTavrix_NewLogRecordPlus({a, b, c, d, e, f, g, h, i, j, k, l});
            });
    connect(p, &TavrixProxy::NewLogRecordPlusSplit, this,
            [this](const QString &a, const QString &b, const QString &c, const QString &d,
                   const QString &e, const QString &f, const QString &g, const QString &h,
                   const QString &i, const QString &j, const QString &k, const QString &l,
                   const QString &m) {
                cmnTavrix_NewLogRecordPlusSplit({a, b, c, d, e, f, g, h, i, j, k, l, m});
            });
    connect(p, &TavrixProxy::NewDXFocus, this, &RadioControl::cmnTavrix_NewDXFocus);
    connect(p, &TavrixProxy::MixWClosed, this, &RadioControl::cmnTavrix_MixWClosed);
    connect(p, &TavrixProxy::MixWMode, this, &RadioControl::cmnTavrix_MixWMode);
    connect(p, &TavrixProxy::TelnetState, this, &RadioControl::cmnTavrix_TelnetState);
    connect(p, &TavrixProxy::TAPIControl, this, &RadioControl::cmnTavrix_TAPIControl);
    connect(p, &TavrixProxy::WinKeyerStatus, this, &RadioControl::cmnTavrix_WinKeyerStatus);
    connect(p, &TavrixProxy::RigStatusAfterInit, this, &RadioControl::cmnTavrix_RigStatusAfterInit);
}

QString RadioControl::setting(const QString &key, const QString &def) const
{
    return m_g.Settings ? m_g.Settings->get(QStringLiteral("Settings"), key, def) : def;
}

bool RadioControl::settingOn(const QString &key, bool def) const
{
    const QString text = setting(key, def ? QStringLiteral("True") : QStringLiteral("False"));
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
           text == QLatin1String("-1") || text == QLatin1String("1");
}

bool RadioControl::activated() const
{
    return m_w.firstActivationDone();
}

void RadioControl::enableTimerForExt()
{
    m_timerForExt->start();
}

void RadioControl::reloadBandPlan()
{
    m_plan.reset();
}

const BandPlanIndex &RadioControl::bandPlan()
{
    if (!m_plan) {
        m_plan.emplace();
        DatabaseConnection plan(m_g.BandPlanDb);
        if (!plan.ok() || !m_plan->load(plan.db()))
            DebugTrace(QStringLiteral("Band plan could not be read: ") + m_g.BandPlanDb);
    }
    return *m_plan;
}

QString RadioControl::lookupBandPlan(qint32 frequency)
{
    return LookupBandPlan(bandPlan(), frequency);
}

qint32 RadioControl::rttyOffsetSteps() const
{
    return qint32(std::floor(DigitalOffsetHz(m_g) / 10.0));
}

void RadioControl::AssignCurrentRig(const QString &letter)
{
    m_answeredSinceChosen = false;
    m_refusalsTold.clear();
    radio::AssignCurrentRig(m_g, letter);
}

// --- Frequency and mode reports ---

qint32 RadioControl::ShownFrequency(qint32 reported)
{
    const CurrentRadio &r = m_g.Rig;
    if ((r.sMode.toUpper() == m_g.RTTYMode.toUpper() &&
         lookupBandPlan(reported) == QLatin1String("RTTY")) ||
        r.iModemWindow > 0)
        return reported + rttyOffsetSteps();
    return reported;
}

void RadioControl::cmnTavrix_NewFrequency(qint32 frequency)
{
    CurrentRadio &r = m_g.Rig;
    if (!activated() || frequency <= 0)
        return;
    const qint32 f = ShownFrequency(frequency);
    RememberBandFrequency(m_g.LastBandFrequency, f);
    const bool noRadio = r.sRigModel == QLatin1String("none");
    // A frequency the radio reported is its answer: after a fault the
    // window is on line again with the first one.
    if (!noRadio && !r.bRadioOK && r.bServerReady)
        radioAnswers();
    if (!noRadio && (!r.bRadioOK || !r.bServerReady)) {
        if (f != r.lLastReportedFrequency) {
            r.bFreqChanged = true;
            enableTimerForExt();
        }
        r.lFrequency = f;
        if (r.bSplitOn)
            return;
        followBand(r.lFrequency, false);
        return;
    }
    if (f != r.lLastReportedFrequency) {
        r.bFreqChanged = true;
        DebugTrace(QStringLiteral("ext freq start: ") +
                   QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000.0));
        enableTimerForExt();
    }
    r.lFrequency = f;
    sLiveDXCall = m_g.FocusCall;
    r.lLastReportedFrequency = f;
    if (bFirstReport) {
        bFirstReport = false;
        r.lPendingFrequency = r.lFrequency;
        FindMode();
    }
    if (r.bModeCommanded)
        r.bModeCommanded = false;
    else
        FindMode();
    if (r.lPendingFrequency > 0 || r.lPendingSplit > 0 || r.bEndSplitPending || r.bDualRxPending)
        ApplyPendingRadioRequests();
    // The spectrum window turned to the sub receiver: dual receive back on.
    if (m_g.ReceiverSelectionChanged) {
        m_g.ReceiverSelectionChanged = false;
        if (m_g.EnableDualReceiver && !m_g.SpectrumOnReceiverA && !m_g.Rig.bTunedOnMain && m_rig)
            m_rig->SetRxDual(QStringLiteral("on"));
    }
    SetBw();
    GetSignalLevel();
    if (r.iEDSPBandwidth > 0)
        r.iEDSPBandwidth = SetEDSP(r.iEDSPBandwidth, r.sEDSPMode);
    if (r.bFreqChanged && !r.bSplitOn)
        followBand(r.lFrequency, true);
}

// Antennas, rotor and (from a full report) the band relay of a new band.
void RadioControl::followBand(qint32 frequency, bool switchRelay)
{
    CurrentRadio &r = m_g.Rig;
    r.sBand = GetBandFromFrequency(m_g, frequency);
    if (r.sBand == sLastBand)
        return;
    InitRadioRotorAntennas(m_g.AntennaBand);
    sLastBand = r.sBand;
    if (switchRelay && BandRelayFollowsBand(m_g.LPTControlParms) && m_rig)
        m_rig->SetBandRelay(r.sBand.trimmed(), 1);
}

void RadioControl::ApplyPendingRadioRequests()
{
    CurrentRadio &r = m_g.Rig;
    if (m_g.ShuttingDown || m_applyingPending)
        return;
    m_applyingPending = true;
    DebugTrace(QStringLiteral("ModeOld: ") + r.sOldMode + QStringLiteral("; Mode: ") + r.sNewMode);
    bool modeDue = false;
    if (r.sOldMode.toLower() != r.sNewMode.toLower() && !r.bModeHold) {
        if (r.sMode != r.sNewMode)
            SetMode();
        modeDue = true;
    }
    if (r.lFrequency > 0 && r.lPendingFrequency > 0) {
        const qint32 target = r.lPendingFrequency;
        // Taken before the call goes out, so the server's echo finds nothing
        // pending.
        r.lPendingFrequency = 0;
        if (target != r.lFrequency && m_rig)
            m_rig->SetFreq(target);
        r.lFrequency = target;
    }
    if (r.bEndSplitPending) {
        r.bEndSplitPending = false;
        if (m_rig) {
            m_rig->EndSplitFreq();
            if (m_g.EnableDualReceiver)
                m_rig->SetRxDual(QStringLiteral("off"));
            if (m_g.Synchronize)
                m_rig->SetSplitFreq(r.lFrequency, true, false);
        }
        r.bSplitOn = false;
    }
    if (r.bDualRxPending) {
        r.bDualRxPending = false;
        // A dial click on the main frequency since the request keeps the
        // second receiver off.
        if (m_g.EnableDualReceiver && !r.bDualRxOff && !r.bTunedOnMain && m_rig)
            m_rig->SetRxDual(QStringLiteral("on"));
    }
    if (r.lPendingSplit > 0 && r.lPendingSplit != r.lSplitFrequency) {
        const qint32 split = r.lPendingSplit;
        r.lPendingSplit = 0;
        if (m_rig) {
            if (m_g.ModeTracking)
                m_rig->CopyAtoB();
            m_rig->SetSplitFreq(split, r.bSplitOnlyFreq, false);
            if (m_g.EnableDualReceiver && !r.bDualRxOff && !r.bTunedOnMain)
                m_rig->SetRxDual(QStringLiteral("on"));
        }
        r.lSplitFrequency = split;
        r.bSplitOn = true;
    }
    if (modeDue && m_rig) {
        const auto row = answer(m_rig->GetRigArrayPos(), "GetRigArrayPos");
        const auto family = answer(m_rig->GetRigNumber(), "GetRigNumber");
        if ((row && *row == 11) || (family && *family == 15))
            SetMode();
    }
    m_applyingPending = false;
}

void RadioControl::FindMode()
{
    CurrentRadio &r = m_g.Rig;
    if (r.lPendingFrequency > 0) {
        if (const BandPlanIndex::Segment *segment = bandPlan().segmentAt(r.lPendingFrequency)) {
            if (segment->mode.isEmpty()) {
                r.sNewMode = QStringLiteral("USB");
                return;
            }
            r.sNewMode = segment->mode;
        }
    }
    if ((r.sNewMode.toLower() == QLatin1String("rtty") || r.iModemWindow > 0) && r.bModemTuning) {
        r.sMode = m_g.RTTYMode;
        if (r.lPendingFrequency > 0) {
            r.lPendingFrequency =
                r.lPendingFrequency + qint32(std::nearbyint(DigitalOffsetHz(m_g) / 10.0));
            r.lFrequency = r.lPendingFrequency;
            r.lPendingFrequency = 0;
        }
    }
}

void RadioControl::SetMode()
{
    CurrentRadio &r = m_g.Rig;
    DebugTrace(QStringLiteral("Setmode(): ") + r.sNewMode);
    if (m_g.ShuttingDown)
        return;
    if (r.sRigModel == QLatin1String("none"))
        SignalModeChange(r.sNewMode);
    // A mode the band plan does not know is no mode for the radio.
    if (m_rig && !r.sNewMode.isEmpty() && r.sNewMode != QLatin1String("UNK"))
        m_rig->SetMode(r.sNewMode);
    r.sOldMode = r.sNewMode;
}

void RadioControl::SignalModeChange(const QString &mode)
{
    CurrentRadio &r = m_g.Rig;
    if (r.bModeWaitConfirm) {
        if (mode.toLower() == r.sMode.toLower())
            r.bModeWaitConfirm = false;
        return;
    }
    if (mode.toLower() != r.sMode.toLower()) {
        r.sMode = mode.toLower();
        enableTimerForExt();
    }
}

void RadioControl::SetBw()
{
    CurrentRadio &r = m_g.Rig;
    if (m_g.ShuttingDown || r.sPendingBandwidth.isEmpty())
        return;
    if (m_rig)
        m_rig->SetBandwidth(r.sPendingBandwidth);
    r.sPendingBandwidth.clear();
}

qint16 RadioControl::SetEDSP(qint16 bandwidth, const QString &mode)
{
    if (!m_g.ShuttingDown && m_rig)
        m_rig->SetEDSP(bandwidth, mode);
    return 0;
}

void RadioControl::GetSignalLevel()
{
    if (!m_g.ShuttingDown && m_rig)
        m_rig->GetSignalLevel();
}

qint16 RadioControl::GetMode()
{
    if (m_g.ShuttingDown || !m_rig)
        return 0;
    return answer(m_rig->GetMode(), "GetMode").value_or(0);
}

QString RadioControl::CurrentRigData(qint16 column)
{
    if (!m_rig)
        return {};
    const auto row = answer(m_rig->GetRigArrayPos(), "GetRigArrayPos");
    return row ? answer(m_rig->GetRigData(*row, column), "GetRigData").value_or(QString())
               : QString();
}

QString RadioControl::GetRigCWUSB()
{
    return m_rig ? answer(m_rig->GetRigCWUSB(), "GetRigCWUSB").value_or(QString()) : QString();
}

qint16 RadioControl::GetCWPitch() const
{
    return m_g.ShuttingDown ? 0 : m_g.Rig.iCWPassivePitch;
}

void RadioControl::cmnTavrix_NewSplitFrequency(qint32 frequency)
{
    CurrentRadio &r = m_g.Rig;
    if (!activated() || m_g.ShuttingDown)
        return;
    qint32 f = frequency;
    const QString p = lookupBandPlan(f);
    if ((r.sMode.toUpper() == m_g.RTTYMode.toUpper() && p == QLatin1String("RTTY")) ||
        r.iModemWindow > 0)
        f += rttyOffsetSteps();
    if ((r.bRadioOK || m_g.RemoteEnabled) && f != r.lSplitFrequency) {
        r.lSplitFrequency = f;
        enableTimerForExt();
    }
    if (!r.bSplitOn) {
        r.sBand = GetBandFromFrequency(m_g, r.lSplitFrequency);
        if (r.sBand != sLastBand) {
            InitRadioRotorAntennas(m_g.AntennaBand);
            sLastBand = r.sBand;
        }
    }
    enableTimerForExt();
}

void RadioControl::scheduleRetry()
{
    MainTick &tick = m_w.tick();
    tick.s.lRigRetryAt = tick.monotonicSeconds() + m_g.RadioRetryDelay;
}

void RadioControl::radioAnswers()
{
    m_g.Rig.bRadioOK = true;
    m_answeredSinceChosen = true;
    m_faultsInARow = 0;
    MainTick &tick = m_w.tick();
    tick.s.bRigFault = false;
    tick.s.vRigRetryCount = 0;
}

void RadioControl::cmnTavrix_RigFault(qint16 value)
{
    // The pane says why: 1 a start-up answer that was not the radio chosen,
    // 2 no answer, 3 answers that cannot be read (a wrong baud rate, a noisy
    // line).
    static const char *const reasons[] = {
        "", "The radio's start-up answer was not the radio chosen: check its model and baud rate",
        "The radio does not answer: check that it is on, its port and its cable",
        "The radio's answers cannot be read: check its baud rate and cable"};
    const QString why = value >= 0 && value <= 3 ? QString::fromLatin1(reasons[value]) : QString();
    if (QLabel *pane = m_w.statusPanes().pane(MainStatusBar::Radio))
        pane->setToolTip(why);
    if (value < 1) {
        radioAnswers();
        return;
    }
    if (!why.isEmpty())
        DebugTrace(why);
    m_w.tick().s.bRadioIniting = false;
    m_g.Rig.bRadioOK = false;
    m_w.statusPanes().setPaneText(MainStatusBar::Radio, QStringLiteral("Rig Fault"));
    m_w.statusPanes().setPanePicture(MainStatusBar::Radio, PanePicture::Off);
    scheduleRetry();
    // A radio that keeps failing to answer: the operator is asked, once
    // (the prompt stays until answered).
    if (++m_faultsInARow == FaultsBeforePrompt && m_w.hooks.rigNotResponding)
        m_w.hooks.rigNotResponding();
}

void RadioControl::cmnTavrix_RigStatus(const QString &value)
{
    const auto bits = ParseRigStatus(value);
    if (!bits)
        return;
    m_g.Rig.bDualRxOff = bits->dualRxOff;
    if (bits->splitOn)
        m_g.Rig.bSplitOn = true;
}

void RadioControl::SetLinkText(const QString &text)
{
    m_linkText = text;
    m_g.Rig.lFrequency = qint32(std::nearbyint(LeadingNumber(text)));
}

// --- Direct tuning ---

void RadioControl::SetFrequencyDirect(qint32 frequency)
{
    CurrentRadio &r = m_g.Rig;
    qint32 f = frequency;
    if (m_g.ContactInProgress && !m_g.BandSpotterActive) {
        r.lParkedFrequency = f;
        return;
    }
    QString mode;
    if (r.bModeHold) {
        mode = r.sMode;
    } else if (r.bModeCommanded) {
        r.lPendingFrequency = 0;
        mode = r.sNewMode;
    } else {
        mode = lookupBandPlan(f);
        // Outside the band plan the radio keeps its mode.
        if (mode == QLatin1String("UNK"))
            mode = r.sMode;
    }
    if (mode == QLatin1String("RTTY") || r.iModemWindow >= 1) {
        mode = m_g.RTTYMode;
        f -= rttyOffsetSteps();
    }
    r.sMode = mode;
    r.sNewMode = mode;
    r.bModeCommanded = false;
    if (m_rig && !mode.isEmpty())
        m_rig->SetMode(mode);
    if (f > 0) {
        if (m_rig)
            m_rig->SetFreq(f);
        DebugTrace(QStringLiteral("Direct freq set to ") + QString::number(f));
        if (!r.bSplitOn)
            r.sBand = GetBandFromFrequency(m_g, f);
    }
    if (m_rig && !mode.isEmpty()) {
        const auto row = answer(m_rig->GetRigArrayPos(), "GetRigArrayPos");
        if (row && (*row == 45 || *row == 54 || *row == 56))
            m_rig->SetMode(mode);
    }
}

void RadioControl::SetFrequencyOnly(qint32 frequency)
{
    if (frequency <= 0)
        return;
    if (m_rig)
        m_rig->SetFreq(frequency);
    DebugTrace(QStringLiteral("Direct freq set to ") + QString::number(frequency));
    if (!m_g.Rig.bSplitOn)
        m_g.Rig.sBand = GetBandFromFrequency(m_g, frequency);
}

void RadioControl::SetSplitFrequencyDirect(qint32 frequency)
{
    CurrentRadio &r = m_g.Rig;
    r.bTunedOnMain = false;
    qint32 f = frequency;
    if (r.bModeCommanded && !r.bModeHold)
        r.lPendingFrequency = 0;
    if (m_g.ModeTracking && m_rig)
        m_rig->CopyAtoB();
    const QString newMode = r.sNewMode.toUpper();
    if ((newMode == m_g.RTTYMode.toUpper() || newMode == QLatin1String("RTTY") ||
         r.iModemWindow > 0) &&
        f > 0)
        f -= rttyOffsetSteps();
    if (f <= 0)
        return; // no split on a frequency of nothing
    if (m_rig) {
        m_rig->SetSplitFreq(f, false, false);
        m_rig->SetRxDual(m_g.EnableDualReceiver ? QStringLiteral("On") : QStringLiteral("Off"));
    }
    r.bSplitOn = true;
    r.sBand = GetBandFromFrequency(m_g, f);
}

void RadioControl::SetSplitFrequencyOnly(qint32 frequency)
{
    if (frequency <= 0)
        return;
    if (m_rig) {
        m_rig->SetSplitFreq(frequency, true, false);
        m_rig->SetRxDual(m_g.EnableDualReceiver ? QStringLiteral("On") : QStringLiteral("Off"));
    }
    if (m_g.Rig.bSplitOn)
        m_g.Rig.sBand = GetBandFromFrequency(m_g, frequency);
}

qint16 RadioControl::CheckForDualRX()
{
    if (!m_g.EnableDualReceiver || !m_rig)
        return 0;
    return answer(m_rig->GetRigHasDualRx(), "GetRigHasDualRx").value_or(false) ? -1 : 0;
}

KeyHandlers KeyHandlersOf(RadioControl *control)
{
    const QPointer<RadioControl> rc(control);
    KeyHandlers k;
    k.split = [rc](qint16 key, qint16 shift) -> qint16 {
        return rc ? rc->HandleSplitKey(key, shift) : qint16(1);
    };
    k.function = [rc](qint16 &key, qint16 shift) -> qint16 {
        return rc ? rc->HandleFunctionKey(key, shift) : qint16(1);
    };
    k.global = [rc](qint16 &key, qint16 shift) -> qint16 {
        return rc ? rc->HandleGlobalKey(key, shift) : qint16(1);
    };
    return k;
}

qint16 RadioControl::HandleSplitKey(qint16 keyCode, qint16 shift)
{
    CurrentRadio &r = m_g.Rig;
    r.lKeyTuneBase = r.lFrequency;
    qint16 result = 1;
    if (shift & ShiftMask::Ctrl) {
        const bool exactlyCtrl = shift == ShiftMask::Ctrl;
        const bool tunedOnMain = r.bTunedOnMain;
        r.bTunedOnMain = false; // the split keys tune the second frequency
        qint32 step = 0;
        switch (keyCode) {
        case VK::PageDown:
        case VK::PageUp: {
            const bool b = keyCode == VK::PageUp;
            m_g.SpectrumOnReceiverA = !b;
            if (CheckForDualRX() == -1)
                r.bSplitOnlyFreq = true;
            if (m_rig)
                m_rig->SetSplit(b ? QStringLiteral("B") : QStringLiteral("A"));
            if (r.lSplitFrequency == 0) {
                r.lSplitFrequency = r.lFrequency;
                SetFrequencyDirect(r.lFrequency);
            }
            r.bDualRxPending = true;
            r.bDualRxOff = !b;
            if (m_rig) {
                const auto family = answer(m_rig->GetRigNumber(), "GetRigNumber");
                if (family && (*family == 7 || *family == 10))
                    r.bEndSplitPending = true;
            }
            result = 0;
            break;
        }
        case VK::End:
            r.bEndSplitPending = true;
            result = 0;
            break;
        case VK::Home:
            m_g.SpectrumOnReceiverA = true;
            r.lPendingSplit = r.lFrequency;
            r.bSplitOnlyFreq = false;
            result = 0;
            if (m_g.EnableDualReceiver && CheckForDualRX() == 0) {
                if (m_rig)
                    m_rig->SetRxDual(QStringLiteral("off"));
                r.bDualRxOff = true;
            }
            break;
        default:
            step = KeyTuneStep(keyCode, exactlyCtrl, false).value_or(0);
            break;
        }
        if (step != 0) {
            if (CheckForDualRX() == -1)
                r.lPendingSplit = r.lSplitFrequency + step;
            else
                SetSplitFrequencyDirect(r.lSplitFrequency + step);
            result = 0;
        }
        if (result != 0)
            r.bTunedOnMain = tunedOnMain;
        if (r.lPendingSplit > 0 && CheckForDualRX() != -1 && m_rig) {
            if (m_g.EnableDualReceiver)
                m_rig->SetRxDual(QStringLiteral("on"));
            m_rig->SetFreq(r.lPendingSplit);
        }
        return result;
    }
    const auto step = KeyTuneStep(keyCode, shift == 0, true);
    if (!step)
        return result;
    // Nothing to step from while no frequency is known.
    if (r.lKeyTuneBase + *step > 0)
        r.lPendingFrequency = r.lKeyTuneBase + *step;
    return 0;
}

void RadioControl::ApplyCommandTuning()
{
    CurrentRadio &r = m_g.Rig;
    if (r.bEndSplitPending) {
        r.bEndSplitPending = false;
        r.lPendingSplit = 0;
        if (m_rig) {
            m_rig->EndSplitFreq();
            if (m_g.EnableDualReceiver)
                m_rig->SetRxDual(QStringLiteral("Off"));
        }
        r.bSplitOn = false;
    }
    // The Import Editor an import asked for.
    if (m_g.bShowImportEditor) {
        m_g.bShowImportEditor = false;
        m_w.opener().open(QStringLiteral("Form60"));
    }
    if (bRetuneRequested || m_g.bReapplyFrequency) {
        bRetuneRequested = false;
        m_g.bReapplyFrequency = false;
        SetFrequencyDirect(r.lFrequency);
    }
    if (r.lPendingFrequency > 0) {
        DebugTrace(QStringLiteral("Menu click, freq = ") + QString::number(r.lPendingFrequency) +
                   QStringLiteral(", set mode = ") + r.sNewMode);
        const qint32 f = r.lPendingFrequency;
        r.lPendingFrequency = 0;
        SetFrequencyDirect(f);
    }
    if (r.lPendingSplit > 0) {
        const qint32 split = r.lPendingSplit == 1 ? 0 : r.lPendingSplit;
        r.lPendingSplit = 0;
        SetSplitFrequencyDirect(split);
    }
}

// --- Radio set-up ---

void RadioControl::warn(const QString &text)
{
    if (m_w.messageBox)
        m_w.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
}

void RadioControl::portConflict(const QString &text)
{
    m_w.CloseSplash();
    if (m_w.hooks.speakDialog)
        m_w.hooks.speakDialog(text, true, false);
    warn(text);
}

void RadioControl::PassCwSettings()
{
    if (m_g.SetUpCWInterval == 0)
        m_g.SetUpCWInterval = m_g.FKeyCodeSlowInterval;
    if (TavrixProxy *rig = m_rig.get(); rig && !m_g.ShuttingDown) {
        rig->SetMyCall(m_g.MyCall);
        rig->SetSidetoneMode(m_g.Sidetone);
        rig->SetCWInterval(m_g.SetUpCWInterval);
        rig->SetFastCWInterval(m_g.FKeyCodeFastInterval);
        rig->SetFarnsworthOn(m_g.FahrnsworthOn);
    }
}

void RadioControl::SendPassiveCwPitch()
{
    if (m_rig && !m_g.ShuttingDown)
        m_rig->SetPassiveCWPitch(m_g.Rig.iCWPassivePitch);
}

void RadioControl::RadioConfirmed()
{
    SendPassiveCwPitch();
    SetPTTPort();
}

void RadioControl::RequestMode()
{
    // Its answer is the server's mode event; nothing waits for it here.
    if (m_rig && !m_g.ShuttingDown)
        m_rig->GetMode();
}

qint16 RadioControl::SetUpRig()
{
    CurrentRadio &r = m_g.Rig;
    DebugTrace(QStringLiteral("Setuprig executed."));
    // A set-up starts the server polling the radio of its own accord.
    m_lastRigComm.reset();
    TavrixProxy *rig = m_rig.get();
    if (r.bServerReady && rig)
        rig->CloseRig();
    if (r.iRigManufacturer == 0) {
        AssignCurrentRig(QStringLiteral("Z"));
        UpdateRigToolbar(r.sRadioLetter.toUpper());
        return 0;
    }
    if (r.sRigModel == QLatin1String("fldigi")) {
        r.bRadioOK = true;
        return 0;
    }
    sLastBand.clear();
    if (!rig) {
        DebugTrace(QStringLiteral("SetUpRig: no radio server"));
        return 0;
    }
    PassCwSettings();
    rig->SetSend0AsT(m_g.Send0AsT);
    rig->SetNoRigTimeout(m_g.NoRigTimeout);
    rig->SetRigRefreshFactor(m_g.RigRefreshFactor);
    rig->SetAllowEvents(m_g.RigEventsOK);
    rig->SetRemoteOn(m_g.bRemote);
    rig->SetSerialNumber(SerialNumberText(m_g.ContestCounter, m_g.SerialLength));
    rig->SetOperatingSystem(m_g.OSPlatformNumber);
    rig->SetCWSideband(r.sCWSideband);
    r.sRigPort = CleanRigPort(r.sRigPort);

    const bool special =
        r.sRigModel == QLatin1String("KWM380") || r.sRigModel == QLatin1String("Pegasus") ||
        r.sRigModel == QLatin1String("Ham Radio Deluxe") || r.sRigModel == QLatin1String("fldigi");
    if (r.sRigModel.compare(QLatin1String("velorin vp"), Qt::CaseInsensitive) == 0 ||
        r.sRigPort.compare(QLatin1String("remote ip"), Qt::CaseInsensitive) == 0) {
        m_g.bRemote = true;
        rig->InitRadioSocket(qint32(std::nearbyint(LeadingNumber(r.sRadioPort))), r.sRadioIP);
        rig->SetSelectedRigNumber(QDBusVariant(r.sRadioLetter));
        r.bRadioOK = false;
        m_w.tick().s.bRadioIniting = false;
    } else {
        m_g.bRemote = false;
        bool bGotPort = false;
        const qint32 count =
            answer(rig->GetNumberSerialPorts(), "GetNumberSerialPorts").value_or(0);
        for (qint32 i = 0; i < count && !bGotPort; ++i) {
            const QString name =
                answer(rig->GetSerialPortName(i), "GetSerialPortName").value_or(QString());
            bGotPort =
                !name.isEmpty() &&
                (name.compare(r.sRigPort, Qt::CaseInsensitive) == 0 ||
                 (QStringLiteral("/dev/") + name).compare(r.sRigPort, Qt::CaseInsensitive) == 0);
        }
        // A device path the port list does not show (a USB adapter's stable
        // link, a pseudo-terminal) is there when the path exists.
        if (!bGotPort && r.sRigPort.startsWith(QLatin1Char('/')))
            bGotPort = QFileInfo::exists(r.sRigPort);
        // A COM name the settings map to a device: the server knows it.
        if (const int com = ComPortNumber(r.sRigPort); !bGotPort && com > 0)
            bGotPort = !answer(rig->ListSerialPorts(qint16(com)), "ListSerialPorts")
                            .value_or(QString())
                            .isEmpty();
        rig->SetSelectedRigNumber(QDBusVariant(r.sRadioLetter));
        if (r.sRigPort == QLatin1String("none") || special)
            bGotPort = true;
        DebugTrace(QStringLiteral("Setup rig ") + r.sRadioLetter + QLatin1Char(' ') + r.sRigModel +
                   QStringLiteral(" on port: ") + r.sRigPort + QStringLiteral(" bGotPort: ") +
                   (bGotPort ? QStringLiteral("True") : QStringLiteral("False")));
        if (bGotPort) {
            if (!special && r.sRigPort != QLatin1String("none")) {
                if (r.sRigPort == m_g.TNCPort) {
                    portConflict(QStringLiteral("TNC on port ") + r.sRigPort +
                                 QStringLiteral(" disconnected due to port conflict with radio."));
                    m_g.TNCPort = QStringLiteral("none");
                }
                if (r.sRigPort == m_g.Antennas.sRotorPort) {
                    portConflict(QStringLiteral("Rotor on port ") + r.sRigPort +
                                 QStringLiteral(" disconnected due to port conflict with radio."));
                    m_g.pRotorEnabled = false;
                }
                rig->setPortNo(r.sRigPort);
                if (r.sRigBaud.isEmpty()) {
                    const qint16 row =
                        answer(rig->GetRigArrayPosBeforeInit(r.iRigManufacturer, r.sRigModel),
                               "GetRigArrayPosBeforeInit")
                            .value_or(0);
                    r.sRigBaud = answer(rig->GetRigDefaultBaud(row), "GetRigDefaultBaud")
                                     .value_or(QString());
                    r.sRigParity = answer(rig->GetRigDefaultParity(row), "GetRigDefaultParity")
                                       .value_or(QString());
                    r.sRigData = answer(rig->GetRigDefaultBits(row), "GetRigDefaultBits")
                                     .value_or(QString());
                    r.sRigStop = answer(rig->GetRigDefaultStop(row), "GetRigDefaultStop")
                                     .value_or(QString());
                }
                const QString params = r.sRigBaud + QLatin1Char(',') + r.sRigParity +
                                       QLatin1Char(',') + r.sRigData + QLatin1Char(',') +
                                       r.sRigStop;
                rig->setPortParams(params);
                DebugTrace(QStringLiteral("Rig com port ") + r.sRigPort +
                           QStringLiteral(" set to ") + params);
                if (const auto address = RigAddressValue(r.sRigAddress)) {
                    rig->SetRigAddress(*address);
                    DebugTrace(QStringLiteral("Rig address set to &H") + r.sRigAddress);
                }
            }
        } else if (m_answeredSinceChosen) {
            // The port of a radio that worked has gone (a USB adapter
            // unplugged): the radio stays chosen and the retry finds it back.
            DebugTrace(QStringLiteral("Rig port gone, retrying later: ") + r.sRigPort);
            return 0;
        } else {
            AssignCurrentRig(QStringLiteral("Z"));
            UpdateRigToolbar(QStringLiteral("Z"));
        }
    }
    if (r.sRigModel == QLatin1String("Pegasus")) {
        if (m_g.TenTecPath.endsWith(QLatin1Char('/')))
            m_g.TenTecPath.chop(1);
        rig->SetTenTecControlPath(m_g.TenTecPath);
    }
    SetCWPort();
    rig->SetRigHandshaking(r.sRigHandshaking);
    if (!r.sWinKeyer.contains(QLatin1String("K3"))) {
        if (r.sCWPort.contains(QLatin1String("radio port"), Qt::CaseInsensitive)) {
            rig->SetCWLine(RadioPortCwLine(r.sRigHandshaking, r.sCWLine));
        } else if ((r.sCWLine == QLatin1String("dtr") || r.sCWLine == QLatin1String("rts")) &&
                   r.sCWPort.contains(QLatin1String("COM"))) {
            rig->SetCWLine(r.sCWLine);
            DebugTrace(QStringLiteral("CW line set to ") + r.sCWLine);
        }
    }
    qint16 result = 0;
    if (r.iRigManufacturer == 10) {
        const QString model = r.sRigModel.toLower();
        if (model == QLatin1String("omni-rig 1") || model == QLatin1String("omni-rig 2"))
            result = answer(rig->OmniInit(model.endsWith(QLatin1Char('1')) ? 1 : 2), "OmniInit")
                         .value_or(0);
    } else if (r.iRigManufacturer != 0) {
        result = answer(rig->RigInit(r.iRigManufacturer, r.sRigModel), "RigInit").value_or(0);
    }
    DebugTrace(QStringLiteral("Rig init returned ") + QString::number(result) +
               QStringLiteral(": 0 = fail, 1 = succeed"));
    if (r.iRigManufacturer == 0)
        result = 0;
    if (result == 1) {
        SetPTTPort();
        rig->SetBWChoices(r.sBWFilterChoices);
        rig->SetBWDefaults(r.sBWFilterDefaults);
        rig->SetSignalMeterOn(r.bSignalMeterOn);
        DebugTrace(QStringLiteral("S-meter turned on from SetUpRig"));
        rig->SetCWisCRW(
            qint32(LeadingNumber(setting(QStringLiteral("CWisCWR"), QStringLiteral("0")))));
    }
    const BandRelayChoice relay = ParseBandRelay(m_g.LPTControlParms);
    if (relay.on) {
        rig->ControlParallelInit(relay.device);
        rig->SetBandRelay(QString(), relay.relay);
    } else {
        rig->SetBandRelay(QString(), 0);
    }
    return result;
}

// --- Keying, PTT and rotor ports ---

void RadioControl::SetCWPort()
{
    CurrentRadio &r = m_g.Rig;
    TavrixProxy *rig = m_rig.get();
    if (!rig)
        return;
    if (r.sWinKeyer.contains(QLatin1String("ON=1;"))) {
        SetWinKeyerPort();
        return;
    }
    DebugTrace(QStringLiteral("CW port initialized to ") + r.sCWPort);
    // The port-line keyings: a WinKeyer or the radio's own keyer chosen for
    // the radio set up before must not stay in charge.
    const bool ownKeyer =
        r.sWinKeyer.contains(QLatin1String("ON=1")) || r.sWinKeyer.contains(QLatin1String("K3"));
    if (!ownKeyer)
        rig->SetCWKeyer(0);
    if (r.sCWPort.contains(QLatin1String("COM"), Qt::CaseInsensitive)) {
        if (ownKeyer) {
            SetWinKeyerPort();
        } else {
            rig->CWSame(false);
            rig->CWSerialInit(r.sCWPort, QStringLiteral("1200"), QStringLiteral("N"), 2);
        }
        return;
    }
    if (r.sWinKeyer.contains(QLatin1String("K3"))) {
        SetWinKeyerPort();
        return;
    }
    if (r.sCWPort.contains(QLatin1String("radio port"), Qt::CaseInsensitive)) {
        rig->CWSame(true);
        return;
    }
    if (r.sCWPort.contains(QLatin1String("LPT"))) {
        rig->CWSame(false);
        rig->CWParallelInit(r.sCWPort);
        return;
    }
    rig->CWSame(false);
    rig->CWSerialInit(QStringLiteral("none"), QStringLiteral("1200"), QStringLiteral("N"), 2);
}

void RadioControl::SetWinKeyerPort()
{
    CurrentRadio &r = m_g.Rig;
    TavrixProxy *rig = m_rig.get();
    if (!rig)
        return;
    const QString port = QString(r.sCWPort).remove(QLatin1Char(':')).toLower();
    DebugTrace(QStringLiteral("Winkey on MDIForm Init: ") + r.sWinKeyer +
               QStringLiteral(" on port ") + port);
    if (r.sWinKeyer.contains(QLatin1String("ON=1"))) {
        QString list;
        bool found = false;
        for (qint32 i = 0; i < 32 && !found; ++i) {
            const QString name = answer(rig->GetSerialPortName(i), "GetSerialPortName")
                                     .value_or(QString())
                                     .toLower();
            list += name + QStringLiteral("[%1]").arg(i);
            found = !name.isEmpty() && (name == port || QStringLiteral("/dev/") + name == port);
        }
        DebugTrace(QStringLiteral("Port check for winkey: ") + list);
        if (found) {
            DebugTrace(QStringLiteral("Winkeyer got port: ") + r.sCWPort);
            rig->CWSame(false);
            rig->SetCWKeyer(1);
            rig->CWSerialInit(r.sCWPort, QStringLiteral("1200"), QStringLiteral("N"), 1);
            rig->SetCWWinKeyer(r.sWinKeyer);
        }
    } else if (r.sWinKeyer.contains(QLatin1String("K3"))) {
        rig->CWSame(false);
        rig->SetCWKeyer(2);
        rig->CWSerialInit(QStringLiteral("x"), QStringLiteral("1200"), QStringLiteral("N"), 2);
    }
}

void RadioControl::SetPTTPort()
{
    CurrentRadio &r = m_g.Rig;
    TavrixProxy *rig = m_rig.get();
    if (m_g.bRemote)
        r.iPTTControl = 1;
    if (!rig)
        return;
    switch (r.iPTTControl) {
    case 2:
        rig->PTTParallelInit(r.sPTTPort);
        rig->PTTSerialInit(QString(), 0);
        DebugTrace(QStringLiteral("PTT is parallel port: ") + r.sPTTPort);
        break;
    case 3:
    case 4:
        rig->PTTParallelInit(QString());
        rig->PTTSerialInit(r.sPTTDTRPort, r.iPTTControl == 3 ? 1 : 2);
        DebugTrace(QStringLiteral("PTT is serial port: ") + r.sPTTDTRPort);
        break;
    default:
        r.sPTTPort.clear();
        r.sPTTDTRPort.clear();
        rig->PTTParallelInit(QString());
        rig->PTTSerialInit(QString(), 0);
        DebugTrace(QStringLiteral("PTT is CAT"));
        break;
    }
}

bool RadioControl::SetRotorPort(qint16 rotor)
{
    AntennaRotorState &a = m_g.Antennas;
    DatabaseConnection antennas(m_g.AntennasDb);
    if (!antennas.ok()) {
        m_g.pRotorEnabled = false;
        return false;
    }
    QSqlQuery q(antennas.db());
    if (!firstRow(q,
                  QStringLiteral("SELECT Port, Description, Baud, Parity, Stop FROM rotors "
                                 "WHERE Number = ?"),
                  rotor)) {
        DebugTrace(QStringLiteral("SetRotorPort: rotor %1 not found").arg(rotor));
        m_g.pRotorEnabled = false;
        return false;
    }
    const QString port = q.value(0).toString();
    const QString description = q.value(1).toString();
    const QString type = description.toUpper();
    if ((port.isEmpty() || port.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) &&
        type != QLatin1String("ARSWIN") && type != QLatin1String("PSTROTATOR")) {
        m_g.pRotorEnabled = false;
        a.sRotorPort = QStringLiteral("none");
        return false;
    }
    if (type.contains(QLatin1String("PSTROTATOR"))) {
        QString portKey = QStringLiteral("RotorPstRotatorPort"),
                ipKey = QStringLiteral("RotorPstRotatorIP");
        QString defaultPort = QStringLiteral("12040");
        if (type.contains(QLatin1String("PSTROTATOR3"))) {
            portKey += QLatin1Char('2');
            ipKey += QLatin1Char('2');
            defaultPort = QStringLiteral("12042");
        } else if (type.contains(QLatin1String("PSTROTATOR2"))) {
            portKey += QLatin1Char('1');
            ipKey += QLatin1Char('1');
            defaultPort = QStringLiteral("12041");
        }
        m_g.RotorPstRotatorPort = qint32(LeadingNumber(setting(portKey, defaultPort)));
        m_g.RotorPstRotatorIP = setting(ipKey, m_g.RotorPstRotatorIP);
        if (m_rig)
            m_rig->InitRotor(m_g.RotorPstRotatorPort, m_g.RotorPstRotatorIP);
        return m_g.pRotorEnabled;
    }
    if (type == QLatin1String("ARSWIN"))
        return m_g.pRotorEnabled;
    a.sRotorPort = port;
    // Every radio's port counts, radio D's too.
    static const char *const letters[] = {"A", "B", "C", "D"};
    for (size_t x = 0; x < m_g.Rigs.size(); ++x) {
        if (CleanRigPort(m_g.Rigs[x].RigPort) != CleanRigPort(port))
            continue;
        const QString text = QStringLiteral("Rotor on port ") + port +
                             QStringLiteral(" disconnected due to port conflict with radio ") +
                             QLatin1String(letters[x]) + QLatin1Char('.');
        if (m_w.hooks.speakDialog)
            m_w.hooks.speakDialog(text, true, false);
        warn(text);
        m_g.pRotorEnabled = false;
        a.sRotorPort = QStringLiteral("none");
        a.RotorNumber = 0;
        return false;
    }
    if (m_rig) {
        m_rig->SetRotorPortNumber(rotor);
        const QString hand = description == QLatin1String("M2") ? QStringLiteral("RTS") : QString();
        if (rotor >= 1 && rotor <= 4 && !a.RotorReady[size_t(rotor - 1)])
            m_rig->RotorPortInit(port, q.value(2).toString(), q.value(3).toString(),
                                 qint16(q.value(4).toInt()), hand);
    }
    m_g.pRotorEnabled = true;
    return true;
}

bool RadioControl::SetRigComm(bool on)
{
    if (m_g.ShuttingDown || m_lastRigComm == on)
        return false;
    m_lastRigComm = on;
    if (!m_rig)
        return false;
    const auto reply = answer(m_rig->RigComm(on), "RigComm");
    return reply && reply->variant().toBool();
}

void RadioControl::RigKeyDown()
{
    if (m_rig)
        m_rig->KeyDown();
}

void RadioControl::RigKeyUp()
{
    if (m_rig)
        m_rig->KeyUp();
}

void RadioControl::SetPTT(bool transmit)
{
    const CurrentRadio &r = m_g.Rig;
    if (r.iPTTControl > 0) {
        if (m_rig) {
            m_rig->SetPTTCustom(r.iPTTControl == 5 ? m_g.CustomPTTCATA : QString());
            m_rig->SetPTT(transmit);
        }
        bPTT = transmit;
    }
    DebugTrace(QStringLiteral("PTT sent to rig from MDIForm1: ") +
               (transmit ? QStringLiteral("TRANSMIT") : QStringLiteral("RECEIVE")));
}

void RadioControl::ToneOff()
{
    // The sidetone is the radio server's own sound; nothing plays here.
}

void RadioControl::cmnTavrix_NewCWSpeed(qint32 speed)
{
    const auto interval = CwIntervalForSpeed(speed);
    if (!interval) {
        DebugTrace(QStringLiteral("NewCWSpeed: speed %1 ignored").arg(speed));
        return;
    }
    m_g.CodeSpeed = qint16(speed);
    m_g.CodeInterval = *interval;
    if (m_rig)
        m_rig->SetCWInterval(*interval);
}

// --- Radio selection ---

void RadioControl::RadioSelect(const QString &radio)
{
    CurrentRadio &r = m_g.Rig;
    if (m_rig && radio != QLatin1String("Z") && m_g.CATAutoSwitch &&
        answer(m_rig->IsMixWOpen(), "IsMixWOpen").value_or(false)) {
        QApplication::beep();
        return;
    }
    if (m_rig)
        m_rig->CloseRig();
    const int x = RigSetupIndex(radio);
    bool remote = false;
    if (x >= 0) {
        remote = m_g.Rigs[size_t(x)].CurrentRig == QLatin1String("Velorin VP");
        r.sRigPort = m_g.Rigs[size_t(x)].RigPort;
    } else if (radio.toUpper() != QLatin1String("Z") && RigSetupIndex(radio.toUpper()) < 0) {
        DebugTrace(QStringLiteral("RadioSelect: no radio ") + radio);
        return;
    }
    scheduleRetry();
    if (radio != QLatin1String("Z") && remote) {
        if (m_rig)
            m_rig->SetCurrentRig(radio);
        AssignCurrentRig(radio);
        r.sRadioLetter = radio;
        r.iPTTControl = 1;
        if (sVoIPExtension.mid(3, 1) != QLatin1String("2") && connectVoIP)
            connectVoIP();
    } else {
        bool anyRemote = false;
        for (const RigSetup &s : m_g.Rigs)
            anyRemote = anyRemote || s.CurrentRig == QLatin1String("Velorin VP");
        if (anyRemote && voipLineBusy && voipLineBusy()) {
            pVoIPConnected = false;
            if (hangUpVoIP)
                hangUpVoIP();
        }
        if (radio != QLatin1String("Z"))
            m_g.bRemote = false;
        AssignCurrentRig(radio);
    }
    MainTick &tick = m_w.tick();
    tick.s.bRigFault = false;
    m_g.bRadioOffline = false;
    UpdateRigToolbar(r.sRadioLetter.toUpper());
    m_w.statusPanes().setPaneText(MainStatusBar::Radio, QStringLiteral("Rig ") + r.sRadioLetter +
                                                            QStringLiteral(" Waiting..."));
    m_w.statusPanes().setPanePicture(MainStatusBar::Radio, PanePicture::Off);
    r.bRadioOK = false;
    tick.s.bRadioIniting = false;
}

void RadioControl::UpdateRigToolbar(const QString &letter)
{
    CommandBars &bars = m_w.commandBars();
    for (int id : RadioToolbarIds)
        if (QAction *a = bars.action(id))
            a->setChecked(false);
    for (size_t x = 0; x < 4; ++x)
        if (QAction *a = bars.action(RadioToolbarIds[x]))
            a->setEnabled(m_g.Rigs[x].CurrentRig != QLatin1String("none") || m_g.bRemote);
    if (m_g.Rig.sRigModel == QLatin1String("none"))
        if (QAction *a = bars.action(1068))
            a->setChecked(true);
    const int x = RigSetupIndex(letter);
    if (x >= 0)
        if (QAction *a = bars.action(RadioToolbarIds[x]))
            a->setChecked(true);
}

bool RadioControl::radioCommand(int commandId)
{
    static const char *const letters[] = {"A", "B", "C", "D", "Z"};
    for (int i = 0; i < 5; ++i) {
        if (RadioToolbarIds[i] == commandId) {
            RadioSelect(QLatin1String(letters[i]));
            return true;
        }
    }
    return false;
}

void RadioControl::SetRXFreqOffset(qint32 hz)
{
    if (m_rig)
        m_rig->SetFreqOffset(hz);
}

void RadioControl::setTXFreqOffset(qint32 hz)
{
    if (m_rig)
        m_rig->SetFreqTXOffset(hz);
}

// --- Radio server events ---

void RadioControl::cmnTavrix_CWCharacterSent(const QString &cw)
{
    if (pushToPhone)
        pushToPhone(QStringLiteral("^C=") + cw + QLatin1Char('|') + QString::number(cw.size()) +
                    QLatin1Char('|'));
}

void RadioControl::cmnTavrix_CWDone()
{
    if (pushToPhone)
        pushToPhone(QStringLiteral("^B=0"));
}

void RadioControl::cmnTavrix_CWSending(bool keyDown)
{
    bCWSending = keyDown;
    if (!keyDown)
        return;
    if (voicePurge)
        voicePurge();
    m_g.SpotHold = true;
    if (m_rig)
        m_rig->SetRigHold(true);
}

void RadioControl::cmnTavrix_NewCWBuffer(qint32 count)
{
    lCWBufferCount = count;
}

void RadioControl::cmnTavrix_NewCWPitch(qint16 pitch)
{
    m_g.iCWPitch = pitch;
}

void RadioControl::cmnTavrix_SendMacro(qint32 which)
{
    m_w.SendStoredMessage(which);
}

void RadioControl::cmnTavrix_MixWMode(const QString &mode)
{
    m_g.Rig.sMode = mode;
}

void RadioControl::cmnTavrix_MixWClosed()
{
    m_w.activateWindow();
    if (!m_g.CATAutoSwitch)
        return;
    if (sRadioBeforeMixW.isEmpty())
        sRadioBeforeMixW = QStringLiteral("A");
    AssignCurrentRig(sRadioBeforeMixW);
    DebugTrace(QStringLiteral("Setuprig as MixW closing."));
    SetUpRig();
    UpdateRigToolbar(m_g.Rig.sRadioLetter.toUpper());
}

void RadioControl::cmnTavrix_NewDXFocus(const QString &call)
{
    bGotNewDXFocus = true;
    sNewDXFocusCall = call;
}

void RadioControl::ApplyNewDXFocus(const QString &call)
{
    if (!call.isEmpty())
        SetFocusCallSign(m_g, call);
    const bool open = logWindowOpen && logWindowOpen();
    if (setLogPendingFocus)
        setLogPendingFocus(open);
    if (open && m_g.SetLogTime && holdLogStart)
        holdLogStart();
}

void RadioControl::logRecord(const QStringList &fields, bool split)
{
    // Callsign, Freq, [FreqSplit,] Mode, RSTs, RSTr, his_name, Notes, Qth,
    // County, Domain, IOTA, Time.
    const int o = split ? 1 : 0;
    if (fields.size() < 12 + o)
        return;
    const QString call = fields[0];
    DebugTrace(QStringLiteral("New external log record: ") + call + QLatin1Char(' ') + fields[1]);
    LinkedLogRecord rec;
    rec.call = call;
    rec.rxFrequencyHz = fields[1] + QLatin1Char('0');
    // A split contact keeps its transmit frequency.
    if (split && LeadingNumber(fields[2]) > 0)
        rec.txFrequencyHz = fields[2] + QLatin1Char('0');
    rec.mode = fields[2 + o];
    rec.rstSent = fields[3 + o];
    rec.rstReceived = fields[4 + o];
    rec.name = fields[5 + o];
    rec.comment = fields[6 + o];
    rec.qth = fields[7 + o];
    rec.county = fields[8 + o];
    rec.iota = fields[10 + o];
    rec.time = fields[11 + o];
    // The start held since the call became the focus is the contact's time.
    const QString held =
        logWindowOpen && logWindowOpen() && takeLogStart ? takeLogStart() : QString();
    if (!held.isEmpty()) {
        rec.time = held.left(2) + QLatin1Char(':') + held.mid(2);
        if (split)
            rec.bandSource = fields[2] + QLatin1Char('0');
    }
    rec.date = m_g.UtcDateText;
    if (createLogRecord) {
        const qint32 result = createLogRecord(rec);
        DebugTrace(QStringLiteral("New external log record returned: ") + QString::number(result));
    } else {
        DebugTrace(QStringLiteral("New external log record not logged: no log window yet"));
    }
    m_g.LogNeedsRequery = true;
    SetFocusCallSign(m_g, call);
    ResetSpotTested(call);
}

void RadioControl::cmnTavrix_NewLogRecordPlus(const QStringList &fields)
{
    logRecord(fields, false);
}

void RadioControl::cmnTavrix_NewLogRecordPlusSplit(const QStringList &fields)
{
    logRecord(fields, true);
}

void RadioControl::ResetSpotTested(const QString &call)
{
    velorin::ResetSpotTested(m_g, spotListPath.isEmpty() ? m_g.SpotListDb : spotListPath, call);
}

void RadioControl::cmnTavrix_TavrixOK(bool status)
{
    MainTick &tick = m_w.tick();
    tick.s.bRigOK = status;
    tick.s.bRigOKPending = status;
    tick.s.bRadioIniting = false;
    m_g.RadioPollOn = status;
    m_g.Rig.bServerReady = status;
    if (status && m_rig)
        m_rig->SetDevel(m_g.Devel || m_g.LogTavrix);
}

void RadioControl::cmnTavrix_RigCheckEXETimeout()
{
    if (m_rig)
        m_rig->SetRigTimeoutTimer();
}

void RadioControl::cmnTavrix_RigStatusAfterInit(bool status)
{
    if (status || m_g.bExpressSetupOpen)
        return;
    // A radio that worked and whose port went away (a USB cable pulled, the
    // radio switched off) stays chosen: the retry finds it when it is back,
    // and the tick asks the operator after a few failed retries.
    if (m_answeredSinceChosen) {
        cmnTavrix_RigFault(1);
        return;
    }
    CurrentRadio &r = m_g.Rig;
    if (m_w.messageBox)
        m_w.messageBox(QStringLiteral("Velorin can't initialize ") + r.sRigPort +
                           QStringLiteral(" (") + r.sRigModel +
                           QStringLiteral("), radio will be set to 'None.'"),
                       QMessageBox::Warning, QMessageBox::Ok);
    AssignCurrentRig(QStringLiteral("Z"));
    r.sRigPort = QStringLiteral("none");
    r.sRigModel = QStringLiteral("none");
    m_g.bRadioOffline = false;
    UpdateRigToolbar(r.sRadioLetter.toUpper());
}

void RadioControl::cmnTavrix_WinKeyerStatus(qint32 status)
{
    if (status != 0)
        return;
    m_w.CloseSplash();
    if (m_w.messageBox)
        m_w.messageBox(QStringLiteral("WinKeyer initialization Failed."), QMessageBox::NoIcon,
                       QMessageBox::Ok);
}

void RadioControl::cmnTavrix_TelnetState(const QString &state)
{
    if (popStateMessage)
        popStateMessage(state);
}

void RadioControl::cmnTavrix_RigMode(const QString &mode)
{
    SignalModeChange(mode);
    if (mode != sLastRigMode) {
        DebugTrace(QStringLiteral("Rig mode now ") + mode);
        bModeToSpeak = true;
        sLastRigMode = mode;
        if (speakRigMode)
            speakRigMode(mode);
    }
    m_g.Rig.sOldMode = m_g.Rig.sMode;
    enableTimerForExt();
}

void RadioControl::cmnTavrix_RigSplit(qint16 value)
{
    m_g.Rig.bSplitOn = value == 1;
    const QString t =
        value == 1 ? QStringLiteral("split is now on ") : QStringLiteral("split is now off ");
    if (t != sSplitAnnounced && !m_g.NoAudio && m_g.SpeechAvailable &&
        m_g.SpeakControl.contains(QLatin1String("|rs|")) && m_w.hooks.speakQueued) {
        sSplitAnnounced = t;
        m_w.hooks.speakQueued(t);
    }
    enableTimerForExt();
}

void RadioControl::cmnTavrix_RotorPosition(qint16 bearing)
{
    if (speakBearing)
        speakBearing(bearing);
    iRotorBearing = bearing;
}

void RadioControl::cmnTavrix_RotorStatus(bool fault, const QString &message)
{
    if (fault)
        bRotorError = true;
    sRotorMessage = message;
}

void RadioControl::cmnTavrix_RigSignalStrength(qint16 value)
{
    const bool phone = pushToPhone && (!phoneMeterWanted || phoneMeterWanted());
    if (phone) {
        m_g.iMeterPhone = value;
        // Program Settings' phone S-meter calibration reads the latest reading.
        m_g.LastRawSMeter = value;
        sMeterRaw = QString::number(value);
        const QString calibration = m_g.SMeterCalibrationMobile.isEmpty()
                                        ? QStringLiteral("128|212")
                                        : m_g.SMeterCalibrationMobile;
        // A calibration that cannot scale (a zero or two equal points)
        // falls back to the default one.
        auto scaled = ScaledSMeter(value, calibration);
        if (!scaled)
            scaled = ScaledSMeter(value, QStringLiteral("128|212"));
        if (scaled) {
            sMeterScaled = QString::number(*scaled);
            pushToPhone(QStringLiteral("^S=") + sMeterScaled);
        } else {
            DebugTrace(QStringLiteral("S-meter calibration cannot scale: ") + calibration);
        }
    }
    m_g.iMeterExternal = value;
    if (m_g.IncludeSmeterData) {
        if (sMeterMin.isEmpty()) {
            sMeterMin = QStringLiteral("255");
            if (m_rig)
                m_rig->SetSignalMeterOn(true);
        }
        if (sMeterMax.isEmpty())
            sMeterMax = QStringLiteral("0");
        if (sMeterMin.toInt() > value)
            sMeterMin = QString::number(value);
        if (sMeterMax.toInt() < value)
            sMeterMax = QString::number(value);
        ++lMeterCount;
        iMeterSum += value;
        sMeterAverage = QString::number(iMeterSum / lMeterCount);
        m_g.iMeterWeb = value;
    } else {
        lMeterCount = 0;
        iMeterSum = 0;
    }
}

void RadioControl::cmnTavrix_TAPIControl(const QString &message)
{
    if (!spotManagerOpen || !spotManagerOpen())
        return;
    if (message == QLatin1String("*")) {
        bTelephoneCW = !bTelephoneCW;
        return;
    }
    const int digit = message.size() == 1 ? message.at(0).digitValue() : -1;
    if (digit < 1 || digit > 4)
        return;
    if (bTelephoneCW) {
        bTelephoneCW = false;
        SendCWMacro(qint16(digit), 0);
    } else if (moveSpotGrid) {
        moveSpotGrid(digit);
    }
}

void RadioControl::mainTickStep()
{
    if (m_g.ShuttingDown)
        return;
    if (bGotNewDXFocus || (!sNewDXFocusCall.isEmpty() && sNewDXFocusCall != m_g.FocusCall)) {
        bGotNewDXFocus = false;
        const QString call = sNewDXFocusCall;
        sNewDXFocusCall.clear();
        ApplyNewDXFocus(call);
    }
    // The hold CW sending put on polling and spots ends a while after the
    // keying stopped while the operator stays in the Morse window, at once
    // when he has moved on; a window holding the spots keeps it.
    const QString active = m_w.activeFormName();
    const bool morseActive = active == QLatin1String("Form2") || active == QLatin1String("Form82");
    if (m_g.SpotHold && !bCWSending && !m_g.WindowHold && vCWTimer.isValid() &&
        (!morseActive || m_g.CWTimeoutDelay < 1 ||
         vCWTimer.secsTo(QDateTime::currentDateTime()) > m_g.CWTimeoutDelay)) {
        m_g.SpotHold = false;
        if (m_rig)
            m_rig->SetRigHold(false);
    }
    if (bRotorError && rotorErrorPrompt) {
        rotorErrorPrompt();
    } else if (bRotorError) {
        bRotorError = false;
        const QString text = QStringLiteral("Rotor error: ") + sRotorMessage;
        DebugTrace(text);
        if (popStateMessage)
            popStateMessage(text);
        else
            m_w.statusBar()->showMessage(text, 10000);
    }
}

// --- Keyboard ---

void RadioControl::selectSetup(const QString &letter, const QString &traceText)
{
    AssignCurrentRig(letter);
    DebugTrace(traceText);
    SetUpRig();
    UpdateRigToolbar(m_g.Rig.sRadioLetter.toUpper());
}

void RadioControl::sendEscape()
{
    if (m_rig)
        m_rig->SendCW(QString(QChar(27)), 0);
}

void RadioControl::stopVoice()
{
    m_w.stopVoiceMessage();
}

qint16 RadioControl::HandleFunctionKey(qint16 &keyCode, qint16 shift)
{
    struct SetupKey
    {
        qint16 key;
        const char *letter;
        const char *trace;
    };
    static const SetupKey setupKeys[] = {{VK::function(1), "A", "Setuprig from shift+F1."},
                                         {VK::function(2), "B", "Setuprig from shift+F2."},
                                         {VK::function(3), "C", "Setuprig from shift+F3."},
                                         {VK::function(5), "D", "Setuprig from shift+F5."},
                                         {VK::function(6), "Z", "Setuprig from shift+F6."}};
    if (shift == ShiftMask::Ctrl) {
        for (const SetupKey &k : setupKeys) {
            if (k.key == keyCode) {
                selectSetup(QLatin1String(k.letter), QLatin1String(k.trace));
                return 0;
            }
        }
    }
    if (keyCode == VK::F1 && shift != ShiftMask::Ctrl) {
        // Taken here, or every window the key passes through opens the page again.
        if (m_g.HelpIsF1 && contextHelp)
            contextHelp();
        return 0;
    }
    if (keyCode == VK::Escape) {
        sendEscape();
        stopVoice();
        return 0;
    }
    return 1;
}

void RadioControl::changeMessageSpeed(bool raise)
{
    m_g.FKeyCodeSlowInterval = raise ? RaisedMessageInterval(m_g.FKeyCodeSlowInterval)
                                     : LoweredMessageInterval(m_g.FKeyCodeSlowInterval);
}

void RadioControl::rotorTowardsFocus(qint16 shift, qint16 &result)
{
    AntennaRotorState &a = m_g.Antennas;
    if (a.CurrentRotorCode != 0 && a.RotorNumber != 0) {
        const auto bearing = bearingToCall ? bearingToCall(m_g.FocusCall) : std::nullopt;
        if (!bearing)
            return;
        m_g.DxBearingDegrees = qint16(std::floor(*bearing));
        m_g.DxBearing = m_g.DxBearingDegrees;
        const qint32 heading = RotorHeading(m_g.DxBearingDegrees, a.AntennaOffset);
        if (!m_rig)
            return;
        if (shift == ShiftMask::None)
            result = answer(m_rig->SetRotorAzimuth(a.CurrentRotorCode, qint16(heading)),
                            "SetRotorAzimuth")
                         .value_or(result);
        else if (shift == ShiftMask::Ctrl)
            result =
                answer(m_rig->SetRotorAzimuth(a.CurrentRotorCode, qint16(LongPathHeading(heading))),
                       "SetRotorAzimuth")
                    .value_or(result);
        else if (shift == ShiftMask::Alt)
            result =
                answer(m_rig->SetRotorStop(a.CurrentRotorCode), "SetRotorStop").value_or(result);
        return;
    }
    const qint32 bearing = m_g.DxBearingDegrees;
    QString text;
    if (shift == ShiftMask::None)
        text = QStringLiteral("Rotor not found. ") + QString::number(bearing) +
               QStringLiteral(" degrees.");
    else if (shift == ShiftMask::Ctrl)
        text = QStringLiteral("Rotor not found. ") + QString::number(LongPathHeading(bearing)) +
               QStringLiteral(" degrees LP.");
    else if (shift == ShiftMask::Alt)
        text = QStringLiteral("Rotor not found.  STOP");
    if (!text.isEmpty() && m_w.messageBox)
        m_w.messageBox(text, QMessageBox::Information, QMessageBox::Ok);
}

qint16 RadioControl::HandleGlobalKey(qint16 &keyCode, qint16 shift)
{
    if (keyCode == 0)
        return 0;
    if (keyCode == VK::Escape) {
        sendEscape();
        if (voicePurge)
            voicePurge();
        return 0;
    }
    if (shift == ShiftMask::Alt && QByteArrayView("AEFHRTW").contains(char(keyCode))) {
        keyCode = 0;
        return 0;
    }
    qint16 result = 1;
    const qint16 f10 = VK::function(10), f9 = VK::function(9), f11 = VK::function(11);
    if (keyCode == f10 && shift == ShiftMask::Alt) {
        changeMessageSpeed(true);
        keyCode = 0;
    } else if (keyCode == f10) {
        SendCWMacro(10, shift);
        result = 0;
    } else if (keyCode == f9 && shift == ShiftMask::Alt) {
        changeMessageSpeed(false);
        keyCode = 0;
    } else if (keyCode == f11) {
        rotorTowardsFocus(shift, result);
    } else if (keyCode == VK::letter('K') &&
               (shift == ShiftMask::Ctrl || shift == ShiftMask::Alt)) {
        m_w.OpenMorseCode();
    } else if (keyCode == VK::letter('E') && shift == ShiftMask::Ctrl) {
        m_g.OpenCwMacrosPage = true;
        m_w.opener().open(QStringLiteral("frmOptions"));
    } else if (keyCode == VK::letter('O') && shift == ShiftMask::Ctrl) {
        m_w.opener().open(QStringLiteral("Form25"));
    } else if (keyCode == VK::letter('N') && shift == ShiftMask::Ctrl) {
        m_w.opener().open(QStringLiteral("Form24"));
    } else if (keyCode == VK::letter('M') && shift == ShiftMask::Ctrl) {
        if (runMixW)
            runMixW();
    } else if (keyCode == VK::letter('P') && shift == ShiftMask::Ctrl) {
        m_w.opener().open(QStringLiteral("Form74"));
    } else if (keyCode == VK::letter('I') && shift == ShiftMask::Ctrl) {
        m_w.opener().open(QStringLiteral("Form49"));
    } else if (keyCode == VK::letter('T') && shift == ShiftMask::Ctrl) {
        if (m_w.hooks.speakTime)
            m_w.hooks.speakTime();
        keyCode = 0;
    } else if (keyCode == VK::letter('T') && shift == (ShiftMask::Ctrl | ShiftMask::Shift)) {
        if (QClipboard *clip = QGuiApplication::clipboard(); clip && m_w.hooks.speakQueued)
            m_w.hooks.speakQueued(clip->text());
        keyCode = 0;
    } else if (keyCode == VK::letter('S') && shift == ShiftMask::Ctrl) {
        if (sendSpot)
            sendSpot();
        result = 0;
    } else if (keyCode == VK::F12 && shift == ShiftMask::Shift) {
        m_w.OpenSpectrum();
    } else if (keyCode == VK::F12 && shift == ShiftMask::Ctrl) {
        m_w.OpenBasicLog();
    } else if (keyCode == VK::F12 && shift == ShiftMask::Alt) {
        m_w.opener().open(QStringLiteral("Form95"));
    } else if (keyCode == VK::F1 && (shift == ShiftMask::None || shift == ShiftMask::Shift)) {
        // While F1 is the help key, its release after the page opened sends nothing.
        if (!m_g.HelpIsF1)
            m_w.SendStoredMessageF1(shift);
        keyCode = 0;
    }
    return result;
}

bool RadioControl::keyPressed(const QKeyEvent &event)
{
    const VirtualKey vk = ToVirtualKey(event);
    if (vk.code == 0)
        return false;
    if (HandleSplitKey(vk.code, vk.shift) == 0)
        return true;
    qint16 code = vk.code;
    return HandleFunctionKey(code, vk.shift) == 0;
}

bool RadioControl::keyReleased(const QKeyEvent &event)
{
    const VirtualKey vk = ToVirtualKey(event);
    qint16 code = vk.code;
    if (code == 0)
        return false;
    const qint16 result = HandleGlobalKey(code, vk.shift);
    return result == 0 || code == 0;
}

// The main window's message items carry F1 to F9 (F1 only while it is not
// the help key, and with Shift).
bool RadioControl::messageItemKey(const QKeyEvent &event)
{
    const VirtualKey vk = ToVirtualKey(event);
    if (vk.code < VK::F1 || vk.code > VK::function(9) || vk.shift > ShiftMask::Shift)
        return false;
    if (vk.code == VK::F1 && vk.shift == 0 && m_g.HelpIsF1)
        return false;
    qint16 code = vk.code;
    HandleMessageKey(code, vk.shift);
    return true;
}

bool RadioControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() || event->type() == QEvent::KeyPress) {
            const bool press = event->type() == QEvent::KeyPress;
            bool used = press ? keyPressed(*key) : keyReleased(*key);
            if (!used && press && watched == &m_w)
                used = messageItemKey(*key);
            if (used)
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- Antennas and rotor by band ---

qint16 RadioControl::InitRadioRotorAntennas(const QString &band)
{
    AntennaRotorState &a = m_g.Antennas;
    a.RotorNumber = 0;
    a.RotorStopBearing = 0;
    a.RxAntennaDescription.clear();
    a.TxAntennaDescription.clear();
    DatabaseConnection antennas(m_g.AntennasDb);
    if (!antennas.ok()) {
        a.CurrentRotorCode = 0;
        return 0;
    }
    QSqlQuery q(antennas.db());
    const QString bandSql =
        QStringLiteral("SELECT Preferred FROM bands WHERE Band = ? COLLATE NOCASE");
    const qint16 rx = firstRow(q, bandSql, AntennaBandKey(band, QLatin1Char('R')))
                          ? qint16(q.value(0).toInt())
                          : 0;
    const qint16 tx = firstRow(q, bandSql, AntennaBandKey(band, QLatin1Char('T')))
                          ? qint16(q.value(0).toInt())
                          : 0;
    const QString antennaSql =
        QStringLiteral("SELECT Rotor, \"Offset\", Description FROM antennas WHERE Number = ?");
    if (rx > 0) {
        if (firstRow(q, antennaSql, rx)) {
            DebugTrace(QStringLiteral("RX Ant init: current rotor # is ") + q.value(0).toString());
            a.RotorNumber = qint16(q.value(0).toInt());
            a.AntennaOffset = qint16(q.value(1).toInt());
            a.RxAntennaDescription = describe(q.value(2));
        } else if (firstRow(q, antennaSql, tx)) {
            DebugTrace(QStringLiteral("TX Ant init: current rotor # is ") + q.value(0).toString());
            a.RotorNumber = qint16(q.value(0).toInt());
            a.AntennaOffset = qint16(q.value(1).toInt());
            a.TxAntennaDescription = describe(q.value(2));
        }
        DebugTrace(QStringLiteral("Rotor init: pRotorEnabled = ") +
                   (m_g.pRotorEnabled ? QStringLiteral("True") : QStringLiteral("False")));
        if (a.RotorNumber > 0) {
            m_g.pRotorEnabled = true;
            const qint16 k = a.RotorNumber;
            if (!firstRow(q,
                          QStringLiteral("SELECT Description, StopBearing FROM rotors "
                                         "WHERE Number = ?"),
                          k)) {
                DebugTrace(QStringLiteral("Rotor init failed: %1 not found").arg(k));
                // No rotor of an earlier band may be turned in its place.
                a.CurrentRotorCode = 0;
            } else {
                const QString description = q.value(0).toString();
                a.RotorStopBearing = qint16(q.value(1).toInt());
                DebugTrace(QStringLiteral("Rotor init: current # is %1").arg(k));
                DebugTrace(QStringLiteral("Rotor init: current desc is ") + description);
                if (k >= 1 && k <= 4) {
                    const size_t i = size_t(k - 1);
                    a.CurrentRotorCode = a.RotorCodes[i];
                    auto initialise = [&] {
                        a.CurrentRotorCode =
                            m_rig ? answer(m_rig->RotorInit(description), "RotorInit").value_or(0)
                                  : 0;
                        a.RotorCodes[i] = a.CurrentRotorCode;
                        a.RotorReady[i] = a.CurrentRotorCode != 0;
                    };
                    auto fail = [&] {
                        a.CurrentRotorCode = 0;
                        a.RotorCodes[i] = 0;
                        a.RotorReady[i] = false;
                    };
                    if (a.RotorReady[i]) {
                        SetRotorPort(k);
                    } else if (description == QLatin1String("ARSWIN")) {
                        if (m_rig &&
                            answer(m_rig->IsARSWINOpen(), "IsARSWINOpen").value_or(false)) {
                            initialise();
                        } else {
                            if (m_w.messageBox)
                                m_w.messageBox(QStringLiteral("ARSWIN is not running."),
                                               QMessageBox::Warning, QMessageBox::Ok);
                            fail();
                        }
                    } else if (SetRotorPort(k)) {
                        initialise();
                    } else {
                        fail();
                    }
                } else {
                    a.CurrentRotorCode = 0; // only rotors 1 to 4 exist
                }
                if (a.CurrentRotorCode > 0 && m_rig) {
                    const QString position =
                        answer(m_rig->GetRotorPosition(a.CurrentRotorCode), "GetRotorPosition")
                            .value_or(QString());
                    a.PendingMapBearing = qint16(720 + std::nearbyint(LeadingNumber(position)));
                }
            }
        } else {
            a.CurrentRotorCode = 0;
        }
    }
    if (tx > 0 && firstRow(q, antennaSql, tx))
        a.TxAntennaDescription = describe(q.value(2));
    return a.RotorNumber;
}

} // namespace velorin::radio
