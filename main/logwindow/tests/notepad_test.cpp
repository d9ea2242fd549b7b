#include "logwindowfixture.h"
#include "main/core/focuscall.h"
#include "main/core/widgets/pasteguard.h"
#include "main/logbook/callnote.h"
#include "main/logwindow/notepad/notepad.h"
#include "main/logwindow/notepad/notepadstore.h"
#include "main/logwindow/notepad/notepadtext.h"
#include "main/mainwindow/commands/tests/oneformports.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace velorin::testing {
namespace {

// The Notepad's services as a test sets them; an empty one does nothing.
struct TestNotepadServices final : NotepadServices
{
    struct
    {
        std::function<void(qint32 frequency)> setFrequencyDirect;
        std::function<Form23 *()> logWindow;
        std::function<std::optional<QStringList>()> currentSpot;
        std::function<bool()> spotManagerOpen;
        std::function<std::optional<QString>(const QString &prompt, const QString &preset)> askText;
        std::function<void(const QString &text)> message;
        radio::KeyHandlers keys;
    } on;

    void setFrequencyDirect(qint32 frequency) override
    {
        if (on.setFrequencyDirect)
            on.setFrequencyDirect(frequency);
    }
    Form23 *logWindow() override { return on.logWindow ? on.logWindow() : nullptr; }
    std::optional<QStringList> currentSpot() override
    {
        return on.currentSpot ? on.currentSpot() : std::nullopt;
    }
    bool spotManagerOpen() override { return on.spotManagerOpen && on.spotManagerOpen(); }
    std::optional<QString> askText(QWidget *parent, const QString &prompt,
                                   const QString &preset) override
    {
        return on.askText ? on.askText(prompt, preset)
                          : NotepadServices::askText(parent, prompt, preset);
    }
    void message(const QString &text) override
    {
        if (on.message)
            on.message(text);
    }
    const radio::KeyHandlers &keys() override { return on.keys; }
};

class NotepadTest : public LogWindowTest
{
protected:
    Form74 &openNotepad()
    {
        TestNotepadServices s;
        s.on.setFrequencyDirect = [this](qint32 f) { tuned << f; };
        s.on.message = [this](const QString &text) { boxes << text; };
        s.on.askText = [this](const QString &, const QString &) { return answer; };
        s.on.spotManagerOpen = [this] { return managerOpen; };
        s.on.keys.function = [this](qint16 &key, qint16) {
            keys << QStringLiteral("down %1").arg(key);
            return qint16(key == radio::VK::function(5) ? 0 : 1);
        };
        s.on.keys.global = [this](qint16 &key, qint16) {
            keys << QStringLiteral("up %1").arg(key);
            return qint16(1);
        };
        notepad = std::make_unique<Form74>(g, std::make_unique<TestNotepadServices>(std::move(s)));
        notepad->show();
        return *notepad;
    }
    void closeNotepad()
    {
        notepad->close();
        notepad.reset();
    }
    qint64 noteRows(const QString &call) const
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM LogText WHERE Call = ?"));
        q.addBindValue(call);
        return q.exec() && q.next() ? q.value(0).toLongLong() : -1;
    }

    std::unique_ptr<Form74> notepad;
    QList<qint32> tuned;
    std::optional<QString> answer;
    QStringList keys;
    bool managerOpen = false;
};

TEST_F(NotepadTest, PerLogPagesAndLabelsSurviveARestart)
{
    Form74 &n = openNotepad();
    EXPECT_EQ(n.SSTab1()->tabText(0), QStringLiteral("Notes A"));
    n.page(0)->setHtml(QStringLiteral("<i>sked</i> with DL1ABC"));
    n.page(2)->setPlainText(QStringLiteral("third"));
    n.ShowNotePage(1);
    answer = QString(); // an empty label is kept empty
    n.toolClicked(QStringLiteral("puEditTabLabel"));
    closeNotepad();

    // Another log has its own pages.
    exec(g.Log.path(), QStringLiteral("INSERT INTO LogList (Log_Name) VALUES ('Field Day')"));
    g.Log.setLogName(QStringLiteral("Field Day"));
    EXPECT_TRUE(openNotepad().page(0)->toPlainText().isEmpty());
    closeNotepad();

    g.Log.setLogName(QStringLiteral("Main"));
    Form74 &again = openNotepad();
    EXPECT_EQ(again.page(0)->toPlainText(), QStringLiteral("sked with DL1ABC"));
    EXPECT_TRUE(again.page(0)->toHtml().contains(QStringLiteral("italic")));
    EXPECT_EQ(again.page(2)->toPlainText(), QStringLiteral("third"));
    EXPECT_EQ(again.SSTab1()->tabText(1), QString());
    EXPECT_EQ(again.SSTab1()->tabText(2), QStringLiteral("Notes C"));
    EXPECT_EQ(again.SSTab1()->currentIndex(), 1); // the tab from NotepadParms
}

TEST_F(NotepadTest, CallNotesFollowTheFocusCallAndAnEmptyNoteDeletesItsRow)
{
    SetFocusCallSign(g, QStringLiteral("DL1ABC"));
    Form74 &n = openNotepad();
    EXPECT_EQ(n.SSTab1()->tabText(Form74::FocusTab), QStringLiteral("  DL1ABC"));
    EXPECT_FALSE(n.focusHasNote());
    // Moving on without typing writes nothing.
    SetFocusCallSign(g, QStringLiteral("K1ABC"));
    n.Timer1_Timer();
    EXPECT_EQ(noteRows(QStringLiteral("DL1ABC")), 0);
    n.page(Form74::FocusTab)->setPlainText(QStringLiteral("likes 30 m"));
    SetFocusCallSign(g, QStringLiteral("DL1ABC"));
    QSignalSpy tick(n.Timer1(), &QTimer::timeout);
    ASSERT_TRUE(tick.wait(2000)); // the 500 ms clock follows the call
    EXPECT_EQ(n.focusPageCall(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(noteRows(QStringLiteral("K1ABC")), 1);
    // A call picked while a contact is logged leaves the page on the contact.
    g.focus().setContactInProgress(true);
    SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
    n.Timer1_Timer();
    EXPECT_EQ(n.focusPageCall(), QStringLiteral("DL1ABC"));
    g.focus().setContactInProgress(false);
    closeNotepad();

    // After a restart, in another log, the note shows.
    g.Log.setLogName(QStringLiteral("Other"));
    SetFocusCallSign(g, QStringLiteral("K1ABC"));
    Form74 &again = openNotepad();
    EXPECT_EQ(again.page(Form74::FocusTab)->toPlainText(), QStringLiteral("likes 30 m"));
    EXPECT_TRUE(again.focusHasNote());
    // Emptied (formatting alone counts as empty): the row goes.
    again.page(Form74::FocusTab)->setHtml(QStringLiteral("<b></b>"));
    closeNotepad();
    EXPECT_EQ(noteRows(QStringLiteral("K1ABC")), 0);
}

// A logbook opened while the Notepad is open: it closes after the switch,
// and its pages and the call's note go back to the logbook they came from.
TEST_F(NotepadTest, PagesGoBackToTheirLogbookAfterTheLogbookIsSwitched)
{
    SetFocusCallSign(g, QStringLiteral("DL1ABC"));
    Form74 &n = openNotepad();
    const QString first = g.Log.path();
    const QString other = tmp.file(QStringLiteral("Quorvane/Velorin/Databases/Other.db"));
    ASSERT_TRUE(CreateEmptyLogbook(other));
    QTest::keyClicks(n.page(0), QStringLiteral("sked"));
    QTest::keyClicks(n.page(Form74::FocusTab), QStringLiteral("likes 30 m"));
    g.Log.setPath(other);
    closeNotepad();
    for (const auto &[path, kept] : {std::pair{first, true}, std::pair{other, false}}) {
        EXPECT_EQ(
            ReadLogNotePages(path, QStringLiteral("Main")).text[0].contains(QStringLiteral("sked")),
            kept)
            << path.toStdString();
        EXPECT_EQ(ReadCallNote(path, QStringLiteral("DL1ABC")).has_value(), kept)
            << path.toStdString();
    }
}

// A call's note is the call's whatever its letter case: a call taken from a
// note line as it was typed finds the note, and saving keeps one row.
TEST_F(NotepadTest, TheCallsNoteIsFoundAndKeptWhateverTheLetterCase)
{
    SetFocusCallSign(g, QStringLiteral("DL1ABC"));
    Form74 &n = openNotepad();
    n.page(Form74::FocusTab)->setPlainText(QStringLiteral("likes 30 m"));
    SetFocusCallSign(g, QStringLiteral("K1ABC"));
    n.Timer1_Timer();
    ASSERT_EQ(noteRows(QStringLiteral("DL1ABC")), 1);
    n.ApplyNoteLine(QStringLiteral("DX: dl1abc 14.025.00"));
    n.Timer1_Timer();
    EXPECT_EQ(n.focusPageCall(), QStringLiteral("dl1abc"));
    EXPECT_EQ(n.page(Form74::FocusTab)->toPlainText(), QStringLiteral("likes 30 m"));
    EXPECT_TRUE(n.focusHasNote());
    n.page(Form74::FocusTab)->setPlainText(QStringLiteral("likes 30 m and 17 m"));
    SetFocusCallSign(g, QStringLiteral("K1ABC"));
    n.Timer1_Timer();
    EXPECT_EQ(noteRows(QStringLiteral("DL1ABC")) + noteRows(QStringLiteral("dl1abc")), 1);
    const std::optional<QString> stored = ReadCallNote(g.Log.path(), QStringLiteral("DL1ABC"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(QStringLiteral("17 m")));
}

// Ctrl+V on a clipboard that holds nothing, or only a picture, keeps the
// page and the program.
TEST_F(NotepadTest, PasteOfAnEmptyOrPictureClipboardKeepsThePage)
{
    EnsurePasteGuard();
    Form74 &n = openNotepad();
    QTextEdit *page = n.page(0);
    page->setPlainText(QStringLiteral("sked"));
    QApplication::setActiveWindow(&n);
    page->setFocus();
    for (const bool picture : {false, true}) {
        auto *data = new QMimeData;
        if (picture)
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(page->toPlainText().startsWith(QStringLiteral("sked"))) << picture;
    }
}

TEST(NotepadText, FrequencyWordsAndNoteLines)
{
    struct Case
    {
        const char *line;
        qint32 frequency;
        const char *call;
        const char *mode;
    };
    const Case cases[] = {
        {"DX: DL1ABC 14.025.00 CW 1200Z 17.12.2024", 1402500, "DL1ABC", "CW"},
        {"met on 17.12.2024 at the club", 17122024, "", ""},
        {"Log: K1ABC 7.012.5 1200", 70125, "K1ABC", ""},
        {"Log: K1ABC 7.012 1200", 0, "K1ABC", ""},
        {"DX: VK2X", 0, "VK2X", ""},
        {"DX: W1AW 3.790.00 LSB or USB", 379000, "W1AW", "USB"},
        {"1.2.3 a.b.cc 28.074.00", 123, "", ""},
        {"a.b.cc 28.074.00", 0, "", ""},
        {"1.2.3.4 28.074.00", 2807400, "", ""},
    };
    for (const Case &c : cases) {
        const NoteLineAction a = ParseNoteLine(QString::fromLatin1(c.line));
        EXPECT_EQ(a.frequency, c.frequency) << c.line;
        EXPECT_EQ(a.call, QString::fromLatin1(c.call)) << c.line;
        EXPECT_EQ(a.mode, QString::fromLatin1(c.mode)) << c.line;
    }
}

TEST(NotepadText, PlacementFromNotepadParms)
{
    struct Case
    {
        const char *stored;
        QRect twips;
        int tab;
    };
    const QRect defaults(500, 500, 5000, 4000);
    const Case cases[] = {
        {"", defaults, 0},
        {"0|100|6000|5000|N|2", defaults, 0}, // a one-character first field
        {"1200|900|6000|4500|N|2Y", QRect(1200, 900, 6000, 4500), 2},
        {"1200|900|6000|4500|Y|3", QRect(1200, 900, 6000, 4500), 3},
        {"1200|900|6000|4500", QRect(1200, 900, 6000, 4500), 0},
        {"abc|def|ghi|jkl|N|1", defaults, 0},
        {"1200|900|6000|4500|N|77", QRect(1200, 900, 6000, 4500), 0},
        {"1200|900|-5|4500|N|1", defaults, 0},
    };
    for (const Case &c : cases) {
        const NotepadPlacement p = ParseNotepadParms(QString::fromLatin1(c.stored));
        EXPECT_EQ(p.twips, c.twips) << c.stored;
        EXPECT_EQ(p.tab, c.tab) << c.stored;
    }
    NotepadPlacement p;
    p.twips = QRect(10, 20, 3000, 2000);
    p.tab = 1;
    EXPECT_EQ(NotepadParmsText(p, QStringLiteral("1|N|2Y")), QStringLiteral("10|20|3000|2000|Y|1"));
    EXPECT_EQ(NotepadParmsText(p, QString()), QStringLiteral("10|20|3000|2000|N|1"));
}

// Opened while another window of the area is maximised, the Notepad's frame
// keeps its own place for when it is restored: there it has its title bar
// and can be moved.
TEST_F(NotepadTest, OpenedOverAMaximisedWindowRestoresToItsOwnPlace)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("NotepadParms"),
                     QStringLiteral("1500|900|6000|4500|N|1"));
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    auto *other = area.addSubWindow(new QWidget);
    other->showMaximized();
    TestNotepadServices s;
    auto *pad = new Form74(g, std::make_unique<TestNotepadServices>(std::move(s)));
    QMdiSubWindow *frame = area.addSubWindow(pad);
    frame->show();
    frame->showNormal();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), QRect(100, 60, 400, 300));
    // Below its title bar, the Notepad's own pages.
    EXPECT_GT(pad->geometry().top(), 10);
}

// A stored place that is no number in any field opens where no place was
// stored.
TEST_F(NotepadTest, ADamagedStoredPlaceOpensAtTheDefault)
{
    const auto openedAt = [this](const char *stored) {
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("NotepadParms"),
                         QLatin1String(stored));
        QMdiArea area;
        area.resize(1000, 800);
        area.show();
        auto *pad = new Form74(g, std::make_unique<TestNotepadServices>());
        QMdiSubWindow *frame = area.addSubWindow(pad);
        frame->show();
        return frame->geometry();
    };
    const QRect defaults = openedAt("");
    EXPECT_EQ(openedAt("1500|900|6000|4500|N|1"), QRect(100, 60, 400, 300));
    for (const char *stored :
         {"nan|900|6000|4500|N|1", "1500|nan|6000|4500|N|1", "1500|900|nan|4500|N|1",
          "1500|900|6000|nan|N|1", "1500|900|inf|4500|N|1", "-inf|900|6000|4500|N|1"})
        EXPECT_EQ(openedAt(stored), defaults) << stored;
}

TEST_F(NotepadTest, TuneOnlyToAFrequencyWordAndEscCloses)
{
    Form74 &n = openNotepad();
    n.ApplyNoteLine(QStringLiteral("Log: DL1ABC met 14.025"));
    EXPECT_TRUE(tuned.isEmpty());
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("DL1ABC"));
    n.ApplyNoteLine(QStringLiteral("DX: K1ABC 14.025.00 CW"));
    EXPECT_EQ(tuned, QList<qint32>({1402500}));
    EXPECT_EQ(g.Rig().sNewMode, QStringLiteral("CW"));

    // The context menu's Tune follows the caret's line.
    n.page(0)->setPlainText(QStringLiteral("first\nDX: W1AW 7.030.00"));
    n.prepareMenu();
    EXPECT_FALSE(n.tool(QStringLiteral("puTune"))->isEnabled());
    QTextCursor c = n.page(0)->textCursor();
    c.movePosition(QTextCursor::End);
    n.page(0)->setTextCursor(c);
    n.prepareMenu();
    EXPECT_TRUE(n.tool(QStringLiteral("puTune"))->isEnabled());
    n.toolClicked(QStringLiteral("puTune"));
    EXPECT_EQ(tuned.last(), 703000);

    // A click with Ctrl alone tunes to the first word with two dots, a date
    // as well.
    n.page(1)->setPlainText(QStringLiteral("met 17.12.2024 on 7.030.00"));
    n.ShowNotePage(1);
    QTest::mouseClick(n.page(1)->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(tuned.last(), 17122024);
    n.ShowNotePage(0);

    // Appended tools go to the end without a separator.
    n.toolClicked(QStringLiteral("puCall"));
    EXPECT_TRUE(n.page(0)->toPlainText().endsWith(QStringLiteral("7.030.00W1AW")));

    n.page(0)->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QSignalSpy destroyed(&n, &QObject::destroyed);
    notepad->setAttribute(Qt::WA_DeleteOnClose, false);
    QApplication::sendEvent(n.page(0), &esc);
    EXPECT_FALSE(notepad->isVisible());
    EXPECT_TRUE(g.Settings->get("Settings", "NotepadParms").contains(QLatin1Char('|')));
}

// "Time and Date" appends the short date and the long time, as the system
// writes them, without the time zone Qt's long time format adds.
TEST_F(NotepadTest, TimeAndDateIsAppendedWithoutATimeZone)
{
    const QLocale before;
    Form74 &n = openNotepad();
    for (const char *name : {"en_US", "de_DE", "C"}) {
        QLocale::setDefault(QLocale(QLatin1String(name)));
        n.page(0)->setPlainText(QStringLiteral("met "));
        const QDateTime from = QDateTime::currentDateTime();
        n.toolClicked(QStringLiteral("puTimeAndDate"));
        const QDateTime to = QDateTime::currentDateTime();
        const QString text = n.page(0)->toPlainText();
        ASSERT_TRUE(text.startsWith(QStringLiteral("met "))) << name;
        const QString stamp = text.mid(4);
        const QLocale l;
        const QString format = l.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                               l.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
        EXPECT_TRUE(stamp == l.toString(from, format) || stamp == l.toString(to, format))
            << name << ": " << stamp.toStdString();
        EXPECT_FALSE(stamp.contains(from.timeZoneAbbreviation())) << name;
    }
    QLocale::setDefault(before);
}

// The operator's road to the context menu: a right click on a page opens it
// with its states read for that page, and the chosen tool acts once.
TEST_F(NotepadTest, RightClickOpensTheMenuAndItsChoiceActsOnce)
{
    Form74 &n = openNotepad();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&n));
    n.ShowNotePage(1);
    n.page(1)->setPlainText(QStringLiteral("first\nDX: W1AW 7.030.00"));
    QTextCursor c = n.page(1)->textCursor();
    c.movePosition(QTextCursor::End);
    n.page(1)->setTextCursor(c);
    QMenu *menu = n.puRightMouse();
    bool tuneEnabled = false, labelEnabled = false;
    // The menu is answered once it is up.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        if (!menu->isVisible())
            return;
        answer.stop();
        tuneEnabled = n.tool(QStringLiteral("puTune"))->isEnabled();
        labelEnabled = n.tool(QStringLiteral("puEditTabLabel"))->isEnabled();
        menu->setActiveAction(n.tool(QStringLiteral("puTune")));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    answer.start();
    const QPoint at = n.page(1)->viewport()->rect().center();
    // The window system follows a right press with a context-menu event to
    // the widget under the pointer (QTest sends the press alone).
    QTest::mousePress(n.page(1)->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at,
                                n.page(1)->viewport()->mapToGlobal(at));
    QApplication::sendEvent(n.page(1)->viewport(), &menuEvent);
    QTest::mouseRelease(n.page(1)->viewport(), Qt::RightButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.isActive() && !menu->isVisible(); }, 5000));
    EXPECT_TRUE(tuneEnabled);
    EXPECT_TRUE(labelEnabled);
    EXPECT_EQ(tuned, QList<qint32>({703000}));
    EXPECT_TRUE(n.page(1)->toPlainText().endsWith(QStringLiteral("7.030.00")));
}

// The menu's Current Spot asks whether a spot manager is open each time the
// menu opens.
TEST_F(NotepadTest, CurrentSpotIsOfferedWhileASpotManagerIsOpen)
{
    Form74 &n = openNotepad();
    for (const bool open : {false, true, false}) {
        managerOpen = open;
        n.prepareMenu();
        EXPECT_EQ(n.tool(QStringLiteral("puCurrentSpot"))->isEnabled(), open) << open;
    }
}

// The menu's format items turn the selection over: the item is checked as
// the menu opens when the selection has the format, and choosing it (which
// flips the check mark) sets the opposite.
TEST_F(NotepadTest, FormatItemsTurnTheSelectionOver)
{
    Form74 &n = openNotepad();
    QTextEdit *page = n.page(0);
    page->setPlainText(QStringLiteral("hello world"));
    const auto choose = [&](const char *name) {
        QTextCursor c = page->textCursor();
        c.setPosition(0);
        c.setPosition(5, QTextCursor::KeepAnchor);
        page->setTextCursor(c);
        n.prepareMenu();
        const bool shownChecked = n.tool(QLatin1String(name))->isChecked();
        n.tool(QLatin1String(name))->trigger(); // what the menu does with the item chosen
        n.toolClicked(QLatin1String(name));
        return shownChecked;
    };
    const auto format = [&](int position) {
        QTextCursor c(page->document());
        c.setPosition(position);
        return c.charFormat();
    };
    for (const char *name : {"puBold", "puItalic", "puUnderline"}) {
        SCOPED_TRACE(name);
        const auto has = [&](int position) {
            const QTextCharFormat f = format(position);
            return QLatin1String(name) == QLatin1String("puBold") ? f.fontWeight() >= QFont::Bold
                   : QLatin1String(name) == QLatin1String("puItalic") ? f.fontItalic()
                                                                      : f.fontUnderline();
        };
        EXPECT_FALSE(choose(name));
        EXPECT_TRUE(has(3));
        EXPECT_FALSE(has(8)); // outside the selection
        EXPECT_TRUE(choose(name));
        EXPECT_FALSE(has(3));
    }
}

// Keys typed in a page reach the radio control: key-downs its function keys
// (a key they use is not typed), key-ups its global keys. The main window's
// paste lands on the shown page.
TEST_F(NotepadTest, PageKeysReachTheRadioAndPasteLandsOnTheShownPage)
{
    Form74 &n = openNotepad();
    n.page(0)->setFocus();
    QTest::keyClick(n.page(0), Qt::Key_F5);
    QTest::keyClick(n.page(0), Qt::Key_A);
    EXPECT_EQ(keys, (QStringList{"down 116", "up 116", "down 65", "up 65"}));
    EXPECT_EQ(n.page(0)->toPlainText(), QStringLiteral("a"));
    QMetaObject::invokeMethod(&n, "pasteText", Q_ARG(QString, QStringLiteral(" 73")));
    EXPECT_EQ(n.page(0)->toPlainText(), QStringLiteral("a 73"));
}

// Edit Paste of the main window reaches the Notepad by name and lands on
// its shown page.
TEST_F(NotepadTest, EditPasteOfTheMainWindowLandsOnTheShownPage)
{
    Form74 &n = openNotepad();
    n.page(0)->setPlainText(QStringLiteral("sked"));
    n.page(0)->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral(" 14025"));
    const velorin::testing::TestFileEditPorts p = OneFormPorts(&n, QStringLiteral("Form74"));
    n.clearFocus();
    EXPECT_TRUE(RunFileEditCommand(57637, p));
    EXPECT_EQ(n.page(0)->toPlainText(), QStringLiteral("sked 14025"));
}

} // namespace
} // namespace velorin::testing
