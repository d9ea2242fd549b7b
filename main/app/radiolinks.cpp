#include "main/app/radiolinks.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/spotmanagerwiring.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/config/radioconfigwiring.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/radiorules.h"
#include "main/spots/sendspot.h"
#include "main/website/phonelink/phonelink.h"
#include "main/website/voip/voiplink.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace velorin {

namespace {

// A linked program writes its time as "HH:MM" or "HHMM".
QString ContactTime(const QString &time)
{
    const QString t = time.trimmed();
    if (t.size() == 4 && !t.contains(QLatin1Char(':')))
        return t.left(2) + QLatin1Char(':') + t.mid(2);
    return t;
}

class ProgramRadioLinks final : public radio::RadioControlLinks
{
public:
    ProgramRadioLinks(MDIForm1 &window, StationServices &services, Globals &g)
        : m_w(window), m_s(services), m_g(g)
    {}

    std::optional<qint32> createLogRecord(const radio::LinkedLogRecord &rec) override
    {
        if (!m_s.createLogRecord)
            return 0;
        LogRecordRequest r;
        r.call = rec.call;
        r.txFrequencyHz = rec.txFrequencyHz;
        r.rxFrequencyHz = rec.rxFrequencyHz;
        r.split = rec.bandSource;
        r.mode = rec.mode;
        r.rstSent = rec.rstSent;
        r.rstReceived = rec.rstReceived;
        r.timeHhmm = ContactTime(rec.time);
        r.date = rec.date;
        r.name = rec.name;
        r.myCall = m_g.MyCall;
        r.comment = rec.comment;
        r.qth = rec.qth;
        r.county = rec.county;
        r.iota = rec.iota;
        return m_s.createLogRecord(r);
    }
    bool pushToPhone(const QString &text) override
    {
        phonelink::PhoneLink *link = enabledPhone();
        return link && link->Send(text);
    }
    // A phone still connected after the link was switched off in Program
    // Settings takes no reading, and its calibration keeps the last one.
    // Asked at every signal report, so the stored switch is read only while
    // a phone wants the reading.
    bool phoneMeterWanted() override
    {
        phonelink::PhoneLink *link = phone();
        return link && link->meterWanted() && enabledPhone();
    }
    void connectVoIP() override
    {
        if (voip::VoipLink *link = voipLink())
            link->ConnectVoIP();
    }
    bool voipLineBusy() override
    {
        voip::VoipLink *link = voipLink();
        return link && link->lineBusy();
    }
    void hangUpVoIP() override
    {
        if (voip::VoipLink *link = voipLink())
            link->hangUp();
    }
    void voicePurge() override { m_w.hooks.speech->voicePurge(); }
    void speakRigMode(const QString &mode) override { m_w.hooks.speech->speakRigMode(mode); }
    void speakBearing(qint16 bearing) override { m_w.hooks.speech->speakBearing(bearing); }
    // The radio server's telnet-link state shows in the pop-up.
    bool popStateMessage(const QString &text) override
    {
        if (IsUnwired(*m_w.hooks.frame))
            return false;
        m_w.hooks.frame->popStateMessage(text);
        return true;
    }
    std::optional<double> bearingToCall(const QString &call) override
    {
        if (!m_s.Pellum || call.isEmpty())
            return std::nullopt;
        const QString lat = m_s.Pellum->GetQuickPrefixLatitude(call);
        const QString lon = m_s.Pellum->GetQuickPrefixLongitude(call);
        bool ok = false;
        const double bearing =
            m_s.Pellum
                ->GetBearingFromLatLon(m_g.MyLatitude, m_g.MyLongitude, radio::LeadingNumber(lat),
                                       radio::LeadingNumber(lon))
                .toDouble(&ok);
        return ok ? std::optional<double>(bearing) : std::nullopt;
    }
    bool logWindowOpen() override { return LiveLogWindow(m_w) != nullptr; }
    void holdLogStart() override
    {
        if (Form23 *log = LiveLogWindow(m_w))
            log->timing().HoldStartForLinkedContact();
    }
    QString takeLogStart() override
    {
        Form23 *log = LiveLogWindow(m_w);
        return log ? log->timing().TakeHeldStart() : QString();
    }
    // The radio's telephone keys ask about the spot manager.
    bool spotManagerOpen() override { return m_s.spotManager.SpotManagerOpen(); }
    void moveSpotGrid(int move) override { MoveSpotManagerGrids(m_w, move); }
    void contextHelp() override { m_w.CWF1_Click(); }
    // Ctrl+S in any window: the own spot, asked for by the operator.
    void sendSpot() override { spots::SendSpot(m_g, false, 0, SendSpotServicesFor(m_s, m_g)); }
    // Ctrl+M takes the tick's road to MixW.
    void runMixW() override { emit m_w.tick().runMixW(); }
    bool rotorErrorPrompt() override
    {
        radio::config::PromptRotorError(*m_s.radio, m_w, m_g);
        return true;
    }
    // The CW hold release and the stored messages ask which window is
    // active; inside the frame that is the active child's caption.
    QString activeWindowCaption() override
    {
        QWidget *active = QApplication::activeWindow();
        if (active == &m_w) {
            QMdiSubWindow *sub = m_w.mdiArea()->activeSubWindow();
            return sub ? sub->windowTitle() : m_w.windowTitle();
        }
        return active ? active->windowTitle() : QString();
    }

private:
    // The links come up after the radio control, each once.
    phonelink::PhoneLink *phone()
    {
        if (!m_phone)
            m_phone = m_w.findChild<phonelink::PhoneLink *>();
        return m_phone;
    }
    // The phone link while it is enabled ("MobileEnabled" 1).
    phonelink::PhoneLink *enabledPhone()
    {
        if (!m_g.Settings || StoredWhole(*m_g.Settings, QStringLiteral("MobileEnabled"), 0) != 1)
            return nullptr;
        return phone();
    }
    voip::VoipLink *voipLink()
    {
        if (!m_voip)
            m_voip = m_w.findChild<voip::VoipLink *>();
        return m_voip;
    }

    MDIForm1 &m_w;
    StationServices &m_s;
    Globals &m_g;
    QPointer<phonelink::PhoneLink> m_phone;
    QPointer<voip::VoipLink> m_voip;
};

} // namespace

std::unique_ptr<radio::RadioControlLinks> StationRadioLinks(MDIForm1 &window,
                                                            StationServices &services, Globals &g)
{
    return std::make_unique<ProgramRadioLinks>(window, services, g);
}

} // namespace velorin
