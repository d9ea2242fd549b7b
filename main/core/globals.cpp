/*
 * Creates the one state object the program shares and gives it its start values. InitGlobals works
 * on whichever state it is handed and assigns member by member, so members it leaves alone keep
 * their value, and a second call overwrites later changes to the others. The data folder goes in
 * first and the site host comes early, because the database paths and the spot list address are
 * built from them.
 */
#include "main/core/globals.h"
#include "main/core/rigwrite.h"

#include "platform/filecase.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>

namespace velorin {

Globals &globals()
{
    // Built on the first call, with only the header's member defaults until InitGlobals runs on
    // it.
    static Globals instance;
    return instance;
}

QString DefaultStationSiteHost()
{
    return QStringLiteral("www.velorinlive.com");
}

QString SpotListUrlOf(const QString &host)
{
    // Ends in "id=", so the address is complete only once a value is appended.
    return QStringLiteral("https://") + host + QStringLiteral("/programs/spot_out.php?id=");
}

void InitGlobals(Globals &g)
{
    g.StationSiteHost = DefaultStationSiteHost();
    g.SpotPostData.clear();
    g.PingPort = QStringLiteral("7");
    g.PingLength = QStringLiteral("64");
    g.PingRequest = QStringLiteral("ECHO");
    g.WeatherSource = QStringLiteral("tgsv");

    g.Log.setStyle(QStringLiteral("All Fields"));
    g.LogEntryLayout = 1;
    g.LogFromRadio = true;
    g.Backups.restartCount();
    g.ReportQslLetterA = QStringLiteral("P");
    g.ReportQslLetterB = QStringLiteral("N");
    g.ReportStartNumber = 1;
    g.Reports.setLabelStartRow(1);
    g.Reports.setLabelStartColumn(1);
    g.QslAmplifierText = QStringLiteral("Yaesu AP-5000");
    g.LabelAntennaText.clear();

    const QString rst599 = QStringLiteral("599");
    const QString rst59 = QStringLiteral("59");
    g.RstCwSent = g.RstCwReceived = rst599;
    g.RstPhoneSent = g.RstPhoneReceived = rst59;
    g.RstLsbSent = g.RstLsbReceived = rst59;
    g.RstRttySent = g.RstRttyReceived = rst599;
    g.RstAmFmSent = g.RstAmFmReceived = rst59;

    g.CwElementMs = 100;

    // Rig() gives only a const view, so the reset needs the write access of rigwrite.h.
    WritableRig(g) = CurrentRadio{};
    g.Antennas = AntennaRotorState{};
    g.TuneRequested = false;
    g.RadioRetryDelay = 5;
    g.StartupRadioDelay = 5;
    g.TxOnVfoA = true;
    g.SplitChangePending = false;
    g.pRotorEnabled = false;

    g.SpectrumEnabled = true;
    g.Spectrum.startRun();
    // Reached through a shared pointer, so copies of this state see the change too.
    g.SpectrumRx->setOnReceiverA(true);
    g.EdspLevel = 0;
    g.EdspMode.clear();

    g.TimeZone.useOffset(-7);
    // Read once, so year, month and day agree even when midnight passes in between; this is the
    // computer's local date.
    const QDate today = QDate::currentDate();
    g.CurrentYear = today.year();
    g.CurrentMonth = today.month();
    g.CurrentDay = today.day();

    // Shipped files may differ in letter case from the names used here.
    const auto database = [&g](const char *name) {
        return platform::FindPathAnyCase(g.DataPath + QStringLiteral("/Databases/") +
                                         QLatin1String(name));
    };
    g.BandPlanDb = database("BandPlan.db");
    g.SpotListDb = database("SpotList.db");
    // Created from the schema where it is missing (spot intake and dialog).
    g.SpotterDistanceDb = database("SpotterDistance.db");
    g.AntennasDb = database("Antennas.db");
    g.WorldFactsDb = database("WorldFacts.db");

    // Uses the host set above; a host changed later does not alter this text.
    g.SpotListUrl = SpotListUrlOf(g.StationSiteHost);

    // Consecutive key codes: index 0 gets 112 and index 11 gets 123.
    for (int i = 0; i < 12; ++i)
        g.MessageKeyCodes[static_cast<size_t>(i)] = static_cast<qint16>(112 + i); // F1..F12

    g.VersionText = QStringLiteral(VELORIN_VERSION_TEXT);
    g.OptionsErrorTitle = QStringLiteral("Velorin Error");
    g.MapDocument.clear();
    g.MapReferenceLatitude = 35;
    g.MapReferenceLongitude = -100;
    // The arctangent of 1 is a quarter of pi.
    g.Pi = 4 * std::atan(1.0);
    g.DXAtlasEnabled = true;
}

} // namespace velorin
