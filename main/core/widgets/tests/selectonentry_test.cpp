#include "main/core/widgets/selectonentry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velorin;

// Each entry into the box selects from the start given, whatever way the
// focus came; a start past the end leaves the caret at the end.
TEST(SelectOnEntry, EveryEntrySelectsFromTheStartGiven)
{
    struct Case
    {
        QString text;
        int start;
        int characters;
        QString selected;
        int caret;
    };
    const Case cases[] = {
        {QStringLiteral("Rare DX"), 1, 100, QStringLiteral("are DX"), 7},
        {QStringLiteral("Rare DX"), 0, 4, QStringLiteral("Rare"), 4},
        {QStringLiteral("R"), 1, 100, QString(), 1},
        {QString(), 1, 100, QString(), 0},
    };
    for (const Case &c : cases) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        auto *box = new QLineEdit(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        SelectOnEntry(box, c.start, c.characters);
        box->setText(c.text);
        window.show();
        QApplication::setActiveWindow(&window);
        for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
            other->setFocus();
            box->setFocus(reason);
            QTest::qWait(0);
            QCoreApplication::processEvents();
            EXPECT_EQ(box->selectedText(), c.selected) << c.text.toStdString() << " " << reason;
            EXPECT_EQ(box->cursorPosition(), c.caret) << c.text.toStdString() << " " << reason;
        }
    }
}
