#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/rigwrite.h"
#include "main/core/timezones.h"
#include "main/logbook/modetable.h"
#include "main/logcompanions/quicklog/quicklog.h"
#include "main/logcompanions/quicklog/quicklogopener.h"
#include "main/logcompanions/quicklog/quicklogrules.h"
#include "main/logwindow/tests/logwindowfixture.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/mainwindow/tests/ticktesting.h"
#include "main/radio/frameradiowindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/tests/testradiolinks.h"
#include "rigserver/host/tavrixserver.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/heldkey.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace velorin::testing {
namespace {

using quicklog::Form65;
using quicklog::QuickLogControl;
using quicklog::QuickLogControls;

// The Quick Log's services as a test sets them; an empty one does what a
// Quick Log without the rest of the program does.
struct TestQuickLogServices final : quicklog::DefaultQuickLogServices
{
    struct
    {
        calldata::PellumControl *pellum = nullptr;
        std::function<int(const QList<EntityCandidate> &)> chooseEntity;
        std::function<std::optional<CallbookRecord>(const QString &call)> callbook;
        // A callbook that answers when the test says.
        std::function<void(std::function<void(std::optional<CallbookRecord>)> answer)>
            callbookLater;
        std::function<void(bool takeFocus, qint32 frequency100Hz, qint16 destinations)> sendSpot;
        std::function<void()> offerBackup;
        std::function<void()> refreshLatestContacts;
        std::function<qint16(qint16 key, qint16 shift)> handleSplitKey;
        std::function<qint16(qint16 &key, qint16 shift)> handleFunctionKey;
        std::function<qint16(qint16 &key, qint16 shift)> handleGlobalKey;
        std::function<int(const QString &text, int icon, int buttons)> messageBox;
    } on;

    calldata::PellumControl *pellum() override { return on.pellum; }
    int chooseEntity(const QString &, const QList<EntityCandidate> &candidates) override
    {
        return on.chooseEntity ? on.chooseEntity(candidates) : 0;
    }
    void callbook(const QString &call,
                  std::function<void(std::optional<CallbookRecord>)> answer) override
    {
        if (on.callbookLater)
            return on.callbookLater(std::move(answer));
        if (on.callbook)
            return answer(on.callbook(call));
        DefaultQuickLogServices::callbook(call, std::move(answer));
    }
    void sendSpot(bool takeFocus, qint32 frequency100Hz, qint16 destinations) override
    {
        if (on.sendSpot)
            on.sendSpot(takeFocus, frequency100Hz, destinations);
    }
    void offerBackup() override
    {
        if (on.offerBackup)
            on.offerBackup();
    }
    void refreshLatestContacts() override
    {
        if (on.refreshLatestContacts)
            on.refreshLatestContacts();
    }
    qint16 handleSplitKey(qint16 key, qint16 shift) override
    {
        return on.handleSplitKey ? on.handleSplitKey(key, shift) : qint16(1);
    }
    qint16 handleFunctionKey(qint16 &key, qint16 shift) override
    {
        return on.handleFunctionKey ? on.handleFunctionKey(key, shift) : qint16(1);
    }
    qint16 handleGlobalKey(qint16 &key, qint16 shift) override
    {
        return on.handleGlobalKey ? on.handleGlobalKey(key, shift) : qint16(1);
    }
    int messageBox(QWidget *parent, const QString &text, int icon, int buttons) override
    {
        return on.messageBox ? on.messageBox(text, icon, buttons)
                             : DefaultQuickLogServices::messageBox(parent, text, icon, buttons);
    }
};

int Px(int twips)
{
    return int(std::lround(twips / 15.0));
}

void SetClock(Globals &g, int hour, int minute)
{
    UpdateUtcTime(g, QDateTime(QDate(2026, 12, 16), QTime(hour, minute, 30), Qt::UTC));
}

// The Quick Log on a real logbook and band plan with the callsign control.
class QuickLogTest : public LogWindowTest
{
protected:
    void SetUp() override
    {
        LogWindowTest::SetUp();
        SetClock(g, 9, 5);
        g.Companions.keepMiniLogStyle(1);
        g.DisplayToolTips = true;
        g.LogUseFocusCall = 2; // the clock leaves the call box alone
        g.LogStartTimeType = 2;
        g.MyCall = QStringLiteral("K1ZZZ");
        g.Log.setQslDefaults(QStringLiteral("N"), QStringLiteral("R"));
        WritableRig(g).lFrequency = 1402500;
    }
    void TearDown() override
    {
        quick.reset();
        area.reset();
        LogWindowTest::TearDown();
    }

    TestQuickLogServices qservices()
    {
        TestQuickLogServices s;
        s.on.pellum = pellum.get();
        s.on.messageBox = [this](const QString &text, int, int) {
            boxes << text;
            return boxAnswer;
        };
        s.on.offerBackup = [this] {
            ++offers;
            g.Backups.restartCount();
        };
        return s;
    }
    // The outside twin: a window of its own.
    Form65 &openTwin(TestQuickLogServices s)
    {
        quick = std::make_unique<Form65>(g, std::make_unique<TestQuickLogServices>(std::move(s)));
        quick->show();
        QApplication::setActiveWindow(quick.get());
        return *quick;
    }
    Form65 &openTwin() { return openTwin(qservices()); }
    // The child window, in a window area of its own.
    Form65 &openChild(TestQuickLogServices s)
    {
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        auto *form = new Form65(g, std::make_unique<TestQuickLogServices>(std::move(s)));
        QMdiSubWindow *sub = area->addSubWindow(form);
        area->show();
        sub->show();
        QApplication::setActiveWindow(area.get());
        childForm = form;
        return *form;
    }

    QLineEdit *line(Form65 &w, const char *name) const
    {
        return w.findChild<QLineEdit *>(QLatin1String(name));
    }
    QComboBox *combo(Form65 &w, const char *name) const
    {
        return w.findChild<QComboBox *>(QLatin1String(name));
    }
    void fill(Form65 &w, const QString &call, const QString &band = QStringLiteral("20M"),
              const QString &mode = QStringLiteral("CW"))
    {
        line(w, "Calltext")->setText(call);
        combo(w, "BandCombo")->setEditText(band);
        combo(w, "Modetext")->setEditText(mode);
    }
    void save(Form65 &w) { w.findChild<QPushButton *>(QStringLiteral("Command1"))->click(); }

    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<Form65> quick;
    Form65 *childForm = nullptr;
    int offers = 0;
};

// Every caption and box of a layout shows whole: as wide as its text needs,
// inside the window, none over another.
void ExpectNothingCut(Form65 &w, qint16 style)
{
    QList<QWidget *> shown;
    for (const QuickLogControl &c : QuickLogControls()) {
        auto *label = w.findChild<QLabel *>(QLatin1String(c.label));
        auto *box = w.findChild<QWidget *>(QLatin1String(c.box));
        if (label->isVisible()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << c.label << " " << style;
            shown << label;
        }
        const QFontMetrics fm = box->fontMetrics();
        EXPECT_GT(box->width(), fm.horizontalAdvance(QLatin1String(c.sample)))
            << c.box << " " << style;
        EXPECT_GE(box->height(), box->minimumSizeHint().height()) << c.box << " " << style;
        shown << box;
    }
    auto *save = w.findChild<QPushButton *>(QStringLiteral("Command1"));
    EXPECT_GT(save->width(), save->fontMetrics().horizontalAdvance(save->text()));
    shown << save;
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(w.rect().contains(shown[i]->geometry()))
            << shown[i]->objectName().toStdString() << " " << style;
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " over "
                << shown[j]->objectName().toStdString() << " " << style;
    }
}

TEST_F(QuickLogTest, TheFourLayoutsAndTheLayoutMenu)
{
    struct Case
    {
        qint16 style;
        int width, height;
        bool labels;
        QPoint call;
    };
    const Case cases[] = {{1, 1680, 4545, true, {120, 281}},
                          {2, 1680, 2880, false, {120, 45}},
                          {3, 7395, 1080, true, {120, 285}},
                          {4, 7395, 825, false, {120, 85}}};
    for (const Case &c : cases) {
        g.Companions.keepMiniLogStyle(c.style);
        Form65 &w = openTwin();
        // The design grown to the font: never smaller, nothing cut.
        EXPECT_GE(w.width(), Px(c.width)) << c.style;
        EXPECT_GE(w.height(), Px(c.height)) << c.style;
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1"))->isVisible(), c.labels);
        EXPECT_GE(line(w, "Calltext")->x(), Px(c.call.x()));
        EXPECT_GE(line(w, "Calltext")->y(), Px(c.call.y()));
        ExpectNothingCut(w, c.style);
        w.close();
        EXPECT_EQ(g.Companions.miniLogStyle(), c.style);
    }

    g.Companions.keepMiniLogStyle(1);
    Form65 &w = openTwin();
    QMenu *menu = w.puFormat();
    auto tool = [menu](const char *name) {
        emit menu->aboutToShow();
        menu->findChild<QAction *>(QLatin1String(name))->trigger();
    };
    tool("mnuHorizontal");
    EXPECT_EQ(w.LayoutStyle, 3);
    tool("mnuLabels");
    EXPECT_EQ(w.LayoutStyle, 4);
    EXPECT_FALSE(w.findChild<QLabel *>(QStringLiteral("Label4"))->isVisible());
    EXPECT_GE(w.width(), Px(7395));
    EXPECT_LT(w.height(), w.width() / 4); // one row of boxes
    ExpectNothingCut(w, 4);
    tool("mnuVertical");
    EXPECT_EQ(w.LayoutStyle, 2);
    tool("mnuLabels");
    EXPECT_EQ(w.LayoutStyle, 1);
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("Label4"))->isVisible());
    quick.reset();

    // An unknown layout arranges nothing: the width set at load stays.
    g.Companions.keepMiniLogStyle(9);
    Form65 &odd = openTwin();
    EXPECT_GE(odd.width(), Px(2000));
}

TEST_F(QuickLogTest, ChildAndTwinDifferByTheirHost)
{
    g.LogUseFocusCall = 0;
    g.focus().setWorkedBeforeOpen(true);
    Form65 &child = openChild(qservices());
    EXPECT_FALSE(child.outsideTwin());
    EXPECT_EQ(combo(child, "BandCombo")->findText(QStringLiteral("12M")), 7);
    EXPECT_EQ(combo(child, "BandCombo")->findText(QStringLiteral("SAT")), -1);
    line(child, "Calltext")->setText(QStringLiteral("K1ABC"));
    EXPECT_EQ(g.focus().workedBeforeCall(), QStringLiteral("K1ABC"));
    line(child, "Calltext")->clear();
    EXPECT_EQ(g.focus().workedBeforeCall(), QStringLiteral("::"));
    // The child empties the call box after a save.
    fill(child, QStringLiteral("K1ABC"));
    save(child);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(line(child, "Calltext")->text().isEmpty());
    EXPECT_EQ(child.caption(), QStringLiteral("Quick Log Saved"));
    area.reset();

    g.focus().showWorkedBefore(QString());
    Form65 &twin = openTwin();
    EXPECT_TRUE(twin.outsideTwin());
    EXPECT_EQ(combo(twin, "BandCombo")->findText(QStringLiteral("12M")), -1);
    EXPECT_EQ(combo(twin, "BandCombo")->findText(QStringLiteral("SAT")), 12);
    line(twin, "Calltext")->setText(QStringLiteral("W1AW"));
    EXPECT_TRUE(g.focus().workedBeforeCall().isEmpty());
    fill(twin, QStringLiteral("W1AW"));
    save(twin);
    EXPECT_EQ(line(twin, "Calltext")->text(), QStringLiteral("W1AW"));
    EXPECT_TRUE(twin.callLogged());
}

TEST_F(QuickLogTest, SaveWritesTheRowAndAsksBeforeASecondEntry)
{
    WritableRig(g).bSplitOn = true;
    WritableRig(g).lSplitFrequency = 1402700;
    g.focus().setCall(QStringLiteral("K1ABC"));
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    QSignalSpy listed(&g.Log, &OpenLogbook::contactsChanged);
    Form65 &w = openTwin();
    // Pasted in small letters with blanks around it.
    fill(w, QStringLiteral(" dl1abc "));
    line(w, "His_RSTtext")->setText(QStringLiteral("579"));
    line(w, "My_RSTtext")->setText(QStringLiteral("559"));
    save(w);
    auto r = rows();
    ASSERT_EQ(r.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    const QVariantMap &c = r[0];
    EXPECT_EQ(c["call"], QStringLiteral("DL1ABC"));
    EXPECT_EQ(c["mode"], QStringLiteral("CW"));
    EXPECT_EQ(c["band"], QStringLiteral("20M"));
    EXPECT_EQ(c["log_name"], QStringLiteral("Main"));
    EXPECT_GT(c["beam_heading"].toDouble(), 0);
    EXPECT_EQ(c["beam_heading"].toInt(), g.focus().bearingDegrees());
    EXPECT_EQ(c["event"].toInt(), 1);
    EXPECT_EQ(c["rx_frequency"].toLongLong(), 1402500);
    EXPECT_EQ(c["tx_frequency"].toLongLong(), 1402700);
    EXPECT_EQ(c["his_rst"], QStringLiteral("579"));
    EXPECT_EQ(c["my_rst"], QStringLiteral("559"));
    EXPECT_EQ(c["time_start"], QStringLiteral("2026-12-16T09:05:00Z"));
    EXPECT_TRUE(c["country"].toString().contains(QStringLiteral("Germany")));
    EXPECT_EQ(c["continent"], QStringLiteral("EU"));
    EXPECT_EQ(c["dxcc"].toInt(), 230);
    EXPECT_EQ(c["cqzone"], QStringLiteral("14"));
    EXPECT_EQ(c["ituzone"], QStringLiteral("28"));
    EXPECT_EQ(c["wpx_prefix"], QStringLiteral("DL1"));
    EXPECT_EQ(c["my_call"], QStringLiteral("K1ZZZ"));
    EXPECT_EQ(c["qsl_sent"], QStringLiteral("N"));
    EXPECT_EQ(c["qsl_received"], QStringLiteral("R"));
    // No callbook fields unless contacts are looked up as they are logged.
    EXPECT_TRUE(c["his_name"].toString().isEmpty());
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(line(w, "Calltext")->selectedText(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(w.callLogged());
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(w.LastSavedCall, QStringLiteral("DL1ABC"));
    EXPECT_EQ(w.ShownFocusCall, QStringLiteral("DL1ABC"));
    EXPECT_EQ(g.Backups.counter(), 1);
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(listed.count(), 1); // an open log window lists it
    EXPECT_TRUE(boxes.isEmpty());

    // The same call again, untouched: the question; Cancel stores nothing.
    boxAnswer = QMessageBox::Cancel;
    save(w);
    ASSERT_EQ(boxes, QStringList{QStringLiteral("Create a second log entry for DL1ABC?")});
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(g.Backups.counter(), 1);
    boxAnswer = QMessageBox::Ok;
    save(w);
    EXPECT_EQ(rows().size(), 2);
    // An edit of the call (in another letter case) asks nothing.
    boxes.clear();
    line(w, "Calltext")->setText(QStringLiteral("dl1abc"));
    EXPECT_FALSE(w.callLogged());
    save(w);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(QuickLogTest, ReportsAndQslDefaultsAreStoredWholePastTheirColumns)
{
    // The columns hold 10 characters; these texts are kept as typed.
    g.Log.setQslDefaults(QStringLiteral("Requested!!"), QStringLiteral("Not yet sent"));
    Form65 &w = openTwin();
    fill(w, QStringLiteral("DL1ABC"));
    line(w, "His_RSTtext")->setText(QStringLiteral("599 TU 73 GL"));
    line(w, "My_RSTtext")->setText(QStringLiteral("5NN 5NN 5NN"));
    save(w);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["his_rst"].toString(), QStringLiteral("599 TU 73 GL"));
    EXPECT_EQ(r[0]["my_rst"].toString(), QStringLiteral("5NN 5NN 5NN"));
    EXPECT_EQ(r[0]["qsl_sent"].toString(), QStringLiteral("Requested!!"));
    EXPECT_EQ(r[0]["qsl_received"].toString(), QStringLiteral("Not yet sent"));
}

// Enter held down in the call box saves the contact once: its repeats ask
// for no second entry (whose OK button the next repeat would press).
TEST_F(QuickLogTest, AHeldEnterSavesTheContactOnce)
{
    Form65 &w = openTwin();
    fill(w, QStringLiteral("DL1ABC"));
    line(w, "Calltext")->setFocus();
    boxAnswer = QMessageBox::Ok;
    velorin::testing::HoldKey(line(w, "Calltext"), Qt::Key_Return, Qt::NoModifier, 3);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // Pressed again, it asks as a second save does.
    boxes.clear();
    QTest::keyClick(line(w, "Calltext"), Qt::Key_Return);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Create a second log entry for DL1ABC?")});
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(QuickLogTest, AnAmbiguousPrefixIsResolvedFromTheCallSaved)
{
    // The focus call is another station's; the entity is the saved call's.
    g.focus().setCall(QStringLiteral("K1ABC"));
    const QString call = QStringLiteral("3D2/K1ZZZ");
    QList<EntityCandidate> listed;
    TestQuickLogServices s = qservices();
    s.on.chooseEntity = [&listed](const QList<EntityCandidate> &c) {
        listed = c;
        return 1;
    };
    Form65 &w = openTwin(std::move(s));
    fill(w, call);
    save(w);
    QStringList countries;
    for (const EntityCandidate &c : listed)
        countries << c.country;
    EXPECT_EQ(countries, QStringList({QStringLiteral("Fiji"), QStringLiteral("Conway Reef"),
                                      QStringLiteral("Rotuma Island")}));
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["dxcc"].toInt(), 489);
    EXPECT_EQ(r[0]["country"], QStringLiteral("Conway Reef"));
    EXPECT_EQ(r[0]["continent"], QStringLiteral("OC"));
    // Zones and WPX prefix are the control's own resolution of the call.
    pellum->ClearQuickCheckCall();
    EXPECT_EQ(r[0]["cqzone"], pellum->GetQuickPrefixCQZone(call));
    EXPECT_EQ(r[0]["ituzone"], pellum->GetQuickPrefixITUZone(call));
    EXPECT_EQ(r[0]["wpx_prefix"], pellum->GetPrefixWPX(call).toString());
}

TEST_F(QuickLogTest, AZoneTooLongForItsColumnIsStoredAsSeeGrid)
{
    exec(g.BandPlanDb,
         QStringLiteral(
             "UPDATE prefixes SET CQ_Zone = '14-15', ITU_Zone = '28,29' WHERE DXCC = 230"));
    Form65 &w = openTwin();
    fill(w, QStringLiteral("DL1ABC"));
    save(w);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r[0]["cqzone"], QStringLiteral("See Grid"));
    EXPECT_EQ(r[0]["ituzone"], QStringLiteral("See Grid"));
    EXPECT_EQ(r[0]["dxcc"].toInt(), 230);
}

// A mode added to the mode table reaches the open Quick Log's list when its
// editor tells the save; the mode shown stays.
TEST_F(QuickLogTest, ASavedModeTableFillsTheModeListAnew)
{
    Form65 &w = openTwin();
    QComboBox *modes = combo(w, "Modetext");
    modes->setEditText(QStringLiteral("CW"));
    ASSERT_EQ(modes->findText(QStringLiteral("Q65")), -1);
    ASSERT_EQ(AddMode(g.BandPlanDb, ModeRow{QStringLiteral("Q65"), QStringLiteral("MFSK")}),
              AddModeResult::Added);
    g.Tables->tellSaved(StoredTable::Modes);
    EXPECT_GE(modes->findText(QStringLiteral("Q65")), 0);
    EXPECT_EQ(modes->count(), modes->findText(QStringLiteral("UNK")) + 1) << "UNK stays last";
    EXPECT_EQ(modes->currentText(), QStringLiteral("CW"));
}

TEST_F(QuickLogTest, AFailedStoreIsReportedKeepsTheBoxesAndCountsNothing)
{
    g.BackupAutoType = 2;
    g.focus().setCall(QStringLiteral("K1ABC"));
    exec(g.Log.path(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MainLog "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    Form65 &w = openTwin();
    fill(w, QStringLiteral("DL1ABC"));
    save(w);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(
        boxes.first().startsWith(QStringLiteral("The contact with DL1ABC was not stored.")));
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("disk full")));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(w.caption(), QStringLiteral("Quick Log"));
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("DL1ABC"));
    EXPECT_FALSE(w.callLogged());
    EXPECT_EQ(g.Backups.counter(), 0);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(w.LastSavedCall.isEmpty());
    EXPECT_TRUE(written.isEmpty());

    // Once the logbook takes rows again the same boxes are stored.
    exec(g.Log.path(), QStringLiteral("DROP TRIGGER refuse"));
    boxes.clear();
    save(w);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
}

TEST_F(QuickLogTest, BadInputGetsItsMessageAndStoresNothing)
{
    struct Case
    {
        const char *call, *band, *mode, *message;
    };
    const Case cases[] = {
        {"", "20M", "CW", "Please enter callsign."},
        {"   ", "20M", "CW", "Please enter callsign."},
        {"DL1ABC", "Band", "CW", "Please enter band."},
        {"DL1ABC", "", "CW", "Please enter band."},
        {"DL1ABC", "20M", "", "Please enter mode"},
        {"DL1ABC", "20M", "Mode", "Please enter mode"},
        {"DL1 ABC", "20M", "CW", "a call has only letters"},
        {"DL1ABC*", "20M", "CW", "a call has only letters"},
        // Band and mode as the band plan and the mode list know them.
        {"DL1ABC", "99X", "CW", "99X is not a known band.  Please enter band."},
        {"DL1ABC", "band", "CW", "BAND is not a known band.  Please enter band."},
        {"DL1ABC", "20M", "hello", "HELLO is not a known mode.  Please enter mode."},
    };
    Form65 &w = openTwin();
    for (const Case &c : cases) {
        boxes.clear();
        fill(w, QLatin1String(c.call), QLatin1String(c.band), QLatin1String(c.mode));
        save(w);
        ASSERT_EQ(boxes.size(), 1) << c.call << "/" << c.band << "/" << c.mode;
        EXPECT_TRUE(boxes.first().contains(QLatin1String(c.message)))
            << boxes.first().toStdString();
        EXPECT_EQ(w.caption(), QStringLiteral("Quick Log"));
        EXPECT_EQ(line(w, "Calltext")->text(), QLatin1String(c.call));
    }
    EXPECT_TRUE(rows().isEmpty());
    // Letters typed into the call box come out in capitals; "UNK" and a band
    // in small letters pass, the band stored as the band plan names it.
    line(w, "Calltext")->clear();
    QTest::keyClicks(line(w, "Calltext"), QStringLiteral("g4abc"));
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("G4ABC"));
    combo(w, "BandCombo")->setEditText(QStringLiteral("20m"));
    combo(w, "Modetext")->setEditText(QStringLiteral("UNK"));
    boxes.clear();
    save(w);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]["call"], QStringLiteral("G4ABC"));
    EXPECT_EQ(rows()[0]["band"], QStringLiteral("20M"));
    EXPECT_EQ(rows()[0]["mode"], QStringLiteral("UNK"));
}

// The band and mode boxes take the text as typed: a typed "1" is no band,
// not "160M" that it begins, and is refused as the band plan does not know it.
TEST_F(QuickLogTest, ATypedBandIsTakenAsTyped)
{
    Form65 &w = openTwin();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window()));
    fill(w, QStringLiteral("DL1ABC"), QString());
    QComboBox *band = combo(w, "BandCombo");
    band->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([band] { return band->hasFocus(); }, 5000));
    QTest::keyClicks(band->lineEdit(), QStringLiteral("1"));
    boxes.clear();
    save(w);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("1 is not a known band.")))
        << boxes.first().toStdString();
    EXPECT_EQ(band->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(rows().isEmpty());
}

// A band or mode typed in and left is no pick from the list: the caption
// stays; a pick (here an arrow key's step) sets it back to "Quick Log".
TEST_F(QuickLogTest, ATypedBandOrModeIsNoPickFromTheList)
{
    Form65 &w = openTwin();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window()));
    for (const char *name : {"BandCombo", "Modetext"}) {
        QComboBox *box = combo(w, name);
        ASSERT_GE(box->count(), 3) << name;
        box->setCurrentIndex(0);
        const QString listed = box->itemText(1);
        w.setWindowTitle(QStringLiteral("Quick Log Saved"));
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 5000)) << name;
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), listed);
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus()) << name;
        EXPECT_EQ(box->currentText(), listed) << name;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Quick Log Saved")) << name;
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 5000)) << name;
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentIndex(), 1) << name;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Quick Log")) << name;
    }
}

// The call box's own context menu borrows the focus only while it is open:
// the call is not left then, so the contact starts when the box is left.
TEST_F(QuickLogTest, ACallBoxMenuIsNoLeavingOfTheCall)
{
    g.LogStartTimeType = 1;
    Form65 &w = openTwin();
    w.Timer1()->stop();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window()));
    QLineEdit *call = line(w, "Calltext");
    call->setFocus();
    fill(w, QStringLiteral("DL1ABC"));
    SetClock(g, 9, 6);
    ASSERT_TRUE(velorin::testing::ContextMenuOpenedAndClosed(call));
    EXPECT_TRUE(w.CallEdited);
    SetClock(g, 9, 7);
    combo(w, "BandCombo")->setFocus();
    save(w);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]["time_start"], QStringLiteral("2026-12-16T09:07:00Z"));
}

// Another window taking the activation while the operator types the call is
// no leaving of it either: the contact starts when the box is left, and the
// keys typed after the return follow the call instead of replacing it.
TEST_F(QuickLogTest, ASwitchToAnotherWindowIsNoLeavingOfTheCall)
{
    g.LogStartTimeType = 1;
    Form65 &w = openTwin();
    w.Timer1()->stop();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window()));
    QWidget other;
    other.show();
    const auto activate = [](QWidget *window) {
        QApplication::setActiveWindow(window);
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
    };
    ASSERT_TRUE(activate(w.window()));
    QLineEdit *call = line(w, "Calltext");
    call->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([call] { return call->hasFocus(); }, 5000));
    fill(w, QString());
    QTest::keyClicks(call, QStringLiteral("DL1AB"));
    SetClock(g, 9, 6);
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(w.window()));
    ASSERT_TRUE(QTest::qWaitFor([call] { return call->hasFocus(); }, 5000));
    QTest::keyClicks(call, QStringLiteral("C"));
    EXPECT_EQ(call->text(), QStringLiteral("DL1ABC"));
    SetClock(g, 9, 7);
    combo(w, "BandCombo")->setFocus();
    save(w);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]["time_start"], QStringLiteral("2026-12-16T09:07:00Z"));
}

TEST_F(QuickLogTest, StartTimeIsTakenWhenTheCallIsLeftOnlyWhenTheSettingSaysSo)
{
    // "Call loses focus": the minute the call box was left.
    g.LogStartTimeType = 1;
    Form65 &w = openTwin();
    w.Timer1()->stop();
    line(w, "Calltext")->setFocus();
    fill(w, QStringLiteral("DL1ABC"));
    combo(w, "BandCombo")->setFocus();
    SetClock(g, 9, 7);
    save(w);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]["time_start"], QStringLiteral("2026-12-16T09:05:00Z"));

    // A call saved straight from the call box starts when it is saved, not
    // when the previous call was left.
    line(w, "Calltext")->setFocus();
    line(w, "Calltext")->setText(QStringLiteral("G4ABC"));
    SetClock(g, 9, 9);
    QTest::keyClick(line(w, "Calltext"), Qt::Key_Return);
    ASSERT_EQ(rows().size(), 2);
    EXPECT_EQ(rows()[1]["time_start"], QStringLiteral("2026-12-16T09:09:00Z"));

    // "QSO logged": the minute of the save, even after leaving the call box.
    g.LogStartTimeType = 2;
    line(w, "Calltext")->setFocus();
    line(w, "Calltext")->setText(QStringLiteral("JA1XYZ"));
    combo(w, "BandCombo")->setFocus();
    SetClock(g, 0, 5);
    save(w);
    ASSERT_EQ(rows().size(), 3);
    EXPECT_EQ(rows()[2]["time_start"], QStringLiteral("2026-12-16T00:05:00Z"));
}

TEST_F(QuickLogTest, APastedCallTidiedBySavingKeepsTheMinuteItWasLeft)
{
    // "Call loses focus": the save's own tidying of a pasted call (blanks,
    // small letters) is no new edit of the call.
    g.LogStartTimeType = 1;
    Form65 &w = openTwin();
    w.Timer1()->stop();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window()));
    QLineEdit *call = line(w, "Calltext");
    call->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral(" dl1abc "));
    QTest::keyClick(call, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(call->text(), QStringLiteral(" dl1abc "));
    combo(w, "BandCombo")->setEditText(QStringLiteral("20M"));
    combo(w, "Modetext")->setEditText(QStringLiteral("CW"));
    combo(w, "BandCombo")->setFocus();
    SetClock(g, 9, 7);
    QTest::keyClick(combo(w, "BandCombo"), Qt::Key_Return);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]["call"], QStringLiteral("DL1ABC"));
    EXPECT_EQ(rows()[0]["time_start"], QStringLiteral("2026-12-16T09:05:00Z"));
}

TEST_F(QuickLogTest, CallbookFieldsWhenContactsAreLookedUpAsTheyAreLogged)
{
    g.LogLookupType = 4;
    // No callbook answers: "not found" is no answer and nothing is stored.
    Form65 &plain = openTwin();
    fill(plain, QStringLiteral("DL1ABC"));
    save(plain);
    ASSERT_EQ(rows().size(), 1);
    for (const char *field : {"his_name", "qth", "qsl_address", "state", "his_email"})
        EXPECT_TRUE(rows()[0][QLatin1String(field)].toString().isEmpty()) << field;
    quick.reset();

    CallbookRecord rec;
    rec.firstName = QStringLiteral("JOHN");
    rec.fullName = QStringLiteral("JOHN Q SMITH");
    rec.city = QStringLiteral(" SPRINGFIELD ");
    rec.state = QStringLiteral("IL ");
    rec.postalQth = QStringLiteral("12 Main St, Springfield IL 62701");
    rec.url = QStringLiteral("https://example.org/w9abc");
    rec.email = QStringLiteral("w9abc@example.org");
    rec.qslManager = QStringLiteral(" W9XYZ ");
    TestQuickLogServices s = qservices();
    s.on.callbook = [rec](const QString &) { return std::optional<CallbookRecord>(rec); };
    Form65 &w = openTwin(std::move(s));
    fill(w, QStringLiteral("W9ABC"));
    save(w);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1]["his_name"], QStringLiteral("John"));
    const QString country =
        pellum->GetQuickPrefixCountry(QStringLiteral("W9ABC")).section(QLatin1Char(':'), 0, 0);
    ASSERT_FALSE(country.isEmpty());
    EXPECT_EQ(r[1]["qth"], QStringLiteral("Springfield, IL  ") + country);
    EXPECT_EQ(r[1]["qsl_address"], rec.postalQth);
    EXPECT_EQ(r[1]["his_url"], rec.url);
    EXPECT_EQ(r[1]["his_email"], rec.email);
    EXPECT_EQ(r[1]["state"], QStringLiteral("IL"));
    EXPECT_EQ(r[1]["qsl_manager"], QStringLiteral("W9XYZ"));
    g.LogLookupFullName = true;
    line(w, "Calltext")->setText(QStringLiteral("W9ABC/P"));
    save(w);
    EXPECT_EQ(rows()[2]["his_name"], QStringLiteral("John Q Smith"));
}

// With the look-up on logging, a Quick Log closed while the callbook is still
// asked stores the contact as typed, once: the answer that comes later finds
// it stored.
TEST_F(QuickLogTest, AWindowClosedWhileTheLookupIsOutStoresTheContactOnce)
{
    g.LogLookupType = 4;
    std::function<void(std::optional<CallbookRecord>)> answer;
    TestQuickLogServices s = qservices();
    s.on.callbookLater = [&answer](auto later) { answer = std::move(later); };
    Form65 &w = openTwin(std::move(s));
    fill(w, QStringLiteral("DL1ABC"));
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(line(w, "Calltext")->isEnabled());
    EXPECT_TRUE(rows().isEmpty()); // waits for the callbook
    w.close();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]["call"], QStringLiteral("DL1ABC"));
    CallbookRecord rec;
    rec.firstName = QStringLiteral("JOHN");
    answer(rec);
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows()[0]["his_name"].toString().isEmpty());
}

// With the look-up on logging, a spot's call and a radio move while the
// callbook is asked wait for the save: the contact keeps its call, band, mode
// and reports, and the spot's call comes into the box after it.
TEST_F(QuickLogTest, ASpotAndARadioMoveWhileTheLookupIsOutWaitForTheSave)
{
    g.LogLookupType = 4;
    g.LogUseFocusCall = 0;
    std::function<void(std::optional<CallbookRecord>)> answer;
    TestQuickLogServices s = qservices();
    s.on.callbookLater = [&answer](auto later) { answer = std::move(later); };
    Form65 &w = openTwin(std::move(s));
    w.Timer1_Timer();
    fill(w, QStringLiteral("DL1ABC"));
    line(w, "His_RSTtext")->setText(QStringLiteral("559"));
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(answer);
    g.focus().setCall(QStringLiteral("JA1XYZ"));
    g.focus().handOver(FocusHandOver::Spot);
    WritableRig(g).sMode = QStringLiteral("SSB");
    WritableRig(g).sBand = QStringLiteral("40M");
    w.Timer1_Timer();
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("DL1ABC"));
    CallbookRecord rec;
    rec.firstName = QStringLiteral("HANS");
    answer(rec);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["call"], QStringLiteral("DL1ABC"));
    EXPECT_EQ(r[0]["his_name"], QStringLiteral("Hans"));
    EXPECT_EQ(r[0]["band"], QStringLiteral("20M"));
    EXPECT_EQ(r[0]["mode"], QStringLiteral("CW"));
    EXPECT_EQ(r[0]["his_rst"], QStringLiteral("559"));
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("JA1XYZ"));
}

TEST_F(QuickLogTest, LocalSpotAndBackupOffer)
{
    QList<qint16> destinations;
    TestQuickLogServices s = qservices();
    s.on.sendSpot = [this, &destinations](bool takeFocus, qint32 frequency, qint16 to) {
        EXPECT_TRUE(takeFocus);
        EXPECT_EQ(frequency, 0);
        EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
        destinations << to;
    };
    boxAnswer = QMessageBox::Ok; // a second entry of the same call
    g.SpotDestination = 5;
    g.BackupAutoType = 3;
    for (int i = 0; i < 8; ++i)
        g.Backups.countContact(0);
    g.LogAddLocalSpot = QStringLiteral("Y");
    Form65 &w = openTwin(std::move(s));
    fill(w, QStringLiteral("DL1ABC"));
    save(w);
    EXPECT_EQ(destinations, QList<qint16>{8});
    EXPECT_EQ(g.SpotDestination, 5);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(g.Backups.counter(), 9);
    // A small y adds no spot; the tenth contact brings the offer.
    g.LogAddLocalSpot = QStringLiteral("yes");
    line(w, "Calltext")->setText(QStringLiteral("DL1ABC"));
    save(w);
    EXPECT_EQ(destinations.size(), 1);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(g.Backups.counter(), 0);
    // Manual entry: no spot; a counter past 10 brings no offer.
    g.LogAddLocalSpot = QStringLiteral("Y");
    g.LogFromRadio = false;
    for (int i = 0; i < 11; ++i)
        g.Backups.countContact(0);
    line(w, "Calltext")->setText(QStringLiteral("DL1ABC"));
    save(w);
    EXPECT_EQ(destinations.size(), 1);
    EXPECT_EQ(g.SpotDestination, 5);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(QuickLogTest, TheCallBoxFollowsTheFocusCallAsTheSettingAsks)
{
    g.focus().setCall(QStringLiteral("JA1XYZ"));
    g.LogUseFocusCall = 2;
    Form65 &w = openTwin();
    w.Timer1_Timer();
    EXPECT_TRUE(line(w, "Calltext")->text().isEmpty());
    g.focus().handOver(FocusHandOver::Spot); // 2: never
    EXPECT_TRUE(line(w, "Calltext")->text().isEmpty());
    // 1: only a spot made the focus.
    g.LogUseFocusCall = 1;
    w.Timer1_Timer();
    EXPECT_TRUE(line(w, "Calltext")->text().isEmpty());
    g.focus().handOver(FocusHandOver::Window);
    EXPECT_TRUE(line(w, "Calltext")->text().isEmpty());
    g.focus().handOver(FocusHandOver::Spot);
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("JA1XYZ"));
    // Taken once: the clock does not bring it back.
    line(w, "Calltext")->clear();
    w.Timer1_Timer();
    EXPECT_TRUE(line(w, "Calltext")->text().isEmpty());
    // 0: every new focus call, and every band or mode change of the radio.
    g.LogUseFocusCall = 0;
    line(w, "Calltext")->setText(QStringLiteral("G4ABC"));
    w.Timer1_Timer();
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("G4ABC"));
    WritableRig(g).sBand = QStringLiteral("40M");
    w.Timer1_Timer();
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("JA1XYZ"));
    EXPECT_TRUE(w.CallEdited);

    // Space released in the call box: trimmed, in capitals, the focus call.
    line(w, "Calltext")->setFocus();
    line(w, "Calltext")->setText(QStringLiteral(" vk2abc"));
    line(w, "Calltext")->end(false);
    QTest::keyClick(line(w, "Calltext"), Qt::Key_Space);
    EXPECT_EQ(line(w, "Calltext")->text(), QStringLiteral("VK2ABC"));
    EXPECT_EQ(g.focus().call(), QStringLiteral("VK2ABC"));
}

// The main window with its radio control, the radio server in process and
// the Quick Log opened by its command.
TEST(QuickLogRadio, ClockBandAndModeFollowTheRadio)
{
    MainWindowFixture f;
    std::unique_ptr<MDIForm1> w = f.makeWindow();
    // The main tick sets the clock each second: it reads the test's clock, so
    // the Quick Log never shows the machine's time.
    QDateTime clock(QDate(2026, 12, 16), QTime(9, 5, 30), Qt::UTC);
    TestClockOf(w->tick()).on.now = [&clock] { return clock; };
    const auto setClock = [&](int hour, int minute) {
        clock.setTime(QTime(hour, minute, 30));
        SetClock(f.g, hour, minute);
    };
    f.start(*w, 1);
    f.g.DisplayToolTips = true;
    f.g.Companions.keepMiniLogStyle(3);
    f.g.places().keepCorner(PlacedWindow::MiniLog, 1500, 0);
    f.g.RstCwSent = f.g.RstCwReceived = QStringLiteral("599");
    f.g.RstPhoneSent = f.g.RstPhoneReceived = QStringLiteral("59");
    setClock(9, 5);
    f.g.outside().setText(QStringLiteral("||"));
    auto *radio = new radio::RadioControl(f.g, RadioWindowOf(*w),
                                          std::make_unique<radio::TestRadioControlLinks>());
    tavrix::TavrixOptions options;
    options.logFolder = f.tmp.path();
    options.settingsFile = f.tmp.file(QStringLiteral("Tavrix.ini"));
    tavrix::clsTavrix rig(options);
    QObject::connect(&rig, &tavrix::clsTavrix::NewFrequency, radio,
                     &radio::RadioControl::cmnTavrix_NewFrequency);
    QObject::connect(&rig, &tavrix::clsTavrix::RigMode, radio,
                     &radio::RadioControl::cmnTavrix_RigMode);
    quicklog::RegisterQuickLog(*w, f.g, {});
    // Room for the Quick Log at its corner: a window opens whole inside the
    // main window's area.
    w->resize(1024, 768);

    ASSERT_TRUE(w->commands().execute(1198));
    Form65 *quick = quicklog::LiveQuickLog(*w);
    ASSERT_NE(quick, nullptr);
    QWidget *host = w->opener().loadedForm(QStringLiteral("Form65"));
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(quick->outsideTwin());
    EXPECT_EQ(host->pos(), QPoint(100, Px(1000)));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Quick Log"));
    // No radio yet: the placeholders stay.
    ASSERT_TRUE(
        WaitForEqual([&] { return quick->findChild<QLineEdit *>(QStringLiteral("Text2"))->text(); },
                     QStringLiteral("0905 UTC")));
    EXPECT_EQ(quick->findChild<QLineEdit *>(QStringLiteral("Text3"))->text(),
              QStringLiteral("16 Dec 2026"));
    auto *band = quick->findChild<QComboBox *>(QStringLiteral("BandCombo"));
    auto *mode = quick->findChild<QComboBox *>(QStringLiteral("Modetext"));
    auto *sent = quick->findChild<QLineEdit *>(QStringLiteral("His_RSTtext"));
    auto *received = quick->findChild<QLineEdit *>(QStringLiteral("My_RSTtext"));
    EXPECT_EQ(band->currentText(), QStringLiteral("Band"));
    EXPECT_EQ(mode->currentText(), QStringLiteral("Mode"));

    emit rig.NewFrequency(702500);
    emit rig.RigMode(QStringLiteral("cw"));
    ASSERT_TRUE(WaitForEqual([&] { return band->currentText(); }, QStringLiteral("40M")));
    ASSERT_TRUE(WaitForEqual([&] { return mode->currentText(); }, QStringLiteral("CW")));
    EXPECT_EQ(sent->text(), QStringLiteral("599"));
    EXPECT_EQ(received->text(), QStringLiteral("599"));
    // A mode change replaces typed reports with the mode's own.
    sent->setText(QStringLiteral("449"));
    emit rig.RigMode(QStringLiteral("usb"));
    ASSERT_TRUE(WaitForEqual([&] { return mode->currentText(); }, QStringLiteral("USB")));
    EXPECT_EQ(sent->text(), QStringLiteral("59"));
    emit rig.NewFrequency(1407000);
    ASSERT_TRUE(WaitForEqual([&] { return band->currentText(); }, QStringLiteral("20M")));
    setClock(0, 0);
    ASSERT_TRUE(
        WaitForEqual([&] { return quick->findChild<QLineEdit *>(QStringLiteral("Text2"))->text(); },
                     QStringLiteral("0000 UTC")));

    // The log window's twin takes the Quick Log outside as well.
    f.g.outside().setText(QStringLiteral("||23|"));
    ASSERT_TRUE(w->commands().execute(1198));
    EXPECT_EQ(w->opener().loadedForm(QStringLiteral("Form65")), nullptr);
    EXPECT_NE(w->opener().loadedForm(QStringLiteral("Form81")), nullptr);
    EXPECT_EQ(f.g.Companions.miniLogStyle(), 3);
    EXPECT_EQ(f.g.places().of(PlacedWindow::MiniLog).left, 1500);
    EXPECT_EQ(f.g.places().of(PlacedWindow::MiniLog).top, 1005);
    Form65 *twin = quicklog::LiveQuickLog(*w);
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->outsideTwin());
    w->opener().closeAll();
}

} // namespace
} // namespace velorin::testing
