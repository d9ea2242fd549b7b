#include "main/app/awardwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/awards/compositeselection.h"
#include "main/awards/dxccaward.h"
#include "main/awards/dxccgrid.h"
#include "main/awards/dxccsummarywindow.h"
#include "main/awards/entitystatuswindow.h"
#include "main/awards/mapawardwindow.h"
#include "main/awards/wasawardwindow.h"
#include "main/awards/wasstatus.h"
#include "main/awards/wazsummary.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/links/awardforms.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/virtualkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace velorin {

namespace {

// What the award windows ask of the main window and the radio, one each.
struct AwardLinks
{
    MDIForm1 *w;
    Globals *g;
    StationServices *services;

    std::function<bool(const QUrl &)> openUrl() const
    {
        return [w = w](const QUrl &url) { return w->openUrl(url); };
    }
    std::function<void(const QString &, int)> message() const
    {
        return [w = w](const QString &text, int icon) {
            if (w->messageBox)
                w->messageBox(text, icon, QMessageBox::Ok);
        };
    }
    std::function<void(const QString &)> inform() const
    {
        return [w = w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
    }
    // A key handed to one of the radio's key handlers when a radio is there.
    // The radio control's key handler; true when it took the key.
    template <typename Handler> std::function<bool(const QKeyEvent &)> radioKey(Handler h) const
    {
        return [services = services, h](const QKeyEvent &key) {
            radio::VirtualKey vk = radio::ToVirtualKey(key);
            return services->radio && vk.code != 0 &&
                   ((*services->radio).*h)(vk.code, vk.shift) == 0;
        };
    }
    std::function<void(const awards::AwardContactsRequest &)> showContacts() const
    {
        return [w = w, g = g](const awards::AwardContactsRequest &request) {
            ShowAwardContacts(*w, *g, request);
        };
    }
    // The log window on one call sign's contacts.
    std::function<void(const QString &)> showCall() const
    {
        return [w = w, g = g](const QString &call) {
            SetFocusCallSign(*g, call);
            w->opener().open(QStringLiteral("OpenAdvancedLog"));
        };
    }
};

struct AwardWindow
{
    const char *opener;
    const char *caption;
    const char *insideForm;
    std::function<QWidget *()> create;
    const char *token = nullptr; // the twin outside the frame, when there is one
    const char *outsideForm = nullptr;
    const char *placementKey = nullptr; // where the opener keeps its place
};

QWidget *NewForm70(const AwardLinks &l)
{
    MDIForm1 *w = l.w;
    Globals &g = *l.g;
    StationServices *services = l.services;
    awards::Form70Services f;
    f.openWindow = [w](const QString &opener) { return w->opener().open(opener); };
    f.openUrl = l.openUrl();
    f.handleFunctionKey = l.radioKey(&radio::RadioControl::HandleFunctionKey);
    f.quickDxccNumber = [services](const QString &call) {
        return services->Pellum ? services->Pellum->GetQuickPrefixDXCCNumber(call) : QString();
    };
    f.chooseCompositeAwards = [&g](const QString &current,
                                   awards::AwardView view) -> std::optional<QString> {
        awards::Form71 dialog(g.LogbookPath, view, g.CurrentLogName, current,
                              QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.sActiveAwards();
    };
    CheckHooksSet(f);
    auto *form = new awards::Form70(g, std::move(f));
    awards::AwardPrompts prompts;
    prompts.message = [w](QMessageBox::Icon icon, const QString &text,
                          QMessageBox::StandardButtons buttons) {
        return w->messageBox ? QMessageBox::StandardButton(w->messageBox(text, icon, buttons))
                             : QMessageBox::Ok;
    };
    form->setPrompts(std::move(prompts));
    return form;
}

QWidget *NewForm86(const AwardLinks &l)
{
    StationServices *services = l.services;
    awards::Form86Services f;
    f.quickDxccNumber = [services](const QString &call) {
        if (!services->Pellum)
            return QString();
        services->Pellum->ClearQuickCheckCall();
        return services->Pellum->GetQuickPrefixDXCCNumber(call);
    };
    f.callbookState = [services](const QString &call) {
        return services->Pellum ? services->Pellum->GetState(call) : QString();
    };
    f.showContacts = l.showContacts();
    f.inform = l.inform();
    f.busy = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    CheckHooksSet(f);
    return new awards::Form86(*l.g, std::move(f));
}

QWidget *NewForm87(const AwardLinks &l)
{
    awards::Form87Services f;
    f.displayContacts = l.showCall();
    f.openUrl = l.openUrl();
    f.message = l.message();
    CheckHooksSet(f);
    return new awards::Form87(*l.g, std::move(f));
}

QWidget *NewForm90(const AwardLinks &l)
{
    awards::Form90Services f;
    f.handleFunctionKey = l.radioKey(&radio::RadioControl::HandleFunctionKey);
    f.handleGlobalKey = l.radioKey(&radio::RadioControl::HandleGlobalKey);
    f.inform = l.inform();
    CheckHooksSet(f);
    return new awards::Form90(*l.g, std::move(f));
}

QWidget *NewForm49(const AwardLinks &l)
{
    MDIForm1 *w = l.w;
    Globals &g = *l.g;
    StationServices *services = l.services;
    awards::Form49Services f;
    const auto number = [](const QString &text) { return text.trimmed().toInt(); };
    f.quickPrefixDxcc = [services, number](const QString &call) {
        return services->Pellum ? number(services->Pellum->GetQuickPrefixDXCCNumber(call)) : 0;
    };
    f.quickPrefixCountry = [services](const QString &call) {
        return services->Pellum ? services->Pellum->GetQuickPrefixCountry(call) : QString();
    };
    f.quickDxcc = [services, number](const QString &call) {
        return services->Pellum ? number(services->Pellum->GetQuickDXCCNumber(call)) : 0;
    };
    f.countryFromDxcc = [services](int dxcc) {
        return services->Pellum ? services->Pellum->GetCountryFromDXCC(qint16(dxcc)) : QString();
    };
    f.clearQuickCheck = [services] {
        if (services->Pellum)
            services->Pellum->ClearQuickCheckCall();
    };
    f.handleKeyDown = [services](const QKeyEvent &key) {
        radio::VirtualKey vk = radio::ToVirtualKey(key);
        if (!services->radio || vk.code == 0)
            return false;
        if (services->radio->HandleSplitKey(vk.code, vk.shift) == 0)
            return true;
        return services->radio->HandleFunctionKey(vk.code, vk.shift) == 0;
    };
    f.handleKeyUp = l.radioKey(&radio::RadioControl::HandleGlobalKey);
    f.showContacts = [w, &g](const awards::AwardContactsRequest &request) {
        ShowAwardContacts(*w, g, request);
        QWidget *host = w->opener().loadedForm(QStringLiteral("Form23"));
        if (!host)
            host = w->opener().loadedForm(QStringLiteral("Form85"));
        if (Form23 *log = FormContent<Form23>(host))
            log->setBoxText(QStringLiteral("Calltext"), QString());
    };
    f.inform = l.inform();
    CheckHooksSet(f);
    return new awards::Form49(g, std::move(f));
}

QWidget *NewForm27(const AwardLinks &l)
{
    awards::Form27Services f;
    f.inform = l.inform();
    CheckHooksSet(f);
    return new awards::Form27(*l.g, std::move(f));
}

QWidget *NewForm54(const AwardLinks &l)
{
    MDIForm1 *w = l.w;
    Globals &g = *l.g;
    awards::Form54Services f;
    f.showContacts = l.showContacts();
    f.showCall = l.showCall();
    f.editEntity = [w, &g](const QString &prefix) {
        g.QueryCall = prefix;
        w->opener().open(QStringLiteral("OpenEntityEditor"));
    };
    f.inform = l.inform();
    CheckHooksSet(f);
    return new awards::Form54(g, std::move(f));
}

awards::MapWindowServices MapServices(const AwardLinks &l)
{
    awards::MapWindowServices f;
    f.inform = l.inform();
    CheckHooksSet(f);
    return f;
}

} // namespace

AwardFormHost AwardFormHostOf(MDIForm1 &window)
{
    const AwardLinks l{&window, nullptr, nullptr};
    AwardFormHost host;
    host.openUrl = l.openUrl();
    host.message = l.message();
    return host;
}

void WireAwards(MDIForm1 &window, Globals &g, StationServices &s)
{
    const AwardLinks l{&window, &g, &s};
    // The DXCC award window places itself (its own saved state and the
    // award windows' shared position), so the opener keeps no placement for
    // it; WAS Award comes back where the operator moved it.
    const AwardWindow windows[] = {
        {"OpenDXCCAward", "DXCC Award", "Form70", [l] { return NewForm70(l); }},
        {"OpenWASStatus", "WAS Status", "Form86", [l] { return NewForm86(l); }},
        {"OpenWASAward", "WAS Award", "Form87", [l] { return NewForm87(l); }, nullptr, nullptr,
         "WASAward"},
        {"OpenWAZSummary", "WAZ Summary", "Form90", [l] { return NewForm90(l); }},
        {"OpenDXCCEntityStatus", "DXCC Entity Status", "Form49", [l] { return NewForm49(l); }, "49",
         "Form77"},
        {"OpenDXCCSummary", "DXCC Summary", "Form27", [l] { return NewForm27(l); }},
        {"OpenDXCCGrid", "DXCC Entity Status Grid: Mixed", "Form54", [l] { return NewForm54(l); }},
        {"OpenWAS", "WAS", "Form50",
         [l]() -> QWidget * { return new awards::Form50(*l.g, MapServices(l)); }},
        {"OpenWAC", "WAC", "Form51",
         [l]() -> QWidget * { return new awards::Form51(*l.g, MapServices(l)); }},
    };
    for (const AwardWindow &each : windows) {
        WindowKind k = NamedWindowKind(QLatin1String(each.opener), QLatin1String(each.caption),
                                       QLatin1String(each.insideForm));
        if (each.token)
            k.tokens = {QLatin1String(each.token)};
        if (each.outsideForm)
            k.outsideForm = QLatin1String(each.outsideForm);
        if (each.placementKey)
            k.placementKey = QLatin1String(each.placementKey);
        k.create = each.create;
        window.opener().registerWindow(k);
    }
}

bool ShowAwardContacts(MDIForm1 &window, Globals &g, const awards::AwardContactsRequest &request)
{
    const auto loadedLog = [&window] {
        QWidget *host = window.opener().loadedForm(QStringLiteral("Form23"));
        if (!host)
            host = window.opener().loadedForm(QStringLiteral("Form85"));
        return FormContent<Form23>(host);
    };
    // The request waits on the log window, which lists it when it is
    // activated.
    const auto post = [&g, &request](Form23 &log) {
        g.AllLogsView = request.allLogs;
        log.grid()->setAwardQuery(request.dxcc, request.qslFilter, request.filter);
        g.LogQueryText = request.filter;
        g.LogQueryByText = true;
    };
    Form23 *before = loadedLog();
    if (before)
        post(*before);
    if (!window.opener().open(QStringLiteral("OpenAdvancedLog")))
        return false;
    Form23 *log = loadedLog();
    if (!log)
        return false;
    // A log window opened now was activated while it opened, before it held
    // the request; one already in front is not activated again. Either
    // lists the request here, so no later click finds an old one waiting.
    if (log != before)
        post(*log);
    if (log->grid()->awardQueryWaiting())
        log->Form_Activate();
    return true;
}

} // namespace velorin
