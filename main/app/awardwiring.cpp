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
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/virtualkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace velorin {

AwardFormHost AwardFormHostOf(MDIForm1 &window)
{
    MDIForm1 *w = &window;
    AwardFormHost host;
    host.openUrl = [w](const QUrl &url) { return w->openUrl && w->openUrl(url); };
    host.message = [w](const QString &text, int icon) {
        if (w->messageBox)
            w->messageBox(text, icon, QMessageBox::Ok);
    };
    return host;
}

void WireAwards(MDIForm1 &window, Globals &g, StationServices &s)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    WindowKind k;
    k.opener = QStringLiteral("OpenDXCCAward");
    k.caption = QStringLiteral("DXCC Award");
    k.insideForm = QStringLiteral("Form70");
    // The window places itself (its own saved state and the award windows'
    // shared position), so the opener keeps no placement for it.
    k.create = [w, &g, services]() -> QWidget * {
        awards::Form70Services f;
        f.openWindow = [w](const QString &opener) { return w->opener().open(opener); };
        f.openUrl = [w](const QUrl &url) { return w->openUrl && w->openUrl(url); };
        f.handleFunctionKey = [services](const QKeyEvent &key) {
            radio::VirtualKey vk = radio::ToVirtualKey(key);
            if (services->radio && vk.code != 0)
                services->radio->HandleFunctionKey(vk.code, vk.shift);
        };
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
        auto *form = new awards::Form70(g, std::move(f));
        awards::AwardPrompts prompts;
        prompts.message = [w](QMessageBox::Icon icon, const QString &text,
                              QMessageBox::StandardButtons buttons) {
            return w->messageBox ? QMessageBox::StandardButton(w->messageBox(text, icon, buttons))
                                 : QMessageBox::Ok;
        };
        form->setPrompts(std::move(prompts));
        return form;
    };
    window.opener().registerWindow(k);

    WindowKind was;
    was.opener = QStringLiteral("OpenWASStatus");
    was.caption = QStringLiteral("WAS Status");
    was.insideForm = QStringLiteral("Form86");
    was.create = [w, &g, services]() -> QWidget * {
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
        f.showContacts = [w, &g](const awards::AwardContactsRequest &request) {
            ShowAwardContacts(*w, g, request);
        };
        f.inform = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        f.busy = [](bool on) {
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        };
        return new awards::Form86(g, std::move(f));
    };
    window.opener().registerWindow(was);

    WindowKind wasAward;
    wasAward.opener = QStringLiteral("OpenWASAward");
    wasAward.caption = QStringLiteral("WAS Award");
    wasAward.insideForm = QStringLiteral("Form87");
    // Its place comes back where the operator moved it.
    wasAward.placementKey = QStringLiteral("WASAward");
    wasAward.create = [w, &g]() -> QWidget * {
        awards::Form87Services f;
        f.displayContacts = [w, &g](const QString &call) {
            SetFocusCallSign(g, call);
            w->opener().open(QStringLiteral("OpenAdvancedLog"));
        };
        f.openUrl = [w](const QUrl &url) { return w->openUrl && w->openUrl(url); };
        f.message = [w](const QString &text, int icon) {
            if (w->messageBox)
                w->messageBox(text, icon, QMessageBox::Ok);
        };
        return new awards::Form87(g, std::move(f));
    };
    window.opener().registerWindow(wasAward);

    WindowKind waz;
    waz.opener = QStringLiteral("OpenWAZSummary");
    waz.caption = QStringLiteral("WAZ Summary");
    waz.insideForm = QStringLiteral("Form90");
    waz.create = [w, &g, services]() -> QWidget * {
        awards::Form90Services f;
        f.handleFunctionKey = [services](const QKeyEvent &key) {
            radio::VirtualKey vk = radio::ToVirtualKey(key);
            if (services->radio && vk.code != 0)
                services->radio->HandleFunctionKey(vk.code, vk.shift);
        };
        f.handleGlobalKey = [services](const QKeyEvent &key) {
            radio::VirtualKey vk = radio::ToVirtualKey(key);
            if (services->radio && vk.code != 0)
                services->radio->HandleGlobalKey(vk.code, vk.shift);
        };
        f.inform = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        return new awards::Form90(g, std::move(f));
    };
    window.opener().registerWindow(waz);

    WindowKind entity;
    entity.opener = QStringLiteral("OpenDXCCEntityStatus");
    entity.caption = QStringLiteral("DXCC Entity Status");
    entity.tokens = {QStringLiteral("49")};
    entity.insideForm = QStringLiteral("Form49");
    entity.outsideForm = QStringLiteral("Form77");
    entity.create = [w, &g, services]() -> QWidget * {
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
            return services->Pellum ? services->Pellum->GetCountryFromDXCC(qint16(dxcc))
                                    : QString();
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
        f.handleKeyUp = [services](const QKeyEvent &key) {
            radio::VirtualKey vk = radio::ToVirtualKey(key);
            if (services->radio && vk.code != 0)
                services->radio->HandleGlobalKey(vk.code, vk.shift);
        };
        f.showContacts = [w, &g](const awards::AwardContactsRequest &request) {
            ShowAwardContacts(*w, g, request);
            QWidget *host = w->opener().loadedForm(QStringLiteral("Form23"));
            if (!host)
                host = w->opener().loadedForm(QStringLiteral("Form85"));
            if (Form23 *log = FormContent<Form23>(host))
                log->setBoxText(QStringLiteral("Calltext"), QString());
        };
        f.inform = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        return new awards::Form49(g, std::move(f));
    };
    window.opener().registerWindow(entity);

    WindowKind summary;
    summary.opener = QStringLiteral("OpenDXCCSummary");
    summary.caption = QStringLiteral("DXCC Summary");
    summary.insideForm = QStringLiteral("Form27");
    summary.create = [w, &g]() -> QWidget * {
        awards::Form27Services f;
        f.inform = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        return new awards::Form27(g, std::move(f));
    };
    window.opener().registerWindow(summary);

    WindowKind grid;
    grid.opener = QStringLiteral("OpenDXCCGrid");
    grid.caption = QStringLiteral("DXCC Entity Status Grid: Mixed");
    grid.insideForm = QStringLiteral("Form54");
    grid.create = [w, &g]() -> QWidget * {
        awards::Form54Services f;
        f.showContacts = [w, &g](const awards::AwardContactsRequest &request) {
            ShowAwardContacts(*w, g, request);
        };
        f.showCall = [w, &g](const QString &call) {
            SetFocusCallSign(g, call);
            w->opener().open(QStringLiteral("OpenAdvancedLog"));
        };
        f.editEntity = [w, &g](const QString &prefix) {
            g.QueryCall = prefix;
            w->opener().open(QStringLiteral("OpenEntityEditor"));
        };
        f.inform = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        return new awards::Form54(g, std::move(f));
    };
    window.opener().registerWindow(grid);

    const auto mapServices = [w] {
        awards::MapWindowServices f;
        f.inform = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        return f;
    };
    WindowKind was50;
    was50.opener = QStringLiteral("OpenWAS");
    was50.caption = QStringLiteral("WAS");
    was50.insideForm = QStringLiteral("Form50");
    was50.create = [&g, mapServices]() -> QWidget * {
        return new awards::Form50(g, mapServices());
    };
    window.opener().registerWindow(was50);
    WindowKind wac;
    wac.opener = QStringLiteral("OpenWAC");
    wac.caption = QStringLiteral("WAC");
    wac.insideForm = QStringLiteral("Form51");
    wac.create = [&g, mapServices]() -> QWidget * { return new awards::Form51(g, mapServices()); };
    window.opener().registerWindow(wac);
}

bool ShowAwardContacts(MDIForm1 &window, Globals &g, const awards::AwardContactsRequest &request)
{
    if (!window.opener().open(QStringLiteral("OpenAdvancedLog")))
        return false;
    QWidget *host = window.opener().loadedForm(QStringLiteral("Form23"));
    if (!host)
        host = window.opener().loadedForm(QStringLiteral("Form85"));
    Form23 *log = FormContent<Form23>(host);
    if (!log)
        return false;
    // The log window lists the cell at its activation, which the opening
    // has raised and which follows in the event loop.
    g.AllLogsView = request.allLogs;
    log->grid()->bAwardQuery = true;
    log->grid()->iAwardDxcc = request.dxcc;
    log->grid()->iAwardQslFilter = request.qslFilter;
    log->grid()->sAwardFilter = request.filter;
    g.LogQueryText = request.filter;
    g.LogQueryByText = true;
    return true;
}

} // namespace velorin
