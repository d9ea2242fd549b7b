#include "main/app/instantwebwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/speechtext.h"
#include "main/mainwindow/commands/formnames.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/windowconnectors.h"
#include "main/website/instantwebwindow.h"
#include "main/website/siteclient.h"
#include "nimbrelproxy.h"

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

// The thank-you line from the first log window loaded, inside or outside
// (its call box and the current row of its grid); none when no log window
// is open.
std::optional<QString> ThanksFromLogWindow(MDIForm1 &window, const QString &call)
{
    for (const QString &name : window.opener().loadedForms()) {
        if (!FormIs(name, {FormName::LogWindow, FormName::LogWindowOutside}))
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

// The Instant Web Page's links in the program: the site, the main window's
// speech, dialogs and log windows, the callsign control and the radio keys.
class StationInstantWebLinks final : public website::InstantWebLinks
{
public:
    StationInstantWebLinks(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
        : m_g(g), m_w(window), m_site(web), m_s(services)
    {}

    website::PageFrame frame() override
    {
        website::PageFrame f;
        f.programFolder = QCoreApplication::applicationDirPath();
        f.serviceHost = m_site.siteAccess().host;
        f.factbookHost = QStringLiteral("www.cia.gov");
        f.mapsHost = m_site.makerHost; // the maps and flags live on the maker's site
        f.liveActive = m_g.Live.enabled();
        f.orlimbActive = false; // the Orlimb window does not exist on Linux
        f.localFactbookMaps = !m_g.FactbookMapsMissing;
        return f;
    }
    website::PersonalInputs personal() override
    {
        website::PersonalInputs p;
        p.header = m_g.IWPHeader;
        p.showBio = m_g.ShowBio;
        p.showGoogleMap = m_g.ShowGoogleMap;
        p.km = m_g.KM;
        p.sendoraSpotEnable = m_g.SendoraSpotEnable;
        p.spell = [](const QString &c) { return SpellCallPhonetically(c); };
        return p;
    }
    std::optional<QString> thanks(const QString &call) override
    {
        return ThanksFromLogWindow(m_w, call);
    }
    void speak(const QString &text) override { m_w.hooks.speech->speakInstantWebPage(text); }
    void stopWeb() override
    {
        if (m_s.Pellum)
            m_s.Pellum->StopWeb();
    }
    void forgetLastLookups() override
    {
        if (m_s.Pellum) {
            m_s.Pellum->ClearQuickCheckCall();
            m_s.Pellum->ClearCDCall();
        }
    }
    bool offline() override { return m_w.internet().offline(); }
    bool askConnect() override
    {
        return m_w.messageBox &&
               m_w.messageBox(QStringLiteral("Not connected to Web.\r\n\r\nConnect now? "),
                              QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    void connect() override
    {
        m_w.internet().setOffline(false);
        // The web server works as online while the dial-up is tried, as at
        // the start.
        if (std::shared_ptr<NimbrelProxy> web = WebServer(m_s))
            web->SetWebConnectionStatus(true);
        m_w.hooks.servers->connectToInternet({});
    }
    // The settings table gives the default; an address the operator emptied stays empty.
    QString homeAddress() override { return m_g.VelorinURL; }
    bool keyPressed(QKeyEvent &event) override { return RadioKeyPressed(m_s, event); }
    bool keyReleased(QKeyEvent &event) override { return RadioKeyReleased(m_s, event); }

private:
    Globals &m_g;
    MDIForm1 &m_w;
    StationWeb &m_site;
    StationServices &m_s;
};

// The call data in the program: the callsign control, whose web answers come
// later (the pages are written again then), and the site's clip count.
class PellumCallData final : public website::CallDataSource
{
public:
    PellumCallData(StationServices &services, StationWeb &web) : m_s(services), m_site(web) {}

    // The window the clip counts heard later go to.
    void setWindow(website::Form7 *window) { *m_form = window; }

    QString get(const char *getter, const QString &call) const override
    {
        if (qstrcmp(getter, "SetWeatherSourceSite") == 0) {
            if (m_s.Pellum)
                m_s.Pellum->SetWeatherSourceSite(call);
            return QString();
        }
        return AskPellum(m_s.Pellum, getter, call);
    }
    QString dataSource() const override
    {
        return m_s.Pellum ? m_s.Pellum->GetDataSource() : QString();
    }
    // Never asked: the news always comes later.
    QString dxNews() const override { return QString(); }
    website::LateAnswers answersLater() const override { return {true, true, true}; }
    void dxNewsLater(std::function<void(const QString &)> done) const override
    {
        if (m_s.Pellum)
            m_s.Pellum->GetDXNewsLater(std::move(done));
        else
            done(QString());
    }
    void spotCommentsLater(const QString &call,
                           std::function<void(const QString &)> done) const override
    {
        if (m_s.Pellum)
            m_s.Pellum->GetSpotCommentsLater(call, std::move(done));
        else
            done(QString());
    }
    void weatherLater(const QString &call, std::function<void()> done) const override
    {
        if (m_s.Pellum)
            m_s.Pellum->GetWeatherLater(call, [done = std::move(done)](qint16) { done(); });
        else
            done();
    }
    void clearQuickCheckCall() const override
    {
        if (m_s.Pellum)
            m_s.Pellum->ClearQuickCheckCall();
    }
    // The site answers later: a build takes the count last heard for its
    // call (none yet: 0), and the window writes the page again when the
    // site's answer differs.
    qint32 clipCount(const QString &call) const override
    {
        m_site.GetClips(call, [form = m_form, heard = m_heard, call](qint32 count) {
            heard->insert(call, count);
            if (*form)
                (*form)->ClipCountHeard(call, count);
        });
        return m_heard->value(call, 0);
    }

private:
    StationServices &m_s;
    StationWeb &m_site;
    // Shared with the answers under way, which may outlive the window.
    const std::shared_ptr<QPointer<website::Form7>> m_form =
        std::make_shared<QPointer<website::Form7>>();
    const std::shared_ptr<QHash<QString, qint32>> m_heard =
        std::make_shared<QHash<QString, qint32>>();
};

QWidget *CreateInstantWebPage(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g)
{
    auto source = std::make_unique<PellumCallData>(s, web);
    PellumCallData *callData = source.get();
    auto *page = new website::Form7(
        g, std::make_unique<StationInstantWebLinks>(window, web, s, g), std::move(source),
        {IsWindowOutside(g, qint32(OutsideWindowToken::InstantWebPage))});
    radio::HoldServers(*page, radio::SharedServer::Nimbrel);
    callData->setWindow(page);
    QObject::connect(&web, &StationWeb::callDataArrived, page, &website::Form7::callDataArrived);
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
    kind.placementFollowsNoInit = true;
    // A stored edge of 0, like a size of 0, stands for the default.
    kind.zeroPlaceIsDefault = true;
    kind.create = [&window, &web, &services, &g] {
        return CreateInstantWebPage(window, web, services, g);
    };
    window.opener().registerWindow(kind);
}

} // namespace velorin
