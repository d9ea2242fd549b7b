#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/app/tests/wiredstart.h"
#include "main/awards/dxccsummarywindow.h"
#include "main/awards/entitystatuswindow.h"
#include "main/awards/summarysheets.h"
#include "main/awards/wazsummary.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/rigwrite.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/log/logdesigner.h"
#include "main/designers/log/reportsettingsdialog.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/export/grids/prefixgrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/rigreports.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/bandplan/bandplanwindow.h"
#include "main/radio/radiocontrol.h"
#include "main/settings/entityeditor.h"
#include "main/settings/entitygrid.h"
#include "main/settings/referencedata.h"
#include "main/settings/station/stationsettings.h"
#include "main/spots/spotintake.h"
#include "main/website/livesettings.h"
#include "testsupport/modalanswer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <optional>

namespace {

using velorin::radio::bandplan::BandPlanWindow;

// A holder of a copy of a stored table, read as the program uses it.
struct CopyHolder
{
    const char *name;
    std::function<QString(int use)> read; // each use a fresh one
    QString before, after;
};

// The log window, opened when it is not.
velorin::Form23 *OpenedLogWindow(WiredStart &f)
{
    auto *log = f.window->findChild<velorin::Form23 *>(QStringLiteral("Form23"));
    if (!log && f.window->OpenAdvancedLog())
        log = f.window->findChild<velorin::Form23 *>(QStringLiteral("Form23"));
    return log;
}

// A stored table, the save of its editor and the holders of its copies.
struct StoredCopyRow
{
    const char *table;
    std::function<::testing::AssertionResult()> save;
    std::vector<CopyHolder> holders;
};

// Whether the log window's mode box offers the mode.
QString LogWindowOffersMode(WiredStart &f, const QString &mode)
{
    velorin::Form23 *log = OpenedLogWindow(f);
    auto *box =
        log ? qobject_cast<QComboBox *>(log->entryBox(QStringLiteral("Modetext"))) : nullptr;
    if (!box)
        return QStringLiteral("no mode box");
    return box->findText(mode) >= 0 ? QStringLiteral("offered") : QStringLiteral("missing");
}

// A mode added on the Station Settings' modes page, in an award group when
// one is given, and OK pressed.
::testing::AssertionResult AddModeInStationSettings(WiredStart &f, const QString &mode,
                                                    const QString &awardGroup = QString())
{
    bool added = false;
    const velorin::testing::ModalAnswer<velorin::station::frmOptions> answer1(
        [&](velorin::station::frmOptions &shown) {
            velorin::station::frmOptions *d = &shown;
            // The name of the new mode, asked in a box of its own.
            const velorin::testing::ModalAnswer<QInputDialog> naming([&](QInputDialog &ask) {
                ask.setTextValue(mode);
                ask.accept();
            });
            d->AddMode();
            if (!awardGroup.isEmpty())
                d->findChild<QLineEdit *>(QStringLiteral("Text18"))->setText(awardGroup);
            added = d->modeCopy().changed();
            d->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
        });
    f.window->hooks.stationSettings(QString());
    if (!added)
        return ::testing::AssertionFailure() << "no mode was added in Station Settings";
    return ::testing::AssertionSuccess();
}

// The mode the spot intake gives a cluster spot on 14025 kHz.
QString StoredSpotMode(WiredStart &f, int use)
{
    velorin::spots::SpotIntake *intake = f.services->spotIntake.get();
    if (!intake)
        return QStringLiteral("no intake");
    const QString call = QStringLiteral("K%1ABC").arg(use);
    intake->TelnetDXSpot(QStringLiteral("DX de W3LPL:     14025.0  ") + call.leftJustified(13) +
                         QStringLiteral("cq").leftJustified(30) + QStringLiteral(" 1200Z\r\n"));
    intake->tick();
    intake->drain();
    QString mode = QStringLiteral("not stored");
    velorin::DbConnection c(f.g.SpotListDb);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("SELECT mode FROM spots WHERE dx = ?"));
    q.addBindValue(call);
    if (q.exec() && q.next())
        mode = q.value(0).toString();
    return mode;
}

// The Rx frequency the log window shows for the radio's report of 14025 kHz
// in RTTY: the carrier only where the plan says RTTY. A report of another
// frequency first, so that one is new.
QString LogWindowRxFrequency(WiredStart &f, KenwoodSimulator &radio)
{
    velorin::Form23 *log = OpenedLogWindow(f);
    if (!log)
        return QStringLiteral("no log window");
    auto *box = qobject_cast<QLineEdit *>(log->entryBox(QStringLiteral("Rx_Frequencytext")));
    if (!box)
        return QStringLiteral("no box");
    radio.frequencyHz = 14100000;
    if (!f.ticksUntil([&] {
            return box->text().startsWith(QLatin1String("1410")) &&
                   f.g.Rig().sMode.compare(f.g.RTTYMode, Qt::CaseInsensitive) == 0;
        }))
        return QStringLiteral("no RTTY report on 14100 kHz: ") + box->text() + u' ' +
               f.g.Rig().sMode + u' ' + QString::number(radio.modeDigit);
    // The report's own text: the log window's clock may show the radio's
    // frequency after it.
    QString shown;
    const QMetaObject::Connection seen =
        QObject::connect(box, &QLineEdit::textChanged, [&shown](const QString &text) {
            if (shown.isEmpty() && text.startsWith(QLatin1String("1402")))
                shown = text;
        });
    radio.frequencyHz = 14025000;
    f.ticksUntil([&] { return !shown.isEmpty(); });
    QObject::disconnect(seen);
    return shown;
}

// A contact in a mode new to the table, logged by a modem window or an
// outside program through the record builder.
::testing::AssertionResult LogContactFromOutside(WiredStart &f, const QString &mode)
{
    if (!f.services->createLogRecord)
        return ::testing::AssertionFailure() << "no record builder";
    velorin::LogRecordRequest r;
    r.call = QStringLiteral("DL1ABC");
    r.txFrequencyHz = r.rxFrequencyHz = QStringLiteral("14083000");
    r.mode = mode;
    r.timeHhmm = QStringLiteral("12:34");
    r.date = QStringLiteral("2024-05-01");
    if (const qint32 stage = f.services->createLogRecord(r); stage != velorin::LogRecordStored)
        return ::testing::AssertionFailure() << "the contact was not stored: stage " << stage;
    return ::testing::AssertionSuccess();
}

// The plan's segment from 14000 kHz becomes RTTY through the Ham Band Plan
// window's OK.
::testing::AssertionResult SaveSegmentModeInEditor(WiredStart &f, const QString &mode)
{
    if (!f.window->opener().open(QStringLiteral("frmBandPlan")))
        return ::testing::AssertionFailure() << "the Ham Band Plan window did not open";
    auto *editor = f.window->findChild<BandPlanWindow *>();
    if (!editor)
        return ::testing::AssertionFailure() << "no Ham Band Plan window";
    QSqlTableModel &rows = *editor->Data1;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.record(row).value(QStringLiteral("FreqL")).toInt() != 14000)
            continue;
        if (!rows.setData(rows.index(row, rows.fieldIndex(QStringLiteral("Mode"))), mode))
            return ::testing::AssertionFailure() << "the mode cell took no edit";
        if (!editor->ok())
            return ::testing::AssertionFailure() << "OK did not save";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no segment from 14000 kHz";
}

// The entity of a prefix edited in the Entity Editor, opened on the prefix
// as the award and export windows open it, and saved.
::testing::AssertionResult SaveInEntityEditor(WiredStart &f, const QString &prefix,
                                              const std::function<void(QDialog &)> &edit)
{
    bool saved = false;
    const velorin::testing::ModalAnswer<velorin::settings::Form48> answer2(
        [&](velorin::settings::Form48 &shown) {
            velorin::settings::Form48 *d = &shown;
            edit(*d);
            saved = d->changed() && d->SaveEntity();
            d->accept();
        });
    velorin::settings::OpenEntityEditorOn(*f.window, prefix);
    if (!saved)
        return ::testing::AssertionFailure() << "the Entity Editor saved nothing";
    return ::testing::AssertionSuccess();
}

// The CQ zone of the entity of a prefix made `zone`.
::testing::AssertionResult SaveCqZoneInEntityEditor(WiredStart &f, const QString &prefix,
                                                    const QString &zone)
{
    return SaveInEntityEditor(f, prefix, [&](QDialog &d) {
        if (auto *box = d.findChild<QLineEdit *>(QStringLiteral("Text3")))
            box->setText(zone);
    });
}

// The entity of a prefix renamed in place in the Active Prefix Grid.
::testing::AssertionResult RenameInPrefixGrid(WiredStart &f, const QString &prefix,
                                              const QString &name)
{
    if (!f.window->opener().open(QStringLiteral("OpenActivePrefixGrid")))
        return ::testing::AssertionFailure() << "the Active Prefix Grid did not open";
    auto *grid = f.window->findChild<velorin::Form58 *>();
    if (!grid)
        return ::testing::AssertionFailure() << "no Active Prefix Grid";
    QAbstractItemModel &rows = *grid->grid()->rows();
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.index(row, 0).data().toString() == prefix)
            return rows.setData(rows.index(row, 2), name)
                       ? ::testing::AssertionSuccess()
                       : ::testing::AssertionFailure() << "the name cell took no edit";
    return ::testing::AssertionFailure() << "no row of " << prefix.toStdString();
}

// The link the Active Prefix Grid stands on and its entity's name; the grid,
// when this opens it, is put on the link of `prefix`.
QString ActivePrefixGridRow(WiredStart &f, const QString &prefix)
{
    auto *form = f.window->findChild<velorin::Form58 *>();
    if (!form) {
        if (!f.window->opener().open(QStringLiteral("OpenActivePrefixGrid")))
            return QStringLiteral("the Active Prefix Grid did not open");
        form = f.window->findChild<velorin::Form58 *>();
        if (!form)
            return QStringLiteral("no Active Prefix Grid");
        QAbstractItemModel &rows = *form->grid()->rows();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.index(row, 0).data().toString() == prefix)
                form->grid()->setCurrentIndex(rows.index(row, 0));
    }
    const QModelIndex at = form->grid()->currentIndex();
    if (!at.isValid())
        return QStringLiteral("no current row");
    return at.siblingAtColumn(0).data().toString() + u' ' + at.siblingAtColumn(2).data().toString();
}

// The active entities the Entity Grid counts in its status bar, the grid
// opened when it is not.
QString EntityGridActive(WiredStart &f)
{
    auto *w = f.window->findChild<velorin::settings::Form53 *>();
    if (!w && f.window->opener().open(QStringLiteral("OpenEntityGrid")))
        w = f.window->findChild<velorin::settings::Form53 *>();
    auto *panel = w ? w->findChild<QLabel *>(QStringLiteral("Panel1")) : nullptr;
    return panel ? panel->text() : QStringLiteral("no Entity Grid");
}

// The link the Import Editor's entity grid stands on and its entity's name;
// the editor, when this opens it, is put on the link of `prefix`.
QString ImportEditorRow(WiredStart &f, const QString &prefix)
{
    QWidget *w = f.window->opener().loadedForm(QStringLiteral("Form60"));
    const bool opened = !w && f.window->opener().open(QStringLiteral("Form60"));
    if (opened)
        w = f.window->opener().loadedForm(QStringLiteral("Form60"));
    auto *grid = w ? w->findChild<QTableView *>(QStringLiteral("TDBGrid1")) : nullptr;
    if (!grid)
        return QStringLiteral("no Import Editor");
    if (opened)
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 2).data().toString() == prefix)
                grid->selectRow(row);
    const QModelIndex at = grid->currentIndex();
    if (!at.isValid())
        return QStringLiteral("no current row");
    return at.siblingAtColumn(2).data().toString() + u' ' + at.siblingAtColumn(4).data().toString();
}

// An award window opened by its command, or the one open.
template <typename Window> Window *OpenedAwardWindow(WiredStart &f, int command)
{
    auto *w = f.window->findChild<Window *>();
    if (!w) {
        f.window->executeCommand(command);
        w = f.window->findChild<Window *>();
    }
    return w;
}

// The figure of the contacts worked, row 2 and column 2 of a summary.
QString WorkedCell(const velorin::awards::Form90 &w)
{
    return w.cellText(2, 2);
}
QString WorkedCell(const velorin::awards::Form27 &w)
{
    return w.sheets().cellText(2, 2);
}

// The contacts worked a summary window counts for one of its awards at
// Refresh.
template <typename Window> QString SummaryWorked(WiredStart &f, int command, const QString &award)
{
    auto *w = OpenedAwardWindow<Window>(f, command);
    if (!w)
        return QStringLiteral("no summary window");
    w->awardBox()->setCurrentText(award);
    w->refreshButton()->click();
    return WorkedCell(*w).trimmed();
}

// The entity the Entity Status window's list stands on once a call is
// entered in its call box.
QString EntityStatusListEntity(WiredStart &f, const QString &call)
{
    auto *w = OpenedAwardWindow<velorin::awards::Form49>(f, 1185);
    if (!w)
        return QStringLiteral("no Entity Status window");
    w->CallBoxEntered(call);
    auto *grid = w->findChild<QTableView *>(QStringLiteral("TDBGrid1"));
    const QModelIndex at = grid ? grid->currentIndex() : QModelIndex();
    return at.isValid() ? at.siblingAtColumn(0).data().toString() : QStringLiteral("no row");
}

// The active entities the DXCC Summary counts at its Refresh.
QString DxccSummaryActiveEntities(WiredStart &f)
{
    auto *w = OpenedAwardWindow<velorin::awards::Form27>(f, 1186);
    if (!w)
        return QStringLiteral("no DXCC Summary window");
    w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    return w->activeLabel()->text();
}

// Whether the station web site window's chat pane, opened when it is not,
// links the calendar.
QString LiveWindowShowsCalendar(WiredStart &f, const QString &address)
{
    QWidget *w = f.window->opener().loadedForm(QStringLiteral("Form20"));
    if (!w && f.window->opener().open(QStringLiteral("OpenLiveWindow")))
        w = f.window->opener().loadedForm(QStringLiteral("Form20"));
    auto *chat = w ? w->findChild<QTextBrowser *>(QStringLiteral("WebBrowser2")) : nullptr;
    if (!chat)
        return QStringLiteral("no chat pane");
    return chat->toHtml().contains(address) ? QStringLiteral("linked") : QStringLiteral("none");
}

// The calendar switched on with an address in Live Settings, and OK pressed.
::testing::AssertionResult SaveCalendarInLiveSettings(WiredStart &f, const QString &address)
{
    bool pressed = false;
    // Taken on the first turn of the dialog's own loop: the box its loading
    // shows when the site cannot be reached comes over it, so it never
    // waits as the one on top.
    QTimer::singleShot(0, [&] {
        auto *d =
            qobject_cast<velorin::website::vlLiveSettings *>(QApplication::activeModalWidget());
        if (!d || !QTest::qWaitFor([d] { return !d->loading(); }, 20000))
            return;
        d->findChild<QCheckBox *>(QStringLiteral("Check18"))->setChecked(true);
        d->findChild<QLineEdit *>(QStringLiteral("Text38"))->setText(address);
        d->findChild<QPushButton *>(QStringLiteral("Button17"))->click();
        pressed = true;
    });
    f.window->opener().open(QStringLiteral("OpenLiveSettings"));
    if (!pressed)
        return ::testing::AssertionFailure() << "Live Settings took no OK";
    return ::testing::AssertionSuccess();
}

} // namespace

// A stored table saved in its editor reaches every holder of a copy at its
// next use, each holder warmed by a use before the save: the band plan the
// radio's tuning, the spot intake's modes and the log window's RTTY offset;
// the mode table the log window's mode box; the entity table the callsign
// control's answers for the call it checked last, the Entity Status list and
// the DXCC Summary's count of active entities; Live Settings' calendar the
// station web site window's chat pane.
TEST(StoredCopies, AnEditSavedInItsEditorReachesEveryHolderBeforeItsNextUse)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart f;
    SimulatedKenwood sim(f.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    // FSK, the radio's RTTY, in the plan's RTTY segment: the first report
    // takes the plan's mode, so the radio stays in RTTY.
    radio.modeDigit = 6;
    radio.frequencyHz = 14100000;
    f.radioA(sim.rigEnd());
    ASSERT_TRUE(f.loadsReady());
    ASSERT_TRUE(f.ticksUntil([&] {
        return f.g.Rig().bRadioOK && !f.g.Rig().sMode.isEmpty() && f.services->spotIntake;
    }));
    ASSERT_TRUE(f.services->radio);
    f.g.RTTYMode = f.g.Rig().sMode;
    f.g.RTTYOffset = 2125;
    f.g.LogFromRadio = true;
    f.g.FrequencyFormat = 0; // kHz, "14025.00"
    ASSERT_FALSE(f.g.RTTYMode.isEmpty());
    std::vector<StoredCopyRow> tables = {
        {"band plan",
         [&] { return SaveSegmentModeInEditor(f, QStringLiteral("RTTY")); },
         {
             {"radio control", [&](int) { return f.services->radio->BandPlanMode(1402500); },
              QStringLiteral("CW"), QStringLiteral("RTTY")},
             {"spot intake", [&](int use) { return StoredSpotMode(f, use); }, QStringLiteral("CW"),
              QStringLiteral("RTTY")},
             {"log window", [&](int) { return LogWindowRxFrequency(f, radio); },
              QStringLiteral("14025.00"), QStringLiteral("14027.12")},
         }},
        {"modes",
         [&] { return AddModeInStationSettings(f, QStringLiteral("Q65")); },
         {
             {"log window's mode box",
              [&](int) { return LogWindowOffersMode(f, QStringLiteral("Q65")); },
              QStringLiteral("missing"), QStringLiteral("offered")},
         }},
        {"modes, a digital mode added and a contact logged in it",
         [&] {
             const ::testing::AssertionResult added =
                 AddModeInStationSettings(f, QStringLiteral("JS8"), QStringLiteral("RTTY"));
             return added ? LogContactFromOutside(f, QStringLiteral("JS8")) : added;
         },
         {
             {"WAZ summary",
              [&](int) {
                  return SummaryWorked<velorin::awards::Form90>(f, 1179, QStringLiteral("RTTY"));
              },
              QStringLiteral("0"), QStringLiteral("1")},
             {"DXCC summary",
              [&](int) {
                  return SummaryWorked<velorin::awards::Form27>(f, 1186, QStringLiteral("RTTY"));
              },
              QStringLiteral("0"), QStringLiteral("1")},
         }},
        {"modes, added by a contact logged from outside",
         [&] { return LogContactFromOutside(f, QStringLiteral("FST4")); },
         {
             {"log window's mode box",
              [&](int) { return LogWindowOffersMode(f, QStringLiteral("FST4")); },
              QStringLiteral("missing"), QStringLiteral("offered")},
         }},
    };
    velorin::calldata::PellumControl *pellum = f.services->Pellum;
    ASSERT_TRUE(pellum);
    const QString dx = QStringLiteral("G4ABC");
    const QString zoneBefore = pellum->GetPrefixCQZone(dx);
    ASSERT_FALSE(zoneBefore.isEmpty());
    const QString zoneAfter =
        zoneBefore == QLatin1String("40") ? QStringLiteral("39") : QStringLiteral("40");
    tables.push_back(
        {"entities",
         [&] { return SaveCqZoneInEntityEditor(f, QStringLiteral("G"), zoneAfter); },
         {
             {"callsign control's look-up", [&](int) { return pellum->GetPrefixCQZone(dx); },
              zoneBefore, zoneAfter},
             {"callsign control's quick check",
              [&](int) { return pellum->GetQuickPrefixCQZone(dx); }, zoneBefore, zoneAfter},
         }});
    // The award windows: the entity renamed and deleted.
    const QString entityBefore = EntityStatusListEntity(f, dx);
    const QString activeBefore = DxccSummaryActiveEntities(f);
    const int active = activeBefore.section(u' ', -1).toInt();
    ASSERT_GT(active, 1) << activeBefore.toStdString();
    const QString gridActiveBefore = EntityGridActive(f);
    const int gridActive = gridActiveBefore.section(u' ', -1).toInt();
    ASSERT_GT(gridActive, 1) << gridActiveBefore.toStdString();
    tables.push_back(
        {"entities in the award windows",
         [&] {
             return SaveInEntityEditor(f, QStringLiteral("G"), [&](QDialog &d) {
                 d.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(entityBefore + u'X');
                 d.findChild<QCheckBox *>(QStringLiteral("Check1"))->click();
             });
         },
         {
             {"entity status list", [&](int) { return EntityStatusListEntity(f, dx); },
              entityBefore, entityBefore + u'X'},
             {"DXCC summary", [&](int) { return DxccSummaryActiveEntities(f); }, activeBefore,
              QStringLiteral("Active entities: ") + QString::number(active - 1)},
             {"entity grid's count", [&](int) { return EntityGridActive(f); }, gridActiveBefore,
              QStringLiteral("Active: ") + QString::number(gridActive - 1)},
             {"import editor's entity grid",
              [&](int) { return ImportEditorRow(f, QStringLiteral("G")); },
              QStringLiteral("G ") + entityBefore, QStringLiteral("G ") + entityBefore + u'X'},
             {"active prefix grid",
              [&](int) { return ActivePrefixGridRow(f, QStringLiteral("G")); },
              QStringLiteral("G ") + entityBefore, QStringLiteral("G ") + entityBefore + u'X'},
         }});
    tables.push_back(
        {"entities edited in the prefix grid",
         [&] { return RenameInPrefixGrid(f, QStringLiteral("G"), entityBefore + "XY"); },
         {
             {"entity status list", [&](int) { return EntityStatusListEntity(f, dx); },
              entityBefore + u'X', entityBefore + "XY"},
         }});
    const QString calendar = QStringLiteral("https://calendar.example/w1aw");
    tables.push_back({"station web site options",
                      [&] { return SaveCalendarInLiveSettings(f, calendar); },
                      {
                          {"station web site window's chat pane",
                           [&](int) { return LiveWindowShowsCalendar(f, calendar); },
                           QStringLiteral("none"), QStringLiteral("linked")},
                      }});
    int use = 0;
    for (const StoredCopyRow &t : tables) {
        for (const CopyHolder &h : t.holders)
            ASSERT_EQ(h.read(++use), h.before) << t.table << ": " << h.name;
        ASSERT_TRUE(t.save()) << t.table;
        for (const CopyHolder &h : t.holders)
            EXPECT_EQ(h.read(++use), h.after) << t.table << ": " << h.name;
    }
    f.window->close();
}

// Report Settings' OK turns the open QSL Designer's card and draws its
// report box anew in the grid format it kept, at once, whether the main
// window or the designer's own menu opened the dialog.
TEST(StoredCopies, TheQslDesignerFollowsReportSettingsAsItsOkSavesThem)
{
    using velorin::designers::log::Form31;
    using velorin::designers::qsl::Form28;
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart f;
    ASSERT_TRUE(f.loadsReadyWithoutExpressSetup());
    velorin::MDIForm1 &window = *f.window;
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenQslDesigner")));
    QWidget *frame = window.opener().loadedForm(QStringLiteral("Form28"));
    ASSERT_TRUE(frame);
    auto *w = frame->findChild<Form28 *>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->bWasActivated; }, 5000));
    for (auto *box : frame->findChildren<QMessageBox *>())
        box->close();
    ASSERT_GT(w->Pic1->ObjectIndex(QStringLiteral("report")), 0);
    auto *bar = frame->findChild<velorin::designers::DesignerBar *>();
    ASSERT_TRUE(bar && bar->tool(QStringLiteral("puReportGrid")));
    // From the designer's Report Grid... only the grid page is open (the
    // operator clicks it in the designer, the window in front): the card
    // keeps its orientation there.
    const struct
    {
        const char *road;
        std::function<void()> open;
        bool turns;
    } roads[] = {
        {"the main window's Report Settings",
         [&] { window.opener().open(QStringLiteral("OpenReportSettings")); }, true},
        {"the designer's Report Grid...",
         [&] {
             auto *sub = qobject_cast<QMdiSubWindow *>(frame);
             if (sub && sub->mdiArea())
                 sub->mdiArea()->setActiveSubWindow(sub);
             bar->tool(QStringLiteral("puReportGrid"))->trigger();
         },
         false},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        const bool portrait = r.turns ? !w->bDesignPortrait : w->bDesignPortrait;
        const int grid = w->iReportGrid == 1 ? 2 : 1;
        w->bDesignChanged = false;
        bool confirmed = false;
        QTimer::singleShot(0, [&] {
            auto *d = window.findChild<Form31 *>();
            if (!d)
                return;
            d->findChild<QRadioButton *>(portrait ? "Option4" : "Option5")->click();
            d->findChild<QPushButton *>(grid == 2 ? "Image2" : "Image1")->click();
            d->findChild<QPushButton *>("Command1")->click();
            confirmed = true;
        });
        r.open();
        ASSERT_TRUE(confirmed);
        EXPECT_EQ(w->bDesignPortrait, portrait);
        EXPECT_EQ(w->vCardWidth, portrait ? 3.5 : 5.5);
        EXPECT_EQ(w->iReportGrid, grid);
        EXPECT_GT(w->Pic1->ObjectIndex(QStringLiteral("report")), 0);
        EXPECT_TRUE(w->bDesignChanged);
    }
    EXPECT_FALSE(w->findChild<QTimer *>(QStringLiteral("Timer2")));
}

// The Export window's Filter... opens Report Settings on its filter page,
// whichever page the last caller opened it on (here the QSL Designer's QSL
// Settings).
TEST(StoredCopies, TheExportsFilterOpensReportSettingsOnTheFilterPage)
{
    using velorin::designers::log::Form31;
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart f;
    ASSERT_TRUE(f.loadsReadyWithoutExpressSetup());
    velorin::MDIForm1 &window = *f.window;
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenQslDesigner")));
    QWidget *frame = window.opener().loadedForm(QStringLiteral("Form28"));
    ASSERT_TRUE(frame);
    auto *designer = frame->findChild<velorin::designers::qsl::Form28 *>();
    ASSERT_TRUE(designer);
    ASSERT_TRUE(QTest::qWaitFor([designer] { return designer->bWasActivated; }, 5000));
    for (auto *box : frame->findChildren<QMessageBox *>())
        box->close();
    auto *bar = frame->findChild<velorin::designers::DesignerBar *>();
    ASSERT_TRUE(bar && bar->tool(QStringLiteral("puQSLSettings")));
    // Each opening of the dialog: the page it shows, then Cancel.
    QStringList pages;
    QPointer<QWidget> answered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *d = qobject_cast<Form31 *>(QApplication::activeModalWidget());
        if (!d || d == answered || !d->isVisible())
            return;
        answered = d;
        auto *tabs = d->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
        pages << (tabs ? tabs->tabText(tabs->currentIndex()) : QStringLiteral("no tabs"));
        d->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    });
    answer.start(10);
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    if (sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    bar->tool(QStringLiteral("puQSLSettings"))->trigger();
    ASSERT_EQ(pages, QStringList{QStringLiteral("QSL")});

    ASSERT_TRUE(window.hooks.logbook->exportCommand(velorin::CommandId::ExportLog));
    QWidget *exportWindow = window.findChild<QWidget *>(QStringLiteral("Form33"));
    ASSERT_TRUE(exportWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(exportWindow));
    // "Use Report Filter", then Filter...
    auto *useFilter = exportWindow->findChild<QRadioButton *>(QStringLiteral("Option9"));
    auto *filter = exportWindow->findChild<QPushButton *>(QStringLiteral("Command4"));
    ASSERT_TRUE(useFilter && filter);
    QTest::mouseClick(useFilter, Qt::LeftButton);
    ASSERT_TRUE(filter->isEnabled());
    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("QSL"), QStringLiteral("Report Filter")}));
    answer.stop();
    exportWindow->close();
}

namespace {

// Picks a command of the designer's right-click menu.
bool TriggerRightMouseTool(QWidget &designer, const QString &id)
{
    auto *bar = designer.findChild<velorin::designers::DesignerBar *>();
    QMenu *menu = bar ? bar->popup(QStringLiteral("RightMouse")) : nullptr;
    for (QAction *a : menu ? menu->actions() : QList<QAction *>())
        if (a->objectName() == id) {
            a->trigger();
            return true;
        }
    return false;
}

// The wired program with the Log Designer opened by its command, in front,
// the start's messages answered.
class WiredLogDesigner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_CLEAN_SESSION_BUS();
        start.emplace();
        ASSERT_TRUE(start->loadsReadyWithoutExpressSetup());
        velorin::MDIForm1 &window = *start->window;
        ASSERT_TRUE(window.opener().open(QStringLiteral("OpenLogDesigner")));
        sub = qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(QStringLiteral("Form30")));
        ASSERT_TRUE(sub && sub->mdiArea());
        closeMessages();
        sub->mdiArea()->setActiveSubWindow(sub);
        designer = sub->findChild<velorin::designers::log::Form30 *>();
        ASSERT_TRUE(designer);
    }

    void closeMessages()
    {
        for (auto *box : start->window->findChildren<QMessageBox *>())
            box->close();
    }

    std::optional<WiredStart> start;
    QMdiSubWindow *sub = nullptr;
    velorin::designers::log::Form30 *designer = nullptr;
};

} // namespace

// Report Settings returns the program's maximised windows to their normal
// size as it opens: here the Log Designer, from its own Log Settings...
TEST_F(WiredLogDesigner, ReportSettingsReturnsTheMaximisedDesignerToItsNormalSize)
{
    sub->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return sub->isMaximized(); }, 5000));
    bool maximisedInTheDialog = true;
    velorin::testing::ModalAnswer<velorin::designers::log::Form31> cancel([&](QDialog &d) {
        maximisedInTheDialog = sub->isMaximized();
        d.reject();
    });
    // The item list's right-click menu, Log Settings...
    ASSERT_TRUE(TriggerRightMouseTool(*designer, QStringLiteral("miLogSettings")));
    EXPECT_TRUE(cancel.answered());
    EXPECT_FALSE(maximisedInTheDialog);
    EXPECT_FALSE(sub->isMaximized());
}

// From the Log Designer's print preview, Report Settings offers only the
// page its command names: the caption the dialog reads is the preview's.
TEST_F(WiredLogDesigner, ReportSettingsFromThePrintPreviewOffersOnlyTheFilterPage)
{
    designer->PrintPreview();
    closeMessages();
    ASSERT_EQ(designer->windowTitle(), QStringLiteral("Log Print Preview"));
    QStringList enabled;
    velorin::testing::ModalAnswer<velorin::designers::log::Form31> cancel([&](QDialog &d) {
        auto *tabs = d.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
        for (int t = 0; tabs && t < tabs->count(); ++t)
            if (tabs->isTabEnabled(t))
                enabled << tabs->tabText(t);
        d.reject();
    });
    // The contact list's right-click menu, Report Filter...
    ASSERT_TRUE(TriggerRightMouseTool(*designer, QStringLiteral("miDefineFilter")));
    EXPECT_TRUE(cancel.answered());
    EXPECT_EQ(enabled, QStringList{QStringLiteral("Report Filter")});
}
