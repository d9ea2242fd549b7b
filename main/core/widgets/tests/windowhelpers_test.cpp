/*
 * Checks two helpers: one takes windows out of the maximised state except the main one, the other
 * tells whether a widget is a box the user types into.
 */
#include "main/core/widgets/windowhelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace velorin;

TEST(WindowHelpers, RestoreMaximizedWindows)
{
    QMainWindow main;
    auto *mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.show();
    QMdiSubWindow *child = mdi->addSubWindow(new QTextEdit);
    child->showMaximized();
    // A top-level window without a parent: the helper is handed only the area and the main window,
    // and must find this one by itself.
    QWidget outside;
    outside.showMaximized();
    main.showMaximized();
    RestoreMaximizedWindows(mdi, &main);
    EXPECT_FALSE(child->isMaximized());
    EXPECT_FALSE(outside.isMaximized());
    EXPECT_TRUE(main.isMaximized());
}

TEST(WindowHelpers, TextEntriesAreTheBoxesTypedInto)
{
    auto readOnlyLine = [] {
        auto *e = new QLineEdit;
        e->setReadOnly(true);
        return e;
    };
    auto readOnlyText = [] {
        auto *e = new QTextEdit;
        e->setReadOnly(true);
        return e;
    };
    auto editableCombo = [] {
        auto *c = new QComboBox;
        c->setEditable(true);
        return c;
    };
    struct Case
    {
        QWidget *widget;
        bool entry;
    };
    // A read-only box is no entry, and a combo box is one only when editable. A spin box counts as
    // well, though it is no line edit itself.
    const Case cases[] = {
        {new QLineEdit, true},   {readOnlyLine(), false},    {new QTextEdit, true},
        {readOnlyText(), false}, {new QPlainTextEdit, true}, {new QSpinBox, true},
        {editableCombo(), true}, {new QComboBox, false},     {new QPushButton, false},
        {new QTableView, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsTextEntry(c.widget), c.entry) << c.widget->metaObject()->className();
        // The widgets have no parent to free them, and the message above still needs the class
        // name, so each goes last.
        delete c.widget;
    }
    EXPECT_FALSE(IsTextEntry(nullptr));
}
