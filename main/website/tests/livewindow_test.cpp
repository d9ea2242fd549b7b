/*
 * Tests the live window, Form20, and the address, record and text rules it stands on. The first
 * tests call those rules directly. The later ones let LiveFixture build the window with
 * TestLiveLinks, whose hooks note in Calls what the window asks of the program around it, while a
 * SitePeer or SmtpSink plays the other end of the network. The tests act through tools, command
 * numbers, keys and clicks, then wait for the window's signals. The window refers to the fixture's
 * globals and hooks, so the fixture must outlive it and is declared first.
 */
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/mailclient.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/storedtables.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/selectall.h"
#include "main/website/livewindow.h"
#include "main/website/siteclient.h"
#include "main/website/tests/sitetests.h"
#include "testsupport/doubleclick.h"
#include "testsupport/fakehooks.h"
#include "testsupport/heldkey.h"
#include "testsupport/smtpsink.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::website;
using namespace velorin::website::sitetests;
using velorin::testing::CallIfSet;
using velorin::testing::SmtpSink;

namespace {

// The radio as a test sets it; an empty one does nothing.
struct TestRadioSyncPorts final : RadioSyncPorts
{
    // The hooks a test fills in as it needs them. Calling an empty std::function throws, so the
    // overrides below go through CallIfSet.
    struct
    {
        std::function<void(qint32 frequency)> setFrequencyDirect;
        std::function<void(qint32 frequency)> setSplitFrequencyDirect;
        std::function<void(qint32 frequency, bool onlyFrequency, bool splitOff)> setSplitFreq;
        std::function<void()> copyAtoB;
        std::function<void()> endSplitFreq;
        std::function<void(const QString &onOff)> setRxDual;
    } on;
    void setFrequencyDirect(qint32 frequency) override
    {
        CallIfSet(on.setFrequencyDirect, frequency);
    }
    void setSplitFrequencyDirect(qint32 frequency) override
    {
        CallIfSet(on.setSplitFrequencyDirect, frequency);
    }
    void setSplitFreq(qint32 frequency, bool onlyFrequency, bool splitOff) override
    {
        CallIfSet(on.setSplitFreq, frequency, onlyFrequency, splitOff);
    }
    void copyAtoB() override { CallIfSet(on.copyAtoB); }
    void endSplitFreq() override { CallIfSet(on.endSplitFreq); }
    void setRxDual(const QString &onOff) override { CallIfSet(on.setRxDual, onOff); }
};

// ---- the window's rules, without the window ----

TEST(LiveSite, PageAddresses)
{
    const QString h = QStringLiteral("site.example");
    const struct
    {
        // Panel 1 is the status page, 3 the S-meter and 10 the radio activity. The activity page
        // has one form, so the static choice changes nothing there, and it is found by session
        // number instead of by call. Panel 2 has no page and gives an empty address.
        int panel;
        bool isStatic;
        const char *address;
    } cases[] = {
        {1, false, "https://site.example/k1abc/vlindex.php"},
        {1, true, "https://site.example/k1abc/vlindexstatic.php"},
        {3, false, "https://site.example/k1abc/vlSmeter.php"},
        {3, true, "https://site.example/k1abc/vlSmeterstatic.php"},
        {10, false, "https://site.example/vllactivity7.php?sid=123.5"},
        {10, true, "https://site.example/vllactivity7.php?sid=123.5"},
        {2, false, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            LivePageUrl(h, QStringLiteral("k1abc"), c.panel, c.isStatic, LiveSessionIdText(123.5)),
            QLatin1String(c.address))
            << c.panel;
    // Without a call its part of the path stays empty, which leaves two slashes together.
    EXPECT_EQ(LivePageUrl(h, QString(), 1, false, QString()),
              QStringLiteral("https://site.example//vlindex.php"));
    // The slash and the question mark are encoded, so odd text typed as a call stays one part of
    // the path and starts no query.
    EXPECT_EQ(LivePageUrl(h, QStringLiteral("a/b?c"), 1, false, QString()),
              QStringLiteral("https://site.example/a%2Fb%3Fc/vlindex.php"));
    EXPECT_EQ(FullLiveSiteUrl(h, QStringLiteral("k1abc")),
              QStringLiteral("https://site.example/k1abc/index.php"));
    // Whatever is not one of the window's own pages counts as the full site, a blank pane and an
    // empty address included.
    for (const char *shown : {"about:blank", "https://site.example/k1abc/index.php", ""})
        EXPECT_TRUE(ShowsFullLiveSite(QLatin1String(shown))) << shown;
    // Own pages are known by their page name: the host and the folder do not matter, nor does a
    // query after the name.
    for (const char *own : {"https://x/k/vlSmeterstatic.php", "https://x/k/vlindex.php",
                            "https://x/vllactivity7.php?sid=1"})
        EXPECT_FALSE(ShowsFullLiveSite(QLatin1String(own))) << own;
}

TEST(LiveSite, ChatPage)
{
    // An empty calendar address gives the page with the chat link alone.
    EXPECT_EQ(LiveChatPage(QStringLiteral("/d"), LiveChatAddress(QStringLiteral("maker.example")),
                           QString()),
              QStringLiteral("<html><body><a target=\"_blank\" "
                             "href=\"http://maker.example/chat/login.php\"><img "
                             "src=\"/d/html/chaticon.gif\" alt = \"Click to chat\"; border = "
                             "\"0\"</a></body></html>"));
    // The calendar link is added behind the chat link, so the end of the page is enough to look
    // at.
    EXPECT_TRUE(
        LiveChatPage(QStringLiteral("/d"), QStringLiteral("c"),
                     QStringLiteral("https://cal.example/x"))
            .endsWith(QStringLiteral("<a target=\"_blank\" href=\"https://cal.example/x\"><p><img "
                                     "src=\"/d/html/cal.jpg\" alt = \"Google Calendar\"; border = "
                                     "\"0\"</a></p></body></html>")));
}

TEST(LiveSite, LiveUsersAndRecords)
{
    // A name counts once its ";" has arrived. The N0CALL at the end has none and is dropped as a
    // cut-off piece, and the empty piece between two semicolons is skipped.
    EXPECT_EQ(LiveUsers(QStringLiteral("W1AW;K1ABC;;N0CALL")), (QStringList{"W1AW", "K1ABC"}));
    EXPECT_EQ(LiveUsers(QStringLiteral("W1AW;")), QStringList{"W1AW"});
    // An empty answer is an empty list, meaning nobody is live. An answer with an error in it
    // gives no list, so the caller can keep the one it shows.
    EXPECT_EQ(LiveUsers(QString()), QStringList{});
    EXPECT_FALSE(LiveUsers(QStringLiteral("W1AW;ERROR: db;")).has_value());
    EXPECT_TRUE(LiveUsers(QStringLiteral("W1AW;error;")).has_value()) << "case-sensitive";
    EXPECT_EQ(LiveUserTip(QStringLiteral("W1AW"), true, true),
              QStringLiteral("W1AW connected chat"));
    // A part of a chat user's call is enough for a match, not just the full call.
    EXPECT_TRUE(IsChatUser(QStringLiteral("K1AB"), QStringLiteral("K1ABC")));

    // Text without a record's fields gives no record, so an error page from the site cannot tune
    // the radio.
    EXPECT_FALSE(ParseLiveRecord(QString()).has_value());
    EXPECT_FALSE(ParseLiveRecord(QStringLiteral("<html>down</html>")).has_value());
    // The record is read leniently: dots inside a number are skipped, so "14.025.00" gives
    // 1402500, and reading stops at the first letter, so "14027a" gives 14027. Blanks around the
    // mode go, and FALSE counts in any letter case.
    const std::optional<LiveRecord> r =
        ParseLiveRecord(QStringLiteral("W1AW|14.025.00|14027a|CW |DL1XYZ|FALSE|x"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rxFrequency, 1402500);
    EXPECT_EQ(r->txFrequency, 14027);
    EXPECT_EQ(r->mode, QStringLiteral("CW"));
    EXPECT_EQ(r->dxCall, QStringLiteral("DL1XYZ"));
    EXPECT_FALSE(r->splitOn);
    // Missing fields do not spoil a record: "abc" reads as frequency 0, and without a split field
    // split counts as on, since just the word "false" turns it off.
    const std::optional<LiveRecord> shortRecord = ParseLiveRecord(QStringLiteral("W1AW|abc"));
    ASSERT_TRUE(shortRecord);
    EXPECT_EQ(shortRecord->rxFrequency, 0);
    EXPECT_TRUE(shortRecord->splitOn);

    // The page gives kilohertz and the program counts in steps of 10 Hz, so 14025.5 becomes
    // 1402550. Blanks and the line end around the number are allowed.
    EXPECT_EQ(ActivityFrequency(QStringLiteral(" 14025.5\r\n")), 1402550);
    // Unlike a record's field, this text has to be a sensible number as a whole: "14025kHz" is
    // refused, and so are a negative and a far too large one.
    for (const char *bad : {"", "abc", "<html>", "-3", "1e30", "14025kHz"})
        EXPECT_FALSE(ActivityFrequency(QLatin1String(bad)).has_value()) << bad;
}

// Each record's radio commands under each split setting.
TEST(LiveSite, FollowingARecordTunesAndSplits)
{
    // The first record transmits 200 steps (2 kHz) above its receive frequency and gets a split.
    // The second, 2600 steps (26 kHz) away, ends split instead, and so does the fourth, which has
    // no transmit frequency. With mode tracking and the dual receiver both off, the fourth copies
    // no VFO and leaves the second receiver alone. In the rows with Synchronize off the split flag
    // is false, and just "end" follows the tuning.
    const struct
    {
        const char *record;
        bool synchronize, modeTracking, dualReceiver;
        const char *commands;
        const char *focus;
    } cases[] = {
        {"W1AW|1402500|1402700|CW|DL1XYZ|True", true, true, true, "freq 1402500;split 1402700",
         "DL1XYZ"},
        {"W1AW|1402500|1405100|USB|AB|True", true, true, true,
         "freq 1402500;splitfreq 1402500 1 1;AtoB;end;dual Off", "K0OLD"},
        {"W1AW|1402500|1402700|CW|K1ABC|false", false, true, false, "freq 1402500;end", "K1ABC"},
        {"W1AW|1402500||CW|K1ABC|True", true, false, false,
         "freq 1402500;splitfreq 1402500 1 1;end", "K1ABC"},
        // A call no contact carries is not taken from the site.
        {"W1AW|1402500|1402700|CW|K1\tABC|false", false, true, false, "freq 1402500;end", "K0OLD"},
    };
    for (const auto &c : cases) {
        // Fresh globals for each record, since following one changes the focus call, the mode and
        // the pending frequency.
        Globals g;
        SetFocusCallSign(g, QStringLiteral("K0OLD"));
        g.Synchronize = c.synchronize;
        g.Switches->setModeTracking(c.modeTracking);
        g.EnableDualReceiver = c.dualReceiver;
        QStringList log;
        TestRadioSyncPorts p;
        p.on.setFrequencyDirect = [&](qint32 f) { log << QStringLiteral("freq %1").arg(f); };
        p.on.setSplitFrequencyDirect = [&](qint32 f) { log << QStringLiteral("split %1").arg(f); };
        // Flags print as 1 or 0, so "splitfreq 1402500 1 1" means that both were true.
        p.on.setSplitFreq = [&](qint32 f, bool only, bool off) {
            log << QStringLiteral("splitfreq %1 %2 %3").arg(f).arg(only).arg(off);
        };
        p.on.copyAtoB = [&] { log << QStringLiteral("AtoB"); };
        p.on.endSplitFreq = [&] { log << QStringLiteral("end"); };
        p.on.setRxDual = [&](const QString &s) { log << QStringLiteral("dual ") + s; };
        // The result is used without a check, so a record added to the table has to be one that
        // ParseLiveRecord accepts.
        FollowLiveRecord(g, *ParseLiveRecord(QLatin1String(c.record)), p);
        EXPECT_EQ(log.join(u';'), QLatin1String(c.commands)) << c.record;
        // "K0OLD" shows that the record's call was not taken. That happens for "AB" and for the
        // call with a tab in it.
        EXPECT_EQ(GetFocusCallSign(g), QLatin1String(c.focus)) << c.record;
        // Mode and pending frequency are taken even when the call is refused.
        EXPECT_EQ(g.Rig().sNewMode, QString::fromLatin1(c.record).section(u'|', 3, 3));
        EXPECT_EQ(g.Rig().lPendingFrequency, 1402500);
    }
}

TEST(LiveSite, CaptureBodyAndPlacementKey)
{
    // The arguments are panel, frequency, time, name, call and host. Name and call are joined by a
    // blank, which is why an empty name leaves " W1AW". The call in the closing address is in
    // small letters.
    const QString s =
        LiveCaptureBody(3, QStringLiteral("14.02500"), QStringLiteral("1234"), QString(),
                        QStringLiteral("W1AW"), QStringLiteral("h.example"));
    EXPECT_EQ(s, QStringLiteral(
                     "Here is a screen capture from VelorinLive I thought you would like to "
                     "see.\r\n\r\nThe panel shows my VelorinLive S-meter. The meter shows the "
                     "last minute of signal strength readings, with points for maximum, average, "
                     "and minimum levels taken every 3 seconds.\r\n\r\nCurrent frequency: "
                     "14.02500\r\nTime: 1234\r\n\r\n73,\r\n\r\n W1AW\r\nhttps://h.example/w1aw"));
    // The activity panel has no sentence of its own, so the frequency follows straight after the
    // greeting.
    EXPECT_TRUE(LiveCaptureBody(10, QString(), QString(), QString(), QString(), QString())
                    .contains(QStringLiteral("like to see.\r\n\r\nCurrent frequency: ")));
    EXPECT_TRUE(LiveCaptureBody(1, QString(), QString(), QString(), QString(), QString())
                    .contains(QStringLiteral("\r\n\r\nThe panel shows my operating status")));

    // The key is top|left|width|height while QRect takes left before top, so "10|20|" gives x 20
    // and y 10. Missing sizes fall back to 8430 and 6500.
    EXPECT_EQ(ParseLiveWindowKey(QLatin1String(kDefaultLiveWindow)), QRect(500, 500, 8430, 6500));
    EXPECT_EQ(ParseLiveWindowKey(QStringLiteral("10|20|")), QRect(20, 10, 8430, 6500));
    EXPECT_EQ(LiveWindowKey(QRect(20, 10, 300, 400)), QStringLiteral("10|20|300|400|"));
}

// ---- the window ----

// What the window asked of the program around it.
struct Calls
{
    // Each list keeps the order of the calls. The radio has a list of its own, so commands to it
    // can be compared without the other calls in between.
    QStringList log, opened, radio, messages, prompts;
    // The callbook's own text for a call it has no address for; the window has to recognise it as
    // no address.
    QString email = QStringLiteral("not found");
    // What the operator answers to the input box. No value stands for a cancelled box, which is
    // not the same as an empty text.
    std::optional<QString> typed;
    QString note;
    int emailAsked = 0;
    // As a callbook on the web: the address comes when the test hands it.
    bool answerLater = false;
    // The window's callback, kept while answerLater is set, so a test decides when the look-up
    // ends.
    std::function<void(const QString &)> heldAnswer;
    // Stands in for the mail client. Its result is the text handed back to the window, and without
    // it the fixture answers "ok".
    std::function<QString(const QString &, const QString &, const QString &, const QString &)> mail;
};

// The links as the test sets them; an unset one does nothing or answers
// nothing (the input box keeps its text, the mail client is missing).
struct TestLiveLinks final : LiveLinks
{
    // The radio is a nested set of hooks, as the window gets it by reference through radio() and
    // not call by call.
    struct
    {
        std::function<void(bool on)> setLiveOnline;
        std::function<void(int count)> resetFlashCount;
        std::function<void()> getChatUsers;
        std::function<SiteAccess()> siteAccess;
        std::function<void(const QString &address)> openWeb;
        TestRadioSyncPorts radio;
        std::function<void(qint32 frequency)> sendSpot;
        std::function<void(const QString &call, std::function<void(const QString &address)> found)>
            emailAddress;
        std::function<std::optional<QString>(const QString &prompt, const QString &text)> askText;
        std::function<void(const QString &to, const QString &subject, const QString &body,
                           const QString &attachment, std::function<void(const QString &)> done)>
            sendMail;
        std::function<void(const QString &text, const QString &title)> message;
        std::function<QString()> askNote;
        std::function<QString()> chatHost;
    } on;
    void setLiveOnline(bool value) override
    {
        if (on.setLiveOnline)
            on.setLiveOnline(value);
    }
    // The answer tells the window whether the web server runs. It comes from the flag below,
    // whether or not the hook is set.
    bool resetFlashCount(int count) override
    {
        if (on.resetFlashCount)
            on.resetFlashCount(count);
        return webServerRuns;
    }
    bool webServerRuns = true;
    void getChatUsers() override
    {
        if (on.getChatUsers)
            on.getChatUsers();
    }
    SiteAccess siteAccess() override { return on.siteAccess ? on.siteAccess() : SiteAccess(); }
    void openWeb(const QString &address) override
    {
        if (on.openWeb)
            on.openWeb(address);
    }
    RadioSyncPorts &radio() override { return on.radio; }
    void sendSpot(qint32 frequency) override
    {
        if (on.sendSpot)
            on.sendSpot(frequency);
    }
    // The callback has to be called in either case, as the window goes on from the answer. Without
    // a hook it gets an empty address at once.
    void emailAddress(const QString &call,
                      std::function<void(const QString &address)> found) override
    {
        if (on.emailAddress)
            on.emailAddress(call, std::move(found));
        else
            found(QString());
    }
    std::optional<QString> askText(const QString &prompt, const QString &text) override
    {
        return on.askText ? on.askText(prompt, text) : std::optional<QString>(text);
    }
    // As with the address, a missing hook still answers, so the window is not left waiting for its
    // mail.
    void sendMail(const QString &to, const QString &subject, const QString &body,
                  const QString &attachment, std::function<void(const QString &)> done) override
    {
        if (on.sendMail)
            on.sendMail(to, subject, body, attachment, std::move(done));
        else
            done(QStringLiteral("no mail client"));
    }
    void message(const QString &text, const QString &title) override
    {
        if (on.message)
            on.message(text, title);
    }
    QString askNote() override { return on.askNote ? on.askNote() : QString(); }
    QString chatHost() override { return on.chatHost ? on.chatHost() : QString(); }
    // The pointer has to be set before the window asks for it; LiveFixture::links() does so right
    // after making the object.
    InternetState &internet() override { return *state; }
    InternetState *state = nullptr;
};

// Holds what a window refers to while it lives. Members go in reverse order, so the temporary
// folder, declared first, outlasts the settings kept in it.
struct LiveFixture
{
    TempFolder tmp;
    Globals g;
    InternetState internet;
    Calls calls;
    SiteAccess access;

    LiveFixture()
    {
        g.DataPath = tmp.path();
        // The settings file lies in the temporary folder, so placements saved by a closing window
        // do not reach the operator's own settings.
        g.Settings =
            std::make_shared<SettingsStore>(tmp.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        // Status panel and own station are the starting point, which is why the tests expect
        // w1aw/vlindex.php as the first page.
        g.LiveSite.showPanel(1);
        g.LiveSite.watch(QStringLiteral("W1AW"));
        g.MyCall = QStringLiteral("W1AW");
        // Nothing listens there: pages fail at once and quietly.
        access.host = QStringLiteral("127.0.0.1:1");
        access.accountCall = access.myCall = QStringLiteral("W1AW");
        // Bounds a text request, so a site that does not answer cannot hold a test up for long.
        access.textTimeoutMs = 5000;
    }

    // The hooks keep references to the fixture's members, so changes a test makes to calls or
    // access later on reach a window already built.
    std::unique_ptr<TestLiveLinks> links()
    {
        auto l = std::make_unique<TestLiveLinks>();
        l->state = &internet;
        Calls &c = calls;
        l->on.setLiveOnline = [&c](bool on) {
            c.log << QStringLiteral("SetLiveOnline %1").arg(on);
        };
        l->on.resetFlashCount = [&c](int n) {
            c.log << QStringLiteral("ResetFlashCount %1").arg(n);
        };
        l->on.getChatUsers = [&c] { c.log << QStringLiteral("GetChatUsers"); };
        // Read anew at each request, so the host may still be changed after the links are made.
        l->on.siteAccess = [this] { return access; };
        l->on.openWeb = [&c](const QString &a) { c.opened << a; };
        // Three of the radio's hooks are set. The others stay empty, so their commands do nothing
        // and do not show in the list.
        l->on.radio.on.setFrequencyDirect = [&c](qint32 f) {
            c.radio << QStringLiteral("freq %1").arg(f);
        };
        l->on.radio.on.setSplitFrequencyDirect = [&c](qint32 f) {
            c.radio << QStringLiteral("split %1").arg(f);
        };
        l->on.radio.on.endSplitFreq = [&c] { c.radio << QStringLiteral("end"); };
        l->on.sendSpot = [&c](qint32 f) { c.log << QStringLiteral("SendSpot %1").arg(f); };
        // The call looked up is not noted, just that a look-up took place. With answerLater the
        // callback is moved away and nothing goes on until the test calls it.
        l->on.emailAddress = [&c](const QString &, std::function<void(const QString &)> found) {
            ++c.emailAsked;
            if (c.answerLater)
                c.heldAnswer = std::move(found);
            else
                found(c.email);
        };
        // Prompt and proposed text are noted as one string with a "|" between them, so both can be
        // compared at once.
        l->on.askText = [&c](const QString &prompt, const QString &text) {
            c.prompts << prompt + u'|' + text;
            return c.typed;
        };
        l->on.sendMail = [&c](const QString &to, const QString &subject, const QString &body,
                              const QString &attachment,
                              std::function<void(const QString &)> done) {
            // The mail itself is sent at once, but its result is handed over from the event loop,
            // as a real client would do. The timer is tied to no window, so the answer comes even
            // after the window has gone.
            const QString answer = c.mail ? c.mail(to, subject, body, attachment) : QString("ok");
            QTimer::singleShot(0, [done, answer] { done(answer); });
        };
        l->on.message = [&c](const QString &text, const QString &title) {
            c.messages << title + QStringLiteral(": ") + text;
        };
        l->on.askNote = [&c] { return c.note; };
        l->on.chatHost = [] { return QStringLiteral("maker.example"); };
        return l;
    }

    // The plain window is neither shown nor activated, so it has loaded no page yet.
    std::unique_ptr<Form20> window(bool outside = false) { return window(links(), outside); }
    // The inside window, shown at a size that holds its tree.
    std::unique_ptr<Form20> shownWindow()
    {
        // Mouse clicks need real item rectangles, which the tree has once the window is shown at a
        // useful size.
        auto w = window();
        w->resize(600, 400);
        w->show();
        return w;
    }
    // Shown so, on `site`, and the active window: its keys reach it.
    std::unique_ptr<Form20> activeWindowOn(const SitePeer &site)
    {
        // The host is set before the window is built, so its first page already goes to the test's
        // site.
        access.host = site.webHost();
        auto w = shownWindow();
        QApplication::setActiveWindow(w.get());
        // Gives no window if it does not become active in time. The caller asserts on that,
        // instead of sending keys that would go nowhere.
        return QTest::qWaitForWindowActive(w.get()) ? std::move(w) : nullptr;
    }
    std::unique_ptr<Form20> window(std::unique_ptr<TestLiveLinks> l, bool outside = false)
    {
        return std::make_unique<Form20>(g, std::move(l), Form20::Options{outside});
    }
};

// Shows a page of its own in the pane, once the window's own page (which
// fails at once: nothing listens there) has come and gone.
bool LoadHtml(QWidget *pane, const QString &html)
{
    // A pane that is not a web view cannot show the page, so the caller's assertion fails instead
    // of the test waiting in vain.
    auto *view = qobject_cast<QWebEngineView *>(pane);
    if (!view)
        return false;
    // Its load (and any the window starts when it ends) has finished.
    const auto ownPageDone = [view] {
        return !view->url().isEmpty() && !view->page()->isLoading();
    };
    // Waits twice: handling the posted events may start one more load, and its end could otherwise
    // be taken for that of the test's own page.
    if (!QTest::qWaitFor(ownPageDone, kWaitMs) || !velorin::testing::DrainPostedEvents() ||
        !QTest::qWaitFor(ownPageDone, kWaitMs))
        return false;
    bool loaded = false;
    // setHtml loads its text under a "data" address, and by that a late end of another load is
    // told apart from this one.
    const QMetaObject::Connection c =
        QObject::connect(view, &QWebEngineView::loadFinished, view, [&](bool ok) {
            loaded = ok && view->url().scheme() == QLatin1String("data");
        });
    view->setHtml(html);
    const bool done = QTest::qWaitFor([&] { return loaded; }, kWaitMs);
    // The handler writes to a local variable, so it has to be gone before the function returns,
    // also when the wait has failed.
    QObject::disconnect(c);
    return done;
}

// Names the checked tools in the fixed order of this list and not in the order of the clicks, so
// the tests can compare one string.
QString Checked(Form20 &w)
{
    QStringList on;
    for (const char *name :
         {"puStatus", "puSmeter", "puLiveSite", "mnuRadio", "puDynamic", "puStatic"})
        if (w.tool(QLatin1String(name))->isChecked())
            on << QLatin1String(name);
    return on.join(u',');
}

// The chat pane's calendar follows a save of Live Settings while the window
// is open, on and off again.
TEST(LiveWindow, ChatPaneFollowsTheCalendarSavedInLiveSettings)
{
    LiveFixture f;
    f.g.CalendarEnabled = false;
    f.g.GmailAddress = QStringLiteral("https://calendar.example/w1aw");
    auto w = f.window();
    auto *chat = w->findChild<QTextBrowser *>(QStringLiteral("WebBrowser2"));
    ASSERT_TRUE(chat);
    // Asks the pane itself, so what counts is the page shown and not the file it came from.
    const auto shows = [&] { return chat->toHtml().contains(f.g.GmailAddress); };
    // An address alone shows nothing while the calendar is switched off.
    ASSERT_FALSE(shows());
    const struct
    {
        bool on;
        const char *address;
    } saves[] = {{true, "https://calendar.example/w1aw"},
                 {true, "https://calendar.example/k1abc"},
                 {false, "https://calendar.example/k1abc"}};
    // In turn: switched on, changed to another address while on, and switched off with the address
    // still there.
    for (const auto &save : saves) {
        f.g.CalendarEnabled = save.on;
        f.g.GmailAddress = QLatin1String(save.address);
        // Changing the globals tells nobody. This is the message a save sends out, and the open
        // window redraws its chat pane on it.
        f.g.Tables->tellSaved(StoredTable::LiveOptions);
        EXPECT_EQ(shows(), save.on) << save.address << " " << save.on;
    }
}

// A chat page that cannot be written names the load's stage in the trace,
// and a capture that fails names itself; the window still follows its choices.
TEST(LiveWindow, FailedStepsOfTheLoadAndTheCaptureAreTraced)
{
    LiveFixture f;
    // A folder where the chat page should be written makes the writing fail on any system,
    // whatever the user's rights.
    ASSERT_TRUE(QDir(f.tmp.path()).mkpath(QStringLiteral("html/chat.htm")));
    // The trace belongs to the program-wide globals and not to the fixture's, so it is switched
    // off again below, or later tests would go on writing to it.
    globals().Devel = true;
    globals().TraceFile = std::make_shared<TraceLog>();
    globals().TraceFile->open(f.tmp.file("vllog.txt"));
    {
        auto w = f.window();
        w->activate();
        // The failed chat page must not stop the load: the status page is asked for all the same.
        EXPECT_EQ(w->requestedPage(), QStringLiteral("https://127.0.0.1:1/w1aw/vlindex.php"));
        // A pane with no picture: the capture failure is traced and nothing is sent.
        w->pagePane()->resize(0, 0);
        QSignalSpy done(w.get(), &Form20::captureDone);
        w->execute(1024);
        // The signal comes before execute() returns, as nothing is left to wait for once the
        // capture has failed.
        EXPECT_EQ(done.size(), 1);
        EXPECT_EQ(f.calls.emailAsked, 0);
    }
    globals().Devel = false;
    // Lets go of the trace before its file is read, so that nothing is left unwritten.
    globals().TraceFile.reset();
    // The number in "at 2" is the stage the load had reached. The capture leaves two lines, one
    // from the saving and one from the command around it.
    const QByteArray trace = f.tmp.readFile("vllog.txt");
    EXPECT_TRUE(trace.contains("Live window opening.")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("Live load error at 2.  Descr: ")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("MyCapture error: ")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("SaveJPG error: no picture")) << trace.toStdString();
}

// An activation without the web server is traced while tracing is on, and
// only then; the page loads all the same.
TEST(LiveWindow, ActivationWithoutTheWebServerIsTraced)
{
    // The file is read after both windows of a round. With tracing on it holds one line, from the
    // window without a server, and with tracing off none.
    for (const bool tracing : {true, false}) {
        LiveFixture f;
        globals().Devel = tracing;
        globals().TraceFile = std::make_shared<TraceLog>();
        globals().TraceFile->open(f.tmp.file("vllog.txt"));
        for (const bool running : {true, false}) {
            auto links = f.links();
            // Set before the links are handed over, since the window owns them afterwards.
            links->webServerRuns = running;
            auto w = f.window(std::move(links));
            w->resize(400, 300);
            w->show();
            QApplication::setActiveWindow(w.get());
            // The activation asks for the page, whether or not the web server answered.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w->requestedPage().isEmpty(); }, kWaitMs))
                << "tracing " << tracing << ", server " << running;
            // The last call is the flash count, so the activation did reach the web server's
            // question.
            EXPECT_EQ(f.calls.log.last(), QStringLiteral("ResetFlashCount 0"));
        }
        globals().Devel = false;
        globals().TraceFile.reset();
        EXPECT_EQ(f.tmp.readFile("vllog.txt").count("Live activate error."), tracing ? 1 : 0)
            << f.tmp.readFile("vllog.txt").toStdString();
    }
}

TEST(LiveWindow, ViewChoicesAddressesAndChecks)
{
    LiveFixture f;
    auto w = f.window();
    EXPECT_EQ(w->objectName(), QStringLiteral("Form20"));
    EXPECT_EQ(w->requestedPage(), QString()) << "no page at load";
    // Building the window already reports the station as live, before any page is asked for.
    EXPECT_EQ(f.calls.log, QStringList{"SetLiveOnline 1"});
    // The chat page is written to disk while the window loads, with the host that chatHost()
    // gives.
    EXPECT_TRUE(f.tmp.readFile(QStringLiteral("html/chat.htm"))
                    .contains("href=\"http://maker.example/chat/login.php\""));
    w->activate();
    EXPECT_EQ(f.calls.log.last(), QStringLiteral("ResetFlashCount 0"));
    const QString base = QStringLiteral("https://127.0.0.1:1/");
    EXPECT_EQ(w->requestedPage(), base + QStringLiteral("w1aw/vlindex.php"));
    EXPECT_EQ(Checked(*w), QStringLiteral("puStatus,puDynamic"));

    // The steps build on one another: the S-meter opens in its static form because the step before
    // chose static, and the status at the end is dynamic because the third step went back to that.
    // The activity page has no static form, so the refresh choice is disabled there.
    const struct
    {
        const char *tool;
        const char *page;
        const char *checked;
        bool refreshChoice;
    } steps[] = {
        {"puStatic", "w1aw/vlindexstatic.php", "puStatus,puStatic", true},
        {"puSmeter", "w1aw/vlSmeterstatic.php", "puSmeter,puStatic", true},
        {"puDynamic", "w1aw/vlSmeter.php", "puSmeter,puDynamic", true},
        {"mnuRadio", "vllactivity7.php?sid=", "mnuRadio,puDynamic", false},
        {"puStatus", "w1aw/vlindex.php", "puStatus,puDynamic", true},
    };
    for (const auto &s : steps) {
        w->tool(QLatin1String(s.tool))->trigger();
        QString page = base + QLatin1String(s.page);
        // The activity page's address ends in the window's own session number, which the table
        // cannot know in advance.
        if (page.endsWith(u'='))
            page += w->sessionId();
        EXPECT_EQ(w->requestedPage(), page) << s.tool;
        EXPECT_EQ(Checked(*w), QLatin1String(s.checked)) << s.tool;
        EXPECT_EQ(w->tool(QStringLiteral("puStatic"))->isEnabled(), s.refreshChoice) << s.tool;
    }
    EXPECT_EQ(f.g.LiveSite.panel(), 1);

    // The full site goes to the desktop's browser; the pane stays.
    const QString shown = w->requestedPage();
    // The tool is checked although the pane still shows the old page, and the choice between
    // static and dynamic does not apply to the full site.
    w->tool(QStringLiteral("puLiveSite"))->trigger();
    EXPECT_EQ(f.calls.opened, QStringList{base + QStringLiteral("w1aw/index.php")});
    EXPECT_EQ(w->requestedPage(), shown);
    EXPECT_EQ(Checked(*w), QStringLiteral("puLiveSite,puDynamic"));
    EXPECT_FALSE(w->tool(QStringLiteral("puDynamic"))->isEnabled());
    f.calls.log.clear();
    // Refreshing with the full site chosen opens it in the browser once more and reports the
    // station as live again.
    w->tool(QStringLiteral("tbRefresh"))->trigger();
    EXPECT_EQ(f.calls.opened.size(), 2);
    EXPECT_EQ(f.calls.log, QStringList{"SetLiveOnline 1"});
    // Command 1025 is accepted and leaves the full site; 1031 is not accepted, and the return
    // value tells the two apart.
    EXPECT_TRUE(w->execute(1025));
    EXPECT_FALSE(f.g.LiveSite.fullSite());
    EXPECT_FALSE(w->execute(1031));

    // The View menu reads the pane: its own pages, or else the full site.
    emit w->viewPopup()->aboutToShow();
    // The pane still holds an own page, so opening the menu leaves the full-site choice off.
    EXPECT_FALSE(f.g.LiveSite.fullSite());
    // A page under a foreign address stands for the operator having followed a link in the pane.
    ASSERT_TRUE(LoadHtml(w->pagePane(), QStringLiteral("<p>elsewhere</p>")));
    emit w->viewPopup()->aboutToShow();
    EXPECT_TRUE(f.g.LiveSite.fullSite());
    EXPECT_TRUE(w->tool(QStringLiteral("puLiveSite"))->isChecked());

    // The status tools: one checked, the status taken.
    w->tool(QStringLiteral("tbCQ"))->trigger();
    // The status number is handed to the shared internet state, 3 for CQ and 7 for QRT, and a new
    // choice unchecks the one before.
    EXPECT_EQ(f.internet.liveStatus(), 3);
    w->tool(QStringLiteral("tbQRT"))->trigger();
    EXPECT_EQ(f.internet.liveStatus(), 7);
    EXPECT_FALSE(w->tool(QStringLiteral("tbCQ"))->isChecked());
}

TEST(LiveWindow, LiveUsersTree)
{
    LiveFixture f;
    auto w = f.shownWindow();
    QTreeWidget *tree = w->liveTree();
    // The chat list comes first, so that the live list drawn after it can mark the chat users.
    w->cmnWeb_ChatUserList(QStringLiteral("K1ABCD,W1AW"));
    // G4XYZ has no ";" behind it and is left out, so three stations remain, sorted by call: K1ABC,
    // N0CALL, W1AW.
    w->cmnWeb_WebLiveDir(QStringLiteral("W1AW;N0CALL;K1ABC;G4XYZ"));
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("K1ABC"));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("W1AW"));
    // K1ABC is drawn red although the chat list has K1ABCD, since a part of a call is enough.
    EXPECT_EQ(tree->topLevelItem(0)->foreground(0).color(), QColor(Qt::red))
        << "part of a chat call";
    EXPECT_EQ(tree->topLevelItem(1)->foreground(0).color(), QColor(Qt::black));
    EXPECT_TRUE(tree->topLevelItem(1)->font(0).bold());
    // The watched station stays selected when the tree is filled.
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("W1AW")) << "vlLiveFocus kept";
    EXPECT_EQ(tree->topLevelItem(2)->toolTip(0), QStringLiteral("W1AW connected chat"));

    // Both answers contain a ";" and could be split into names, so they have to be recognised as
    // failures. The tree then keeps what it showed.
    for (const char *bad : {"ERROR: database;", "<html><body>502;</body></html>"}) {
        w->cmnWeb_WebLiveDir(QLatin1String(bad));
        EXPECT_EQ(tree->topLevelItemCount(), 3) << bad;
    }

    // A click while the radio page shows: the clicked station's status panel.
    f.g.LiveSite.showPanel(10);
    // Taken from the first row, which the sorting gives to K1ABC.
    QTreeWidgetItem *k1abc = tree->topLevelItem(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(k1abc).center());
    // The activity page belongs to no station, so choosing one goes back to the status panel.
    EXPECT_EQ(f.g.LiveSite.panel(), 1);
    EXPECT_EQ(f.g.LiveSite.watchedCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("K1ABC"));
    // The window gives the call in small letters, as it stands in the page's address, while the
    // live state keeps it in capitals.
    EXPECT_EQ(w->WatchedCall(), QStringLiteral("k1abc"));
    EXPECT_EQ(w->requestedPage(), QStringLiteral("https://127.0.0.1:1/k1abc/vlindex.php"));
    // The next list selects the newly chosen station and does not jump back to the operator's own.
    w->cmnWeb_WebLiveDir(QStringLiteral("W1AW;K1ABC;"));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("K1ABC"));
}

// A station reached with the arrow keys is watched as a clicked one; the
// tree's own selection of the watched station at a new live list is no
// choice of the operator's, nor is a press of the middle or right button.
TEST(LiveWindow, TheArrowKeysWatchTheStationReachedInTheLiveTree)
{
    LiveFixture f;
    auto w = f.shownWindow();
    QTreeWidget *tree = w->liveTree();
    // Watched before the list arrives, so it is the tree that selects K1ABC and not the operator.
    f.g.LiveSite.watch(QStringLiteral("K1ABC"));
    w->cmnWeb_WebLiveDir(QStringLiteral("W1AW;K1ABC;N0CALL;"));
    ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("K1ABC"));
    // The middle and right buttons move no station.
    QTreeWidgetItem *other = tree->findItems(QStringLiteral("N0CALL"), Qt::MatchExactly).value(0);
    ASSERT_NE(other, nullptr);
    const QPoint at = tree->visualItemRect(other).center();
    // A press of either button would select a row in a plain tree, so current item, selection and
    // watched call are each checked.
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        velorin::testing::DoubleClick(tree->viewport(), button, at);
        EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("K1ABC")) << button;
        EXPECT_FALSE(other->isSelected()) << button;
        EXPECT_EQ(f.g.LiveSite.watchedCall(), QStringLiteral("K1ABC")) << button;
    }
    tree->setFocus();
    // The rows are sorted, K1ABC, N0CALL, W1AW, so one step down reaches N0CALL.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("N0CALL"));
    EXPECT_EQ(f.g.LiveSite.watchedCall(), QStringLiteral("N0CALL"));
    EXPECT_EQ(w->WatchedCall(), QStringLiteral("n0call"));
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("N0CALL"));
    EXPECT_EQ(w->requestedPage(), QStringLiteral("https://127.0.0.1:1/n0call/vlindex.php"));

    // A focus call other than the watched station makes the difference visible: if filling the
    // tree counted as a choice, N0CALL would take its place.
    SetFocusCallSign(f.g, QStringLiteral("DL1XYZ"));
    w->cmnWeb_WebLiveDir(QStringLiteral("W1AW;N0CALL;"));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("N0CALL"));
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("DL1XYZ"));
}

// Sync My Radio against the site: the watched station's live record, or the
// activity page's frequency; what cannot be read changes nothing and says so.
TEST(LiveWindow, SyncMyRadio)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    LiveFixture f;
    f.access.host = site.webHost();
    auto w = f.window();
    const QString flash = QStringLiteral("/incoming/W1AWflash.txt");
    // The spy is made before the call, so an answer that comes quickly is not missed. The command
    // list is emptied to show this round alone.
    const auto sync = [&] {
        f.calls.radio.clear();
        QSignalSpy done(w.get(), &Form20::radioSynced);
        w->SyncMyRadio();
        return done.wait(kWaitMs);
    };
    // The two frequencies lie 2 kHz apart, so the record gives a split as in the table of records
    // above.
    site.setAnswers({{flash, {QStringLiteral("W1AW|1402500|1402700|CW|DL1XYZ|True")}}});
    ASSERT_TRUE(sync());
    EXPECT_EQ(f.calls.radio, (QStringList{"freq 1402500", "split 1402700"}));
    EXPECT_EQ(GetFocusCallSign(f.g), QStringLiteral("DL1XYZ"));
    EXPECT_EQ(f.g.Rig().sNewMode, QStringLiteral("CW"));

    // An empty answer may be a file just being written, so it is asked for once more. With the
    // request of the round before that makes three.
    site.setReplies({{flash, {Reply{200, ""}, Reply{404, "<html>gone</html>"}}}});
    ASSERT_TRUE(sync());
    EXPECT_TRUE(f.calls.radio.isEmpty());
    EXPECT_EQ(site.requestsTo(flash).size(), 3) << "an empty answer is asked once more";
    EXPECT_TRUE(w->statusText().contains(QStringLiteral("left as it is")));
    // The record is well formed but both frequencies read as 0, and a radio must not be tuned to
    // 0.
    site.setAnswers({{flash, {QStringLiteral("W1AW|ab|cd|CW|DL1XYZ|True")}}});
    ASSERT_TRUE(sync());
    EXPECT_TRUE(f.calls.radio.isEmpty()) << "letters are no frequency";

    // The activity page: tuned at the radio's next report, split ended.
    f.g.LiveSite.showPanel(10);
    const QString getFreq = QStringLiteral("/programs/GetFreq.php");
    site.setAnswers({{getFreq, {QStringLiteral("14025.5")}}});
    ASSERT_TRUE(sync());
    // Unlike with a record, the frequency is left as pending for the radio's next report: 14025.5
    // kHz is 1402550 steps of 10 Hz. Split and dual receiver are left pending in the same way.
    EXPECT_EQ(f.g.Rig().lPendingFrequency, 1402550);
    EXPECT_TRUE(f.g.Rig().bEndSplitPending);
    EXPECT_TRUE(f.g.Rig().bDualRxPending);
    EXPECT_TRUE(f.g.Rig().bDualRxOff);
    // The site finds the right activity page by the session number, so it has to be the one in the
    // window's own page address.
    EXPECT_EQ(SitePeer::values(site.requestsTo(getFreq).last()).value("sid"), w->sessionId());
    // Cleared by hand, as no radio report comes in this test to use them up. Otherwise values from
    // the round before would hide what the failed answer does.
    WritableRig(f.g).lPendingFrequency = 0;
    WritableRig(f.g).bEndSplitPending = false;
    site.setAnswers({{getFreq, {QString()}}});
    ASSERT_TRUE(sync());
    EXPECT_EQ(f.g.Rig().lPendingFrequency, 0);
    EXPECT_FALSE(f.g.Rig().bEndSplitPending) << "a failed answer leaves split alone";
    EXPECT_TRUE(w->statusText().contains(QStringLiteral("No frequency")));
}

// A station clicked while the live record is still on its way: the status
// line names the station asked for, not the one watched now.
TEST(LiveWindow, AFailedSyncNamesTheStationAskedFor)
{
    LiveFixture f;
    SitePeer site;
    ASSERT_TRUE(site.up());
    const std::unique_ptr<Form20> w = f.activeWindowOn(site);
    ASSERT_TRUE(w);
    // Puts a second station into the tree for the click that follows.
    w->cmnWeb_WebLiveDir(QStringLiteral("W1AW;K1ABC;"));
    const QString flash = QStringLiteral("/incoming/W1AWflash.txt");
    // Held long enough for the click to come first.
    site.setReplies({{flash, {Reply{200, "", -1, 3000}, Reply{404, "<html>gone</html>"}}}});
    QSignalSpy done(w.get(), &Form20::radioSynced);
    QTest::keyClick(w->liveTree(), Qt::Key_S, Qt::AltModifier);
    // The request has to be out before the click; a click that came first would make the sync ask
    // for K1ABC.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestsTo(flash).size() == 1; }, kWaitMs));
    // Looked up by name, so the test does not depend on the row's position.
    QTreeWidgetItem *k1abc =
        w->liveTree()->findItems(QStringLiteral("K1ABC"), Qt::MatchExactly).value(0);
    ASSERT_NE(k1abc, nullptr);
    QTest::mouseClick(w->liveTree()->viewport(), Qt::LeftButton, {},
                      w->liveTree()->visualItemRect(k1abc).center());
    ASSERT_EQ(f.g.LiveSite.watchedCall(), QStringLiteral("K1ABC"));
    // The held empty answer leads to a second request, still for W1AW, and its 404 ends the sync.
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_TRUE(f.calls.radio.isEmpty());
    // The blank after the call keeps a longer call that begins the same from matching.
    EXPECT_TRUE(w->statusText().contains(QStringLiteral("of W1AW ")))
        << w->statusText().toStdString();
}

// Sync My Radio pressed while the site note is still on its way syncs all
// the same.
TEST(LiveWindow, SyncWhileTheNoteIsOnItsWay)
{
    const QString update = QStringLiteral("/programs/orlimbupdate.php");
    const QString flash = QStringLiteral("/incoming/W1AWflash.txt");
    LiveFixture f;
    f.calls.note = QStringLiteral("QRV");
    SitePeer site;
    ASSERT_TRUE(site.up());
    // The note's answer is held; the record comes at once.
    site.setReplies({{update, {Reply{200, "OK", -1, 3000}}},
                     {flash, {Reply{200, "W1AW|1402500|1402700|CW|DL1XYZ|True"}}}});
    const std::unique_ptr<Form20> w = f.activeWindowOn(site);
    ASSERT_TRUE(w);
    QSignalSpy sent(w.get(), &Form20::noteSent);
    // One spy for each of the two requests shows which of them ends first.
    QSignalSpy synced(w.get(), &Form20::radioSynced);
    // Command 1023 asks for the note and sends it.
    w->execute(1023);
    // The note has reached the site and its answer is being held, so the sync starts while that
    // request is open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestsTo(update).size() == 1; }, kWaitMs));
    QTest::keyClick(w->liveTree(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(synced.wait(kWaitMs));
    EXPECT_TRUE(sent.isEmpty()) << "the note was still on its way";
    EXPECT_EQ(f.calls.radio, (QStringList{"freq 1402500", "split 1402700"}));
    // The sync must not drop the note: it is still reported as sent once its answer arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent.isEmpty(); }, kWaitMs));
}

TEST(LiveWindow, SiteNoteGoesEncoded)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    LiveFixture f;
    // Set after the fixture and before the window, so the note goes to the test's site instead of
    // the dead address.
    f.access.host = site.webHost();
    auto w = f.window();
    const QString update = QStringLiteral("/programs/orlimbupdate.php");
    site.setAnswers({{update, {QStringLiteral("OK")}}});
    // The ampersand and the equals sign separate values in a request, so this note arrives whole
    // just when it has been encoded.
    f.calls.note = QStringLiteral("QRV 20m & 40m|CW=ok");
    QSignalSpy sent(w.get(), &Form20::noteSent);
    w->execute(1023);
    ASSERT_TRUE(sent.wait(kWaitMs));
    // The peer decodes the request, so the values compare with the plain text the operator typed.
    const QMap<QString, QString> v = SitePeer::values(site.requestsTo(update).last());
    EXPECT_EQ(v.value("Call"), QStringLiteral("W1AW"));
    EXPECT_EQ(v.value("Field"), QStringLiteral("Note"));
    EXPECT_EQ(v.value("Data"), f.calls.note);
    // An empty text is what askNote() gives when there is nothing to send.
    f.calls.note = QString();
    w->execute(1023);
    // A note sent after the empty one is the next request the site sees.
    f.calls.note = QStringLiteral("QRT");
    w->execute(1023);
    ASSERT_TRUE(sent.wait(kWaitMs));
    const QStringList requests = site.requestsTo(update);
    ASSERT_EQ(requests.size(), 2) << "an empty note sends nothing";
    EXPECT_EQ(SitePeer::values(requests.last()).value("Data"), QStringLiteral("QRT"));
}

// The capture of the pane goes to the recipient the operator gives when the
// callbook has none; a capture that cannot be saved sends nothing.
TEST(LiveWindow, CaptureMailedWithThePage)
{
    LiveFixture f;
    // A small mail server on this computer, so the test covers the real mail client down to the
    // bytes sent.
    SmtpSink sink(f.tmp.file(QStringLiteral("mail.txt")));
    ASSERT_GT(sink.port(), 0);
    MailSettings mail;
    mail.host = QStringLiteral("127.0.0.1");
    mail.port = sink.port();
    mail.ssl = false;
    mail.from = QStringLiteral("w1aw@example.org");
    mail.timeoutSeconds = 5;
    // The settings are copied into the hook, so they stay valid for as long as the fixture calls
    // it.
    f.calls.mail = [mail](const QString &to, const QString &subject, const QString &body,
                          const QString &attachment) {
        return MailClient(mail).send({to, subject, body, attachment});
    };
    // The S-meter panel puts its own sentence into the mail, which is looked for below.
    f.g.LiveSite.showPanel(3);
    f.g.MyName = QStringLiteral("Hiram");
    f.g.FrequencyFormat = 1;
    // 1402500 steps of 10 Hz, written as "14.02500" under frequency format 1.
    WritableRig(f.g).lFrequency = 1402500;
    f.g.UtcTimeText = QStringLiteral("1234");
    auto w = f.window();
    w->resize(640, 420);
    w->show();
    ASSERT_TRUE(LoadHtml(w->pagePane(), QStringLiteral("<body style='background:#2050c0'><h1 "
                                                       "style='color:yellow'>S9+20</h1></body>")));
    // The page is painted in the pane before it is captured.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looks at a point at the bottom centre, away from the heading. A page can be loaded
            // before it is painted, so the pane is grabbed again until the colour is there.
            const QImage shown = w->pagePane()->grab().toImage();
            return !shown.isNull() &&
                   shown.pixelColor(shown.width() / 2, shown.height() - 5).blue() > 150;
        },
        kWaitMs));

    f.calls.typed = QStringLiteral("k1abc@example.net");
    QSignalSpy done(w.get(), &Form20::captureDone);
    w->execute(1024);
    ASSERT_TRUE(done.wait(kWaitMs));
    // Two look-ups, both without an address, and one question to the operator.
    EXPECT_EQ(f.calls.emailAsked, 2);
    // The callbook's text "not found" is proposed in the input box.
    EXPECT_EQ(f.calls.prompts, QStringList{"Recipient's e-mail address not found. Please enter it "
                                           "below:|not found"});
    EXPECT_EQ(f.calls.messages, QStringList{"Velorin: Velorin Live image sent."});
    const QByteArray data = sink.data();
    EXPECT_TRUE(data.startsWith("RCPT k1abc@example.net")) << data.left(80).constData();
    EXPECT_TRUE(data.contains("Subject: Velorin Screen Capture"));
    EXPECT_TRUE(data.contains("The panel shows my VelorinLive S-meter."));
    EXPECT_TRUE(data.contains("Current frequency: 14.02500"));
    EXPECT_TRUE(data.contains("Hiram W1AW"));
    // The file left on disk is the picture that was mailed, so the attachment can be compared with
    // it byte by byte.
    const QByteArray jpeg = f.tmp.readFile(QStringLiteral("html/vllive.jpg"));
    const qsizetype at = data.indexOf("vllive.jpg\"");
    ASSERT_GT(at, 0);
    // The attachment starts after the blank line that closes its headers, four characters further
    // on, and runs up to the line that opens the next boundary. In between is base64.
    const qsizetype begin = data.indexOf("\r\n\r\n", at) + 4;
    const QByteArray attached =
        QByteArray::fromBase64(data.mid(begin, data.indexOf("\r\n--", begin) - begin));
    EXPECT_EQ(attached, jpeg);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(jpeg, "JPG"));
    // The same point as in the pane. The page's blue is hex c0, or 192, so 150 leaves room for
    // what JPEG changes.
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() - 5);
    EXPECT_GT(middle.blue(), 150) << "the page, not a blank pane";

    // No address at all: nothing goes.
    f.calls.typed.reset();
    f.calls.messages.clear();
    w->execute(1024);
    ASSERT_EQ(done.size(), 2) << "told at once";
    EXPECT_EQ(f.calls.messages, QStringList{"Velorin: Email address not found."});

    // A capture that cannot be saved sends nothing (not the last one).
    f.calls.messages.clear();
    f.calls.emailAsked = 0;
    QFile::remove(f.tmp.file(QStringLiteral("html/vllive.jpg")));
    // A folder with the file's name makes the saving fail, as the old picture has to be removed
    // first for the folder to fit.
    f.tmp.makeFolder(QStringLiteral("html/vllive.jpg"));
    w->execute(1024);
    ASSERT_EQ(done.size(), 3) << "told at once";
    // The picture is saved before the recipient is looked up, so a failed capture does not even
    // ask the callbook.
    EXPECT_EQ(f.calls.emailAsked, 0);
    ASSERT_EQ(f.calls.messages.size(), 1);
    EXPECT_TRUE(f.calls.messages.first().contains(QStringLiteral("nothing was sent")));
}

// The recipient's look-up holds nothing up, and a second capture command
// meanwhile starts nothing.
TEST(LiveWindow, ASecondCaptureWhileTheRecipientIsLookedUpStartsNothing)
{
    LiveFixture f;
    auto w = f.window();
    w->resize(320, 240);
    w->show();
    // Keeps the first command open at the look-up, which is where the second one has to find it.
    f.calls.answerLater = true;
    QSignalSpy done(w.get(), &Form20::captureDone);
    w->execute(1024);
    w->execute(1024);
    EXPECT_EQ(f.calls.emailAsked, 1);
    EXPECT_TRUE(f.calls.prompts.isEmpty());
    // The second command is dropped without a signal, so a listener counts one end for the one
    // capture that runs.
    EXPECT_EQ(done.size(), 0);
    ASSERT_TRUE(f.calls.heldAnswer);
    f.calls.heldAnswer(QStringLiteral("k1abc@example.net"));
    // wait() sees just signals that come after it starts, so the count is looked at first in case
    // the answer has already led to the end.
    ASSERT_TRUE(done.size() > 0 || done.wait(kWaitMs));
    EXPECT_EQ(f.calls.messages, QStringList{"Velorin: Velorin Live image sent."});
    EXPECT_EQ(f.calls.emailAsked, 1);
    // Once it is done, the command works again.
    f.calls.answerLater = false;
    f.calls.email = QStringLiteral("k1abc@example.net");
    // The mark for a running capture has to be taken back at its end, or this command would be
    // dropped as well.
    w->execute(1024);
    ASSERT_TRUE(done.size() > 1 || done.wait(kWaitMs));
    EXPECT_EQ(f.calls.emailAsked, 2);
}

// The mail client answers after the operator has closed the window: the
// answer finds no window to tell, and the program goes on.
TEST(LiveWindow, AMailAnsweredAfterTheWindowClosedTellsNothing)
{
    LiveFixture f;
    // An address from the callbook at the first look-up, so the mail goes out without a question.
    f.calls.email = QStringLiteral("k1abc@example.net");
    auto w = f.window();
    w->resize(320, 240);
    w->show();
    w->execute(1024);
    // The hook answers from the event loop, which has not run since the command, so the window can
    // be destroyed with the answer still due.
    ASSERT_TRUE(f.calls.messages.isEmpty()) << "the answer is still on its way";
    w.reset();
    // Runs the answer now that the window is gone. Its callback must not reach into the destroyed
    // window.
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_TRUE(f.calls.messages.isEmpty()) << f.calls.messages.join(u'\n').toStdString();
    // A window opened afterwards mails and tells as usual.
    auto again = f.window();
    again->resize(320, 240);
    again->show();
    QSignalSpy done(again.get(), &Form20::captureDone);
    again->execute(1024);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(f.calls.messages, QStringList{"Velorin: Velorin Live image sent."});
}

TEST(LiveWindow, PlacementWrittenWithFractionsOrBlanksStillPlaces)
{
    // The stored numbers are in units of 15 to the pixel: 6000 and 4500 give 400 by 300. The
    // fraction in 4500.4 and the blanks around the numbers have to be accepted, or the window
    // would fall back to its default place.
    for (const char *stored : {"60|90|6000.0|4500.4|", " 60 | 90 | 6000 | 4500 |"}) {
        LiveFixture f;
        f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("LiveWindow"),
                           QLatin1String(stored));
        auto w = f.window();
        w->show();
        EXPECT_EQ(w->size(), QSize(400, 300)) << stored;
    }
}

TEST(LiveWindow, PlacementKeyAndOutsideTwin)
{
    LiveFixture f;
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("LiveWindow"),
                       QStringLiteral("60|90|6000|4500|"));
    {
        auto w = f.window();
        w->show();
        // 6000 / 15 = 400 and 4500 / 15 = 300.
        EXPECT_EQ(w->size(), QSize(400, 300));
        w->resize(450, 330);
        // Closing stores the placement: 450 × 15 = 6750 and 330 × 15 = 4950.
        w->close();
        const QString key =
            f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("LiveWindow"));
        EXPECT_TRUE(key.endsWith(QStringLiteral("|6750|4950|"))) << key.toStdString();
        // The place is compared with where the window really stands, as the desktop may have moved
        // it.
        EXPECT_EQ(ParseLiveWindowKey(key).topLeft(), QPoint(w->x(), w->y()) * 15);
    }

    // Inside a frame of the main window, closed with it (the program's
    // closing closes the frame's windows): the frame's place is kept. A
    // window destroyed unclosed stores nothing, the settings being closed.
    {
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        // The frame takes over the window, so the unique_ptr has to let it go.
        QMdiSubWindow *frame = area.addSubWindow(f.window().release());
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        // The key starts with the top: 45 × 15 = 675, then 30 × 15 = 450, 420 × 15 = 6300 and 300
        // × 15 = 4500. These are the frame's numbers, not those of the window inside it.
        frame->setGeometry(30, 45, 420, 300);
        frame->close();
    }
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("LiveWindow")),
              QStringLiteral("675|450|6300|4500|"));

    // Outside: the pane fills itself after its blank page, inside the pane.
    f.calls.log.clear();
    auto w = f.window(true);
    EXPECT_EQ(w->objectName(), QStringLiteral("Form45"));
    // The outside window asks for its page by itself, without being activated, so the test waits
    // for it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->requestedPage().endsWith(QStringLiteral("/w1aw/vlindex.php")); }, kWaitMs));
    // With the full site chosen, a reload would go to index.php, so an unchanged address proves
    // that the activation loaded nothing.
    f.g.LiveSite.showFullSite(true);
    w->activate();
    EXPECT_EQ(f.calls.log.last(), QStringLiteral("ResetFlashCount 0"));
    EXPECT_TRUE(w->requestedPage().endsWith(QStringLiteral("/w1aw/vlindex.php")))
        << "activation leaves the page";
    // The outside window shows the full site in its own pane, while the inside one hands it to the
    // desktop's browser.
    w->LoadLivePage();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->requestedPage().endsWith(QStringLiteral("/w1aw/index.php")); }, kWaitMs));
    EXPECT_TRUE(f.calls.opened.isEmpty());
    w->close();
    // Closing reports the station as no longer live.
    EXPECT_EQ(f.calls.log.last(), QStringLiteral("SetLiveOnline 0"));
}

TEST(LiveWindow, KeysAndSelectAll)
{
    LiveFixture f;
    // The spot is sent for the radio's present frequency.
    WritableRig(f.g).lFrequency = 1402500;
    auto w = f.window();
    w->resize(600, 400);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(LoadHtml(w->pagePane(), QStringLiteral("<p>hello world</p>")));
    QTest::keyClick(w->liveTree(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.calls.log.last(), QStringLiteral("SendSpot 1402500"));
    // Held, it sends the spot once.
    f.calls.log.clear();
    // A held key repeats its press, and each repeat must be ignored, or one long press would send
    // several spots.
    velorin::testing::HoldKey(w->liveTree(), Qt::Key_S, Qt::ControlModifier, 3);
    EXPECT_EQ(f.calls.log.filter(QStringLiteral("SendSpot")), QStringList{u"SendSpot 1402500"_qs});

    // The web view hands its focus to a widget inside it, so that widget is the one a real "select
    // all" would meet. The pane itself serves where there is none.
    QWidget *inside = w->pagePane()->focusProxy() ? w->pagePane()->focusProxy() : w->pagePane();
    EXPECT_TRUE(CanSelectAll(w->objectName(), inside));
    // The focus is moved elsewhere on purpose: the selection has to work on the widget it is given
    // and not on the one with the focus.
    w->liveTree()->setFocus();
    SelectAllText(inside);
    QString selected;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The script answers later through its callback, so each turn asks again and waits a
            // little before it looks at the text. The selection itself may also take a moment to
            // reach the page.
            qobject_cast<QWebEngineView *>(w->pagePane())
                ->page()
                ->runJavaScript(QStringLiteral("window.getSelection().toString()"),
                                [&](const QVariant &v) { selected = v.toString(); });
            QTest::qWait(100);
            return selected == QLatin1String("hello world");
        },
        kWaitMs));
}

// Alt+S, the bar's "&Sync My Radio", syncs the radio at every press, with
// the focus anywhere in the window.
TEST(LiveWindow, AltSSyncsTheRadioAtEveryPress)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    LiveFixture f;
    const std::unique_ptr<Form20> w = f.activeWindowOn(site);
    ASSERT_TRUE(w);
    const QString flash = QStringLiteral("/incoming/W1AWflash.txt");
    const QString record = QStringLiteral("W1AW|1402500|1402700|CW|DL1XYZ|True");
    // One answer for each press, so a press that asked twice would use up the record of a later
    // one.
    site.setAnswers({{flash, {record, record, record}}});
    w->liveTree()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->liveTree()->hasFocus(); }, kWaitMs));
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        f.calls.radio.clear();
        // A new spy in each turn, so a signal from the press before cannot pass for this one.
        QSignalSpy done(w.get(), &Form20::radioSynced);
        QTest::keyClick(w->liveTree(), Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(done.wait(kWaitMs));
        EXPECT_EQ(f.calls.radio, (QStringList{"freq 1402500", "split 1402700"}));
    }
    // Three presses and three requests: none was lost and none was sent twice.
    EXPECT_EQ(site.requestsTo(flash).size(), 3);
}

} // namespace
