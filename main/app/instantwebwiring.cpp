#include "main/app/instantwebwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/speechtext.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/windowconnectors.h"
#include "main/website/instantwebwindow.h"
#include "main/website/siteclient.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>
#include <QTableView>
#include <memory>

namespace velorin {

namespace {

// One per-call getter of the callsign control by its name; "" when the
// control has no such getter or is not there.
QString AskPellum(calldata::PellumControl *pellum, const char *getter, const QString &call)
{
    if (!pellum)
        return {};
    const QMetaObject *mo = pellum->metaObject();
    const QByteArray name(getter);
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() != name || m.parameterCount() != 1 || m.parameterType(0) != QMetaType::QString)
            continue;
        const int type = m.returnType();
        if (type == QMetaType::QString) {
            QString answer;
            m.invoke(pellum, Qt::DirectConnection, Q_RETURN_ARG(QString, answer),
                     Q_ARG(QString, call));
            return answer;
        }
        if (type == QMetaType::QVariant) {
            QVariant answer;
            m.invoke(pellum, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer),
                     Q_ARG(QString, call));
            return answer.toString();
        }
        if (type == QMetaType::Short) {
            qint16 answer = 0;
            m.invoke(pellum, Qt::DirectConnection, Q_RETURN_ARG(qint16, answer),
                     Q_ARG(QString, call));
            return QString::number(answer);
        }
    }
    return {};
}

// The thank-you line from the first log window loaded (its call box and
// the current row of its grid); none when no log window is open.
std::optional<QString> ThanksFromLogWindow(MDIForm1 &window, const QString &call)
{
    for (const QString &name : window.opener().loadedForms()) {
        if (name != QLatin1String("Form23") && name != QLatin1String("Form24"))
            continue;
        QWidget *host = window.opener().loadedForm(name);
        const auto *box = host ? host->findChild<QLineEdit *>(QStringLiteral("Calltext")) : nullptr;
        const auto *grid =
            host ? host->findChild<QTableView *>(QStringLiteral("TDBGrid1")) : nullptr;
        if (!box || !grid || !grid->model() || !grid->currentIndex().isValid())
            return QString();
        const QAbstractItemModel *m = grid->model();
        const int row = grid->currentIndex().row();
        const auto value = [m, row](const char *column) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal)
                        .toString()
                        .compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                    return m->index(row, c).data().toString();
            return QString();
        };
        return website::ThanksLine(call, box->text(), value("band"), value("mode"), value("date"),
                                   value("time"));
    }
    return std::nullopt;
}

QWidget *CreateInstantWebPage(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g)
{
    StationServices *services = &s;
    StationWeb *site = &web;
    MDIForm1 *w = &window;
    website::InstantWebLinks l;
    l.source.get = [services](const char *getter, const QString &call) {
        if (qstrcmp(getter, "SetWeatherSourceSite") == 0) {
            if (services->Pellum)
                services->Pellum->SetWeatherSourceSite(call);
            return QString();
        }
        return AskPellum(services->Pellum, getter, call);
    };
    l.source.dataSource = [services] {
        return services->Pellum ? services->Pellum->GetDataSource() : QString();
    };
    // The web's answers come later: the pages are written again then.
    l.source.dxNewsLater = [services](std::function<void(const QString &)> done) {
        if (services->Pellum)
            services->Pellum->GetDXNewsLater(std::move(done));
        else
            done(QString());
    };
    l.source.spotCommentsLater = [services](const QString &call,
                                            std::function<void(const QString &)> done) {
        if (services->Pellum)
            services->Pellum->GetSpotCommentsLater(call, std::move(done));
        else
            done(QString());
    };
    l.source.weatherLater = [services](const QString &call, std::function<void()> done) {
        if (services->Pellum)
            services->Pellum->GetWeatherLater(call, [done = std::move(done)](qint16) { done(); });
        else
            done();
    };
    l.source.clearQuickCheckCall = [services] {
        if (services->Pellum)
            services->Pellum->ClearQuickCheckCall();
    };
    // The site answers later: a build takes the count last heard for its
    // call (none yet: 0), and the window writes the page again when the
    // site's answer differs.
    auto form = std::make_shared<QPointer<website::Form7>>();
    auto heard = std::make_shared<QHash<QString, qint32>>();
    l.source.clipCount = [site, form, heard](const QString &call) {
        site->GetClips(call, [form, heard, call](qint32 count) {
            heard->insert(call, count);
            if (*form)
                (*form)->ClipCountHeard(call, count);
        });
        return heard->value(call, 0);
    };
    l.frame = [site, &g] {
        website::PageFrame f;
        f.programFolder = QCoreApplication::applicationDirPath();
        f.serviceHost = site->siteAccess().host;
        f.factbookHost = QStringLiteral("www.cia.gov");
        f.mapsHost = QStringLiteral("www.quorvane.com");
        f.liveActive = g.LiveServiceEnabled;
        f.orlimbActive = false; // the Orlimb window does not exist on Linux
        f.localFactbookMaps = !g.FactbookMapsMissing;
        return f;
    };
    l.personal = [&g] {
        website::PersonalInputs p;
        p.header = g.IWPHeader;
        p.showBio = g.ShowBio;
        p.showGoogleMap = g.ShowGoogleMap;
        p.km = g.KM;
        p.sendoraSpotEnable = g.SendoraSpotEnable;
        p.spell = [](const QString &c) { return SpellCallPhonetically(c); };
        return p;
    };
    l.thanks = [w](const QString &call) { return ThanksFromLogWindow(*w, call); };
    l.speak = [w](const QString &text) { w->hooks.speech->speakInstantWebPage(text); };
    l.stopWeb = [services] {
        if (services->Pellum)
            services->Pellum->StopWeb();
    };
    l.forgetLastLookups = [services] {
        if (services->Pellum) {
            services->Pellum->ClearQuickCheckCall();
            services->Pellum->ClearCDCall();
        }
    };
    l.askConnect = [w] {
        return w->messageBox &&
               w->messageBox(QStringLiteral("Not connected to Web.\r\n\r\nConnect now? "),
                             QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    l.connect = [w, &g] {
        g.WebOffline = false;
        w->hooks.servers->connectToInternet({});
    };
    l.homeAddress = [&g] {
        return g.VelorinURL.isEmpty() ? QStringLiteral("https://www.velorinlive.com")
                                      : g.VelorinURL;
    };
    l.keyPressed = RadioKeyPress(services);
    l.keyReleased = RadioKeyRelease(services);
    CheckHooksSet(l);
    auto *page = new website::Form7(
        g, std::move(l), {IsWindowOutside(g, qint32(OutsideWindowToken::InstantWebPage))});
    radio::HoldServers(*page, radio::SharedServer::Nimbrel);
    *form = page;
    return page;
}

} // namespace

void WireInstantWebPage(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
{
    WindowKind kind =
        NamedWindowKind(QStringLiteral("OpenInstantWebPage"), QStringLiteral("Instant Web Page"),
                        QStringLiteral("Form7"), QStringLiteral("7"), QStringLiteral("Form80"));
    kind.placementKey = QStringLiteral("InstantWeb");
    // A first opening stands a tenth of the main window's height down.
    kind.defaultPlacementNow = [&g] { return QRect(500, g.MainWindowHeight / 10, 9672, 6330); };
    kind.create = [&window, &web, &services, &g] {
        return CreateInstantWebPage(window, web, services, g);
    };
    window.opener().registerWindow(kind);
}

} // namespace velorin
