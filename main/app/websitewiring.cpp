#include "main/app/websitewiring.h"

#include "main/app/logfileswiring.h"
#include "main/app/stationwebwiring.h"
#include "main/core/globals.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "main/mainwindow/windowopener.h"
#include "main/website/connectiontest.h"
#include "main/website/logupload.h"
#include "main/website/recordermeter.h"
#include "main/website/restorelogbook.h"
#include "main/website/siteclient.h"

#include <QApplication>
#include <QDir>

namespace velorin {

namespace {

// The meter's reading of the station's clip recorder.
class ClipRecorderReader final : public website::RecorderReader
{
public:
    explicit ClipRecorderReader(StationWeb &web) : m_site(web) {}
    website::RecorderReading read() override
    {
        website::RecorderReading r;
        if (const recorder::ClipRecorder *rec = m_site.clipRecorder(); rec && rec->RecordingNow()) {
            r.recording = true;
            r.left = rec->leftLevel();
            r.right = rec->rightLevel();
            r.seconds = rec->lAudioTimer();
        }
        return r;
    }

private:
    StationWeb &m_site;
};

// The station's account as the station's web link makes it at each ask.
class StationSiteAccess final : public website::SiteAccessSource
{
public:
    explicit StationSiteAccess(const StationWeb &web) : m_site(web) {}
    website::SiteAccess siteAccess() const override { return m_site.siteAccess(); }

private:
    const StationWeb &m_site;
};

} // namespace

void WireWebsite(MDIForm1 &window, StationWeb &web, Globals &g)
{
    MDIForm1 *w = &window;
    StationWeb *site = &web;
    RegisterModal(window, "OpenRestoreLogbook", "Dialog27", "Restore Logbook", [w, site, &g] {
        website::SiteClient client(site->siteAccess());
        website::Dialog27 dialog(client, g.Log.path(), g.DataPath + QStringLiteral("/backup"),
                                 QApplication::activeWindow());
        dialog.exec();
        if (const std::optional<QString> folder = dialog.restoreFrom(); folder)
            w->hooks.logbook->restoreLogFromZip(false, *folder);
    });

    WindowKind test =
        NamedWindowKind(QStringLiteral("OpenConnectionTest"),
                        QStringLiteral("VelorinLive Connection Test"), QStringLiteral("Form97"));
    test.topLevel = true;
    test.create = [site, &g]() -> QWidget * {
        auto *client = new website::SiteClient(site->siteAccess());
        auto *form = new website::Form97(*client, std::make_unique<StationSiteAccess>(*site),
                                         g.DataPath + QStringLiteral("/html"));
        client->setParent(form);
        return form;
    };
    window.opener().registerWindow(test);

    WindowKind meter = NamedWindowKind(QStringLiteral("OpenRecorder"), QStringLiteral("Recorder"),
                                       QStringLiteral("vlRecorder"));
    meter.topLevel = true;
    meter.create = [site, &g]() -> QWidget * {
        return new website::vlRecorder(std::make_unique<ClipRecorderReader>(*site));
    };
    window.opener().registerWindow(meter);
}

} // namespace velorin
