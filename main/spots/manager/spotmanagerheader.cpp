#include "main/spots/manager/spotmanager.h"

#include "calldata/entity/geometry.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/wholenumber.h"
#include "main/spots/manager/dxpanelinfo.h"
#include "main/spots/manager/incomingpanes.h"
#include "main/spots/manager/selectedspotedits.h"
#include "main/spots/manager/selectionrelease.h"
#include "main/spots/manager/spotannouncer.h"
#include "main/spots/manager/spotheader.h"
#include "main/spots/manager/spotinfo.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotshortcutbar.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/manager/stationinfofetch.h"
#include "main/spots/map/greatcircle.h"
#include "main/spots/rules/spotlistquery.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

// The spot manager's header over the selected spot (call, bearings, the
// entity line, the spotter's note and the clock), its colour schemes and
// caption, and the station information of the Spot Info panel.
namespace velorin::spots::manager {

namespace {

const QString kDegree = QString(QChar(0xBA));

} // namespace

void Form6::rowChanged()
{
    if (m_g.ShuttingDown || m_inRowChange)
        return;
    m_inRowChange = true;
    m_header->clearCountry();
    // Sun times still out belong to the spot shown before: an emptied list
    // must not get them back under "waiting for spots...".
    const quint64 sunAsk = ++m_sunTimesAsked;
    // Until a spot is chosen the list's first is its current one.
    const int row = std::max(currentRow(), 0);
    if (m_model->rowCount() == 0) {
        m_header->showNoSpot();
        m_inRowChange = false;
        return;
    }
    const QString freq = m_model->text(row, QStringLiteral("freqstr"));
    const QString call = m_model->text(row, QStringLiteral("dx")).trimmed();
    SpotHeaderText header;
    header.announce = call + QStringLiteral(" on ") + freq;
    const double lat = m_model->value(row, QStringLiteral("latitude")).toDouble();
    const double lon = m_model->value(row, QStringLiteral("longitude")).toDouble();
    const double myLat = m_g.MyLatitude.toDouble();
    const double myLon = m_g.MyLongitude.toDouble();
    Callbook *cb = m_s->callbook();
    auto cbText = [cb](const QString &c, const char *what) {
        return cb ? cb->text(c, QLatin1String(what)) : QString();
    };
    QString bearingText;
    if (m_g.LookUpBearingsInCallbook && call.contains(QLatin1Char('/'))) {
        const double b = cb ? cb->bearing(myLat, myLon, lat, lon)
                            : calldata::GreatCircleBearing(myLat, myLon, lat, lon);
        bearingText = QString::number(qint64(std::nearbyint(b)));
    } else {
        const QString answer =
            cb ? cbText(call, m_g.LookUpBearingsInCallbook ? "BearingToDX" : "PrefixBearingToDX")
               : m_model->text(row, QStringLiteral("dxbearing"));
        // A bearing no whole number holds is none, as a text is.
        const qint64 number = WholeNumberOf<qint64>(std::floor(LeadingValue(answer))).value_or(0);
        bearingText = (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number);
    }
    m_g.focus().setExactBearing(LeadingValue(bearingText));
    const qint16 spotBearing =
        WholeNumberOf<qint16>(std::nearbyint(m_g.focus().bearing())).value_or(0);
    m_tuner->setSpotBearing(spotBearing);
    header.bearing = bearingText + kDegree;
    header.reciprocal =
        QLatin1Char('/') + QString::number(ReciprocalBearing(spotBearing)) + kDegree;

    const QVariant dxcc = m_model->value(row, QStringLiteral("dxcc"));
    if (!dxcc.isNull()) {
        const double offset = cb ? cb->hoursOffset(call) : 0;
        const QDateTime there = QDateTime::currentDateTime().addSecs(
            qint64((offset - m_g.TimeZone.utcOffsetHours()) * 3600));
        QString line = HeaderEntityName(dxcc.toString());
        // The great circle map's distance, not the callbook control's own.
        qint64 distance = qint64(std::floor(radio::map::GreatCircleDistance(
            radio::map::CoordinateValue(m_g.MyLatitude.toString()),
            radio::map::CoordinateValue(m_g.MyLongitude.toString()), lat, lon)));
        if (m_g.KM)
            distance = qint64(std::floor(double(distance) * 1.6));
        if (cb && cb->ambiguous(call))
            line += QStringLiteral(" (???)");
        line += QLatin1Char(' ') + cbText(call, "QuickPrefixContinent") + QStringLiteral("  ") +
                QString::number(spotBearing) + kDegree + QStringLiteral("  ") +
                QString::number(distance) + QLatin1Char(' ') +
                (m_g.KM ? QStringLiteral("km") : QStringLiteral("mi")) + QStringLiteral("  CQ ") +
                cbText(call, "QuickPrefixCQZone") + QStringLiteral("  ITU ") +
                cbText(call, "QuickPrefixITUZone") + QStringLiteral("  Now ") +
                QString::number(there.time().hour()) + QLatin1Char(':') +
                there.toString(QStringLiteral("mm"));
        header.country = line;
    }
    const QString time = HeaderTimeText(m_model->text(row, QStringLiteral("webtime")));
    const QString note = m_model->text(row, QStringLiteral("note")).trimmed();
    const QString spotter = m_model->text(row, QStringLiteral("from")).trimmed();
    if (m_g.Sound.speechAvailable() && m_g.Voice.VoiceSpotManager && !m_loading && !m_refreshing)
        m_announcer->speakSelectedSpot(call, freq, note, spotter);
    header.note = note + QStringLiteral(" (tnx ") +
                  HeaderSpotterText(spotter, m_model->text(row, QStringLiteral("source"))) +
                  QStringLiteral(") at ") + time + QLatin1Char('Z');
    m_header->showSpot(header);
    // Each station's own sunrise and sunset, once its look-up has its place.
    if (m_g.ShowSunriseSunset && cb && !dxcc.isNull()) {
        const QPointer<Form6> self(this);
        cb->sunTimesLater(
            call, [self, sunAsk, line = header.country](const QString &rise, const QString &set) {
                if (!self || self->m_sunTimesAsked != sunAsk || rise.isEmpty())
                    return;
                self->m_header->showCountryLine(line + QStringLiteral("; Rise ") + rise +
                                                QStringLiteral("; Set ") + set);
            });
    }
    // AutoTune follows the operator in this window and in the main window,
    // whichever side of the frame this one stands on.
    if (m_g.SpotManager.AutoTune() && !m_loading && !m_refreshing &&
        (isActiveWindow() || m_s->mainWindowInFront()))
        TuneToSelectedSpot(false);
    m_inRowChange = false;
    if (m_shortcutBar->isVisible() && m_shortcutBar->currentPanel() == m_shortcutBar->panelAt(0)) {
        m_infoRefresh = true;
        followAnnouncements();
    }

    const QString field = m_model->fieldOfColumn(m_grid->currentIndex().column());
    if (field == QLatin1String("keep") && m_gridClicked) {
        m_gridClicked = false;
        // The keep field by name: columns may have been moved.
        if (m_model->value(row, QStringLiteral("keep")).toInt() != 0)
            m_spotEdits->ClearSpotSticky();
        else
            m_spotEdits->SetSpotSticky();
    }
    if (m_g.DXSMSingleClick == 1 && m_gridClicked) {
        m_release->restart();
        m_gridClicked = false;
        auto focus = [this, row](const QString &c) {
            SetFocusCallSign(m_g, c);
            m_g.focus().setSpotBandAndMode(m_model->text(row, QStringLiteral("band")),
                                           m_model->text(row, QStringLiteral("mode")));
            m_g.focus().handOver(FocusHandOver::Spot);
        };
        if (field == QLatin1String("dx")) {
            focus(m_model->text(row, QStringLiteral("dx")));
        } else if (field == QLatin1String("from")) {
            const QString from = m_model->text(row, QStringLiteral("from"));
            focus(from.contains(QLatin1Char('-')) ? from.section(QLatin1Char('-'), 0, 0) : from);
        }
    }
}

void Form6::SetStatusStyle(int style)
{
    m_header->setStyle(style);
    m_statusStyle = style;
    m_g.SpotManager.setStatusStyle(style);
    m_header->updateClock();
}

void Form6::FixCaption()
{
    CaptionState s;
    s.autoWebUpdate = m_g.AutoWebUpdate;
    s.webClusterUrl = m_g.SpotManager.WebClusterURL();
    s.autoServiceUpdate = m_g.AutoSendoraUpdate;
    s.telnetSeen = m_telnetSeen;
    s.packetSeen = m_packetSeen;
    s.ruleProfile = m_g.NotifyRules.currentRuleProfile();
    s.folderNodeText = m_currentFolder.isEmpty() ? QStringLiteral("Inbox") : m_currentFolder;
    setWindowTitle(SpotManagerCaption(s));
}

void Form6::ShowIncomingText(bool show)
{
    m_panes->setShown(show);
}

bool Form6::showIncoming() const
{
    return m_panes->shown();
}

void Form6::personaliseHeaderPage()
{
    const QString path = dataFile(QStringLiteral("html/spotmanagerheader1.htm"));
    QFile f(path);
    if (!f.exists()) {
        // A data folder without the page gets the plain one.
        QDir().mkpath(QFileInfo(path).absolutePath());
        velorin::platform::PrivateSaveFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write("<html><body><p><b>For CALL</b></p><p>DX Spot Manager: waiting for "
                      "spots...</p></body></html>");
            out.commit();
        }
        // Also opened by the main tick's reopening at start: not waited for.
        if (!f.exists()) {
            m_s->warningNotice(QStringLiteral("DX Spot Manager File not found."));
            return;
        }
    }
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString page = QString::fromUtf8(f.readAll());
    f.close();
    const qsizetype p1 = page.indexOf(QLatin1String("b>For"));
    const qsizetype p2 = p1 < 0 ? -1 : page.indexOf(QLatin1Char('<'), p1);
    if (p1 >= 0 && p2 >= 0 && p2 >= p1 + 6) {
        page = page.left(p1 + 6) + m_g.MyCall.toHtmlEscaped() + page.mid(p2);
        velorin::platform::PrivateSaveFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(page.toUtf8());
            out.commit();
        }
    }
    m_browser->setHtml(page);
}

void Form6::GetInfo(const QString &call)
{
    SpotInfoInput in;
    // As in the header: until a spot is chosen the list's first is its
    // current one.
    const int row = m_model->rowCount() > 0 ? std::max(currentRow(), 0) : -1;
    if (call.isEmpty()) {
        if (row < 0)
            return;
        in.call = m_model->text(row, QStringLiteral("dx")).trimmed();
        in.spotLine = SpotInfoLine(in.call, m_model->text(row, QStringLiteral("freqstr")),
                                   m_model->text(row, QStringLiteral("from")),
                                   m_model->text(row, QStringLiteral("note")));
        in.rule = RuleNameForColours(m_g.SpotListDb,
                                     m_model->value(row, QStringLiteral("color")).toLongLong(),
                                     m_model->value(row, QStringLiteral("forecolor")).toLongLong());
        in.qsoStatus =
            WorkedStatusText(m_g.Log.path(), in.call,
                             SpotLogBand(m_model->value(row, QStringLiteral("band")).toInt(),
                                         m_model->value(row, QStringLiteral("frequency")).toInt()),
                             m_model->text(row, QStringLiteral("mode")), LogMatch::First);
    } else {
        in.call = call;
    }
    Callbook *callbook = m_s->callbook();
    // Under the debug switch a look-up that cannot be made ends the fetch
    // at stage 0.
    if (!callbook && m_g.Devel) {
        m_s->warningNotice(QStringLiteral("Number: 0 The callsign data control is not running"));
        return;
    }
    auto text = [callbook, &in](const char *what) {
        return callbook ? callbook->text(in.call, QLatin1String(what)) : QString();
    };
    in.fullName = text("FullName");
    in.street = text("Street");
    in.city = text("City");
    in.state = text("State");
    in.country = text("Country");
    in.showBio = m_g.ShowBio;
    if (in.showBio) {
        in.photo = text("Photo");
        in.biography = text("Biography");
    }
    in.stopAtFailure = m_g.Devel;
    if (m_info)
        m_info->lookupStarted();
    m_infoFetch->fetch(in, dataFile(QStringLiteral("html")));
}

} // namespace velorin::spots::manager
