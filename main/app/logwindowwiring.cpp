/*
 * Connects the log window, the Quick Log and the Notepad with the radio, speech, web, spot and
 * settings parts of the program. Three services classes implement the interfaces those windows
 * call and pass the calls on to the station services, the main window's hooks or the globals; the
 * Quick Log's class sends most of its calls through a log window services object of its own. The
 * functions at the end create these objects and give them to the caller. The objects hold
 * references, so the station services, the main window and the globals must outlive them.
 */
#include "main/app/logwindowwiring.h"

#include "main/app/qsoeditwiring.h"
#include "main/app/spotmanagerwiring.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/designers/qsl/qsldesignerwindow.h"
#include "main/logbook/export/grids/golistpicker.h"
#include "main/logbook/netlogrecord.h"
#include "main/logbookwindows/editor/editoropeners.h"
#include "main/logcompanions/findqso/findqso.h"
#include "main/logcompanions/logstyle/logstyleeditor.h"
#include "main/logcompanions/quicklog/quicklogservices.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/logwindow/logwindowservices.h"
#include "main/logwindow/notepad/notepad.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/sidebar/outsidesidebar.h"
#include "main/mainwindow/windowopener.h"
#include "main/panels/convertpanel.h"
#include "main/panels/idtimerpanel.h"
#include "main/radio/config/radiosettings.h"
#include "main/radio/radiocontrol.h"
#include "main/settings/selectentity.h"

#include <QApplication>
#include <QMessageBox>

namespace velorin {

namespace {

// The main window's own services are asked when used: their owners fill
// the hooks after this wiring, and a missing one leaves the call undone.
class StationLogWindowServices final : public LogWindowServices
{
public:
    StationLogWindowServices(StationServices &s, MDIForm1 &window, Globals &g)
        : m_s(s), m_w(window), m_g(g)
    {}

    // The window's own control: the Instant Web Page's Stop leaves its
    // look-ups and uploads going.
    calldata::PellumControl *pellum() override
    {
        // Made at the first use and then kept, so later look-ups meet the same control. It is
        // created with a null argument and owned by this object alone; callers must not delete it.
        if (!m_pellum)
            m_pellum.reset(m_s.windowCallsignControl(nullptr));
        return m_pellum.get();
    }
    InternetState &internet() override { return m_w.internet(); }
    bool showsBiography() override { return m_g.ShowBio; }
    // The same road as QSO Edit's look-up.
    QString goListManager(const QString &call) override
    {
        return PickGoListManager(*m_s.goList, call, QApplication::activeWindow());
    }

    // An ambiguous prefix: the operator picks the entity of the call being saved.
    int chooseEntity(const QString &, const QList<EntityCandidate> &candidates) override
    {
        QList<settings::Form55::Choice> choices;
        for (const EntityCandidate &c : candidates)
            choices.append({c.country, c.dxcc});
        // The dialog answers with an entity number, while the caller wants a place in
        // `candidates`. With candidates 110, 291 and 6, picking 291 returns 1; if two share a
        // number, the first is taken.
        const qint16 dxcc = settings::SelectEntity(choices, QApplication::activeWindow());
        for (qsizetype i = 0; i < candidates.size(); ++i)
            if (candidates.at(i).dxcc == dxcc)
                return int(i);
        // A number that matches no candidate falls back to the first one. With an empty list 0
        // points at nothing, so the caller has to bring at least one candidate.
        return 0;
    }
    // The frequency counts in steps of 100 Hz: 14.074 MHz is 140740.
    void sendSpot(bool takeFocus, qint32 frequency100Hz, qint16 destinations) override
    {
        spots::SendSpot(m_g, takeFocus, frequency100Hz, SendSpotServicesFor(m_s, m_g),
                        destinations);
    }
    void putNetLog(const NetLogRecord &r) override { m_w.hooks.web->putNetLog(r); }
    void setFrequencyDirect(qint32 frequency) override
    {
        // The radio is looked up at the moment of the call; without one the frequency is dropped
        // and nothing is reported.
        if (m_s.radio)
            m_s.radio->SetFrequencyDirect(frequency);
    }
    void dropParkedFrequency() override
    {
        if (m_s.radio)
            m_s.radio->DropParkedFrequency();
    }
    // The path is read at each call, so the refresh follows a change of the current log.
    void refreshLatestContacts() override { m_s.refreshLatestContacts(m_g.Log.path()); }
    void putTwitter(const QString &text) override { m_w.hooks.web->putTwitter(text, {}); }
    void offerBackup() override
    {
        // This hook may be unset, and then no backup is offered.
        if (m_w.hooks.offerLogbookBackup)
            m_w.hooks.offerLogbookBackup();
    }
    void sendFlash() override { m_w.hooks.web->sendFlash(); }
    // Only leaves a request with the main tick, so the log window is not closed and reopened in
    // the middle of its own call.
    void reopenWindow() override { m_w.tick().s.bOpenLog.pending = true; }
    void speak(const QString &text, bool purge) override
    {
        // The purge has to come before the queueing; the other way round it could take the new
        // text with it.
        if (purge)
            m_w.hooks.speech->voicePurge();
        m_w.hooks.speech->speakQueued(text);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        m_w.hooks.speech->speakDialog(text, escapeToClose, okToAccept);
    }
    bool openWindow(const QString &name, const QString &page) override;
    // The key goes by reference, so the radio control can change it for the caller. Without a
    // radio it stays as it is and the answer is 1.
    qint16 handleFunctionKey(qint16 &key, qint16 shift) override
    {
        return m_s.radio ? m_s.radio->HandleFunctionKey(key, shift) : qint16(1);
    }
    qint16 handleGlobalKey(qint16 &key, qint16 shift) override
    {
        return m_s.radio ? m_s.radio->HandleGlobalKey(key, shift) : qint16(1);
    }
    QWidget *makeSidePanel(int id) override;
    void showPhoto(const QImage &picture, bool open) override
    {
        ShowInPhotoViewer(m_w, picture, open);
    }
    // The outside side bar shows the panels of the log window that opens it.
    vlExternalSidebar *
    showOutsideSidebar(std::function<QWidget *(const QString &panel)> panels) override
    {
        // Has to be in place before open(), which may build the side bar and ask for panels at
        // once. A later caller's function replaces this one.
        m_s.createSidePanel = std::move(panels);
        const bool shown = m_w.opener().open(QStringLiteral("vlExternalSidebar"));
        QWidget *host = m_w.opener().loadedForm(QStringLiteral("vlExternalSidebar"));
        // An opened window is not enough: the side bar itself is searched for inside the host. The
        // result is null when the opening failed, the host is not loaded or it holds no side bar.
        return shown && host ? host->findChild<vlExternalSidebar *>() : nullptr;
    }
    // The side bar is closed by its name, so the pointer passed in is not used.
    void unloadOutsideSidebar(vlExternalSidebar *) override
    {
        m_w.opener().closeForm(QStringLiteral("vlExternalSidebar"));
    }

private:
    StationServices &m_s;
    MDIForm1 &m_w;
    Globals &m_g;
    std::unique_ptr<calldata::PellumControl> m_pellum;
};

// The ID Timer and Convert panels are the spot manager's, bound to this
// window; its panel frame closes them.
QWidget *StationLogWindowServices::makeSidePanel(int id)
{
    // The two calls capture the window and not this object, so a panel can outlive these services
    // as long as the main window stands.
    panels::PanelCalls calls;
    MDIForm1 *w = &m_w;
    calls.sendFlash = [w] { w->hooks.web->sendFlash(); };
    calls.alertTone = [w] { w->alertQueues().announceTone(); };
    CheckHooksSet(calls);
    // The panel is created without a parent, so the caller has to place it in a widget or delete
    // it. An id other than 411 and 410 gives null.
    if (id == 411)
        return new panels::IdTimerPanel(calls);
    if (id == 410)
        return new panels::ConvertPanel(calls);
    return nullptr;
}

// The log window's bars open the settings windows that exist.
bool StationLogWindowServices::openWindow(const QString &name, const QString &page)
{
    // The names are tried in order and the first match decides. True means the request was taken
    // up, which for some names does not tell whether a window came up.
    if (name == QLatin1String("QSOEdit"))
        return OpenQsoEditWindow(m_w, m_s, m_g);
    // Without the hook the name is not refused here but runs on through the tests below.
    if (name == QLatin1String("StationSettings") && m_w.hooks.stationSettings) {
        m_w.hooks.stationSettings(page);
        return true;
    }
    if (name == QLatin1String("RadioSettings")) {
        // The dialog opens on the page asked for, this once.
        radio::config::Form61::sShowThisPanel() = page;
        const bool opened = m_w.hooks.radio->radioCommand(CommandId::RadioSettings);
        // The page sits in a static that outlives this call. Left there, it would also steer the
        // next opening of the radio settings from elsewhere.
        radio::config::Form61::sShowThisPanel().clear();
        return opened;
    }
    if (name == QLatin1String("ProgramSettings")) {
        m_w.hooks.settings->programSettings(page);
        return true;
    }
    // Find QSO, modal over the log window in use (the child or its twin).
    if (name == QLatin1String("FindQSO")) {
        Form23 *log = LiveLogWindow(m_w);
        // Without a log window there is nothing to search over, and the answer is false.
        return log && findqso::ShowFindQso(m_g, *log);
    }
    // The log style editor and Save Log Style As, over the log window in use.
    if (Form23 *log = LiveLogWindow(m_w); log && ShowLogStyleWindow(name, m_g, *log))
        return true;
    // The names from here on are first offered to ShowLogStyleWindow when a log window is open.
    // They get this far because it answers false, so it must not claim one of them.
    if (name == QLatin1String("LogbookEditor")) {
        OpenLogbookEditor(m_w, m_g);
        return true;
    }
    // The prefix makes "OpenOpenLog" and "OpenNewLog", the names under which WireLogFiles
    // registers the two dialogs. They are modal, so open() runs the whole dialog before true is
    // returned.
    if (name == QLatin1String("OpenLog") || name == QLatin1String("NewLog")) {
        m_w.opener().open(QStringLiteral("Open") + name);
        return true;
    }
    // The card of the grid's current contact (its id in `page`).
    if (name == QLatin1String("QSLDesigner")) {
        Form23 *log = LiveLogWindow(m_w);
        // The call is taken from the grid's current row but the id from `page`, so both must mean
        // the same contact. Without a log window the call is empty, and a `page` that is no number
        // gives id 0.
        const QString call = log ? log->grid()
                                       ->model()
                                       .value(log->grid()->currentRow(), QStringLiteral("call"))
                                       .toString()
                                 : QString();
        return designers::qsl::RequestQslCard(m_w, call, page.toLongLong());
    }
    return false;
}

// The Quick Log reaches the program as the log window does; the split keys
// are its own.
class StationQuickLogServices final : public quicklog::QuickLogServices
{
public:
    // Builds a log window services object of its own, so the Quick Log also gets its own callsign
    // control and shares no look-up state with the log window.
    StationQuickLogServices(StationServices &s, MDIForm1 &window, Globals &g)
        : m_s(s), m_log(s, window, g)
    {}

    calldata::PellumControl *pellum() override { return m_log.pellum(); }
    int chooseEntity(const QString &call, const QList<EntityCandidate> &candidates) override
    {
        return m_log.chooseEntity(call, candidates);
    }
    void sendSpot(bool takeFocus, qint32 frequency100Hz, qint16 destinations) override
    {
        m_log.sendSpot(takeFocus, frequency100Hz, destinations);
    }
    void offerBackup() override { m_log.offerBackup(); }
    void refreshLatestContacts() override { m_log.refreshLatestContacts(); }
    // Takes the key by value, unlike the two handlers below, so the caller's key stays unchanged
    // whatever the radio does with it.
    qint16 handleSplitKey(qint16 key, qint16 shift) override
    {
        return m_s.radio ? m_s.radio->HandleSplitKey(key, shift) : qint16(1);
    }
    qint16 handleFunctionKey(qint16 &key, qint16 shift) override
    {
        return m_log.handleFunctionKey(key, shift);
    }
    qint16 handleGlobalKey(qint16 &key, qint16 shift) override
    {
        return m_log.handleGlobalKey(key, shift);
    }

private:
    StationServices &m_s;
    StationLogWindowServices m_log;
};

// The Notepad tunes the radio, reads the log window and the spot manager's
// current spot, and shares the radio control's keys.
class StationNotepadServices final : public NotepadServices
{
public:
    // The key handlers are taken once, from the radio control present now, while tuning asks for
    // the radio at each call. The radio control should therefore be in place before the Notepad's
    // services are made.
    StationNotepadServices(StationServices &s, MDIForm1 &window)
        : m_s(s), m_w(window), m_keys(radio::KeyHandlersOf(s.radio))
    {
        CheckHooksSet(m_keys);
    }

    void setFrequencyDirect(qint32 frequency) override
    {
        if (m_s.radio)
            m_s.radio->SetFrequencyDirect(frequency);
    }
    Form23 *logWindow() override { return LiveLogWindow(m_w); }
    std::optional<QStringList> currentSpot() override { return CurrentSpotForNotepad(m_w); }
    bool spotManagerOpen() override { return m_s.spotManager.SpotManagerOpen(); }
    void message(const QString &text) override
    {
        // Without a message box function the text is dropped. The button pressed is not passed
        // back.
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    }
    // Refers to a member, so it is valid only while this object lives.
    const radio::KeyHandlers &keys() override { return m_keys; }

private:
    StationServices &m_s;
    MDIForm1 &m_w;
    const radio::KeyHandlers m_keys;
};

} // namespace

std::unique_ptr<NotepadServices> ProgramNotepadServices(StationServices &s, MDIForm1 &window)
{
    return std::make_unique<StationNotepadServices>(s, window);
}

std::unique_ptr<quicklog::QuickLogServices> ProgramQuickLogServices(StationServices &s,
                                                                    MDIForm1 &window, Globals &g)
{
    return std::make_unique<StationQuickLogServices>(s, window, g);
}

// Each call makes a new object that belongs to the caller. Two log windows with services from here
// therefore have separate callsign controls but share the radio, the hooks and the side bar.
std::unique_ptr<LogWindowServices> ProgramLogWindowServices(StationServices &s, MDIForm1 &window,
                                                            Globals &g)
{
    return std::make_unique<StationLogWindowServices>(s, window, g);
}

} // namespace velorin
