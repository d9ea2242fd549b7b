// The award windows that count as they open come up under the wait pointer,
// from their Awards menu commands in the wired program.
#include "wiredstart.h"

#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The pointer when a window of the form first shows.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(QString form) : m_form(std::move(form)) { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    bool seen = false;
    bool busyWhenShown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Show && watched->objectName() == m_form) {
            seen = true;
            const QCursor *c = QApplication::overrideCursor();
            busyWhenShown = c && c->shape() == Qt::WaitCursor;
        }
        return false;
    }

private:
    QString m_form;
};

} // namespace

TEST(AwardOpeners, WindowsThatCountAsTheyOpenShowTheWaitPointer)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    velorin::testing::ModalDialogCloser closer;
    const struct
    {
        int command;
        const char *form;
    } rows[] = {{1184, "Form87"}, {1186, "Form27"}, {1187, "Form54"}, {1188, "Form70"}};
    for (const auto &row : rows) {
        ShowWatch watch{QLatin1String(row.form)};
        QAction *command = s.window->commandBars().action(row.command);
        ASSERT_TRUE(command) << row.command;
        command->trigger();
        EXPECT_TRUE(watch.seen) << row.form;
        EXPECT_TRUE(watch.busyWhenShown) << row.form;
        // A build the window began goes on under the pointer; it goes after.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::overrideCursor(); }, kWaitMs))
            << row.form;
    }
    closer.stop();
    velorin::testing::CloseFrameWindows(s.window.get());
    s.window->close();
}
