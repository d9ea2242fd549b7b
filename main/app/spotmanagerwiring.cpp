/*
 * Connects the spot manager window to the running program in both directions. WireSpotManager
 * registers a creator with the window opener; when it runs, it builds a new Form6 and hands it a
 * StationSpotManagerServices, whose adapters pass the form's requests on to the radio, the
 * callsign control, the web and packet servers and the main window. Requests towards the form look
 * up the loaded windows by form name at that moment and keep no pointer to them. Slow answers come
 * back through callbacks. The main window, station services and globals are held by reference, so
 * they must outlive the windows and hooks made here.
 */
#include "main/app/spotmanagerwiring.h"
#include "main/website/voip/voiplink.h"

#include "calldata/entity/geometry.h"
#include "calldata/entity/suntimes.h"
#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/sendemail.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logwindow/logwindowopener.h"
#include "main/logwindow/notepad/notepad.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/virtualkeys.h"
#include "main/radio/webconnector.h"
#include "main/radio/windowconnectors.h"
#include "main/spots/manager/distancetospotter.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/spotterdistancedata.h"
#include "main/spots/notifyrules/notifyrules.h"
#include "main/spots/ruleeditor/ruleeditor.h"
#include "main/spots/ruleeditor/spotdialoghooks.h"
#include "main/spots/rules/optionflags.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/sendspot.h"
#include "main/spots/spotintake.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace velorin {

namespace {

using spots::manager::Form6;

// The spot manager loaded as that form (Form6 inside, Form76 outside).
Form6 *LoadedSpotManager(MDIForm1 *w, const QString &form)
{
    // The opener may give the form itself or a window that merely contains it, so the cast is
    // tried first and the child search second. The result is null when nothing is loaded under
    // that name.
    QWidget *host = w->opener().loadedForm(form);
    auto *manager = qobject_cast<Form6 *>(host);
    if (!manager && host)
        manager = host->findChild<Form6 *>();
    return manager;
}

// Each loaded spot manager, inside the frame or outside it.
void ForEachSpotManager(MDIForm1 *w, const std::function<void(Form6 &)> &action)
{
    // Form6 is visited before Form76, and the action runs for both if both are loaded.
    // CurrentSpotForNotepad relies on this order: the window inside the frame gets the first say.
    for (const char *form : {"Form6", "Form76"})
        if (Form6 *manager = LoadedSpotManager(w, QLatin1String(form)))
            action(*manager);
}

} // namespace

void MoveSpotManagerGrids(MDIForm1 &window, int move)
{
    // The move code goes to the form unchanged; with no spot manager loaded the call does nothing.
    ForEachSpotManager(&window, [move](Form6 &m) { m.moveSelection(move); });
}

std::optional<QStringList> CurrentSpotForNotepad(MDIForm1 &window)
{
    // Stays nullopt until a loaded manager with a selected row fills it, so "no spot" differs from
    // a spot whose fields are empty.
    std::optional<QStringList> out;
    ForEachSpotManager(&window, [&out](Form6 &m) {
        // The loop over the managers cannot be broken off from inside the action, so once one has
        // answered the later ones return here. A negative row means that grid has no current spot.
        if (out || m.currentRow() < 0)
            return;
        QStringList values;
        // The order is part of the result: the caller gets a plain list and can tell the values
        // apart only by position, call first and date last.
        for (const char *field : {"dx", "freqstr", "note", "webtime", "webdate"})
            values << m.currentField(QLatin1String(field));
        out = values;
    });
    // Either nullopt or exactly five values, since the list is assigned only after its loop has
    // finished.
    return out;
}

namespace {

// A sun time of decimal hours as "6:30"; "not found" for a day without it.
QString SunText(const QString &decimalHours)
{
    // The conversion serves only as a test; the text itself goes on to SunTimeText. So "6.5"
    // passes and becomes "6:30", while an empty text fails and becomes "not found".
    bool number = false;
    decimalHours.toDouble(&number);
    return number ? SunTimeText(decimalHours) : QStringLiteral("not found");
}

// The callsign control's answers by name, as the header and panel ask them.
class PellumCallbook final : public Form6::Callbook
{
public:
    explicit PellumCallbook(calldata::PellumControl *pellum) : m_p(pellum) {}

    QString text(const QString &call, const QString &what) override
    {
        // The pointer is null when no control was given or when it has since been destroyed; both
        // read as an empty answer.
        if (!m_p)
            return {};
        using Getter = QString (calldata::PellumControl::*)(const QString &);
        // Built once, on the first question, and shared by all later ones. The keys are matched
        // exactly, including case, and must equal the names the form asks with; a new name needs
        // an entry here or it reads as empty.
        static const QHash<QString, Getter> getters = {
            {QStringLiteral("BearingToDX"), &calldata::PellumControl::GetBearingToDX},
            {QStringLiteral("PrefixBearingToDX"), &calldata::PellumControl::GetPrefixBearingToDX},
            {QStringLiteral("QuickPrefixContinent"),
             &calldata::PellumControl::GetQuickPrefixContinent},
            {QStringLiteral("QuickPrefixCQZone"), &calldata::PellumControl::GetQuickPrefixCQZone},
            {QStringLiteral("QuickPrefixITUZone"), &calldata::PellumControl::GetQuickPrefixITUZone},
            {QStringLiteral("QuickPrefixCountry"), &calldata::PellumControl::GetQuickPrefixCountry},
            {QStringLiteral("FullName"), &calldata::PellumControl::GetFullName},
            {QStringLiteral("Street"), &calldata::PellumControl::GetStreet},
            {QStringLiteral("City"), &calldata::PellumControl::GetCity},
            {QStringLiteral("State"), &calldata::PellumControl::GetState},
            {QStringLiteral("Country"), &calldata::PellumControl::GetCountry},
            {QStringLiteral("Photo"), &calldata::PellumControl::GetPhoto},
            {QStringLiteral("Biography"), &calldata::PellumControl::GetBiography}};
        // An unknown name gives a null member pointer, which the next line turns into an empty
        // text instead of a call.
        const Getter g = getters.value(what);
        return g ? (m_p.data()->*g)(call) : QString();
    }
    double hoursOffset(const QString &call) override
    {
        // Text that is not a number converts to 0, so an unknown offset cannot be told from a true
        // offset of zero hours.
        return m_p ? m_p->GetPrefixHoursOffset(call).toDouble() : 0.0;
    }
    bool ambiguous(const QString &call) override
    {
        return m_p && m_p->GetIsAmbiguousPrefix(call) > 0;
    }
    void sunTimesLater(const QString &call,
                       std::function<void(const QString &rise, const QString &set)> done) override
    {
        // Without a control the callback still runs, at once and with two empty texts, so the
        // caller is not left waiting. Empty means no place to reckon from, as against "not found"
        // for a place without that sun time.
        if (!m_p) {
            done({}, {});
            return;
        }
        // The later answer holds its own guarded pointer and not this object, because the window
        // and its callbook may be closed before the look-up ends. If the control itself has gone
        // by then, done is not called.
        const QPointer<calldata::PellumControl> p = m_p;
        auto answer = [p, call, done] {
            if (!p)
                return;
            // The station's place from its look-up, else its entity's; never none.
            if (p->GetDXLatitude(call).toDouble() != 0 || p->GetDXLongitude(call).toDouble() != 0) {
                // One coordinate other than zero is enough to count as a place: latitude 0 with
                // longitude -78 comes here, and only 0 with 0 falls through to the entity's
                // position.
                done(SunText(p->GetSunrise(call)), SunText(p->GetSunset(call)));
                return;
            }
            // Second choice: the position that goes with the call's prefix, reckoned here because
            // the control's own sunrise and sunset are used only with a looked-up position.
            const double lat = p->GetQuickPrefixLatitude(call).toDouble();
            const double lon = p->GetQuickPrefixLongitude(call).toDouble();
            if (lat == 0 && lon == 0) {
                done({}, {});
                return;
            }
            // This path works in whole hours and whole degrees, so an offset of 5.5 hours loses
            // its half hour and the times are approximate. The day is the computer's local date,
            // not the date at the station.
            const calldata::SunTimes t = calldata::CalcSunriseSunset(
                QDate::currentDate(),
                int(calldata::RoundHalfEven(p->GetPrefixHoursOffset(call).toDouble())),
                int(calldata::RoundHalfEven(lat)), int(calldata::RoundHalfEven(lon)));
            const auto text = [](const std::optional<double> &hours) {
                // A missing time becomes an empty text, which SunText reports as "not found"; rise
                // and set are judged separately, so one may be missing without the other.
                return SunText(hours ? calldata::PlainNumberText(*hours) : QString());
            };
            done(text(t.sunrise), text(t.sunset));
        };
        // With an answer at hand, done runs before this method returns; otherwise it runs when the
        // look-up calls back. The caller must be ready for both orders.
        if (m_p->AnswersAtOnce(call))
            answer();
        else
            m_p->LookupLater(call, true, answer);
    }

private:
    // Guarded, so it turns null by itself if the control is destroyed while the window is still
    // open.
    const QPointer<calldata::PellumControl> m_p;
};

// The radio control and its server as the spot manager tunes and turns
// them; without a radio nothing is sent and the keys pass on.
class StationRadio final : public Form6::Radio
{
public:
    explicit StationRadio(radio::RadioControl *radio) : m_rc(radio) {}

    void setFrequencyDirect(qint32 f) override
    {
        // Direct tuning goes through the radio control, whereas the split, dual receive and rotor
        // commands below go to its server and need that to be present as well.
        if (m_rc)
            m_rc->SetFrequencyDirect(f);
    }
    void setSplitFrequencyDirect(qint32 f) override
    {
        if (m_rc)
            m_rc->SetSplitFrequencyDirect(f);
    }
    void setSplitFreq(qint32 f, bool only, bool off) override
    {
        if (TavrixProxy *rig = server())
            rig->SetSplitFreq(f, only, off);
    }
    void copyAtoB() override
    {
        if (TavrixProxy *rig = server())
            rig->CopyAtoB();
    }
    void setRxDual(const QString &onOff) override
    {
        if (TavrixProxy *rig = server())
            rig->SetRxDual(onOff);
    }
    void endSplitFreq() override
    {
        if (TavrixProxy *rig = server())
            rig->EndSplitFreq();
    }
    bool checkForDualRx() override { return m_rc && m_rc->CheckForDualRX() != 0; }
    qint16 initRadioRotorAntennas(const QString &band) override
    {
        // Without a radio the answer is 0, the same value the control itself could return.
        return m_rc ? m_rc->InitRadioRotorAntennas(band) : qint16(0);
    }
    bool turnRotor(qint16 rotor, qint16 azimuth) override
    {
        TavrixProxy *rig = server();
        if (rig)
            rig->SetRotorAzimuth(rotor, azimuth);
        // True says only that there was a server to take the command, not that the rotor has
        // turned or even that the command succeeded.
        return rig != nullptr;
    }
    void setTrackRotor(bool track) override
    {
        if (TavrixProxy *rig = server())
            rig->SetTrackRotor(track);
    }
    void stopRotor(qint16 rotor) override
    {
        if (TavrixProxy *rig = server())
            rig->SetRotorStop(rotor);
    }
    qint16 handleSplitKey(qint16 key, qint16 shift) override
    {
        // The three key handlers answer 1 without a radio, which lets the key carry on to its
        // normal use. The two that take the key by reference then leave it unchanged.
        return m_rc ? m_rc->HandleSplitKey(key, shift) : qint16(1);
    }
    qint16 handleFunctionKey(qint16 &key, qint16 shift) override
    {
        return m_rc ? m_rc->HandleFunctionKey(key, shift) : qint16(1);
    }
    qint16 handleGlobalKey(qint16 &key, qint16 shift) override
    {
        return m_rc ? m_rc->HandleGlobalKey(key, shift) : qint16(1);
    }

private:
    // Fetched anew for each command and not stored, so the callers follow whatever server the
    // radio control has now and check for null each time.
    TavrixProxy *server() const { return m_rc ? m_rc->server() : nullptr; }

    const QPointer<radio::RadioControl> m_rc;
};

// The Notify Rules window's services in the program: the rule editor, the
// rule engine, the spot managers open, the settings and the mail.
class StationNotifyRuleServices final : public spots::notifyrules::Form10::Services
{
public:
    StationNotifyRuleServices(MDIForm1 &window, StationServices &services, Globals &g)
        : m_w(window), m_services(services), m_g(g)
    {}

    bool openRuleEditor(QWidget *parent, const spots::ruleeditor::RuleToEdit &rule) override
    {
        // The editor is modal, so this returns only after it closes. True means the operator
        // accepted the rule; any other way of closing gives false.
        spots::ruleeditor::Form11 editor(m_g, m_g.SpotListDb, rule, parent);
        return editor.exec() == QDialog::Accepted;
    }
    void stopRulePass() override
    {
        // The engine is looked up on each call, because the station may run without one; the
        // request is then dropped.
        if (m_services.ruleEngine)
            m_services.ruleEngine->cancel();
    }
    void reloadActiveRules() override
    {
        if (m_services.ruleEngine)
            m_services.ruleEngine->loadActiveRules();
    }
    void applyRules() override
    {
        // Reruns the rules through each loaded spot manager and not through the engine directly,
        // so nothing happens when no spot manager is loaded.
        ForEachSpotManager(&m_w, [](Form6 &m) { m.RerunSpotRules(); });
    }
    void spotsQueriedNow() override
    {
        // The stamp is in UTC; a local time here would shift the last update by the computer's
        // offset from UTC.
        if (m_services.spotIntake)
            m_services.spotIntake->setLastSpotUpdate(QDateTime::currentDateTimeUtc());
    }
    void storeChoice() override
    {
        // Saves just these two settings. A failed save is traced and not shown to the operator;
        // with no settings store nothing is saved and nothing traced.
        if (m_g.Settings && !SaveGlobalSettingKeys(*m_g.Settings, m_g,
                                                   {QStringLiteral("CurrentRuleProfile"),
                                                    QStringLiteral("SpotNotify")}))
            DebugTrace(QStringLiteral("The notify rule profile could not be stored"));
    }
    void sendEmail(const QString &subject, const QString &body, const QString &attachment,
                   std::function<void(const QString &)> done) override
    {
        // The callback is moved into the handler, so it lives until the outcome arrives, and gets
        // only the outcome's result text.
        SendEmail(QString(), subject, body, attachment,
                  MailSettingsFromStore(m_g.MailHost, m_g.MailMyAddress), qApp,
                  [done = std::move(done)](const MailOutcome &o) { done(o.result); });
    }
    spots::notifyrules::Form10::Prompts &prompts() override { return m_prompts; }
    QString profileFolder() override { return {}; }

private:
    MDIForm1 &m_w;
    StationServices &m_services;
    Globals &m_g;
    // Held by value because prompts() returns a reference to it; that reference is good only as
    // long as this object.
    spots::notifyrules::Form10::Prompts m_prompts; // Qt's dialogs
};

// The Notify Rules window over the spot manager; spots are held while it is open.
void OpenNotifyRules(MDIForm1 *w, StationServices *services, Globals &g)
{
    // No window is active while another program has the focus, so the main window stands in as the
    // parent.
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : w;
    // The dialog owns its services, and both end with this function. As exec() runs its own event
    // loop, timers and server answers still arrive while the window is open.
    spots::notifyrules::Form10 dialog(
        g, std::make_unique<StationNotifyRuleServices>(*w, *services, g), parent);
    dialog.exec();
}

// The spotter dialog's look-ups through the callsign control.
spots::SpotterLocating SpotterLocator(calldata::PellumControl *pellum)
{
    QPointer<calldata::PellumControl> p(pellum);
    // Only a guarded pointer is captured, so the function may be kept longer than the control
    // lives. Once the control is gone the answer comes at once with a default location, so callers
    // get a reply in that case too.
    return [p](const QString &call, spots::SpotterAnswer answer) {
        if (p)
            spots::manager::LocateSpotterLater(*p, call, std::move(answer));
        else
            answer(spots::SpotterLocation{});
    };
}

// The rule editor opens the spot manager's value dialogs; each opens on the
// value it is handed and returns the answer it leaves.
void WireRuleEditorDialogs(Globals &g)
{
    using Dialog = spots::ruleeditor::SpotValueDialogs::Dialog;
    // Turns a dialog that edits a string in place into a function that takes and returns one. The
    // answer starts as a copy of the value, so a dialog that leaves it untouched, as on a cancel
    // without changes, gives back what it was handed.
    auto answering = [](auto show) -> Dialog {
        return [show](QWidget *parent, const QString &value) {
            QString answer = value;
            show(parent, answer);
            return answer;
        };
    };
    // A reference to the rule editor's own set of hooks, so the assignments below take effect
    // there; wiring again simply replaces them.
    spots::ruleeditor::SpotValueDialogs &d = spots::ruleeditor::RuleEditorSpotDialogs();
    d.priority = answering([](QWidget *parent, QString &answer) {
        spots::manager::Form56 dialog(answer, parent);
        dialog.exec();
    });
    d.mode = answering([](QWidget *parent, QString &answer) {
        spots::manager::Form67 dialog(answer, parent);
        dialog.exec();
    });
    // The globals are captured by reference and the tooltip choice is read on each opening, so a
    // change of that setting counts from the next dialog on.
    d.band = answering([&g](QWidget *parent, QString &answer) {
        spots::manager::Form72 dialog(answer, g.DisplayToolTips, parent);
        dialog.exec();
    });
    d.distance = answering([&g](QWidget *parent, QString &answer) {
        spots::manager::Form73 dialog(g, answer, parent);
        dialog.exec();
        // This dialog's result is taken from carry() after it closes, replacing whatever the
        // string holds; the other three leave theirs in the string they were given.
        answer = dialog.carry();
    });
}

// The spot manager's services in the program: the station's servers, the
// callsign control, the main window's boxes, hooks and windows.
class StationSpotManagerServices final : public Form6::Services
{
public:
    // The servers, intake, rule engine and callsign control are taken once, when the window is
    // created, so one started later is seen only by a window opened after that. The tracker and
    // the state of the phone link are asked for on each call instead.
    StationSpotManagerServices(MDIForm1 &window, StationServices &services, Globals &g,
                               QString programFolder)
        : m_w(window), m_services(services), m_g(g), m_programFolder(std::move(programFolder)),
          m_radio(services.radio), m_callbook(services.Pellum),
          m_hasCallbook(services.Pellum != nullptr), m_pellum(services.Pellum),
          m_web(WebServer(services)), m_tnc(PacketNodeServer(services)),
          m_locate(SpotterLocator(services.Pellum)), m_intake(services.spotIntake.get()),
          m_rules(services.ruleEngine.get())
    {}

    spots::SpotIntake *intake() override { return m_intake; }
    spots::RuleEngine *rules() override { return m_rules; }
    Form6::Radio &radio() override { return m_radio; }
    // Whether there is a callbook is settled at construction. If the control is destroyed later,
    // the callbook is still handed out but answers with empty texts.
    Form6::Callbook *callbook() override { return m_hasCallbook ? &m_callbook : nullptr; }
    void webOperations(bool enable) override
    {
        if (!m_web)
            return;
        if (enable)
            m_web->EnableWebOperation();
        else
            m_web->CancelWebOperation();
    }
    void sendSpot(qint16 destinations) override
    {
        // A new set of services is made for each spot, so it goes out through the servers and
        // rules of that moment and not those from when the window opened.
        spots::SendSpot(m_g, false, 0, SendSpotServicesFor(m_services, m_g), destinations);
    }
    void speak(const QString &text) override { m_w.hooks.speech->speakQueued(text); }
    void speakDialog(const QString &prompt) override
    {
        m_w.hooks.speech->speakDialog(prompt, true, false);
    }
    void voicePurge() override { m_w.hooks.speech->voicePurge(); }
    // The main window's DX alert pop-up: one at a time, closing by itself.
    void popMessage(const QString &text) override { m_w.hooks.frame->popMessage(text); }
    void cleanUpSpots() override { m_w.hooks.web->cleanUpSpots(); }
    void openNotifyRules() override { OpenNotifyRules(&m_w, &m_services, m_g); }
    void moveOutside() override
    {
        // The place is switched before the window is reopened, since that list decides whether the
        // spot manager belongs inside or outside the frame.
        ToggleWindowOutside(m_g, qint32(OutsideWindowToken::DXSpotManager));
        // After the command has returned: the opener closes this form.
        MDIForm1 *w = &m_w;
        // The timer captures the main window and not this object, which goes away with the form
        // being closed. Having the window as its context also drops the call if the main window is
        // gone first.
        QTimer::singleShot(0, w, [w] { w->OpenSpotManager(); });
    }
    void openEntityStatus() override { m_w.opener().open(QStringLiteral("Form49")); }
    void openInstantWeb() override { m_w.opener().open(QStringLiteral("OpenInstantWebPage")); }
    void openEntityEditor() override { m_w.opener().open(QStringLiteral("OpenEntityEditor")); }
    bool showDXAtlas(const QString &call, qint32 colour) override
    {
        return m_w.hooks.frame->showDXAtlas(call, colour);
    }
    spots::DXTrackerMeters *dxTracker() override
    {
        // The function may be unset and may itself return null, so a caller must expect no
        // tracker.
        return m_services.dxTracker ? m_services.dxTracker() : nullptr;
    }
    bool mainWindowInFront() override { return m_w.isActiveWindow(); }
    void telnetSend(const QString &text) override
    {
        if (m_web)
            m_web->TelnetSend(text);
    }
    void sendTextToTnc(const QString &text) override
    {
        if (m_tnc)
            m_tnc->SendTextToTNC(text);
    }
    // The packet server's readiness is read without waiting on the bus.
    void tncInitialized(std::function<void(bool)> answer) override
    {
        // Without a packet server the callback is not called at all, and the same goes for an
        // error reply below. A caller must treat silence as "not known" and not wait for it.
        if (!m_tnc)
            return;
        // Asks through the standard D-Bus properties interface because reading the property from
        // the proxy would block until the server replied.
        QDBusMessage get = QDBusMessage::createMethodCall(
            m_tnc->service(), m_tnc->path(), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << m_tnc->interface() << QStringLiteral("IsTNCInitialized");
        // Parent and context are the main window, so a reply can still arrive after the spot
        // manager has closed; the callback has to guard its own form.
        auto *watch = new QDBusPendingCallWatcher(m_tnc->connection().asyncCall(get), &m_w);
        QObject::connect(watch, &QDBusPendingCallWatcher::finished, &m_w,
                         [answer = std::move(answer)](QDBusPendingCallWatcher *call) {
                             const QDBusPendingReply<QDBusVariant> reply = *call;
                             if (!reply.isError())
                                 answer(reply.value().variant().toBool());
                             // Freed on success and error alike, and deferred because the watcher
                             // is still sending its signal here.
                             call->deleteLater();
                         });
    }
    // "Add Spot to Notepad": a Notepad not open is loaded unseen, so the
    // spot manager keeps the front and the focus.
    void appendToNotepad(const QString &line) override
    {
        Form74 *notepad = LoadedNotepad(m_w);
        // The Notepad is looked up again only after a successful hidden load. If it cannot be
        // loaded, the line is dropped without a message.
        if (!notepad && m_w.opener().loadHidden(QStringLiteral("Form74")))
            notepad = LoadedNotepad(m_w);
        if (notepad)
            notepad->appendToFirstPage(line);
    }
    // The site answers later; the station information shows then.
    void dxNewsLater(std::function<void(const QString &news)> done) override
    {
        // Unlike tncInitialized, this calls back even without the control, with empty news, so the
        // panel can finish its request.
        if (m_pellum)
            m_pellum->GetDXNewsLater(std::move(done));
        else
            done(QString());
    }
    void spotCommentsLater(const QString &call,
                           std::function<void(const QString &comments)> done) override
    {
        if (m_pellum)
            m_pellum->GetSpotCommentsLater(call, std::move(done));
        else
            done(QString());
    }
    // The web server asks the station site; the panel fills in later.
    void
    spotActivity(const QString &call,
                 std::function<void(const QString &records, const QString &failure)> done) override
    {
        // The second text carries the failure, and an empty one means success. Empty records with
        // an empty failure therefore mean that the server answered and had nothing to list.
        if (!m_web) {
            done(QString(), QStringLiteral("The web server is not running"));
            return;
        }
        auto *watch = new QDBusPendingCallWatcher(m_web->GetSpotActivity(call, 0), &m_w);
        QObject::connect(watch, &QDBusPendingCallWatcher::finished, &m_w,
                         [done = std::move(done)](QDBusPendingCallWatcher *call) {
                             const QDBusPendingReply<QString> reply = *call;
                             // An error reply passes on the bus error's message with no records,
                             // so the panel can show why it is empty.
                             if (reply.isValid())
                                 done(reply.value(), QString());
                             else
                                 done(QString(), reply.error().message());
                             call->deleteLater();
                         });
    }
    void locateSpotter(const QString &call, spots::SpotterAnswer answer) override
    {
        m_locate(call, std::move(answer));
    }
    void sendFlash() override { m_w.hooks.web->sendFlash(); }
    bool callPhone() override
    {
        auto *link = m_w.findChild<voip::VoipLink *>();
        const bool keyed = m_services.radio && m_services.radio->bPTT;
        // The phone is called only if a link exists, no voice connection is up, the transmitter is
        // not keyed and the feature is enabled. A missing radio counts as not keyed.
        if (!link || m_w.internet().voipConnected() || keyed || !m_g.Live.voipEnabled())
            return false;
        link->VoIPCallMobile();
        // True means the call was requested, not that the phone answered.
        return true;
    }
    void spotterHelp() override { m_w.ShowContextHelp(true); }
    void message(const QString &text) override
    {
        // The box function may be unset, in which case the text is dropped; the other message
        // methods keep the same rule.
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    }
    void warningNotice(const QString &text) override
    {
        if (m_w.noticeBox)
            m_w.noticeBox(text, QMessageBox::Warning);
    }
    void inform(const QString &text) override
    {
        // This box, notice and request differ from message only in the icon; none of them looks at
        // the button pressed.
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Information, QMessageBox::Ok);
    }
    void notice(const QString &text) override
    {
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::NoIcon, QMessageBox::Ok);
    }
    void request(const QString &text) override
    {
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Question, QMessageBox::Ok);
    }
    bool confirm(const QString &text) override
    {
        // Only an explicit OK confirms. Cancel, any other result and a missing box function all
        // count as a refusal, so an unattended question does not start the action.
        return m_w.messageBox &&
               m_w.messageBox(text, QMessageBox::Question,
                              int(QMessageBox::Ok | QMessageBox::Cancel)) == QMessageBox::Ok;
    }
    bool confirmYesNo(const QString &text) override
    {
        return m_w.messageBox &&
               m_w.messageBox(text, QMessageBox::Question,
                              int(QMessageBox::Yes | QMessageBox::No)) == QMessageBox::Yes;
    }
    // The side panels follow the window the outside-window list names.
    spots::manager::SidePanelHost *findHost() override
    {
        // Goes by the list and not by what is loaded, so the result is null while the named form
        // is not open, as can happen between the switch in moveOutside and the reopening.
        const bool outside = IsWindowOutside(m_g, qint32(OutsideWindowToken::DXSpotManager));
        return LoadedSpotManager(&m_w,
                                 outside ? QStringLiteral("Form76") : QStringLiteral("Form6"));
    }
    QTimer *clockBeat() override { return m_w.Timer1(); }
    QString programPath() override { return m_programFolder; }

private:
    MDIForm1 &m_w;
    StationServices &m_services;
    Globals &m_g;
    const QString m_programFolder;
    // The radio and callbook adapters are members because the form is given references and
    // pointers to them; they last as long as these services.
    StationRadio m_radio;
    PellumCallbook m_callbook;
    const bool m_hasCallbook;
    const QPointer<calldata::PellumControl> m_pellum;
    // Shared ownership keeps both server proxies alive while the window is open, even if the
    // station lets go of them.
    const std::shared_ptr<NimbrelProxy> m_web;
    const std::shared_ptr<DunmereProxy> m_tnc;
    const spots::SpotterLocating m_locate;
    // Not owned: the station services hold the intake and the engine, and must keep them until
    // this object is gone.
    spots::SpotIntake *const m_intake;
    spots::RuleEngine *const m_rules;
};

} // namespace

namespace {

// The spot manager windows open in the frame, and its dialogs.
class FormSpotManagerLinks final : public SpotManagerLinks
{
public:
    FormSpotManagerLinks(MDIForm1 &window, StationServices &s, Globals &g)
        : m_w(window), m_s(s), m_g(g)
    {}
    void stopSpotManagerWave() override
    {
        ForEachSpotManager(&m_w, [](Form6 &m) { m.StopWave(); });
    }
    // The main window's Spotter Distance command.
    bool spotDialogCommand(int id) override
    {
        // False tells the caller that the command was not taken here, so it can try elsewhere. The
        // handled command returns true however the dialog was closed.
        if (id != 1092)
            return false;
        MDIForm1 *w = &m_w;
        spots::manager::Dialog25::Services ds;
        ds.locate = SpotterLocator(m_s.Pellum);
        ds.help = [w] { w->ShowContextHelp(true); };
        // Checked after both hooks are filled and before the dialog uses them; a hook added later
        // has to be set above this line.
        CheckHooksSet(ds);
        spots::manager::Dialog25 dialog(m_g, ds, w);
        dialog.exec();
        return true;
    }
    bool restoreQuickFilter() override
    {
        // The mode filter is tried only if the band filter unpacked, and true needs both.
        return UnpackSpotBandFilter(m_g, m_s.quickFilter) &&
               UnpackSpotModeFilter(m_g, m_s.quickFilter);
    }
    void keepQuickFilter() override
    {
        // Stores the same two halves that restoreQuickFilter reads, in the station's shared filter
        // state, which is also handed to each new spot manager.
        PackSpotBandFilter(m_g, m_s.quickFilter);
        PackSpotModeFilter(m_g, m_s.quickFilter);
    }

private:
    MDIForm1 &m_w;
    StationServices &m_s;
    Globals &m_g;
};

} // namespace

void WireSpotManager(MDIForm1 &window, StationServices &s, Globals &g, const QString &programFolder)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    // The direct connection lowers the windows before the emitting code goes on, so whatever it
    // shows next is not covered by a later lowering. With the main window as context, the link
    // ends when that window is destroyed.
    QObject::connect(
        &s, &StationServices::spotManagerToBack, w,
        [w] {
            ForEachSpotManager(w, [](Form6 &m) {
                // The window around the form is lowered, not the form inside it; a form without
                // such a window is passed over.
                if (QWidget *frame = HostWindowOf(&m))
                    frame->lower();
            });
        },
        Qt::DirectConnection);
    WindowKind kind =
        NamedWindowKind(QStringLiteral("OpenSpotManager"), QStringLiteral("DX Spot Manager"),
                        QStringLiteral("Form6"), QStringLiteral("6"), QStringLiteral("Form76"));
    kind.placementKey = QStringLiteral("Spots");
    // Showing sets no system error here: the codes read 0, the texts none.
    kind.trace = {.requested = QStringLiteral("Open Spot Manager requested"),
                  .beforeShow = {QStringList{QStringLiteral("Form6.show is next line")},
                                 QStringList{QStringLiteral("Form 76 (DXSM) show")}},
                  .afterShow = {QStringList{QStringLiteral("Form6 attempted: err="),
                                            QStringLiteral("Form 6 (DXSM) DLL err: 0")},
                                QStringList{QStringLiteral("Form 76 (DXSM) DLL err: 0"),
                                            QStringLiteral("Form 76 (DXSM) err: ")}},
                  .failed = QStringLiteral("Open DXSM (%1) error: %2")};
    // QRect takes left, top, width and height, so the last two numbers are a size and not the far
    // corner.
    kind.defaultPlacement = QRect(2232, 1506, 9180, 5640);
    // Runs when the opener needs the window, not now, so the services are built from the station
    // as it is then. The folder is captured by value because the parameter is gone by that time;
    // the rest must still exist.
    kind.create = [w, services, &g, programFolder]() -> QWidget * {
        auto *manager = new Form6(
            g, services->quickFilter, w->alertQueues(), services->spotManager,
            std::make_unique<StationSpotManagerServices>(*w, *services, g, programFolder));
        // The flags name the two servers that the services use through m_web and m_tnc.
        radio::HoldServers(*manager, radio::SharedServer::Nimbrel | radio::SharedServer::Dunmere);
        return manager;
    };
    window.opener().registerWindow(kind);
    WireRuleEditorDialogs(g);
    // The main window owns these links, and setting them replaces earlier ones; they find the
    // loaded spot managers on each call, so they can be set before one is open.
    window.hooks.spotManager = std::make_unique<FormSpotManagerLinks>(window, s, g);
}

} // namespace velorin
