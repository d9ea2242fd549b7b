#include "logwindowfixture.h"
#include "main/core/globals.h"
#include "main/core/namedlayouts.h"
#include "main/core/tracelog.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logstyleview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace velorin::testing {
namespace {

class StyleChooserTest : public LogWindowTest
{
protected:
    void SetUp() override
    {
        LogWindowTest::SetUp();
        // A second style with its grid colours (r + 256 g + 65536 b) and a second log.
        exec(g.Log.path(),
             QStringLiteral("INSERT INTO LogConfig (style_name, GridFore, GridBack, GridOdd) "
                            "VALUES (?, ?, ?, ?)"),
             {QStringLiteral("Contest"), 0x000080, 0xFFFFFF, 0x00FFFF});
        exec(g.Log.path(),
             QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES (?, ?)"),
             {QStringLiteral("Field Day"), QStringLiteral("All Fields")});
        // Both styles have their grid layouts.
        NamedLayoutStore layouts(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
        ASSERT_TRUE(layouts.store(QStringLiteral("All Fields"), BuiltInGridLayout()));
        ASSERT_TRUE(layouts.store(QStringLiteral("Contest"), BuiltInGridLayout()));
    }

    QString storedStyle(const QString &log) const
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT log_style FROM LogList WHERE Log_Name = ?"));
        q.addBindValue(log);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }

    QComboBox *chooser() const { return window->grid()->styleChooser(); }
    void choose(const QString &style) { chooser()->setCurrentText(style); }
};

// With Devel on, a style that fails to load leaves its reason in the trace;
// a healthy logbook leaves no such line.
TEST_F(StyleChooserTest, AStyleThatFailsToLoadIsTracedWithDevelOn)
{
    const QString traceFile = tmp.file(QStringLiteral("vllog.txt"));
    const struct
    {
        const char *broken;
        const char *traced;
    } cases[] = {{"", ""},
                 {"DROP TABLE LogConfig", "AL GL err: no such table: LogConfig"},
                 {"DROP TABLE LogList", "AL GL err: no such table: LogList"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.broken);
        if (*c.broken)
            exec(g.Log.path(), QString::fromLatin1(c.broken), {});
        QFile::remove(traceFile);
        g.Devel = globals().Devel = true;
        globals().TraceFile = std::make_shared<TraceLog>();
        globals().TraceFile->open(traceFile);
        open();
        globals().TraceFile.reset();
        g.Devel = globals().Devel = false;
        window.reset();
        QFile f(traceFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString trace = QString::fromUtf8(f.readAll());
        if (*c.traced)
            EXPECT_TRUE(trace.contains(QString::fromLatin1(c.traced))) << trace.toStdString();
        else
            EXPECT_FALSE(trace.contains(QStringLiteral("AL GL err: "))) << trace.toStdString();
    }
}

TEST_F(StyleChooserTest, ListsTheStylesWithTheCurrentOneChosen)
{
    exec(g.Log.path(),
         QStringLiteral("UPDATE LogList SET log_style = 'Contest' WHERE Log_Name = 'Main'"));
    open();
    ASSERT_EQ(chooser()->objectName(), QStringLiteral("Combo1"));
    QStringList names;
    for (int i = 0; i < chooser()->count(); ++i)
        names << chooser()->itemText(i);
    EXPECT_EQ(names, QStringList({QStringLiteral("All Fields"), QStringLiteral("Contest")}));
    EXPECT_EQ(chooser()->currentText(), QStringLiteral("Contest"));
    // Filling the chooser is no choice.
    EXPECT_EQ(storedStyle(QStringLiteral("Field Day")), QStringLiteral("All Fields"));
    // A current style no style row carries yet is still offered.
    EXPECT_TRUE(
        LogStyleNames(g.Log.path(), QStringLiteral("Ragchew")).contains(QStringLiteral("Ragchew")));
}

TEST_F(StyleChooserTest, ChoiceSwitchesTheCurrentLogAndTheGrid)
{
    Form23 &w = open();
    QStringList layouts; // the grid layout goes by the style's name
    WatchSeams(w).on.applyFonts = [&] { layouts << g.Log.style(); };
    choose(QStringLiteral("Contest"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
    EXPECT_EQ(storedStyle(QStringLiteral("Main")), QStringLiteral("Contest"));
    EXPECT_EQ(storedStyle(QStringLiteral("Field Day")), QStringLiteral("All Fields"));
    EXPECT_EQ(layouts, QStringList{QStringLiteral("Contest")});
    const QTableView *grid = w.grid()->view();
    EXPECT_EQ(grid->palette().color(QPalette::Text), QColor(0x80, 0, 0));
    EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(0xFF, 0xFF, 0));

    // Back to a style without grid colours: black text on white rows, the
    // odd rows white too, whatever the desktop's colours are.
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::AlternateBase, Qt::darkGray);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    choose(QStringLiteral("All Fields"));
    EXPECT_EQ(storedStyle(QStringLiteral("Main")), QStringLiteral("All Fields"));
    EXPECT_EQ(layouts.size(), 2);
    EXPECT_EQ(grid->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(Qt::white));
    QApplication::setPalette(before);
}

// A layout no style row goes with, picked in the chooser, leaves the log on
// the built-in style, and the chooser says so.
TEST_F(StyleChooserTest, ALayoutWithoutAStyleRowFallsBackToAllFields)
{
    NamedLayoutStore layouts(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
    ASSERT_TRUE(layouts.store(QStringLiteral("Ragchew"), BuiltInGridLayout()));
    Form23 &w = open();
    w.Form_Activate();
    choose(QStringLiteral("Contest"));
    ASSERT_EQ(g.Log.style(), QStringLiteral("Contest"));
    ASSERT_GE(chooser()->findText(QStringLiteral("Ragchew")), 0);
    choose(QStringLiteral("Ragchew"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_EQ(storedStyle(QStringLiteral("Main")), QStringLiteral("All Fields"));
    EXPECT_EQ(chooser()->currentText(), QStringLiteral("All Fields"));
    // The entry area shows the built-in style's boxes, not none.
    EXPECT_TRUE(w.entryBox(QStringLiteral("Calltext"))->isVisibleTo(&w));
}

// A style whose stored layout lacks the Photo and YL columns gains them at
// the end when it is read, and its stored layout then holds them once.
TEST_F(StyleChooserTest, PhotoAndYLColumnsJoinTheStoredLayout)
{
    QJsonObject layout = BuiltInGridLayout();
    QJsonArray columns;
    for (const QJsonValue &c : layout.value(QStringLiteral("columns")).toArray())
        if (c.toObject().value(QStringLiteral("caption")).toString() != QLatin1String("Photo") &&
            c.toObject().value(QStringLiteral("caption")).toString() != QLatin1String("YL"))
            columns.append(c);
    layout.insert(QStringLiteral("columns"), columns);
    NamedLayoutStore layouts(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
    ASSERT_TRUE(layouts.store(QStringLiteral("Contest"), layout));
    exec(g.Log.path(),
         QStringLiteral("UPDATE LogList SET log_style = 'Contest' WHERE Log_Name = 'Main'"));
    const auto captions = [&layouts] {
        QStringList out;
        for (const QJsonValue &c :
             layouts.load(QStringLiteral("Contest"))->value(QStringLiteral("columns")).toArray())
            out << c.toObject().value(QStringLiteral("caption")).toString();
        return out;
    };
    open();
    QStringList stored = captions();
    EXPECT_EQ(stored.mid(stored.size() - 2), (QStringList{"Photo", "YL"}));
    EXPECT_EQ(stored.size(), columns.size() + 2);
    window->logStyle().GetLogStyle(QStringLiteral("Main"));
    EXPECT_EQ(captions().size(), columns.size() + 2) << "no second column";
}

// A switch of style while a contact is typed by hand: the new style's mode,
// default comment and defaults replace the old style's, one the new style
// lacks goes, what the operator typed stays, and the contact is stored so.
TEST_F(StyleChooserTest, ASwitchPutsTheNewStylesDefaultsIntoTheEntry)
{
    exec(g.Log.path(),
         QStringLiteral("UPDATE LogConfig SET mode = 'CW', comment = 'cw test', commentshow = 1, "
                        "qth = 'Hilltop', his_name = 'Op' WHERE style_name = 'Contest'"));
    exec(g.Log.path(),
         QStringLiteral("INSERT INTO LogConfig (style_name, mode, comment, commentshow, his_name) "
                        "VALUES ('Ragchew', 'SSB', 'ssb chat', 1, 'Friend')"));
    NamedLayoutStore layouts(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
    ASSERT_TRUE(layouts.store(QStringLiteral("Ragchew"), BuiltInGridLayout()));
    g.LogFromRadio = false;
    Form23 &w = open();
    w.Form_Activate();
    const auto text = [&w](const char *box) { return w.boxText(QLatin1String(box)); };
    // The operator walks the chooser with the arrow keys to the style.
    const auto pick = [&](const QString &style) {
        chooser()->setFocus();
        const int to = chooser()->findText(style);
        ASSERT_GE(to, 0) << style.toStdString();
        while (chooser()->currentIndex() != to)
            QTest::keyClick(chooser(), chooser()->currentIndex() < to ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(g.Log.style(), style);
    };
    const auto type = [&w](const char *box, const QString &typed) {
        QWidget *e = w.entryBox(QLatin1String(box));
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, typed);
    };
    pick(QStringLiteral("Contest"));
    EXPECT_EQ(text("Modetext"), QStringLiteral("CW"));
    EXPECT_EQ(text("Text1"), QStringLiteral("cw test"));
    EXPECT_EQ(text("QTHtext"), QStringLiteral("Hilltop"));
    EXPECT_EQ(text("His_Nametext"), QStringLiteral("Op"));
    type("Calltext", QStringLiteral("DL1ABC"));
    type("His_Nametext", QStringLiteral("Hans"));
    pick(QStringLiteral("Ragchew"));
    EXPECT_EQ(text("Modetext"), QStringLiteral("SSB"));
    EXPECT_EQ(text("Text1"), QStringLiteral("ssb chat"));
    EXPECT_EQ(text("QTHtext"), QString()) << "the old style's QTH stays behind";
    EXPECT_EQ(text("His_Nametext"), QStringLiteral("Hans")) << "the typed name is lost";
    EXPECT_EQ(text("Calltext"), QStringLiteral("DL1ABC"));
    ASSERT_TRUE(w.LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
    const QList<QVariantMap> stored = rows();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.last().value(QStringLiteral("call")), QStringLiteral("DL1ABC"));
    EXPECT_EQ(stored.last().value(QStringLiteral("mode")), QStringLiteral("SSB"));
    EXPECT_EQ(stored.last().value(QStringLiteral("comment")), QStringLiteral("ssb chat"));
    EXPECT_EQ(stored.last().value(QStringLiteral("his_name")), QStringLiteral("Hans"));
}

// The YL box takes the box colour of the style picked, also after the focus
// has been in it under the style before.
TEST_F(StyleChooserTest, TheYlBoxTakesTheBoxColourOfTheStylePicked)
{
    // Blue-green-red order: 0x00C0FF is orange, 0x80FF80 a light green.
    exec(g.Log.path(), QStringLiteral("UPDATE LogConfig SET EditColor = 49407 WHERE style_name = "
                                      "'All Fields'"));
    exec(g.Log.path(), QStringLiteral("UPDATE LogConfig SET EditColor = 8454016, ylshow = 1, "
                                      "ylline = 3, his_nameshow = 1, his_nameline = 2 WHERE "
                                      "style_name = 'Contest'"));
    Form23 &w = open();
    w.Form_Activate();
    QWidget *yl = w.entryBox(QStringLiteral("YLCheck"));
    QWidget *name = w.entryBox(QStringLiteral("His_Nametext"));
    yl->setFocus();
    name->setFocus();
    ASSERT_EQ(yl->palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0x00));
    const struct
    {
        const char *style;
        QColor colour;
    } picks[] = {{"Contest", QColor(0x80, 0xFF, 0x80)}, {"All Fields", QColor(0xFF, 0xC0, 0x00)}};
    for (const auto &p : picks) {
        SCOPED_TRACE(p.style);
        choose(QString::fromLatin1(p.style));
        ASSERT_EQ(g.Log.style(), QString::fromLatin1(p.style));
        EXPECT_EQ(yl->palette().color(QPalette::Window), p.colour);
        yl->setFocus();
        ASSERT_TRUE(yl->hasFocus());
        name->setFocus();
        EXPECT_EQ(yl->palette().color(QPalette::Window), p.colour);
    }
}

// The chooser stands in sight at the window's foot at the sizes operators
// use, and a style picked there with the mouse is the style in effect.
TEST_F(StyleChooserTest, TheChooserShowsAtTheWindowsFootAndAPickSwitches)
{
    Form23 &w = open();
    w.Form_Activate();
    QWidget *status = w.findChild<QWidget *>(QStringLiteral("StatusBar1"));
    ASSERT_TRUE(status);
    const QSize sizes[] = {{1024, 700}, {1600, 1000}, {800, 560}};
    for (const QSize &size : sizes) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == size; }, 5000));
        QComboBox *c = chooser();
        EXPECT_TRUE(c->isVisible());
        EXPECT_GT(c->width(), 20);
        EXPECT_GT(c->height(), 10);
        const QRect at(c->mapTo(&w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w.rect().contains(at)) << at.x() << "," << at.y();
        // Just above the status bar, below the grid.
        EXPECT_LE(at.bottom(), status->mapTo(&w, QPoint(0, 0)).y());
        EXPECT_GE(at.top(),
                  w.grid()->view()->mapTo(&w, QPoint(0, 0)).y() + w.grid()->view()->height());
    }
    // A click opens the list; the arrow keys walk it and Enter picks.
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(chooser(), Qt::LeftButton);
    QAbstractItemView *list = chooser()->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
    const int contest = chooser()->findText(QStringLiteral("Contest"));
    while (list->currentIndex().row() < contest)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.Log.style() == QLatin1String("Contest"); }, 5000))
        << g.Log.style().toStdString();
    EXPECT_EQ(storedStyle(QStringLiteral("Main")), QStringLiteral("Contest"));
    EXPECT_EQ(w.grid()->view()->palette().color(QPalette::Text), QColor(0x80, 0, 0));
}

TEST_F(StyleChooserTest, InertUntilTheWindowIsActivated)
{
    struct Case
    {
        const char *name;
        bool loading;
        bool activated;
        int choicesIgnored; // before one takes effect; -1 none does
    };
    const Case cases[] = {
        {"while loading", true, false, -1},
        {"loaded, not yet activated: the first choice is swallowed", false, false, 1},
        {"activated", false, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g.Log.setStyle(QStringLiteral("All Fields"));
        exec(g.Log.path(), QStringLiteral("UPDATE LogList SET log_style = 'All Fields'"));
        window = std::make_unique<Form23>(g, logView, ownServices());
        if (c.activated)
            window->Form_Activate();
        window->bLoading = c.loading;
        choose(QStringLiteral("Contest"));
        const bool took = c.choicesIgnored == 0;
        EXPECT_EQ(g.Log.style(), took ? QStringLiteral("Contest") : QStringLiteral("All Fields"));
        EXPECT_EQ(storedStyle(QStringLiteral("Main")),
                  took ? QStringLiteral("Contest") : QStringLiteral("All Fields"));
        EXPECT_EQ(window->grid()->view()->palette().color(QPalette::Text) == QColor(0x80, 0, 0),
                  took);
        if (c.choicesIgnored == 1) {
            choose(QStringLiteral("All Fields"));
            choose(QStringLiteral("Contest"));
            EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
            EXPECT_EQ(storedStyle(QStringLiteral("Main")), QStringLiteral("Contest"));
        }
    }
}

} // namespace
} // namespace velorin::testing
