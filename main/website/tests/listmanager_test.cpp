#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/website/listmanager.h"
#include "main/website/siteclient.h"
#include "main/website/tests/sitetests.h"
#include "testsupport/fakehooks.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::website;
using namespace velorin::website::sitetests;
using velorin::testing::AnswerOr;
using velorin::testing::CallIfSet;

namespace {

// The links as a test sets them; an empty one answers No and takes no key.
struct TestListManagerLinks final : ListManagerLinks
{
    struct
    {
        std::function<SiteAccess()> siteAccess;
        std::function<void(const QString &text)> voiceSpeak;
        std::function<bool(const QString &question)> askYes;
        std::function<void(const QString &text)> message;
        std::function<bool(QKeyEvent &event)> keyPressed;
        std::function<bool(QKeyEvent &event)> keyReleased;
    } on;
    SiteAccess siteAccess() override { return AnswerOr(SiteAccess(), on.siteAccess); }
    void voiceSpeak(const QString &text) override { CallIfSet(on.voiceSpeak, text); }
    bool askYes(const QString &question) override { return AnswerOr(false, on.askYes, question); }
    void message(const QString &text) override { CallIfSet(on.message, text); }
    bool keyPressed(QKeyEvent &event) override { return AnswerOr(false, on.keyPressed, event); }
    bool keyReleased(QKeyEvent &event) override { return AnswerOr(false, on.keyReleased, event); }
    InternetState &internet() override { return *state; }
    InternetState *state = nullptr;
};

struct ListFixture
{
    SitePeer site;
    TempFolder tmp;
    Globals g;
    InternetState internet;
    SiteAccess access;
    QStringList spoken, messages, asked;
    QList<int> keysDown, keysUp;
    bool answerYes = true;

    ListFixture()
    {
        site.setSiteMode(true);
        g.DataPath = tmp.path();
        g.Settings =
            std::make_shared<SettingsStore>(tmp.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        g.Sound.setSpeechAvailable(true);
        g.MyCall = QStringLiteral("W1AW");
        g.TimeZone.useOffset(0);
        access = W1awAccess(site.webHost(), QStringLiteral("id-1"), 5000);
    }

    std::unique_ptr<vlListManager> window(bool outside = false)
    {
        auto l = std::make_unique<TestListManagerLinks>();
        l->state = &internet;
        l->on.siteAccess = [this] { return access; };
        l->on.voiceSpeak = [this](const QString &t) { spoken << t; };
        l->on.askYes = [this](const QString &q) {
            asked << q;
            return answerYes;
        };
        l->on.message = [this](const QString &t) { messages << t; };
        // The shared key handlers take the function keys only.
        l->on.keyPressed = [this](QKeyEvent &e) {
            keysDown << e.key();
            return e.key() >= Qt::Key_F1 && e.key() <= Qt::Key_F12;
        };
        l->on.keyReleased = [this](QKeyEvent &e) {
            keysUp << e.key();
            return false;
        };
        auto w = std::make_unique<vlListManager>(g, std::move(l), vlListManager::Options{outside});
        // The tests poll by hand: a timed poll in flight would swallow theirs
        // and answer with the list as it was before they changed it.
        if (auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer1")))
            timer->stop();
        return w;
    }

    qint64 now() const
    {
        return CurrentTimeTag(QDateTime::currentDateTime(), g.TimeZone.utcOffsetHours());
    }
    QString listFile() const
    {
        return site.siteFile(QStringLiteral("w1aw"), QStringLiteral("templates/list.txt"));
    }
    void setSiteList(const QList<WaitingEntry> &entries)
    {
        QDir().mkpath(QFileInfo(listFile()).absolutePath());
        QFile f(listFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WaitingListFileBytes(WaitingListText(entries)));
    }
    QByteArray siteList() const
    {
        QFile f(listFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    WaitingEntry entry(const char *call, qint64 waited, bool active = false) const
    {
        return {QLatin1String(call), QString::number(now() - waited), QString(), active};
    }
    // The window shown on three waiting stations, not polled yet; none
    // when it did not show.
    std::unique_ptr<vlListManager> shownOnThreeStations()
    {
        setSiteList({entry("K1ABC", 60), entry("N0XYZ", 30), entry("G4AAA", 10)});
        auto w = window();
        w->resize(600, 300);
        w->show();
        return QTest::qWaitForWindowExposed(w.get()) ? std::move(w) : nullptr;
    }
};

bool Poll(vlListManager &w)
{
    QSignalSpy polled(&w, &vlListManager::polled);
    w.PollWaitingList();
    return polled.wait(kWaitMs);
}

bool Published(vlListManager &w, bool expected = true)
{
    QSignalSpy published(&w, &vlListManager::published);
    return published.wait(kWaitMs) && published.first().first().toBool() == expected;
}

QStringList Calls(const vlListManager &w)
{
    QStringList calls;
    for (const WaitingEntry &e : w.rows())
        calls << e.call;
    return calls;
}

QString Waiting(const vlListManager &w, int row)
{
    return w.list()->topLevelItem(row)->text(1);
}

// Seconds a "m:ss" waiting text shows, -1 for any other text.
int WaitingSeconds(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool minutesOk = false, secondsOk = false;
    const int minutes = parts.value(0).toInt(&minutesOk);
    const int seconds = parts.value(1).toInt(&secondsOk);
    return parts.size() == 2 && minutesOk && secondsOk && parts.at(1).size() == 2
               ? minutes * 60 + seconds
               : -1;
}

} // namespace

TEST(ListManager, PollsMergesByPositionAndAnnounces)
{
    ListFixture f;
    f.g.LiveSite.announceListBy(1);
    QElapsedTimer sinceListed;
    sinceListed.start();
    f.setSiteList({f.entry("K1ABC", 7), f.entry("N0XYZ", 3600), f.entry("G4AAA", 3700, true)});
    auto w = f.window();
    QSignalSpy polled(w.get(), &vlListManager::polled);
    w->activate();
    ASSERT_TRUE(polled.wait(kWaitMs));
    // The waiting time counts on while the poll runs (slowly on a busy machine).
    const int late = int(sinceListed.elapsed() / 1000) + 1;
    EXPECT_EQ(Calls(*w), (QStringList{"K1ABC", "N0XYZ", "G4AAA"}));
    for (const auto &[row, waited] : {std::pair{0, 7}, std::pair{1, 3600}}) {
        const int shown = WaitingSeconds(Waiting(*w, row));
        EXPECT_GE(shown, waited) << Waiting(*w, row).toStdString();
        EXPECT_LE(shown, waited + late) << Waiting(*w, row).toStdString();
    }
    EXPECT_EQ(Waiting(*w, 2), QStringLiteral("> 1 hour"));
    EXPECT_TRUE(w->rows().at(2).active);
    EXPECT_FALSE(w->rows().at(0).active);
    EXPECT_EQ(w->statusText(), QStringLiteral("3 waiting..."));
    ASSERT_EQ(f.spoken.size(), 3);
    EXPECT_EQ(f.spoken.first(), QStringLiteral("Keylo one Alpha Bravo Charlie  is wait ing"));

    // One more on the site: one row more, one announcement more; the
    // program's own message entry is never spoken.
    f.setSiteList({f.entry("K1ABC", 7),
                   f.entry("N0XYZ", 3600),
                   f.entry("G4AAA", 3700, true),
                   f.entry("DL1XYZ", 1),
                   {QStringLiteral("{!Closing!}"), "1", "", true}});
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(w->rows().size(), 5);
    EXPECT_EQ(f.spoken.size(), 4);
    EXPECT_EQ(f.spoken.last(), QStringLiteral("Delta Leema one X ray Yankee Zeu loo  is wait ing"));

    // Sound: one beep however many arrive; a list that shrank says nothing.
    f.g.LiveSite.announceListBy(2);
    // The beep the build ships, where a start puts it.
    QDir().mkpath(f.tmp.file(QStringLiteral("audio")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_AUDIO "/beep.wav"),
                            f.tmp.file(QStringLiteral("audio/beep.wav"))));
    QSignalSpy beeped(w.get(), &vlListManager::beeped);
    QList<WaitingEntry> seven;
    for (const char *call : {"A1A", "B2B", "C3C", "D4D", "E5E", "F6F", "G7G"})
        seven << f.entry(call, 1);
    f.setSiteList(seven);
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(beeped.size(), 1);
    EXPECT_EQ(w->rows().size(), 7) << "rows stay; two appended by position";
    EXPECT_EQ(Calls(*w).first(), QStringLiteral("K1ABC"));
    f.setSiteList(seven.mid(0, 2));
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(beeped.size(), 1);
    EXPECT_EQ(w->statusText(), QStringLiteral("2 waiting..."));

    // Without the sound file: said once, and the alerts go off.
    QFile::remove(f.tmp.file(QStringLiteral("audio/beep.wav")));
    f.setSiteList(seven);
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(f.messages, QStringList{"File named 'beep.wav' not found in Velorin audio folder."});
    EXPECT_EQ(f.g.LiveSite.listAnnounce(), 0);
    EXPECT_TRUE(w->alertChoice(QStringLiteral("puOff"))->isChecked());

    // Nothing from the site: none waiting, the rows stay.
    QFile::remove(f.listFile());
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(w->statusText(), QStringLiteral("none waiting..."));
    EXPECT_EQ(w->rows().size(), 7);
    EXPECT_EQ(w->lastFieldCount(), 0);
}

TEST(ListManager, PublishesTheOperatorsChanges)
{
    ListFixture f;
    f.setSiteList({f.entry("K1ABC", 60), f.entry("N0XYZ", 30), f.entry("G4AAA", 10)});
    auto w = f.window();
    w->resize(600, 300);
    w->show();
    ASSERT_TRUE(Poll(*w));
    const QString upload = QStringLiteral("/w1aw/up_file.php");

    w->list()->clearSelection();
    w->RemoveSelected();
    EXPECT_EQ(f.messages, QStringList{"Please select a call to remove."});
    w->list()->topLevelItem(1)->setSelected(true);
    w->RemoveSelected();
    EXPECT_EQ(w->statusText(), QStringLiteral("2 now waiting..."));
    ASSERT_TRUE(Published(*w));
    EXPECT_EQ(w->statusText(), QStringLiteral("2 now waiting..."));
    const SitePeer::Post post = f.site.postsTo(upload).last();
    EXPECT_EQ(post.field("uploaded").fileName, QStringLiteral("list.txt"));
    EXPECT_EQ(post.field("uid").value, QStringLiteral("w1aw"));
    EXPECT_EQ(post.field("sn").value, QStringLiteral("id-1"));
    EXPECT_EQ(post.field("fol").value, QStringLiteral("templates"));
    EXPECT_EQ(post.field("uploaded").data, WaitingListFileBytes(WaitingListText(w->rows())));
    EXPECT_EQ(f.siteList(), post.field("uploaded").data);
    EXPECT_EQ(Calls(*w), (QStringList{"K1ABC", "G4AAA"}));

    // The check box and the note each go out at once.
    w->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(Published(*w));
    EXPECT_TRUE(f.siteList().startsWith("K1ABC|"));
    EXPECT_TRUE(f.siteList().contains("||1|G4AAA"));
    w->editNote(1);
    ASSERT_TRUE(w->noteEditor()->isVisible());
    QTest::keyClicks(w->noteEditor(), QStringLiteral("QSX 14030"));
    QTest::keyClick(w->noteEditor(), Qt::Key_Return);
    ASSERT_TRUE(Published(*w));
    EXPECT_TRUE(f.siteList().contains("|QSX 14030|0|\r\n"));
    EXPECT_FALSE(w->noteEditor()->isVisible());
    // The Enter that sent the note is the editor's alone.
    EXPECT_FALSE(f.keysDown.contains(Qt::Key_Return));
    EXPECT_FALSE(f.keysUp.contains(Qt::Key_Return));
    w->editNote(1);
    QTest::keyClicks(w->noteEditor(), QStringLiteral("a|b"));
    QTest::keyClick(w->noteEditor(), Qt::Key_Return);
    EXPECT_TRUE(f.messages.last().contains(QStringLiteral("cannot hold")));
    EXPECT_EQ(w->rows().at(1).note, QStringLiteral("QSX 14030"));

    // The ending message: a checked entry, published, then polled.
    SetFocusCallSign(f.g, QStringLiteral("K1ABC"));
    QSignalSpy polled(w.get(), &vlListManager::polled);
    w->AddEndingMessage();
    ASSERT_TRUE(Published(*w));
    ASSERT_TRUE(polled.wait(kWaitMs));
    EXPECT_EQ(w->rows().last().call, QStringLiteral("{!Closing List Soon!}"));
    EXPECT_TRUE(w->rows().last().active);
    EXPECT_EQ(w->rows().size(), 3) << "the poll after finds the same list";
    QTreeWidgetItem *message = w->list()->topLevelItem(2);
    QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {},
                      w->list()->visualItemRect(message).center());
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("K1ABC"));
    w->endingMessage()->setText(QStringLiteral("QRT|bye"));
    w->AddEndingMessage();
    EXPECT_TRUE(f.messages.last().contains(QStringLiteral("ending message cannot hold")));
    EXPECT_EQ(w->rows().size(), 3);

    w->RemoveAll();
    ASSERT_TRUE(Published(*w));
    EXPECT_EQ(f.siteList(), QByteArray("\r\n"));
    EXPECT_EQ(w->statusText(), QStringLiteral("none waiting..."));
}

// Notes stand in the list file in the page files' code page: the site's
// quotes and the operator's euro sign read and go out as they are.
TEST(ListManager, NotesKeepTheirQuotesAndEuroSign)
{
    ListFixture f;
    f.setSiteList({f.entry("K1ABC", 60), f.entry("G4AAA", 10)});
    {
        // The site's K1ABC row carries a note in curly quotes.
        const QByteArray list = f.siteList();
        QFile file(f.listFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const qsizetype note = list.indexOf('|', list.indexOf('|') + 1) + 1;
        file.write(list.left(note) + "\x93QRV\x94 now" + list.mid(note));
    }
    auto w = f.window();
    w->resize(600, 300);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(Poll(*w));
    ASSERT_EQ(w->rows().size(), 2);
    EXPECT_EQ(w->rows().at(0).note, QStringLiteral("\u201cQRV\u201d now"));

    w->editNote(1);
    ASSERT_TRUE(w->noteEditor()->isVisible());
    QTest::keyClicks(w->noteEditor(), QStringLiteral("QSL 2"));
    QTest::sendKeyEvent(QTest::Click, w->noteEditor(), Qt::Key_unknown, QStringLiteral("\u20ac"),
                        Qt::NoModifier);
    QTest::keyClick(w->noteEditor(), Qt::Key_Return);
    ASSERT_TRUE(Published(*w));
    EXPECT_TRUE(f.siteList().contains("|\x93QRV\x94 now|0|")) << f.siteList().toStdString();
    EXPECT_TRUE(f.siteList().contains("|QSL 2\x80|0|\r\n")) << f.siteList().toStdString();
}

// A row reached with the arrow keys is the operator's as a clicked one is:
// it becomes the focus call and the row each poll selects again, so
// "Remove Selected" removes it; the poll's own selection picks no call, and
// no key opens the note editor.
TEST(ListManager, RowChosenWithTheArrowKeysStaysChosenOverPolls)
{
    ListFixture f;
    auto w = f.shownOnThreeStations();
    ASSERT_TRUE(w);
    SetFocusCallSign(f.g, QStringLiteral("W9ZZZ"));
    ASSERT_TRUE(Poll(*w));
    QTreeWidget *list = w->list();
    ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("W9ZZZ")) << "the poll chose nothing";
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentItem(), list->topLevelItem(1));
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("N0XYZ"));
    EXPECT_FALSE(w->noteEditor()->isVisible());
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1)) << "the poll keeps the chosen row";
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem *>{list->topLevelItem(1)});
    w->RemoveSelected();
    EXPECT_EQ(Calls(*w), (QStringList{"K1ABC", "G4AAA"}));
    ASSERT_TRUE(Published(*w));
    // A click on a note cell still chooses its row and opens the editor.
    const QRect note = list->visualRect(list->model()->index(1, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, note.center());
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("G4AAA"));
    EXPECT_TRUE(w->noteEditor()->isVisible());
}

// Rows picked with Ctrl held stay picked over the polls and the other
// buttons' presses that come before "Remove Selected": each of them is
// removed, none is left behind, and no other.
TEST(ListManager, RowsPickedTogetherStayPickedOverAPoll)
{
    ListFixture f;
    auto w = f.shownOnThreeStations();
    ASSERT_TRUE(w);
    ASSERT_TRUE(Poll(*w));
    QTreeWidget *list = w->list();
    const auto waitingCell = [list](int row) {
        return list->visualRect(list->model()->index(row, 1)).center();
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, waitingCell(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, waitingCell(2));
    ASSERT_EQ(list->selectedItems().size(), 2);
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("G4AAA"));

    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(list->selectedItems().size(), 2) << "the poll keeps the operator's rows";
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    // Nor does a press of the middle or right button on the row between.
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(list->viewport(), b, {}, waitingCell(1));
        EXPECT_EQ(list->selectedItems().size(), 2) << int(b);
        EXPECT_FALSE(list->topLevelItem(1)->isSelected()) << int(b);
        EXPECT_EQ(list->currentItem(), list->topLevelItem(2)) << int(b);
    }

    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(Calls(*w), QStringList{QStringLiteral("N0XYZ")});
    ASSERT_TRUE(Published(*w));
    EXPECT_FALSE(f.siteList().contains("K1ABC"));
    EXPECT_FALSE(f.siteList().contains("G4AAA"));
}

// Stations that arrive between a poll and a publication stay on the list;
// a publication the site refuses is said, and the site's list shown again.
TEST(ListManager, KeepsArrivalsAndReportsRefusedPublications)
{
    ListFixture f;
    f.g.LiveSite.announceListBy(1);
    f.setSiteList({f.entry("K1ABC", 60), f.entry("N0XYZ", 30)});
    auto w = f.window();
    ASSERT_TRUE(Poll(*w));
    f.spoken.clear();
    f.setSiteList({f.entry("K1ABC", 60), f.entry("N0XYZ", 30), f.entry("VE3NEW", 1)});
    w->list()->topLevelItem(0)->setSelected(true);
    w->RemoveSelected();
    ASSERT_TRUE(Published(*w));
    EXPECT_EQ(Calls(*w), (QStringList{"N0XYZ", "VE3NEW"}));
    EXPECT_TRUE(f.siteList().contains("VE3NEW|"));
    EXPECT_EQ(f.spoken.size(), 1);
    EXPECT_EQ(w->lastFieldCount(), 8);

    // The site refuses: said, and the next poll shows the site's list.
    f.site.setReplies({{QStringLiteral("/w1aw/up_file.php"), {Reply{200, "100"}}}});
    QSignalSpy polled(w.get(), &vlListManager::polled);
    w->RemoveAll();
    ASSERT_TRUE(Published(*w, false));
    EXPECT_EQ(f.messages.last(),
              QStringLiteral("The waiting list was not published: User account not found."));
    ASSERT_TRUE(polled.wait(kWaitMs));
    EXPECT_EQ(Calls(*w), (QStringList{"N0XYZ", "VE3NEW"}));
    EXPECT_EQ(w->statusText(), QStringLiteral("2 waiting..."));

    // A list the upload cannot take along: the transfer's own reason is said.
    f.site.setReplies({});
    f.access.maxFileBytes = 1;
    w->RemoveAll();
    ASSERT_TRUE(Published(*w, false));
    EXPECT_TRUE(f.messages.last().startsWith(
        QStringLiteral("The waiting list was not published: the file is too large to send: ")))
        << f.messages.last().toStdString();
    ASSERT_TRUE(polled.wait(kWaitMs));
    f.access.maxFileBytes = SiteAccess().maxFileBytes;

    // A site that never answers: the poll gives up, the window stays usable.
    f.access.textTimeoutMs = 1500;
    Reply never;
    never.silent = true;
    f.site.setReplies({{QStringLiteral("/w1aw/templates/list.txt"), {never}}});
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(w->statusText(), QStringLiteral("none waiting..."));
    EXPECT_EQ(w->rows().size(), 2);
}

// A site with no list yet answers with an error page: the publication
// takes no stations from that page, whatever bars its text holds.
TEST(ListManager, PublishingOverAMissingSiteListTakesNothingFromTheErrorPage)
{
    ListFixture f;
    f.setSiteList({f.entry("K1ABC", 60), f.entry("N0XYZ", 30)});
    auto w = f.window();
    ASSERT_TRUE(Poll(*w));
    f.site.setReplies(
        {{QStringLiteral("/w1aw/templates/list.txt"),
          {Reply{404, "<p>Not found</p><p>Home | News | Help | Contact | About | Log in | "
                      "Search | Clubs | Awards | Maps | Spots | Shop | Blog |"
                      "</p>"}}}});
    w->list()->topLevelItem(0)->setSelected(true);
    w->RemoveSelected();
    ASSERT_TRUE(Published(*w));
    EXPECT_EQ(Calls(*w), QStringList{"N0XYZ"});
    EXPECT_EQ(f.siteList(), WaitingListFileBytes(WaitingListText(w->rows())));
    EXPECT_EQ(w->lastFieldCount(), 4);
}

TEST(ListManager, WindowDetails)
{
    ListFixture f;
    f.g.Sound.setSpeechAvailable(false);
    f.g.LiveSite.announceListBy(1);
    f.internet.setLiveStatus(10);
    {
        auto w = f.window();
        EXPECT_EQ(w->objectName(), QStringLiteral("vlListManager"));
        EXPECT_FALSE(w->alertChoice(QStringLiteral("puVoice"))->isEnabled());
        EXPECT_EQ(f.g.LiveSite.listAnnounce(), 0);
        auto *left = w->findChild<QLabel *>(QStringLiteral("Label2"));
        EXPECT_EQ(left->text(), QStringLiteral("23 characters left"));
        w->endingMessage()->clear();
        QTest::keyClicks(w->endingMessage(), QString(41, u'x'));
        EXPECT_EQ(w->endingMessage()->text().size(), 40);
        EXPECT_EQ(left->text(), QStringLiteral("0 characters left"));
        // A function key pressed while the operator writes the ending
        // message reaches the shared handlers, and takes no room in it.
        f.keysDown.clear();
        f.keysUp.clear();
        w->endingMessage()->clear();
        QTest::keyClick(w->endingMessage(), Qt::Key_F2);
        QTest::keyClick(w->endingMessage(), Qt::Key_A);
        EXPECT_EQ(f.keysDown, (QList<int>{Qt::Key_F2, Qt::Key_A}));
        EXPECT_EQ(f.keysUp, (QList<int>{Qt::Key_F2, Qt::Key_A}));
        EXPECT_EQ(w->endingMessage()->text(), QStringLiteral("a"));
        w->show();
        w->close();
        EXPECT_EQ(f.asked, QStringList{"Turn off QSO List on your site?"});
        EXPECT_EQ(f.internet.liveStatus(), 0);
        const QStringList key =
            f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ListManager"))
                .split(u',');
        EXPECT_EQ(key.size(), 7);
    }
    f.g.Sound.setSpeechAvailable(true);
    f.g.LiveSite.announceListBy(0);
    auto w = f.window(true);
    EXPECT_EQ(w->objectName(), QStringLiteral("Form100"));
    w->alertChoice(QStringLiteral("puVoice"))->trigger();
    EXPECT_EQ(f.g.LiveSite.listAnnounce(), 1);
    EXPECT_EQ(f.spoken, QStringList{"Voice alerts are now on"});
    // Outside: one fetch, wider spelling.
    f.site.setReplies({{QStringLiteral("/w1aw/templates/list.txt"), {Reply{200, ""}}}});
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(f.site.requestsTo(QStringLiteral("/w1aw/templates/list.txt")).size(), 1);
    f.site.setReplies({});
    f.setSiteList({f.entry("K1A", 5)});
    ASSERT_TRUE(Poll(*w));
    EXPECT_EQ(f.spoken.last(), QStringLiteral("Keylo    one    Alpha     is waiting"));
    f.internet.setLiveStatus(3);
    f.asked.clear();
    w->close();
    EXPECT_TRUE(f.asked.isEmpty());
}

// A stored placement whose numbers no window can take (a hand-edited or
// damaged key) opens the window at the default for each such number; the
// numbers that fit are kept.
TEST(ListManager, StoredPlacementBeyondAnySizeTakesTheDefault)
{
    struct Case
    {
        const char *key;
        int width, height, callWidth, waitingWidth;
    };
    const int callDefault = int(2210.625 / 15), waitingDefault = int(736.875 / 15);
    for (const Case &c : {
             Case{"1e12,6000,1000,1000,1e12,900,100", 8000 / 15, 6000 / 15, callDefault, 60},
             Case{"9000,-1e12,1000,1000,1500,-1e300,100", 9000 / 15, 4875 / 15, 100,
                  waitingDefault},
             Case{"9000,6000,1000,1000,1500,900,100", 9000 / 15, 6000 / 15, 100, 60},
         }) {
        SCOPED_TRACE(c.key);
        ListFixture f;
        StoreSetting(*f.g.Settings, QStringLiteral("ListManager"), QLatin1String(c.key));
        auto w = f.window();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_EQ(w->list()->columnWidth(0), c.callWidth);
        EXPECT_EQ(w->list()->columnWidth(1), c.waitingWidth);
        EXPECT_EQ(w->width(), std::max(c.width, w->minimumWidth()));
        EXPECT_EQ(w->height(), std::max(c.height, w->minimumHeight()));
    }
}

// Exit pressed right after writing a note (or removing a station): the
// window goes at once, the change the editor's leaving sends still reaches
// the site, and then the window closes; opened again meanwhile, it stays.
TEST(ListManager, ExitRightAfterAChangeClosesOnceItIsPublished)
{
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again" : "left closed");
        ListFixture f;
        f.internet.setLiveStatus(10);
        auto shown = f.shownOnThreeStations();
        ASSERT_TRUE(shown);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<vlListManager> w(shown.release());
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(Poll(*w));
        QTreeWidget *list = w->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 2)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->noteEditor()->hasFocus(); }, kWaitMs));
        QTest::keyClicks(w->noteEditor(), QStringLiteral("QSX 7010"));
        QSignalSpy published(w, &vlListManager::published);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Button4")), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        if (reopened)
            w->show();
        ASSERT_TRUE(published.wait(kWaitMs));
        EXPECT_TRUE(published.first().first().toBool());
        EXPECT_TRUE(f.siteList().contains("|QSX 7010|"));
        EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join(u'\n').toStdString();
        EXPECT_EQ(f.asked, QStringList{"Turn off QSO List on your site?"});
        EXPECT_EQ(f.internet.liveStatus(), 0);
        if (reopened) {
            ASSERT_FALSE(w.isNull());
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
            delete w.data();
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, kWaitMs));
        }
    }
}
