#include "main/app/awardwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/awards/awards.h"
#include "main/awards/awardwindowservices.h"
#include "main/awards/compositeselection.h"
#include "main/awards/dxccaward.h"
#include "main/awards/dxccgrid.h"
#include "main/awards/dxccsummarywindow.h"
#include "main/awards/entitystatuswindow.h"
#include "main/awards/mapawardwindow.h"
#include "main/awards/wasawardwindow.h"
#include "main/awards/wasstatus.h"
#include "main/awards/wazsummary.h"
#include "main/core/conversions.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/activationwatch.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/links/awardforms.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/virtualkeys.h"
#include "main/settings/referencedata.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <limits>

namespace velorin {

namespace {

// What the award windows ask of the main window and the radio, one each.
struct AwardLinks
{
    MDIForm1 *w;
    Globals *g;
    StationServices *services;

    bool openUrl(const QUrl &url) const { return w->openUrl(url); }
    void message(const QString &text, int icon) const
    {
        if (w->messageBox)
            w->messageBox(text, icon, QMessageBox::Ok);
    }
    void inform(const QString &text) const { message(text, QMessageBox::Information); }
    // A key handed to one of the radio's key handlers when a radio is there;
    // true when it took the key.
    template <typename Handler> bool radioKey(Handler h, const QKeyEvent &key) const
    {
        radio::VirtualKey vk = radio::ToVirtualKey(key);
        return services->radio && vk.code != 0 && ((*services->radio).*h)(vk.code, vk.shift) == 0;
    }
    void showContacts(const awards::AwardContactsRequest &request) const
    {
        ShowAwardContacts(*w, *g, request);
    }
    // The log window on one call sign's contacts.
    void showCall(const QString &call) const
    {
        SetFocusCallSign(*g, call);
        w->opener().open(QStringLiteral("OpenAdvancedLog"));
    }
    // The look-up server; null while it is not there.
    calldata::PellumControl *pellum() const { return services->Pellum; }
};

// The DXCC Award's openers, keys, prefix look-up and composite dialog.
class MainForm70Services final : public awards::Form70Services
{
public:
    explicit MainForm70Services(const AwardLinks &l) : m_l(l) {}
    bool openWindow(const QString &opener) override { return m_l.w->opener().open(opener); }
    void dropLogTextQuery() override
    {
        if (Form23 *log = LiveLogWindow(*m_l.w))
            log->dropTextQuery();
    }
    void editEntity(const QString &prefix) override
    {
        settings::OpenEntityEditorOn(*m_l.w, prefix);
    }
    bool openUrl(const QUrl &url) override { return m_l.openUrl(url); }
    bool handleFunctionKey(const QKeyEvent &key) override
    {
        return m_l.radioKey(&radio::RadioControl::HandleFunctionKey, key);
    }
    QString quickDxccNumber(const QString &call) override
    {
        return m_l.pellum() ? m_l.pellum()->GetQuickPrefixDXCCNumber(call) : QString();
    }
    std::optional<QString> chooseCompositeAwards(const QString &current,
                                                 awards::AwardView view) override
    {
        const Globals &g = *m_l.g;
        awards::Form71 dialog(g.Log.path(), view, g.Log.logName(), current,
                              QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.sActiveAwards();
    }

private:
    const AwardLinks m_l;
};

// The main window's message boxes; OK while it has none.
class MainWindowPrompts final : public awards::AwardPrompts
{
public:
    explicit MainWindowPrompts(MDIForm1 &w) : m_w(w) {}
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons) override
    {
        return m_w.messageBox ? QMessageBox::StandardButton(m_w.messageBox(text, icon, buttons))
                              : QMessageBox::Ok;
    }

private:
    MDIForm1 &m_w;
};

// WAS Status: the prefix and callbook look-ups, the log window, the busy
// pointer.
class MainForm86Services final : public awards::Form86Services
{
public:
    explicit MainForm86Services(const AwardLinks &l) : m_l(l) {}
    QString quickDxccNumber(const QString &call) override
    {
        if (!m_l.pellum())
            return QString();
        m_l.pellum()->ClearQuickCheckCall();
        return m_l.pellum()->GetQuickPrefixDXCCNumber(call);
    }
    void callbookState(const QString &call,
                       std::function<void(const QString &state)> answer) override
    {
        calldata::PellumControl *pellum = m_l.pellum();
        if (!pellum) {
            answer(QString());
            return;
        }
        // A callbook on the web answers later; the state is read once it has.
        QPointer<calldata::PellumControl> guard(pellum);
        pellum->LookupLater(call, true, [guard, call, answer = std::move(answer)] {
            answer(guard ? guard->GetState(call) : QString());
        });
    }
    void showContacts(const awards::AwardContactsRequest &request) override
    {
        m_l.showContacts(request);
    }
    void inform(const QString &text) override { m_l.inform(text); }
    void busy(bool on) override
    {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    const AwardLinks m_l;
};

// WAS Award: the log window on a call, the filled forms, messages.
class MainForm87Services final : public awards::Form87Services
{
public:
    explicit MainForm87Services(const AwardLinks &l) : m_l(l) {}
    void displayContacts(const QString &call) override { m_l.showCall(call); }
    bool openUrl(const QUrl &url) override { return m_l.openUrl(url); }
    void message(const QString &text, int icon) override { m_l.message(text, icon); }

private:
    const AwardLinks m_l;
};

// WAZ Summary: the radio's keys and messages.
class MainForm90Services final : public awards::Form90Services
{
public:
    explicit MainForm90Services(const AwardLinks &l) : m_l(l) {}
    bool handleFunctionKey(const QKeyEvent &key) override
    {
        return m_l.radioKey(&radio::RadioControl::HandleFunctionKey, key);
    }
    void handleGlobalKey(const QKeyEvent &key) override
    {
        if (!key.isAutoRepeat()) // a held key comes up once
            m_l.radioKey(&radio::RadioControl::HandleGlobalKey, key);
    }
    void inform(const QString &text) override { m_l.inform(text); }

private:
    const AwardLinks m_l;
};

// The Entity Status window's look-ups, keys and log window; a missing
// look-up server answers no entity.
class MainForm49Services final : public awards::Form49Services
{
public:
    explicit MainForm49Services(const AwardLinks &l) : m_l(l) {}
    int quickPrefixDxcc(const QString &call) override
    {
        return m_l.pellum() ? number(m_l.pellum()->GetQuickPrefixDXCCNumber(call)) : 0;
    }
    QString quickPrefixCountry(const QString &call) override
    {
        return m_l.pellum() ? m_l.pellum()->GetQuickPrefixCountry(call) : QString();
    }
    int quickDxcc(const QString &call) override
    {
        return m_l.pellum() ? number(m_l.pellum()->GetQuickDXCCNumber(call)) : 0;
    }
    QString countryFromDxcc(int dxcc) override
    {
        // A stored number beyond the look-up's range is no entity's; cut to
        // 16 bits it would name another.
        const qint16 number = DxccOrNone(dxcc);
        if (!m_l.pellum() || number < 1)
            return {};
        return m_l.pellum()->GetCountryFromDXCC(number);
    }
    void clearQuickCheck() override
    {
        if (m_l.pellum())
            m_l.pellum()->ClearQuickCheckCall();
    }
    bool handleKeyDown(const QKeyEvent &key) override
    {
        return m_l.radioKey(&radio::RadioControl::HandleSplitKey, key) ||
               m_l.radioKey(&radio::RadioControl::HandleFunctionKey, key);
    }
    void handleKeyUp(const QKeyEvent &key) override
    {
        if (!key.isAutoRepeat()) // a held key comes up once
            m_l.radioKey(&radio::RadioControl::HandleGlobalKey, key);
    }
    void showContacts(const awards::AwardContactsRequest &request) override
    {
        MDIForm1 &w = *m_l.w;
        ShowAwardContacts(w, *m_l.g, request);
        QWidget *host = w.opener().loadedForm(QStringLiteral("Form23"));
        if (!host)
            host = w.opener().loadedForm(QStringLiteral("Form85"));
        // A contact still being stored keeps its call.
        if (Form23 *log = FormContent<Form23>(host); log && !log->entryHeldForSave())
            log->setBoxText(QStringLiteral("Calltext"), QString());
    }
    void inform(const QString &text) override { m_l.inform(text); }

private:
    static int number(const QString &text) { return text.trimmed().toInt(); }

    const AwardLinks m_l;
};

// The DXCC Summary's and the map windows' messages.
class MainAwardInform final : public awards::Form27Services, public awards::MapWindowServices
{
public:
    explicit MainAwardInform(const AwardLinks &l) : m_l(l) {}
    void inform(const QString &text) override { m_l.inform(text); }

private:
    const AwardLinks m_l;
};

// The DXCC Entity Status Grid: the log window and the Entity Editor.
class MainForm54Services final : public awards::Form54Services
{
public:
    explicit MainForm54Services(const AwardLinks &l) : m_l(l) {}
    void showContacts(const awards::AwardContactsRequest &request) override
    {
        m_l.showContacts(request);
    }
    void showCall(const QString &call, const QString &filter) override
    {
        ShowAwardCallContacts(*m_l.w, *m_l.g, call, filter);
    }
    void editEntity(const QString &prefix) override
    {
        settings::OpenEntityEditorOn(*m_l.w, prefix);
    }
    void inform(const QString &text) override { m_l.inform(text); }

private:
    const AwardLinks m_l;
};

// Each award window's services, over the main window and the station.
class MainAwardWindowServices final : public awards::AwardWindowServices
{
public:
    explicit MainAwardWindowServices(const AwardLinks &l) : m_l(l) {}
    Globals &globals() override { return *m_l.g; }
    LogViewState &logView() override { return m_l.w->logView(); }
    std::unique_ptr<awards::Form70Services> dxccAward() override
    {
        return std::make_unique<MainForm70Services>(m_l);
    }
    std::shared_ptr<awards::AwardPrompts> prompts() override
    {
        return std::make_shared<MainWindowPrompts>(*m_l.w);
    }
    std::unique_ptr<awards::Form27Services> dxccSummary() override
    {
        return std::make_unique<MainAwardInform>(m_l);
    }
    std::unique_ptr<awards::Form54Services> entityGrid() override
    {
        return std::make_unique<MainForm54Services>(m_l);
    }
    std::unique_ptr<awards::Form49Services> entityStatus() override
    {
        return std::make_unique<MainForm49Services>(m_l);
    }
    std::unique_ptr<awards::Form86Services> wasStatus() override
    {
        return std::make_unique<MainForm86Services>(m_l);
    }
    std::unique_ptr<awards::Form87Services> wasAward() override
    {
        return std::make_unique<MainForm87Services>(m_l);
    }
    std::unique_ptr<awards::Form90Services> wazSummary() override
    {
        return std::make_unique<MainForm90Services>(m_l);
    }
    std::unique_ptr<awards::MapWindowServices> mapWindow() override
    {
        return std::make_unique<MainAwardInform>(m_l);
    }

private:
    const AwardLinks m_l;
};

} // namespace

AwardFormHost AwardFormHostOf(MDIForm1 &window)
{
    const AwardLinks l{&window, nullptr, nullptr};
    AwardFormHost host;
    host.openUrl = [l](const QUrl &url) { return l.openUrl(url); };
    host.message = [l](const QString &text, int icon) { l.message(text, icon); };
    return host;
}

void WireAwards(MDIForm1 &window, Globals &g, StationServices &s)
{
    auto services = std::make_shared<MainAwardWindowServices>(AwardLinks{&window, &g, &s});
    for (const awards::Award *award : awards::Awards()) {
        for (const awards::AwardWindow &each : award->windows()) {
            WindowKind k = NamedWindowKind(QLatin1String(each.opener), QLatin1String(each.caption),
                                           QLatin1String(each.insideForm));
            if (each.token)
                k.tokens = {QLatin1String(each.token)};
            if (each.outsideForm)
                k.outsideForm = QLatin1String(each.outsideForm);
            if (each.placementKey)
                k.placementKey = QLatin1String(each.placementKey);
            k.create = [services, create = each.create] { return create(*services); };
            window.opener().registerWindow(k);
            CommandTable::Action open = window.windowCommand(k.opener);
            if (each.busyWhileOpening)
                open = [open](int id) {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
                    open(id);
                };
            window.commands().route(each.command, open);
        }
    }
}

namespace {

// Hands a request to the log window: `post` gives it to a log window,
// `waiting` says it has not been listed yet and `list` lists it.
template <typename Post, typename Waiting, typename List>
bool ListOnLogWindow(MDIForm1 &window, const Post &post, const Waiting &waiting, const List &list)
{
    Form23 *before = LiveLogWindow(window);
    if (before)
        post(*before);
    if (!window.opener().open(QStringLiteral("OpenAdvancedLog")))
        return false;
    Form23 *log = LiveLogWindow(window);
    if (!log)
        return false;
    // A log window opened now was activated while it opened, before it held
    // the request; one already in front is not activated again. Either
    // lists the request here, so no later query finds an old one waiting.
    // One whose activation is still to come (a window outside the main
    // window, or the main window itself coming back) lists it then: listed
    // here too, that activation would query over the listing.
    if (log != before)
        post(*log);
    if (waiting(*log) && HostIsActive(log))
        list(*log);
    return true;
}

} // namespace

bool ShowAwardContacts(MDIForm1 &window, Globals &g, const awards::AwardContactsRequest &request)
{
    return ListOnLogWindow(
        window,
        [&g, &request](Form23 &log) {
            g.Log.setAllLogsView(request.allLogs);
            log.grid()->setAwardQuery(request.dxcc, request.qslFilter, request.filter);
            log.requestTextQuery(request.filter);
        },
        [](Form23 &log) { return log.grid()->awardQueryWaiting(); },
        [](Form23 &log) { log.Form_Activate(); });
}

bool ShowAwardCallContacts(MDIForm1 &window, Globals &g, const QString &call, const QString &filter)
{
    // The log window's activation lists the focus call's contacts; the
    // band and mode narrow that query.
    SetFocusCallSign(g, call);
    return ListOnLogWindow(
        window, [&filter](Form23 &log) { log.grid()->setNextQueryCell(filter); },
        [](Form23 &log) { return log.grid()->nextQueryCellWaiting(); },
        [&g, &call](Form23 &log) {
            QString listed = call;
            log.MakeQuery(g.Log.logName(), true, listed);
        });
}

} // namespace velorin
