#include "main/mainwindow/maintick.h"

#include "main/core/frequency.h"
#include "main/core/internetstate.h"
#include "main/core/rigrequests.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/openwindows.h"
#include "main/mainwindow/startuphooks.h"
#include "main/mainwindow/statusbar.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <chrono>

namespace velorin {

namespace {

// The rig catalogue's manufacturer of the radios another program drives
// (OmniRig): they have no port of their own to wait for.
constexpr qint16 kOmniRigManufacturer = 10;

// The "nowindows" switch holds the windows of the last run back for this
// run only: the operator's setting stays as stored.
bool ReopensWindows(const Globals &g)
{
    return g.OpenWindowsOnStart && !g.NoWindows;
}

// What the control that has the focus holds, as a listener would want it
// read: a box's text, a list's choice, a check box's state.
QString ActiveControlValue(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (const auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    if (const auto *sb = qobject_cast<const QAbstractSpinBox *>(w))
        return sb->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && b->isCheckable())
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

} // namespace

QString FrequencyPaneText(RadioFrequency frequency, bool splitOn, RadioFrequency split,
                          const QString &mode, int style)
{
    const QString f = FormatFrequency(frequency, style);
    const QString gap = QStringLiteral("     ");
    if (splitOn && split > 0) {
        const QString offsetText = SplitOffsetText(frequency, split);
        return QStringLiteral("A = ") + f + gap + QStringLiteral("B = ") +
               FormatFrequency(split, style) + gap + QStringLiteral("O = ") + offsetText + gap +
               QStringLiteral("M = ") + mode.toUpper();
    }
    if (splitOn)
        return QStringLiteral("A = ") + f;
    return QStringLiteral("A = ") + f + gap + QStringLiteral("M = ") + mode.toUpper();
}

QDateTime TickClock::now() const
{
    return CurrentLocalDateTime();
}

qint64 TickClock::epochSecond() const
{
    return QDateTime::currentSecsSinceEpoch();
}

qint64 TickClock::monotonicSeconds() const
{
    return MainTick::SteadySeconds();
}

MainTick::MainTick(Globals &g, InternetState &internet, MainStatusBar &bar,
                   const StartupHooks &hooks, std::unique_ptr<MainTickLinks> links)
    : m_g(g), m_internet(internet), m_bar(bar), m_hooks(hooks), m_links(std::move(links)),
      m_clock(std::make_unique<TickClock>())
{
    Q_ASSERT(m_links);
    m_g.SpotList->setLastUpdate(m_clock->now());
    s.LastBackupOffer = m_clock->now();
}

std::unique_ptr<MainTickLinks> MainTick::replaceLinks(std::unique_ptr<MainTickLinks> links)
{
    Q_ASSERT(links);
    std::swap(m_links, links);
    return links;
}

void MainTick::setClock(std::unique_ptr<TickClock> clock)
{
    Q_ASSERT(clock);
    m_clock = std::move(clock);
}

QString MainTick::setting(const QString &key, const QString &def) const
{
    const SettingsStore *store = m_g.Settings.get();
    if (!store)
        return def;
    if (store != m_settingStore || store->revision() != m_settingRevision) {
        m_settingCache.clear();
        m_settingStore = store;
        m_settingRevision = store->revision();
    }
    const QString cacheKey = key + QChar(0) + def;
    auto it = m_settingCache.constFind(cacheKey);
    if (it == m_settingCache.cend())
        it = m_settingCache.insert(cacheKey, StoredSetting(*store, key, def));
    return *it;
}

qint32 MainTick::logPreferred() const
{
    return StoredLogPreferred(setting(QStringLiteral("LogPreferred"), QStringLiteral("1")));
}

qint64 MainTick::SteadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void MainTick::Timer1_Timer()
{
    // While the program closes the tick does nothing; the event loop goes on
    // delivering what the closing waits for.
    if (m_g.ShuttingDown)
        return;
    if (s.bNoTimer)
        return;
    // A step that asks the operator (the backup offer) waits for the answer;
    // the tick does nothing behind it meanwhile.
    if (m_inTick)
        return;
    const QScopedValueRollback<bool> inTick(m_inTick, true);
    if (m_g.Rig().sRigModel == QLatin1String("fldigi"))
        m_hooks.frame->pollFldigi();
    try {
        MainTickBody();
    } catch (const std::exception &e) {
        DebugTrace(QStringLiteral("Timer1: ") + QString::fromLocal8Bit(e.what()));
    }
}

bool MainTick::startStepWaiting() const
{
    if (m_g.ShuttingDown || s.bNoTimer || !s.bWasActivated || m_g.SettingsDialogOpen ||
        m_g.DevicePromptOpen || m_g.bExpressSetupOpen || m_g.SpotList->hold())
        return false;
    if (!s.bServersConfirmed)
        return s.bRigOK && s.bTNCOK && s.bWebOK;
    return m_g.StationReady &&
           (s.bStartupPending || (s.ReopenPending && ReopensWindows(m_g) && !s.bWindowLoading));
}

void MainTick::radioStep(RadioTickStep step)
{
    m_hooks.radio->radioTick(step);
}

void MainTick::MainTickBody()
{
    // The express set-up owns radio A while it is open, from either opener:
    // no set-up is retried on its port behind it.
    if (!s.bWasActivated || m_g.SettingsDialogOpen || m_g.DevicePromptOpen || m_g.bExpressSetupOpen)
        return;
    m_hooks.servers->followStationLocation();
    radioStep(RadioTickStep::NewDXFocus);
    radioStep(RadioTickStep::CwHoldStart);
    bandSpotterFocus();
    radioStep(RadioTickStep::CwHoldRelease);
    if (m_g.SpotList->hold()) {
        DebugTrace(QStringLiteral("RemoteHoldB is true"));
        return;
    }
    if (expressSetupStep())
        return;
    deferredOpens();
    if (++s.commandStateTicks >= 10) {
        s.commandStateTicks = 0;
        emit refreshCommandStates();
    }
    spokenSteps();
    s.bRemote = m_g.Rig().sRigModel == QLatin1String("Velorin VP");
    radioPane();
    frequencyPane();
    if (m_g.SpotList->hold())
        return;
    if (m_clock->epochSecond() != s.vLastSecond && m_g.StationReady)
        clockStep(m_clock->now());
    if (s.bStartLogEdit) {
        s.bStartLogEdit = false;
        emit openWindow(PreferredLogOpener(logPreferred()));
    }
    // A failed request's offline mark lasts until here.
    m_internet.setOffline(!m_internet.online());
    if (m_internet.online()) {
        m_bar.setPanePicture(MainStatusBar::Net, PanePicture::On);
        m_bar.setPaneText(MainStatusBar::Net, QStringLiteral("Net OK"));
    } else {
        m_bar.setPanePicture(MainStatusBar::Net, PanePicture::Off);
        m_bar.setPaneText(MainStatusBar::Net, QStringLiteral("Net Waiting..."));
    }
    radioConfirmation();
    packetNodeStep();
    // The station settings changed a callbook source or drive.
    if (m_g.CallbookChanged) {
        m_g.CallbookChanged = false;
        m_hooks.servers->initPellum();
    }
    startupCompletion();
    if (s.ReopenPending && m_g.StationReady && ReopensWindows(m_g) && !s.bWindowLoading) {
        if (m_links->reopenStep())
            return;
        QApplication::restoreOverrideCursor();
        s.ReopenPending = false;
    }
    // A failing station step still lets the rotor and the label designer
    // have their turn.
    try {
        serversConfirmed();
        focusCallStep();
    } catch (const std::exception &e) {
        DebugTrace(QStringLiteral("Timer1: ") + QString::fromLocal8Bit(e.what()));
    }
    radioStep(RadioTickStep::Rotor);
    // Labels on a Dymo printer are not laid out by the label designer.
    if (m_g.Report.LabelDesignerLoaded() && m_g.Reports.LabelSheetSize() == 2)
        emit closeLabelDesigner();
}

void MainTick::radioConfirmation()
{
    if (!m_g.StationReady)
        return;
    const auto is = [](const QString &value, const char *word) {
        return value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    const QString &iface = m_g.Rig().sRigModel;
    const QString &port = m_g.Rig().sRigPort;
    if (!is(iface, "none") && s.bRigOKPending && !is(port, "none")) {
        s.bRigOKPending = false;
        m_bar.setPaneText(MainStatusBar::Radio, QStringLiteral("Rig ") + m_g.Rig().sRadioLetter +
                                                    QStringLiteral(" Online"));
        m_hooks.radio->radioConfirmed();
        m_bar.setPanePicture(MainStatusBar::Radio, PanePicture::On);
    } else if (!is(iface, "none") && !is(iface, "omni-rig 1") && !is(iface, "kwm380") &&
               !is(iface, "pegasus") && !is(iface, "fldigi") && m_g.StationReady &&
               is(port, "none")) {
        m_bar.setPaneText(MainStatusBar::Radio, QStringLiteral("Check Rig Port"));
    }
}

void MainTick::startupCompletion()
{
    if (!s.bStartupPending || !m_g.StationReady)
        return;
    m_links->closeSplash();
    QApplication::restoreOverrideCursor();
    if (ReopensWindows(m_g))
        QApplication::setOverrideCursor(Qt::WaitCursor);
    s.bStartupPending = false;
    s.ReopenPending = true;
}

void MainTick::dialUpDone()
{
    m_g.StationReady = true;
}

// Every server has answered (a missing one counts as answered, so the
// station still comes ready without it).
void MainTick::serversConfirmed()
{
    if (s.bServersConfirmed || !s.bRigOK || !s.bTNCOK || !s.bWebOK)
        return;
    s.bServersConfirmed = true;
    m_g.StationReady = true;
    if (m_g.ConnectOnStart) {
        // The web server works as online while the dial-up is tried.
        emit webConnectionStatus(true);
        m_hooks.servers->connectToInternet({});
    }
    m_hooks.radio->setSignalMeterOn(m_g.Rig().bSignalMeterOn);
    DebugTrace(QStringLiteral("S-meter turned on from timer."));
}

// A new focus call: the caption names it and its entity, the radio
// server's links have it, and DX Atlas shows it when it is showing.
void MainTick::focusCallStep()
{
    const QString call = m_g.focus().call();
    if (call == s.sLastFocusCall || call.contains(QLatin1Char('*')) || call.size() < 3)
        return;
    m_hooks.frame->updateMainCaption();
    s.sLastFocusCall = call;
    m_hooks.frame->setRigDXCall(call);
    m_hooks.frame->followFocusOnDXAtlas(call);
}

// Once the packet-node server has answered, its port opens unless a radio
// uses the same port; then the node's port is let go with a word.
void MainTick::packetNodeStep()
{
    const QString port = m_g.TNCPort.port();
    if (!m_tncPortPending || !m_g.StationReady || port.isEmpty() ||
        port.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return;
    m_tncPortPending = false;
    QStringList conflicts;
    for (int i = 0; i < 3; ++i)
        if (m_g.Rigs[i].RigPort == port)
            conflicts << QString(QChar(u'A' + i));
    if (conflicts.isEmpty()) {
        m_hooks.cluster->setUpTncPort();
        DebugTrace(QStringLiteral("TNC initialized: ") + m_g.TNCModel + QStringLiteral(" on ") +
                   port);
        return;
    }
    m_links->closeSplash();
    for (const QString &letter : conflicts) {
        const QString text = QStringLiteral("TNC on port ") + port +
                             QStringLiteral(" disconnected due to port conflict with radio ") +
                             letter + QLatin1Char('.');
        m_hooks.speech->speakDialog(text, true, false);
        m_links->warn(text);
    }
    m_g.TNCPort.release();
}

// The wheel and direct tuning follow the band spotter while it is the
// window the operator works in.
void MainTick::bandSpotterFocus()
{
    if (m_g.BandSpotters.state() < 1) {
        m_g.BandSpotters.setActive(false);
        return;
    }
    const QString form = m_links->activeFormName();
    m_g.BandSpotters.setActive(form == QLatin1String("Form62") || form == QLatin1String("Form79"));
}

bool MainTick::rigStatusSpoken() const
{
    return m_g.Sound.speechAvailable() && m_g.SpeakControl.contains(QLatin1String("|rs|"));
}

void MainTick::speak(const QString &text)
{
    m_hooks.speech->speakQueued(text);
}

void MainTick::spokenSteps()
{
    if (m_g.SpeakControl.contains(QLatin1String("|awc|"))) {
        const QString caption = m_links->activeCaption();
        if (caption != s.sLastActiveCaption) {
            s.sLastActiveCaption = caption;
            m_hooks.speech->speakActiveWindow(caption);
        }
        // Then what the control with the focus holds, when it changed.
        const QString value = ActiveControlValue(QApplication::focusWidget());
        if (value != s.sLastActiveValue) {
            s.sLastActiveValue = value;
            speak(value);
        }
    }
    if (m_g.Sound.speechAvailable() && m_g.Rig().sRigModel != s.sLastSpokenRig) {
        s.sLastSpokenRig = m_g.Rig().sRigModel;
        m_hooks.speech->speakCurrentRig();
    }
}

// The settings' part of the express set-up's condition, read again only
// when the store has changed.
bool MainTick::expressSettingsAllow() const
{
    const SettingsStore *store = m_g.Settings.get();
    if (!store)
        return false;
    if (m_express && m_express->store == store && m_express->revision == store->revision())
        return m_express->allow;
    // Read as the start-up reads it: a stored "true", "1" or "-1" is on as well.
    auto on = [this](const char *key) {
        return SettingToBool(setting(QString::fromLatin1(key), QStringLiteral("False")))
            .value_or(false);
    };
    auto noRig = [this](const char *key) {
        return setting(QString::fromLatin1(key), QStringLiteral("none")) == QLatin1String("none");
    };
    const bool allow = !on("ExpressSetupOff") && noRig("CurrentRigA") && noRig("CurrentRigB") &&
                       noRig("CurrentRigC");
    m_express = ExpressSettings{store, store->revision(), allow};
    return allow;
}

bool MainTick::expressSetupStep()
{
    // Not while the program closes: a modal window then would hold the exit.
    // The settings are read only once the program's own state lets it run.
    if (m_g.ShuttingDown || s.bExpressDone || !m_g.StationReady || !s.bRigOKPending ||
        m_g.Rig().sRigModel != QLatin1String("none") || !expressSettingsAllow())
        return false;
    s.bExpressDone = true;
    // The window is modal; its closing comes back here later.
    // The wizard's own rule: help unless it was cancelled ("Set Up Later").
    m_hooks.radio->expressSetup([this](bool cancelled) {
        if (!cancelled)
            emit showHelp(QLatin1String(kOverviewTopic));
    });
    return true;
}

void MainTick::deferredOpens()
{
    struct Item
    {
        State::Request *request;
        const char *opener;
    };
    const Item items[] = {{&s.bOpenMap, "OpenMap"},
                          {&s.bOpenRTTY, "OpenRTTY"},
                          {&s.bOpenTuner, "OpenTuner"},
                          {&s.bOpenLog, nullptr},
                          {&s.bOpenInstant, "OpenInstantWebPage"},
                          {&s.bOpenDXSM, "OpenSpotManager"}};
    if (s.bRunMixW.pending) {
        s.bRunMixW.pending = false;
        emit runMixW();
    }
    for (const Item &i : items) {
        if (!i.request->pending)
            continue;
        if (i.request == &s.bOpenDXSM)
            DebugTrace(QStringLiteral("Open DXSM count: ") + QString::number(i.request->ticks));
        if (++i.request->ticks > 2) {
            i.request->pending = false;
            i.request->ticks = 0;
            // A request by command opens the basic log only while it is
            // preferred (0); the open dialogs' log editing asks for exactly
            // 1 instead.
            const char *opener = i.opener              ? i.opener
                                 : logPreferred() != 0 ? "OpenAdvancedLog"
                                                       : "OpenBasicLog";
            emit openWindow(QString::fromLatin1(opener));
        }
    }
}

void MainTick::radioPane()
{
    const QString iface = m_g.Rig().sRigModel;
    const QString letter = m_g.Rig().sRadioLetter;
    const QString paneText = m_bar.paneText(MainStatusBar::Radio);
    if (iface == QLatin1String("fldigi") && s.bFldigiSilent) {
        const QString silent = QStringLiteral("Rig ") + letter + QStringLiteral(": fldigi silent");
        if (paneText != silent) {
            m_bar.setPanePicture(MainStatusBar::Radio, PanePicture::Off);
            m_bar.setPaneText(MainStatusBar::Radio, silent);
        }
        return;
    }
    if (iface != QLatin1String("none") && m_g.Rig().bRadioOK && m_g.StationReady) {
        s.vRigIdleCount = 0;
        // The server polls the radio while nothing else holds the port
        // (the FCC data conversion pauses it); asked only on a change.
        m_hooks.radio->setRadioPolling(m_g.RadioServer->pollingOn());
        if (m_g.RadioServer->pollingOn()) {
            m_hooks.radio->askRigMode();
            if (iface.toLower() == QLatin1String("none")) {
                if (!paneText.contains(QStringLiteral("Not Selected"))) {
                    m_bar.setPanePicture(MainStatusBar::Radio, PanePicture::Off);
                    m_bar.setPaneText(MainStatusBar::Radio, QStringLiteral("Rig Not Selected"));
                }
                return;
            }
            QString name = s.bRemote ? QStringLiteral("Remote ") + letter
                                     : setting(QStringLiteral("RigName") + letter);
            if (name.isEmpty())
                name = letter;
            if (!paneText.contains(name + QStringLiteral(" Online"))) {
                m_bar.setPanePicture(MainStatusBar::Radio, PanePicture::On);
                m_bar.setPaneText(MainStatusBar::Radio,
                                  QStringLiteral("Rig ") + name + QStringLiteral(" Online"));
            }
        } else {
            m_bar.setPanePicture(MainStatusBar::Radio, PanePicture::Off);
            m_bar.setPaneText(MainStatusBar::Radio, QStringLiteral("Radio Pause"));
        }
        return;
    }
    if (s.bRadioIniting || m_rigSetUpQueued)
        return;
    if (const CurrentRadio &r = m_g.Rig(); r.lPendingFrequency > 0) {
        RigRequests &rig = m_hooks.radio->rigRequests();
        rig.frequencyKnown(r.lPendingFrequency);
        rig.splitKnown(r.lPendingSplit);
    }
    const QString lowIface = iface.toLower();
    const bool due =
        (lowIface != QLatin1String("none") && m_clock->monotonicSeconds() > s.lRigRetryAt &&
         m_g.Rig().sRigPort.toLower() != QLatin1String("none") && !m_g.RigRetryStopped) ||
        m_g.Rig().iRigManufacturer == kOmniRigManufacturer || iface == QLatin1String("KWM380") ||
        iface == QLatin1String("Pegasus") || iface == QLatin1String("fldigi");
    if (due) {
        startRigSetUp();
        return;
    }
    if (lowIface == QLatin1String("none")) {
        if (paneText != QLatin1String("Rig not selected")) {
            // CW from the Morse window keys without a radio: the server
            // has the station's call and CW speeds once.
            m_hooks.radio->passCwSettings();
            m_bar.setPaneText(MainStatusBar::Radio, QStringLiteral("Rig not selected"));
            m_bar.setPanePicture(MainStatusBar::Radio, PanePicture::Off);
        }
    } else if (++s.vRigIdleCount > 50) {
        s.vRigIdleCount = 0;
        m_hooks.radio->rigNotResponding();
    }
    armRigRetry();
}

void MainTick::startRigSetUp()
{
    // The set-up waits on the radio server: the window paints and takes
    // input in a turn of the event loop before it, and in another before
    // its result is shown. Nothing runs a loop of its own here.
    s.bRadioIniting = true;
    m_rigSetUpQueued = true;
    QMetaObject::invokeMethod(
        &m_steps,
        [this] {
            if (m_g.ShuttingDown) {
                m_rigSetUpQueued = false;
                s.bRadioIniting = false;
                return;
            }
            const QString iface = m_g.Rig().sRigModel;
            const QString letter = m_g.Rig().sRadioLetter;
            DebugTrace(QStringLiteral("Timer Setuprig executed."));
            const int result = m_hooks.radio->setUpRig();
            QMetaObject::invokeMethod(
                &m_steps,
                [this, iface, letter, result] {
                    m_rigSetUpQueued = false;
                    s.bRadioIniting = false;
                    if (!m_g.ShuttingDown)
                        rigSetUpDone(iface, letter, result);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void MainTick::rigSetUpDone(const QString &iface, const QString &letter, int result)
{
    if (iface != QLatin1String("fldigi") && result != 1) {
        s.bRigFault = true;
        m_hooks.radio->rigRequests().radioAnswers(false);
        s.lRigRetryAt = m_clock->monotonicSeconds() + m_g.RadioRetryDelay;
        m_bar.setPanePicture(MainStatusBar::Radio, PanePicture::Off);
        m_bar.setPaneText(MainStatusBar::Radio,
                          QStringLiteral("Rig ") + letter + QStringLiteral(" Waiting"));
        if (rigStatusSpoken())
            speak(QStringLiteral("rig waiting"));
        s.vRigIdleCount = 0;
        if (++s.vRigRetryCount > 5) {
            s.vRigRetryCount = 0;
            m_hooks.radio->rigNotResponding();
        }
    } else {
        s.bRigFault = false;
        m_g.StationReady = true;
        static const char *const selfConfirming[] = {"KWM380",     "fldigi",  "Ham Radio Deluxe",
                                                     "Omni-Rig 1", "Pegasus", "Omni-Rig 2"};
        for (const char *name : selfConfirming)
            if (iface == QLatin1String(name))
                m_hooks.radio->rigRequests().radioAnswers(true);
        m_bar.setPaneText(MainStatusBar::Radio,
                          QStringLiteral("Rig ") + letter + QStringLiteral(" Waiting"));
        if (rigStatusSpoken())
            speak(QStringLiteral("rig ") + letter + QStringLiteral(" on line"));
        m_hooks.radio->setPassiveCwPitch();
        m_bar.setPanePicture(MainStatusBar::Radio, PanePicture::On);
    }
    armRigRetry();
}

// The next regular set-up comes only after the retry delay.
void MainTick::armRigRetry()
{
    if (!s.bRigFault) {
        s.bRigFault = true;
        s.lRigRetryAt = m_clock->monotonicSeconds() + m_g.RadioRetryDelay;
    }
}

void MainTick::frequencyPane()
{
    // With no radio the Tuner's dial is no radio's frequency: the pane keeps
    // saying that no radio reports one.
    if (m_g.Rig().lFrequency <= 0 || m_g.Rig().sRigModel == QLatin1String("none"))
        return;
    const CurrentRadio &r = m_g.Rig();
    if (m_g.SpeakControl.contains(QLatin1String("|rs|")) &&
        (r.lFrequency != s.lLastSpokenFreq ||
         (r.bSplitOn && r.lSplitFrequency != s.lLastSpokenSplit))) {
        s.lLastSpokenFreq = r.lFrequency;
        s.lLastSpokenSplit = r.lSplitFrequency;
        m_hooks.speech->speakRigFrequency();
    }
    const QString text = m_bar.paneText(MainStatusBar::Frequency);
    if (!text.contains(QStringLiteral("A =")) && !text.contains(QStringLiteral("Waiting")) &&
        text != QLatin1String("Ready")) {
        m_bar.setPanePicture(MainStatusBar::Frequency, PanePicture::Off);
        return;
    }
    FrequencyPane now{r.lFrequency, r.bSplitOn,          r.lSplitFrequency,
                      r.sMode,      m_g.FrequencyFormat, {}};
    if (now.sameSource(m_frequencyPane) && text == m_frequencyPane.text &&
        m_bar.panePicture(MainStatusBar::Frequency) == PanePicture::On)
        return;
    now.text = FrequencyPaneText(now.frequency, now.splitOn, now.split, now.mode, now.style);
    m_bar.setPaneText(MainStatusBar::Frequency, now.text);
    m_bar.setPanePicture(MainStatusBar::Frequency, PanePicture::On);
    m_frequencyPane = std::move(now);
}

void MainTick::clockStep(const QDateTime &t)
{
    s.vLastSecond = t.toSecsSinceEpoch();
    // Daylight saving that begins or ends while we run moves the local
    // offset: take the time-zone data again, or UTC (and every contact
    // stamped with it) would be an hour off until the next start.
    const int offset = t.offsetFromUtc();
    if (s.lastUtcOffsetSeconds && *s.lastUtcOffsetSeconds != offset) {
        if (!m_hooks.databases->updateTimeData())
            m_g.TimeZone.useOffset(offset / 3600.0);
    }
    s.lastUtcOffsetSeconds = offset;
    // The clock's values and pane texts change once a minute: within one
    // they are taken from the last second.
    const ClockPanes::Key key{s.vLastSecond / 60, offset, m_g.UseLocalTime};
    if (!m_clockPanes || m_clockPanes->key != key) {
        UpdateUtcTime(m_g, t);
        const QString month = QLocale::c().monthName(m_g.UtcMonth, QLocale::ShortFormat);
        // The program's values, as the settings windows and the log window's
        // commands leave them (the settings file follows at the exit).
        const QString date =
            m_g.UseLocalTime ? t.time().toString(QStringLiteral("hhmm")) + QStringLiteral(" LOC")
                             : (QString::number(m_g.UtcDay) + QLatin1Char(' ') + month).toUpper();
        m_clockPanes = ClockPanes{key, m_g.UtcTimeText + QStringLiteral(" UTC"), date};
    }
    m_bar.setPaneText(MainStatusBar::Time, m_clockPanes->time);
    m_bar.setPaneText(MainStatusBar::Date, m_clockPanes->date);
    const QDateTime utc = t.toUTC();
    // Station web site status: in QSO only every fourth second.
    if (m_g.VelorinLive && !m_g.ForceOrlimb) {
        const int sec = utc.time().second();
        bool post = true;
        if (m_internet.liveStatus() == 4) {
            if (sec < 2)
                s.lLastFlashSecond = 0;
            post = sec - s.lLastFlashSecond > 3;
            if (post)
                s.lLastFlashSecond = sec;
        }
        if (post && !s.bRemote)
            m_hooks.web->sendFlash();
    } else if (m_g.ForceOrlimb) {
        m_hooks.web->sendOrlimb();
    }
    // The propagation line every eight hours.
    if (t.time().hour() % 8 == 0) {
        if (!s.bPropagationShown) {
            s.bPropagationShown = true;
            m_hooks.web->updatePropagationText();
        }
    } else {
        s.bPropagationShown = false;
    }
    // Time announcements.
    const QString &speakControl = m_g.SpeakControl;
    const bool halfHours = speakControl.contains(QStringLiteral("|ohh|"));
    const bool hours = halfHours || speakControl.contains(QStringLiteral("|h|"));
    const int minute = utc.time().minute();
    if (halfHours && minute == 30) {
        if (!s.bSpokeHalfHour)
            m_hooks.speech->speakTime();
        s.bSpokeHalfHour = true;
    } else {
        s.bSpokeHalfHour = false;
    }
    if (hours && minute == 0) {
        if (!s.bSpokeHour)
            m_hooks.speech->speakTime();
        s.bSpokeHour = true;
    } else {
        s.bSpokeHour = false;
    }
    // Web-spot poll.
    // More minutes than the interval: 7 minutes and a second is due, not only 8.
    const qint64 interval = m_g.WebClusterUpdateIntervalMins;
    if (m_g.SpotList->lastUpdate().secsTo(t) > interval * 60) {
        if (m_g.SpotList->windowHold()) {
            m_g.SpotList->setLastUpdate(t);
        } else {
            if (m_g.AutoWebUpdate || m_g.AutoSendoraUpdate)
                m_g.SpotList->setLastUpdate(t);
            m_g.SpotList->tellSpotsDue();
        }
    }
    // Hourly backup offer.
    if (m_g.BackupAutoType == 1 && (!m_g.BackupWhenChanges || m_g.Log.changedSinceBackup()) &&
        s.LastBackupOffer.secsTo(t) > 3600) {
        s.LastBackupOffer = t;
        if (m_hooks.offerLogbookBackup)
            m_hooks.offerLogbookBackup();
        m_g.Log.backupOffered();
    }
}

} // namespace velorin
