/*
 * Runs the log style editor over an open log window and checks what reaches the logbook tables,
 * the layout store, the style chooser and the entry area. The fixture seeds a second style,
 * "Contest", and two logs that use it, then opens the window. editor() builds each editor with
 * scripted prompts that read the fixture's `answer`, `saveAsName`, `openName` and `picked` when
 * they fire, so a test sets these before the command it triggers. What was asked is gathered in
 * `asked`, `dialogs` and `pickStarts`, which a test clears before it counts anew.
 */
#include "main/canvas/canvasattributes.h"
#include "main/logcompanions/logstyle/logstyleeditor.h"
#include "main/logcompanions/logstyle/stylefieldmodel.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/tests/logwindowfixture.h"
#include "testsupport/focusedkey.h"
#include "testsupport/othercellbuttons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace velorin::testing {
namespace {

// The editor's prompts as a test answers them; an empty one asks the
// operator.
struct TestStyleEditorPrompts final : StyleEditorPrompts
{
    // One slot for each prompt. The struct is copied whole into the editor's own prompts, so a
    // slot filled after editor() has returned would have no effect.
    struct
    {
        StyleMessage message;
        std::function<void(Dialog1 &)> saveAs;
        std::function<void(Dialog9 &)> open;
        std::function<std::optional<QColor>(const QColor &start)> pickColour;
    } on;

    StyleMessage message(QWidget *parent) override
    {
        return on.message ? on.message : StyleEditorPrompts::message(parent);
    }
    void saveAs(Dialog1 &dialog) override
    {
        on.saveAs ? on.saveAs(dialog) : StyleEditorPrompts::saveAs(dialog);
    }
    void open(Dialog9 &dialog) override
    {
        on.open ? on.open(dialog) : StyleEditorPrompts::open(dialog);
    }
    std::optional<QColor> pickColour(QWidget *parent, const QColor &start) override
    {
        return on.pickColour ? on.pickColour(start) : StyleEditorPrompts::pickColour(parent, start);
    }
};

// Adds a second style and its logs to the log window fixture. The rows and layouts are written
// before the window opens, so it starts on finished data.
class LogStyleEditorTest : public LogWindowTest
{
protected:
    void SetUp() override
    {
        LogWindowTest::SetUp();
        // Only three columns are given. The tests tell this style from "All Fields" by its mode CW
        // and its grid colour 0x80.
        exec(g.Log.path(),
             QStringLiteral("INSERT INTO LogConfig (style_name, mode, GridFore) VALUES (?, ?, ?)"),
             {QStringLiteral("Contest"), QStringLiteral("CW"), 0x80});
        // These two logs are not the open one. They show whether deleting a style also moves logs
        // that merely refer to it.
        for (const char *log : {"Field Day", "Sprint"})
            exec(g.Log.path(),
                 QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES (?, ?)"),
                 {QLatin1String(log), QStringLiteral("Contest")});
        NamedLayoutStore layouts(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
        // Both styles start with the same built-in columns; a test that needs to tell their
        // layouts apart has to change one first.
        ASSERT_TRUE(layouts.store(QStringLiteral("All Fields"), BuiltInGridLayout()));
        ASSERT_TRUE(layouts.store(QStringLiteral("Contest"), BuiltInGridLayout()));
        Form23 &w = open();
        w.Form_Activate(); // the style chooser answers from now on
    }

    // Builds an editor over the fixture's window and loads it without showing it; tests that need
    // focus or a position call show() themselves. The editor is given `*window` by reference, so
    // it has to be destroyed before that window is closed or replaced.
    std::unique_ptr<Form35> editor()
    {
        TestStyleEditorPrompts p;
        p.on.message = [this](const QString &text, const QString &, QMessageBox::Icon,
                              QMessageBox::StandardButtons) {
            asked << text;
            return answer;
        };
        p.on.saveAs = [this](Dialog1 &d) {
            ++dialogs;
            // An empty `saveAsName` plays the operator who cancels. The real button is clicked, so
            // Dialog1 empties the current style as it does in use and the editor has to cope with
            // that.
            if (saveAsName.isEmpty()) {
                QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
                return;
            }
            d.nameBox()->setText(saveAsName);
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
        };
        p.on.pickColour = [this](const QColor &start) {
            pickStarts << start;
            return picked;
        };
        p.on.open = [this](Dialog9 &d) {
            const QList<QListWidgetItem *> found =
                d.styleList()->findItems(openName, Qt::MatchExactly);
            // Making an item current also selects it, and the selection is what Dialog9 reads. An
            // unknown `openName` leaves the list as it opened.
            if (!found.isEmpty())
                d.styleList()->setCurrentItem(found.first());
            d.OKButton_Click();
        };
        auto e = std::make_unique<Form35>(g, *window, std::make_unique<TestStyleEditorPrompts>(p));
        e->Form_Load();
        return e;
    }

    // Sets a cell as the operator would.
    static void setCell(Form35 &e, const QString &caption, int column, const QVariant &value,
                        int role = Qt::EditRole)
    {
        // Writes through setData(), so the model's locks and ranges apply as they do to typing. A
        // failed assertion in here ends only this helper; the calling test runs on.
        StyleFieldModel &m = e.model();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.rows().at(r).caption == caption) {
                ASSERT_TRUE(m.setData(m.index(r, column), value, role)) << caption.toStdString();
                return;
            }
        FAIL() << "no row " << caption.toStdString();
    }

    QVariant styleValue(const QString &style, const QString &column) const
    {
        // Reads over a connection of its own, so the value comes from the logbook file and not
        // from the editor's memory. A column name cannot be bound and is joined into the text; the
        // style is bound. A missing row and a NULL both give a null value.
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT ") + column +
                  QStringLiteral(" FROM LogConfig WHERE style_name = ?"));
        q.addBindValue(style);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }

    int styleRows(const QString &style) const
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM LogConfig WHERE style_name = ?"));
        q.addBindValue(style);
        // A failed query gives -1, so it cannot pass for "no rows" where a test expects 0.
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

    QString logStyle(const QString &log) const
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT log_style FROM LogList WHERE Log_Name = ?"));
        q.addBindValue(log);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }

    QStringList chooserItems() const
    {
        QStringList out;
        const QComboBox *c = window->grid()->styleChooser();
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    QString saveAsName;
    QString openName;
    int dialogs = 0;
    std::optional<QColor> picked; // none: the colour dialog is cancelled
    QList<QColor> pickStarts;
};

TEST_F(LogStyleEditorTest, NewStyleSavedUnderItsNameLeavesNoNewStyleRow)
{
    // Follows a new style from its temporary row to its own name: the edits, the layout, the
    // chooser entry and the open log must all end up under "Ragchew 2".
    auto e = editor();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Log Style Editor: All Fields"));
    e->NewStyle();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Log Style Editor: New Style"));
    EXPECT_EQ(styleRows(QStringLiteral("New Style")), 1);
    // The editor now works on the "New Style" row while the log keeps its style: the row being
    // edited and the style in effect are two things until a save.
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    setCell(*e, QStringLiteral("Mode"), StyleFieldModel::Default, QStringLiteral("RTTY"));
    // Yes is taken in any letter case and stored as 1, which the export_flag check below reads
    // back.
    setCell(*e, QStringLiteral("Export?"), StyleFieldModel::Default, QStringLiteral("YES"));
    saveAsName = QStringLiteral("Ragchew 2");
    e->Command1_Click(); // OK on a new style asks for its name
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(g.Log.style(), QStringLiteral("Ragchew 2"));
    EXPECT_EQ(styleValue(QStringLiteral("Ragchew 2"), QStringLiteral("mode")),
              QVariant(QStringLiteral("RTTY")));
    EXPECT_EQ(styleValue(QStringLiteral("Ragchew 2"), QStringLiteral("export_flag")).toInt(), 1);
    EXPECT_EQ(g.Log.qslSent(), QStringLiteral("N")); // as copied from "All Fields"
    EXPECT_TRUE(window->layoutStore().load(QStringLiteral("Ragchew 2")).has_value());
    EXPECT_TRUE(chooserItems().contains(QStringLiteral("Ragchew 2")));
    // "Main" is the open log; saving under a new name makes that style its own in LogList too.
    EXPECT_EQ(logStyle(QStringLiteral("Main")), QStringLiteral("Ragchew 2"));
    EXPECT_EQ(e->result(), QDialog::Accepted);
    // Checked while the editor object still exists, so it is the save that removes the temporary
    // row and not the destructor.
    EXPECT_EQ(styleRows(QStringLiteral("New Style")), 0);
}

TEST_F(LogStyleEditorTest, NewStyleCancelledOrLeftGoesWhenTheEditorCloses)
{
    {
        auto e = editor();
        e->NewStyle();
        // `saveAsName` is still empty, so the name dialog is cancelled. Apply leaves the editor
        // open, and the row it works on must survive until close().
        e->Command2_Click(); // Apply, then Cancel in the name dialog
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
        EXPECT_EQ(styleRows(QStringLiteral("New Style")), 1);
        e->close();
        EXPECT_EQ(styleRows(QStringLiteral("New Style")), 0);
    }
    {
        auto e = editor();
        e->NewStyle();
        // OK closes the editor even when the naming is cancelled. The style in effect stays, and
        // the temporary row has to go on this road as well.
        e->Command1_Click();
        EXPECT_EQ(e->result(), QDialog::Accepted);
        EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    }
    EXPECT_EQ(styleRows(QStringLiteral("New Style")), 0);
    EXPECT_FALSE(window->layoutStore().names().contains(QStringLiteral("New Style")));
}

// No to the overwrite keeps the named style and writes the edits into the
// style in effect; Cancel in the dialog writes nothing.
TEST_F(LogStyleEditorTest, DecliningToOverwriteSavesIntoTheStyleInEffect)
{
    auto e = editor();
    const QVariant allMode = styleValue(QStringLiteral("All Fields"), QStringLiteral("mode"));
    // The new mode must differ from the stored one, or the checks for "unchanged" below would
    // prove nothing.
    ASSERT_NE(allMode, QVariant(QStringLiteral("FM")));
    setCell(*e, QStringLiteral("Mode"), StyleFieldModel::Default, QStringLiteral("FM"));
    saveAsName.clear();
    // Dialog1's Cancel empties the current style. The editor has to put "All Fields" back and must
    // not write the pending FM.
    e->tool(QStringLiteral("saveas"))->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_EQ(styleValue(QStringLiteral("All Fields"), QStringLiteral("mode")), allMode);

    saveAsName = QStringLiteral("Contest");
    // No makes Dialog1 accept without storing. The editor then saves to the style in effect:
    // "Contest" keeps CW and "All Fields" takes FM.
    answer = QMessageBox::No;
    e->tool(QStringLiteral("saveas"))->trigger();
    // Stops the test before asked[0] is read from an empty list; the cancelled dialog before must
    // not have added a question.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("Overwrite the existing style?")));
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_EQ(styleValue(QStringLiteral("Contest"), QStringLiteral("mode")),
              QVariant(QStringLiteral("CW")));
    EXPECT_EQ(styleValue(QStringLiteral("All Fields"), QStringLiteral("mode")),
              QVariant(QStringLiteral("FM")));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Log Style Editor: All Fields"));

    // Yes overwrites the named style with the edits.
    asked.clear();
    answer = QMessageBox::Yes;
    e->tool(QStringLiteral("saveas"))->trigger();
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
    EXPECT_EQ(styleValue(QStringLiteral("Contest"), QStringLiteral("mode")),
              QVariant(QStringLiteral("FM")));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Log Style Editor: Contest"));
    // The overwritten name was in the chooser already and must be reused, not appended a second
    // time.
    EXPECT_EQ(chooserItems().count(QStringLiteral("Contest")), 1);
}

TEST_F(LogStyleEditorTest, OpenMakesTheStyleTheLogWindows)
{
    auto e = editor();
    openName = QStringLiteral("Contest");
    e->OpenStyle();
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
    EXPECT_EQ(e->styleRow(), QStringLiteral("Contest"));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Log Style Editor: Contest"));
    EXPECT_EQ(window->grid()->styleChooser()->currentText(), QStringLiteral("Contest"));
    EXPECT_EQ(logStyle(QStringLiteral("Main")), QStringLiteral("Contest"));
    // The seeded GridFore: opening a style hands its look to the log window at once, before any
    // save.
    EXPECT_EQ(window->lGridFore, 0x80);
    // Save writes the style in effect.
    setCell(*e, QStringLiteral("Call"), StyleFieldModel::Line, 4);
    e->Command2_Click();
    EXPECT_EQ(styleValue(QStringLiteral("Contest"), QStringLiteral("callLine")).toInt(), 4);
}

// A new style left unsaved takes its columns with it: the log grid shows
// the style in effect again, whose stored layout stays as it was.
TEST_F(LogStyleEditorTest, NewStyleLeftUnsavedGivesTheGridBackItsStyle)
{
    // Closed at once, or after Apply whose name dialog was cancelled.
    for (const bool applied : {false, true}) {
        auto e = editor();
        openName = QStringLiteral("Contest");
        e->OpenStyle();
        ASSERT_EQ(g.Log.style(), QStringLiteral("Contest"));
        QHeaderView *header = window->grid()->view()->horizontalHeader();
        // Makes the layout of "Contest" differ from the built-in one. With equal columns, a grid
        // left on the new style's copy would go unnoticed.
        header->setSectionHidden(2, true);
        ASSERT_TRUE(window->layoutStore().store(QStringLiteral("Contest"),
                                                window->grid()->currentLayout()));
        // Kept from before the new style, to be compared later with both the grid and the store:
        // the first shows that the columns came back, the second that the detour wrote nothing.
        const std::optional<QJsonObject> contest =
            window->layoutStore().load(QStringLiteral("Contest"));
        ASSERT_TRUE(contest);
        e->NewStyle();
        ASSERT_FALSE(header->isSectionHidden(2)); // the copy shows "All Fields"' columns
        if (applied)
            e->Command2_Click();
        e->close();
        EXPECT_TRUE(header->isSectionHidden(2)) << applied;
        EXPECT_EQ(window->grid()->currentLayout(), *contest) << applied;
        EXPECT_EQ(window->layoutStore().load(QStringLiteral("Contest")), contest) << applied;
        EXPECT_EQ(g.Log.style(), QStringLiteral("Contest")) << applied;
        header->setSectionHidden(2, false);
    }
}

// OK and Apply without a change store the style as it was: the fields the
// built-in style gives no line keep their built-in places.
TEST_F(LogStyleEditorTest, OkAndApplyWithoutAChangeKeepTheStyleAndTheEntryArea)
{
    // The rectangles of the shown entry boxes by caption; comparing two such maps finds a box that
    // moved, vanished or appeared.
    const auto places = [this] {
        QMap<QString, QRect> out;
        for (const PlacedField &f : window->arrangement().fields)
            if (f.shown)
                out.insert(f.caption, f.boxRect);
        return out;
    };
    const QVariantMap stored = *FindStyleRow(g.Log.path(), kAllFieldsStyle);
    // The columns whose stored value differs from the style as it was.
    const auto changed = [this, &stored] {
        QStringList out;
        const QVariantMap now = *FindStyleRow(g.Log.path(), kAllFieldsStyle);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            if (now.value(it.key()) != it.value() ||
                now.value(it.key()).isNull() != it.value().isNull())
                out << it.key() + QLatin1Char('=') + now.value(it.key()).toString();
        return out.join(QLatin1Char(' ')).toStdString();
    };
    const QMap<QString, QRect> before = places();
    // This and the check on the tops make sure that the comparison has something to lose: many
    // boxes, on more than two lines.
    ASSERT_GT(before.size(), 10);
    QSet<int> tops;
    for (const QRect &r : before)
        tops << r.top();
    ASSERT_GT(tops.size(), 2) << "the built-in style spreads the boxes over several lines";
    {
        auto e = editor();
        StyleFieldModel &m = e->model();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.rows().at(r).caption == QLatin1String("Call"))
                EXPECT_EQ(m.index(r, StyleFieldModel::Line).data().toString(), QString());
        // Apply and OK are checked one after the other on the same editor, so a value that only
        // shifts on a second save is caught too.
        e->Command2_Click(); // Apply
        EXPECT_EQ(changed(), std::string());
        e->Command1_Click(); // OK
    }
    EXPECT_EQ(changed(), std::string());
    EXPECT_EQ(places(), before);
    // An emptied line goes back to the built-in place.
    {
        auto e = editor();
        // A real line is stored first, so that the NULL checked below comes from emptying the cell
        // and not from a column that was NULL all along.
        setCell(*e, QStringLiteral("Call"), StyleFieldModel::Line, 4);
        e->Command2_Click();
        EXPECT_EQ(styleValue(kAllFieldsStyle, QStringLiteral("callLine")).toInt(), 4);
        setCell(*e, QStringLiteral("Call"), StyleFieldModel::Line, QString());
        e->Command1_Click();
    }
    // isNull() and not toInt(): a stored 0 would read as 0 as well, but it is a line number and
    // not the built-in place.
    EXPECT_TRUE(styleValue(kAllFieldsStyle, QStringLiteral("callLine")).isNull());
    EXPECT_EQ(places(), before);
}

// A button the keyboard reached takes Enter as it takes Space: Enter on OK
// is OK, and no colour dialog opens for a button the dialog chose itself.
TEST_F(LogStyleEditorTest, EnterPressesTheFocusedButton)
{
    // Command1 is OK and Button1 opens a colour dialog. Each gets a fresh editor, as OK closes the
    // one it is pressed in.
    for (const char *button : {"Command1", "Button1"}) {
        auto e = editor();
        e->show();
        // Key presses reach a focused widget only in an active window, so the test waits for
        // activation before it sends any.
        QApplication::setActiveWindow(e.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
        pickStarts.clear();
        // Qt gives Enter on a check box to the dialog's default button, and push buttons in a
        // dialog can become that by themselves. This shows that no colour button does.
        ASSERT_TRUE(velorin::testing::PressAtFocus(e->findChild<QCheckBox *>("Check4")));
        EXPECT_TRUE(pickStarts.isEmpty()) << "Enter on a check box picked a colour";
        EXPECT_TRUE(e->isVisible());
        ASSERT_TRUE(
            velorin::testing::PressAtFocus(e->findChild<QPushButton *>(QLatin1String(button))));
        if (QLatin1String(button) == "Command1") {
            EXPECT_TRUE(pickStarts.isEmpty()) << "OK picked a colour";
            EXPECT_FALSE(e->isVisible()) << "OK";
            EXPECT_EQ(e->result(), int(QDialog::Accepted));
        } else {
            EXPECT_EQ(pickStarts.size(), 1) << "Foreground Color...";
            EXPECT_TRUE(e->isVisible());
        }
    }
}

// The history box shows the stored choice as the log window acts on it (the
// history shows only at 1, "1.0" included), and OK writes back what it showed.
TEST_F(LogStyleEditorTest, TheHistoryBoxShowsTheStoredChoiceAsTheLogWindowActsOnIt)
{
    // Text is read as a number, so " 1" and "1.0" show the history, while 2, -1 and "abc" do not.
    const struct
    {
        const char *stored;
        bool shown;
    } cases[] = {{"0", false}, {"1", true},   {" 1", true},  {"1.0", true},
                 {"2", false}, {"-1", false}, {"abc", false}};
    const QString section = QStringLiteral("Settings"), key = QStringLiteral("ALShowHistory");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        g.Settings->save(section, key, QLatin1String(c.stored));
        // The setting was changed behind the frame's back, so it has to read it again before the
        // two can be compared.
        window->frame().readShowHistory();
        EXPECT_EQ(window->frame().showHistory() == 1, c.shown);
        auto e = editor();
        EXPECT_EQ(e->findChild<QCheckBox *>(QStringLiteral("Check4"))->isChecked(), c.shown);
        e->Command1_Click(); // OK
        // OK stores what the box showed and not the old text: "1.0" becomes "1", and "2" and "abc"
        // become "0".
        EXPECT_EQ(g.Settings->get(section, key),
                  c.shown ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// The hot-tracking box shows what the log window's history tree does with
// the stored choice: any number but 0 tracks.
TEST_F(LogStyleEditorTest, TheHotTrackingBoxShowsTheStoredChoiceAsTheLogWindowActsOnIt)
{
    // The rule is wider than for the history box: " 2 " counts as on here. Text that is no number
    // counts as off in both.
    const struct
    {
        const char *stored;
        bool shown;
    } cases[] = {{"0", false}, {"1", true}, {"1.0", true}, {" 2 ", true}, {"abc", false}};
    const QString section = QStringLiteral("Settings"), key = QStringLiteral("ALHotTracking");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        g.Settings->save(section, key, QLatin1String(c.stored));
        // The window is closed and opened again to start on the value just saved. The editor of
        // the round before is gone by then, as it must be.
        closeWindow();
        open().Form_Activate();
        EXPECT_EQ(window->frame().historyHotTracking(), c.shown);
        auto e = editor();
        EXPECT_EQ(e->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked(), c.shown);
    }
}

// "Labels to Left" clicked and confirmed, on the style in effect with Apply
// or OK and on a new style saved under its name: the style keeps it, the
// log window's labels stand beside their boxes, and the editor opens on it
// again.
TEST_F(LogStyleEditorTest, LabelsToTheLeftAreKeptAndApplied)
{
    // Each case is a way to save: Apply or OK, on the style in effect or on a new one that has to
    // be named first.
    struct Case
    {
        const char *name;
        const char *button; // Command2 Apply, Command1 OK
        bool newStyle;
    } cases[] = {
        {"Apply", "Command2", false},
        {"OK", "Command1", false},
        {"new style, OK", "Command1", true},
        {"new style, Apply", "Command2", true},
    };
    // Beside means that the label ends left of the box and reaches below the box's top edge; a
    // label above the box fails the second test. A missing widget counts as not beside.
    const auto besideTheBox = [this] {
        const QWidget *label = window->findChild<QLabel *>(QStringLiteral("QTHLabel"));
        const QWidget *box = window->entryBox(QStringLiteral("QTHtext"));
        return label && box && label->geometry().right() < box->geometry().left() &&
               label->geometry().bottom() > box->geometry().top();
    };
    ASSERT_FALSE(besideTheBox()) << "the built-in style puts the labels above";
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // New styles are called "Beside 1" and "Beside 2", as a style name takes only letters,
        // digits and blanks. The others save into "All Fields".
        const QString style = c.newStyle ? QStringLiteral("Beside %1").arg(++n) : kAllFieldsStyle;
        {
            // Clears what the case before has stored. The style and the arrangement are then set
            // anew, so every case starts with the labels above and cannot pass on a leftover.
            exec(g.Log.path(), QStringLiteral("UPDATE LogConfig SET LabelAbove = NULL"));
            g.Log.setStyle(kAllFieldsStyle);
            window->ArrangeEditFields();
            auto e = editor();
            e->show();
            if (c.newStyle) {
                e->tool(QStringLiteral("new"))->trigger();
                saveAsName = style;
            }
            auto *left = e->findChild<QRadioButton *>(QStringLiteral("Option2"));
            ASSERT_TRUE(left);
            // A real click, not setChecked(), so the radio button's own click handling takes part.
            QTest::mouseClick(left, Qt::LeftButton);
            ASSERT_TRUE(left->isChecked());
            QTest::mouseClick(e->findChild<QPushButton *>(QLatin1String(c.button)), Qt::LeftButton);
            EXPECT_EQ(g.Log.style(), style);
            EXPECT_EQ(styleValue(style, QStringLiteral("LabelAbove")), QVariant(0));
            EXPECT_TRUE(besideTheBox());
            e->close();
        }
        // A second editor has only the stored row to go by, so it shows that the choice was
        // written and is read back, not just applied to the window.
        auto again = editor();
        EXPECT_TRUE(again->findChild<QRadioButton *>(QStringLiteral("Option2"))->isChecked());
        EXPECT_FALSE(again->findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
    }
}

// Five openings in a row: the editor stays where it was left, whatever frame
// the desktop puts around it.
TEST_F(LogStyleEditorTest, EveryOpeningKeepsThePlaceItWasLeftAt)
{
    {
        auto e = editor();
        e->show();
        // geometry() leaves the window frame out, while pos() includes it. An editor that kept one
        // and restored the other would move by the frame's width at each opening, and the five
        // rounds below would add that up.
        e->setGeometry(QRect(QPoint(70, 90), QSize(900, 700)));
        e->close();
    }
    for (int i = 0; i < 5; ++i) {
        auto e = editor();
        e->show();
        EXPECT_EQ(e->geometry(), QRect(QPoint(70, 90), QSize(900, 700))) << i;
        e->close();
    }
}

// A place kept with one coordinate 0 is centred in that direction.
TEST_F(LogStyleEditorTest, AKeptCoordinateOfZeroIsCentred)
{
    // The expected places come from the screen the test runs on. With an available area of 1920 by
    // 1080 at the origin, the centre is 959, 539, so a 900 by 700 editor stands at x = 959 - 450 =
    // 509 or y = 539 - 350 = 189.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        QPoint kept;
        QPoint shown;
    } cases[] = {{{0, 90}, {area.center().x() - 450, 90}},
                 {{70, 0}, {70, area.center().y() - 350}}};
    // The first editor only leaves the place behind; the second one is measured. The coordinate
    // that is not 0 must be kept as it was.
    for (const auto &c : cases) {
        {
            auto e = editor();
            e->show();
            e->setGeometry(QRect(c.kept, QSize(900, 700)));
            e->close();
        }
        auto e = editor();
        e->show();
        EXPECT_EQ(e->geometry(), QRect(c.shown, QSize(900, 700)))
            << c.kept.x() << "," << c.kept.y();
        e->close();
    }
}

// A place kept on a screen that is gone opens where it can be seen.
TEST_F(LogStyleEditorTest, APlaceNoScreenShowsOpensInSight)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        auto e = editor();
        e->show();
        // Stands for a second screen that was unplugged: the place lies 2000 pixels beyond the
        // primary screen's corner both ways.
        e->setGeometry(QRect(area.bottomRight() + QPoint(2000, 2000), QSize(900, 700)));
        e->close();
    }
    auto e = editor();
    e->show();
    EXPECT_TRUE(area.intersects(e->geometry())) << e->geometry().x() << "," << e->geometry().y();
    // A screen smaller than the editor limits its size: on 800 by 600 the kept 900 by 700 opens as
    // 800 by 600.
    EXPECT_EQ(e->geometry().size(), QSize(900, 700).boundedTo(area.size()));
    e->close();
}

TEST_F(LogStyleEditorTest, AllFieldsIsNeverDeleted)
{
    auto e = editor();
    QAction *del = e->tool(QStringLiteral("deletestyle"));
    ASSERT_NE(del, nullptr);
    // The menu is not opened here, so its signal is sent by hand; the action's state is brought up
    // to date in answer to it.
    emit e->findChild<QMenu *>()->aboutToShow();
    EXPECT_FALSE(del->isEnabled());
    // Called directly, past the disabled action: the method must refuse by itself as well.
    e->DeleteStyle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("'All Fields' style cannot be deleted.")});
    EXPECT_EQ(styleRows(QStringLiteral("All Fields")), 1);
    // A log whose style reads "All fields" uses the built-in style all the same.
    g.Log.setStyle(QStringLiteral("All fields"));
    asked.clear();
    e->DeleteStyle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("'All Fields' style cannot be deleted.")});
}

TEST_F(LogStyleEditorTest, DeletingAStyleMovesItsLogsToAllFields)
{
    auto e = editor();
    // Opening the style moves the open log to it, so three logs use "Contest" when it is deleted:
    // "Main" and the two seeded ones.
    openName = QStringLiteral("Contest");
    e->OpenStyle();
    ASSERT_EQ(logStyle(QStringLiteral("Main")), QStringLiteral("Contest"));
    answer = QMessageBox::Cancel;
    e->DeleteStyle();
    EXPECT_EQ(styleRows(QStringLiteral("Contest")), 1);
    answer = QMessageBox::Ok;
    // The cancelled attempt has asked the same question; without this the list would hold it
    // twice.
    asked.clear();
    e->DeleteStyle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Delete log style Contest?")});
    EXPECT_EQ(styleRows(QStringLiteral("Contest")), 0);
    EXPECT_FALSE(window->layoutStore().names().contains(QStringLiteral("Contest")));
    for (const char *log : {"Main", "Field Day", "Sprint"})
        EXPECT_EQ(logStyle(QLatin1String(log)), QStringLiteral("All Fields")) << log;
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    // Only the log's style changes; the log that is open stays open.
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_FALSE(chooserItems().contains(QStringLiteral("Contest")));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Log Style Editor: All Fields"));
}

TEST_F(LogStyleEditorTest, AStyleWithoutRowRevertsToAllFields)
{
    // Set before the editor is built, as the missing row is noticed and reported while it loads.
    g.Log.setStyle(QStringLiteral("Ghost"));
    auto e = editor();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Can't find Ghost.  Reverting to 'All Fields'.")});
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_EQ(e->styleRow(), QStringLiteral("All Fields"));
}

TEST_F(LogStyleEditorTest, HiddenGridFieldsHideTheLogGridsColumns)
{
    auto e = editor();
    // Hiding and clearing only change the table in the editor; the Apply that follows carries both
    // to the grid and the row.
    e->HideAllGridFields();
    e->ClearDefaults();
    e->Command2_Click();
    const QHeaderView *h = window->grid()->view()->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        EXPECT_TRUE(h->isSectionHidden(c)) << c;
    // The comment is a row of its own at the table's end with its own column in LogConfig, so it
    // is checked apart from the grid's header.
    EXPECT_EQ(styleValue(QStringLiteral("All Fields"), QStringLiteral("GridCommentShow")).toInt(),
              0);
    EXPECT_EQ(styleValue(QStringLiteral("All Fields"), QStringLiteral("export_flag")).toInt(), 0);
    // The built-in style gives no comment: it stays without one.
    EXPECT_TRUE(styleValue(QStringLiteral("All Fields"), QStringLiteral("comment"))
                    .toString()
                    .trimmed()
                    .isEmpty());
}

TEST_F(LogStyleEditorTest, LockedCellsRefuseEdits)
{
    // The two columns refuse for different reasons. Default is locked for "Call" whatever is
    // typed; Line is open there but takes only whole numbers from 0 to 255, so "abc" and 300 fail.
    auto e = editor();
    StyleFieldModel &m = e->model();
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.rows().at(r).caption == QLatin1String("Call")) {
            EXPECT_FALSE(
                m.setData(m.index(r, StyleFieldModel::Default), QStringLiteral("x"), Qt::EditRole));
            EXPECT_FALSE(
                m.setData(m.index(r, StyleFieldModel::Line), QStringLiteral("abc"), Qt::EditRole));
            EXPECT_FALSE(m.setData(m.index(r, StyleFieldModel::Line), 300, Qt::EditRole));
        }
}

// The log window's Save Log Style As tool: the style is saved, made the log's
// style and keeps the look it was saved from.
TEST_F(LogStyleEditorTest, LogWindowToolSavesTheStyleForTheLog)
{
    // The services are handed over when a window opens, so the fixture's window has to go before
    // one with this test's services can take its place.
    window.reset();
    TestLogWindowServices s = services();
    QString asking;
    // Takes the place of the program's window opener: it runs the real dialog over the live layout
    // store, grid and chooser, and returns once the style is saved.
    s.on.openWindow = [this, &asking](const QString &name, const QString &) {
        asking = name;
        Dialog1 d(g,
                  {&window->layoutStore(), [this] { return window->grid()->currentLayout(); },
                   window->grid()->styleChooser()},
                  [](const QString &, const QString &, QMessageBox::Icon,
                     QMessageBox::StandardButtons) { return QMessageBox::Yes; });
        d.nameBox()->setText(saveAsName);
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        return true;
    };
    Form23 &w = open(std::move(s));
    w.Form_Activate();
    // Choosing in the combo box makes "Contest" the style in effect, so the copy has a look to
    // inherit that differs from the built-in one.
    w.grid()->styleChooser()->setCurrentText(QStringLiteral("Contest"));
    ASSERT_EQ(g.Log.style(), QStringLiteral("Contest"));
    saveAsName = QStringLiteral("Contest Copy");
    w.grid()->popupChosen(QStringLiteral("puLogSaveLogStyleAs"));
    EXPECT_EQ(asking, QStringLiteral("SaveLogStyleAs"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest Copy"));
    EXPECT_EQ(logStyle(QStringLiteral("Main")), QStringLiteral("Contest Copy"));
    // Dialog1 stores only the layout and sets the style's name. The mode CW shows that the log
    // window then made the row from "Contest" and not from "All Fields".
    EXPECT_EQ(styleValue(QStringLiteral("Contest Copy"), QStringLiteral("mode")),
              QVariant(QStringLiteral("CW")));
    EXPECT_TRUE(w.layoutStore().load(QStringLiteral("Contest Copy")).has_value());
}

// Save, Apply and OK of the style in effect with a new default mode and
// comment: the entry takes them in place of the old ones (what the operator
// typed stays), the next contact is stored so, and the logbook counts as
// changed for the backups; the same command without a change is no change.
TEST_F(LogStyleEditorTest, EverySaveOfTheStyleInEffectPutsItsNewDefaultsIntoTheEntry)
{
    exec(g.Log.path(), QStringLiteral("UPDATE LogConfig SET comment = 'cw test', commentshow = 1 "
                                      "WHERE style_name = 'Contest'"));
    g.LogFromRadio = false;
    g.LeaveQSOData = 0; // the entry starts over after each contact
    window->grid()->styleChooser()->setCurrentText(QStringLiteral("Contest"));
    ASSERT_EQ(g.Log.style(), QStringLiteral("Contest"));
    const auto text = [this](const char *box) { return window->boxText(QLatin1String(box)); };
    // The three ways to save run in turn over the same log. Each brings a mode and comment unlike
    // the one before, so a default that was not taken over shows up.
    const struct
    {
        const char *road;
        std::function<void(Form35 &)> save;
        const char *mode, *comment; // the new defaults
    } roads[] = {
        {"Style > Save Log Style", [](Form35 &e) { e.tool(QStringLiteral("save"))->trigger(); },
         "SSB", "ssb chat"},
        {"Apply",
         [](Form35 &e) {
             QTest::mouseClick(e.findChild<QPushButton *>(QStringLiteral("Command2")),
                               Qt::LeftButton);
         },
         "FM", "fm net"},
        {"OK",
         [](Form35 &e) {
             QTest::mouseClick(e.findChild<QPushButton *>(QStringLiteral("Command1")),
                               Qt::LeftButton);
         },
         "RTTY", "rtty test"},
    };
    // What the entry should show when a round begins. It moves from CW to SSB, FM and RTTY as the
    // rounds store their defaults, so each later round also checks that the entry started over
    // with the new ones.
    QString mode = QStringLiteral("CW"), comment = QStringLiteral("cw test");
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        ASSERT_EQ(text("Modetext"), mode);
        ASSERT_EQ(text("Text1"), comment);
        // Typed by the operator and not a default; both must outlast the save and reach the stored
        // contact.
        window->setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
        window->setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("Hans"));
        {
            // Takes the changed mark off the logbook, so that the check below sees only what this
            // save did.
            g.Log.backupOffered();
            auto e = editor();
            road.save(*e);
            EXPECT_FALSE(g.Log.changedSinceBackup()) << "saved without a change";
        }
        // Taken off once more, so the mark checked after the second save can only come from the
        // new defaults.
        g.Log.backupOffered();
        auto e = editor();
        mode = QLatin1String(road.mode);
        comment = QLatin1String(road.comment);
        setCell(*e, QStringLiteral("Mode"), StyleFieldModel::Default, mode);
        // The comment row, last of the table.
        StyleFieldModel &m = e->model();
        ASSERT_EQ(m.rows().last().field, QStringLiteral("Comment"));
        ASSERT_TRUE(
            m.setData(m.index(m.rowCount() - 1, StyleFieldModel::Default), comment, Qt::EditRole));
        road.save(*e);
        EXPECT_TRUE(g.Log.changedSinceBackup());
        EXPECT_EQ(text("Modetext"), mode);
        EXPECT_EQ(text("Text1"), comment);
        EXPECT_EQ(text("His_Nametext"), QStringLiteral("Hans"));
        EXPECT_EQ(text("Calltext"), QStringLiteral("DL1ABC"));
        e.reset();
        ASSERT_TRUE(window->LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
        const QList<QVariantMap> stored = rows();
        ASSERT_FALSE(stored.isEmpty());
        // The contact just logged is the last row, so each round reads its own and not one of the
        // rounds before.
        EXPECT_EQ(stored.last().value(QStringLiteral("mode")), mode);
        EXPECT_EQ(stored.last().value(QStringLiteral("comment")), comment);
        EXPECT_EQ(stored.last().value(QStringLiteral("his_name")), QStringLiteral("Hans"));
    }
}

// A default typed for a whole-number field is stored as that column holds
// a number: rounded half to even; one beyond its range is not taken and the
// stored default stays.
TEST_F(LogStyleEditorTest, AWholeNumberDefaultIsRoundedAndKeptInItsRange)
{
    // The cases run in order on one stored value. 2.5 goes to 2 and 3.5 to 4, the even neighbours,
    // and -2.7 to -3; 32767 is the largest 16-bit number and fits. The 7 is then stored so that
    // 70000, -40000 and the two huge values can be seen to leave it.
    const struct
    {
        const char *typed;
        QVariant stored;
    } cases[] = {
        {"12", 12}, {"2.5", 2},   {"3.5", 4},    {"-2.7", -3}, {"32767", 32767},
        {"7", 7},   {"70000", 7}, {"-40000", 7}, {"1e300", 7}, {"-1e300", 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        auto e = editor();
        setCell(*e, QStringLiteral("Event"), StyleFieldModel::Default, QLatin1String(c.typed));
        QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        const QVariant stored = styleValue(g.Log.style(), QStringLiteral("event"));
        // Compared as 64-bit numbers, so a value that was stored too large would show up whole and
        // not cut down to a match.
        EXPECT_EQ(stored.toLongLong(), c.stored.toLongLong()) << stored.toString().toStdString();
    }
}

// Deleting the style in effect and saving it under another name change the
// logbook for the backups.
TEST_F(LogStyleEditorTest, DeletingAndSavingAsMarkTheLogbookChanged)
{
    window->grid()->styleChooser()->setCurrentText(QStringLiteral("Contest"));
    ASSERT_EQ(g.Log.style(), QStringLiteral("Contest"));
    g.Log.backupOffered();
    {
        auto e = editor();
        saveAsName = QStringLiteral("Sprint Style");
        e->tool(QStringLiteral("saveas"))->trigger();
        ASSERT_EQ(g.Log.style(), QStringLiteral("Sprint Style"));
    }
    EXPECT_TRUE(g.Log.changedSinceBackup());
    // Saving under another name has set the mark; it is taken off so that the deletion has to set
    // it by itself.
    g.Log.backupOffered();
    {
        auto e = editor();
        answer = QMessageBox::Ok;
        e->tool(QStringLiteral("deletestyle"))->trigger();
        ASSERT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    }
    EXPECT_TRUE(g.Log.changedSinceBackup());
}

// Only the left button moves the field grid's current cell: a middle or
// right press on another row leaves the row being edited where it is.
TEST_F(LogStyleEditorTest, OnlyTheLeftButtonMovesTheGridsCurrentCell)
{
    auto e = editor();
    e->show();
    QApplication::setActiveWindow(e.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
    auto *grid = e->findChild<QTableView *>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->model()->rowCount(), 2);
    // Two cells in different rows of one column, so a move of the current cell is a move to
    // another row.
    const QModelIndex first = grid->model()->index(0, StyleFieldModel::Default);
    const QModelIndex other = grid->model()->index(1, StyleFieldModel::Default);
    // The cells are painted on the viewport and visualRect() counts from its corner, so the clicks
    // go there and not to the view itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
    ASSERT_EQ(grid->currentIndex(), first);
    EXPECT_TRUE(OtherButtonsLeaveTheCurrentCell(grid, other));
    // The same cell does take a left click, so the other buttons were not refused merely because
    // it could not be reached.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(other).center());
    EXPECT_EQ(grid->currentIndex(), other);
}

} // namespace
// The colour buttons as the operator clicks them: each grid colour dialog
// starts on the colour the log window shows, a cancel changes nothing, and
// only a save hands the picked colours to the log window.
TEST_F(LogStyleEditorTest, ColourButtonsStartOnTheLogWindowsColoursUntilASave)
{
    // The YL box the focus has left holds a colour of its own.
    QWidget *yl = window->entryBox(QStringLiteral("YLCheck"));
    yl->setFocus();
    ASSERT_TRUE(yl->hasFocus());
    window->entryBox(QStringLiteral("His_Nametext"))->setFocus();
    auto e = editor();
    // A copy taken before any button is pressed; it is the measure for where the dialogs start and
    // for the window staying untouched.
    const StyleLook shown = window->styleLook();
    // Ties each button to the swatch it paints and the field it stands for, so one loop can check
    // the three alike.
    const struct
    {
        const char *button, *swatch;
        qint32 StyleLook::*colour;
    } buttons[] = {
        {"Button1", "Picture2", &StyleLook::gridFore},
        {"Button2", "Picture3", &StyleLook::gridBack},
        {"PushButton1", "Picture4", &StyleLook::gridOdd},
    };
    const QColor red(255, 0, 0);
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.button);
        auto *button = e->findChild<QPushButton *>(QLatin1String(b.button));
        const auto *swatch = e->findChild<QLabel *>(QLatin1String(b.swatch));
        ASSERT_TRUE(button && swatch);
        const QColor before = swatch->palette().color(QPalette::Window);
        pickStarts.clear();
        // An empty `picked` cancels the colour dialog. The three clicks below are a cancel, then
        // red, then blue.
        picked.reset();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(swatch->palette().color(QPalette::Window), before) << "cancelled";
        picked = red;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(swatch->palette().color(QPalette::Window), red);
        // Blue is the last pick for each button, so the save further down must store blue; red
        // there would mean that an earlier pick was kept.
        picked = QColor(0, 0, 255);
        QTest::mouseClick(button, Qt::LeftButton);
        // Every opening starts on the log window's colour, not the last pick.
        const QColor logs = canvas::ColourFromNumber(shown.*b.colour);
        EXPECT_EQ(pickStarts, (QList<QColor>{logs, logs, logs}));
        EXPECT_EQ(window->styleLook().*b.colour, shown.*b.colour) << "nothing before a save";
    }
    // The edit area's dialog starts on the colour being edited.
    auto *command3 = e->findChild<QPushButton *>(QStringLiteral("Command3"));
    ASSERT_TRUE(command3);
    pickStarts.clear();
    picked = QColor(0, 128, 0);
    QTest::mouseClick(command3, Qt::LeftButton);
    // The second click is cancelled, as it is made only to record the colour it starts on: the
    // green just picked, though nothing has been saved yet.
    picked.reset();
    QTest::mouseClick(command3, Qt::LeftButton);
    ASSERT_EQ(pickStarts.size(), 2);
    EXPECT_EQ(pickStarts.at(1), QColor(0, 128, 0));

    // Apply is the first save of this test. From here on the log window must show the three blue
    // grid colours and the green edit colour.
    QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    const QColor blue(0, 0, 255);
    EXPECT_EQ(canvas::ColourFromNumber(window->styleLook().gridFore), blue);
    EXPECT_EQ(canvas::ColourFromNumber(window->styleLook().gridBack), blue);
    EXPECT_EQ(canvas::ColourFromNumber(window->styleLook().gridOdd), blue);
    EXPECT_EQ(canvas::ColourFromNumber(window->styleLook().editColor), QColor(0, 128, 0));
    // The box got its own colour when it lost the focus at the start, so a new edit colour has to
    // be set on it as well and does not reach it from its parent.
    EXPECT_EQ(yl->palette().color(QPalette::Window), QColor(0, 128, 0));
}

} // namespace velorin::testing
