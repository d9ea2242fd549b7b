/*
 * Puts each kind of text control through the same chain of set, select, copy, cut and paste,
 * reached from the widget that would hold the focus, and compares text and clipboard after each
 * step. The steps build on each other, so their order matters. A second test checks that a
 * read-only box gives text to the clipboard but takes none.
 */
#include "main/core/widgets/focusedtext.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velorin {
namespace {

// Every kind of text control the program has, found from the widget that
// holds the focus; the clipboard commands act on its text as the text
// boxes of the Edit menu do.
TEST(FocusedText, EveryKindOfTextControlTakesTheEditCommands)
{
    struct Kind
    {
        const char *name;
        std::function<QWidget *(QWidget &)> make;  // the control
        // May be a child of the control, such as a combo box's line edit or a text edit's
        // viewport; control() must still return the outer widget.
        std::function<QWidget *(QWidget *)> focus; // the widget with the focus
        QString text;                              // ABCD as the kind shows it
    };
    const auto self = [](QWidget *w) { return w; };
    const Kind kinds[] = {
        {"line edit", [](QWidget &p) { return new QLineEdit(&p); }, self, "ABCD"},
        {"editable combo box",
         [](QWidget &p) {
             auto *c = new QComboBox(&p);
             c->setEditable(true);
             return c;
         },
         self, "ABCD"},
        {"editable combo box at its line edit",
         [](QWidget &p) {
             auto *c = new QComboBox(&p);
             c->setEditable(true);
             return c;
         },
         [](QWidget *w) {
             return static_cast<QWidget *>(qobject_cast<QComboBox *>(w)->lineEdit());
         },
         "ABCD"},
        {"spin box",
         [](QWidget &p) {
             auto *s = new QSpinBox(&p);
             // A spin box goes up to 99 by default, which would not let 1234 in.
             s->setRange(0, 99999);
             return s;
         },
         self, "1234"},
        {"plain text edit", [](QWidget &p) { return new QPlainTextEdit(&p); }, self, "ABCD"},
        {"rich text edit at its viewport", [](QWidget &p) { return new QTextEdit(&p); },
         [](QWidget *w) { return qobject_cast<QTextEdit *>(w)->viewport(); }, "ABCD"},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        QWidget window;
        QWidget *control = k.make(window);
        const FocusedText t(k.focus(control));
        ASSERT_TRUE(t.isText());
        EXPECT_EQ(t.control(), control);
        t.setText(k.text);
        ASSERT_EQ(t.text(), k.text);
        t.selectAll();
        EXPECT_EQ(t.selectedText(), k.text);
        // Selects only the first two characters: "AB" of "ABCD".
        t.selectAll(2);
        EXPECT_EQ(t.selectedText(), k.text.left(2));
        QApplication::clipboard()->setText(QStringLiteral("old"));
        t.copy();
        EXPECT_EQ(QApplication::clipboard()->text(), k.text.left(2));
        // Cuts the selection made above, leaving "CD". The cursor is then at the start, so pasting
        // "9" gives "9CD", or "934" in the spin box.
        t.cut();
        EXPECT_EQ(t.text(), k.text.mid(2));
        QApplication::clipboard()->setText(QStringLiteral("9"));
        t.paste();
        EXPECT_EQ(t.text(), QStringLiteral("9") + k.text.mid(2));
    }
    QWidget none;
    // A plain widget and no widget at all are both accepted and count as no text.
    EXPECT_FALSE(FocusedText(&none).isText());
    EXPECT_FALSE(FocusedText(nullptr).isText());
}

// A box the operator cannot change is copied from, and keeps its text.
TEST(FocusedText, AReadOnlyBoxIsCopiedFromOnly)
{
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("ABCD"));
    box.setReadOnly(true);
    const FocusedText t(&box);
    t.selectAll(2);
    // A known text on the clipboard, so that a cut which copied anything would show.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    t.cut();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("old"));
    t.paste();
    t.setText(QStringLiteral("x"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("ABCD"));
    // Still copies "AB": the refused cut, paste and setText left the selection as it was.
    t.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("AB"));
}

} // namespace
} // namespace velorin
