#include "main/core/globals.h"
#include "main/settings/entitystore.h"
#include "main/settings/selectentity.h"
#include "main/settings/tests/fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin::settings;
using namespace velorin::settings::testing;

namespace {

QString KG4(const QString &call)
{
    return call.startsWith(QLatin1String("KG4")) ? QStringLiteral("KG4") : QStringLiteral("VE");
}

} // namespace

TEST(SelectEntity, EveryWayOfClosingKeepsTheSelectedEntity)
{
    velorin::testing::TempFolder dir;
    EntityStore store;
    ASSERT_TRUE(store.open(SmallBandPlan(dir)));
    enum class Close { Ok, SecondThenClose, DoubleClickSecond };
    struct Case
    {
        Close how;
        qint16 dxcc;
    } cases[] = {{Close::Ok, 105}, {Close::SecondThenClose, 291}, {Close::DoubleClickSecond, 291}};
    for (const Case &c : cases) {
        velorin::Globals g;
        g.focus().setCall(QStringLiteral("KG4AA"));
        qint16 answered = 7;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            Form55 dialog(g, store, KG4);
            QListWidget *list = dialog.List1();
            ASSERT_EQ(list->count(), 2);
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("Guantanamo Bay"));
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
            EXPECT_EQ(dialog.selectedDxcc(), 105);
            dialog.show();
            const QRect second = list->visualItemRect(list->item(1));
            switch (c.how) {
            case Close::Ok:
                dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
                break;
            case Close::SecondThenClose:
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
                dialog.close();
                break;
            case Close::DoubleClickSecond:
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
                break;
            }
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            answered = dialog.selectedDxcc();
        }
        EXPECT_EQ(answered, c.dxcc);
        QApplication::restoreOverrideCursor();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // A second showing lists only its own call's entities.
    velorin::Globals g;
    g.focus().setCall(QStringLiteral("VE3XX"));
    Form55 dialog(g, store, KG4);
    ASSERT_EQ(dialog.List1()->count(), 1);
    EXPECT_EQ(dialog.selectedDxcc(), 1);
    EXPECT_EQ(dialog.List1()->item(0)->text(), QStringLiteral("Canada"));
}

TEST(SelectEntity, ChoicesOfTheCallBeingSavedAreListedAndTheSecondIsKept)
{
    const QList<velorin::settings::Form55::Choice> choices = {{QStringLiteral("Spain"), 281},
                                                              {QStringLiteral("Balearic Is."), 21}};
    velorin::settings::Form55 dialog(choices);
    ASSERT_EQ(dialog.List1()->count(), 2);
    EXPECT_EQ(dialog.List1()->item(1)->text(), QStringLiteral("Balearic Is."));
    dialog.List1()->setCurrentRow(1);
    dialog.reject();
    EXPECT_EQ(dialog.selectedDxcc(), 21);
    EXPECT_EQ(velorin::settings::SelectEntity({}, nullptr), 0);
}
