// The award windows that count as they open come up under the wait pointer,
// from their Awards menu commands in the wired program.
#include "wiredstart.h"

#include "main/awards/entitystatuswindow.h"
#include "main/awards/wasawardwindow.h"
#include "main/core/focuscall.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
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

// A DXCC number stored in the log beyond the 16-bit range names no entity:
// it is not taken for the entity whose number its low bits happen to spell.
TEST(AwardOpeners, EntityStatusOfAStoredDxccBeyondTheShortRangeNamesNoEntity)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    const struct
    {
        const char *call;
        int dxcc;
        const char *caption;
    } rows[] = {{"ZZ1AA", 291, "United States (DXCC: 291)"},
                // 65827 spells 291 in its low 16 bits.
                {"ZZ2AA", 65827, "DXCC Entity Status:  (DXCC: 65827)"}};
    {
        velorin::DbConnection c(s.g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(
            QStringLiteral("INSERT INTO MainLog (log_name, call, band, mode, time_start, "
                           "dxcc) VALUES ('Main', ?, '20M', 'CW', '2026-05-01T12:00:00Z', ?)"));
        for (const auto &row : rows) {
            q.addBindValue(QString::fromLatin1(row.call));
            q.addBindValue(row.dxcc);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    s.window->executeCommand(1185);
    auto *w = s.window->findChild<velorin::awards::Form49 *>();
    ASSERT_TRUE(w);
    w->Timer1_Timer(); // first display: the station's own call
    for (const auto &row : rows) {
        SCOPED_TRACE(row.call);
        s.g.focus().setCall(QString::fromLatin1(row.call));
        w->Timer1_Timer();
        EXPECT_EQ(w->currentEntity(), row.dxcc);
        EXPECT_TRUE(w->windowTitle().endsWith(QLatin1String(row.caption)))
            << w->windowTitle().toStdString();
    }
    velorin::testing::CloseFrameWindows(s.window.get());
    s.window->close();
}

// WAS Award's "Display Contacts for this Call" puts the row's call into the
// log window, which comes up inside the main window or as its outside twin
// as the operator chose.
TEST(AwardOpeners, WasAwardDisplaysTheRowsCallInTheLogWindowWhereverItIsKept)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const struct
    {
        const char *outside;
        bool inside;
    } rows[] = {{"", true}, {"|23|", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.outside);
        WiredStart s;
        ASSERT_TRUE(s.loadsReadyWithNoWindows());
        s.g.outside().setText(QLatin1String(row.outside));
        {
            velorin::DbConnection c(s.g.Log.path());
            QSqlQuery q(c.db());
            q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode, "
                                     "dxcc, state, qsl_received) VALUES (?, 'W5XYZ', "
                                     "'2021-01-01T10:00:00Z', '20M', 'CW', 291, 'TX', 'Y')"));
            q.addBindValue(s.g.Log.logName());
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            const qint64 id = q.lastInsertId().toLongLong();
            // The choice of Mixed with Initial in the current log.
            q.prepare(QStringLiteral(
                "INSERT INTO AwardLink (AwardRef, CallLink, log_name) VALUES (87000, ?, ?)"));
            q.addBindValue(id);
            q.addBindValue(s.g.Log.logName());
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        s.window->commandBars().action(1184)->trigger();
        QWidget *host = s.window->opener().loadedForm(QStringLiteral("Form87"));
        ASSERT_TRUE(host);
        auto *was = host->findChild<velorin::awards::Form87 *>();
        ASSERT_TRUE(was);
        int tx = -1;
        for (int r = 0; r < was->rows().size(); ++r)
            if (was->rows().at(r).state == QLatin1String("TX"))
                tx = r;
        ASSERT_GE(tx, 0);
        ASSERT_EQ(was->rows().at(tx).call, QStringLiteral("W5XYZ"));
        was->grid()->setCurrentIndex(was->grid()->model()->index(tx, 0));
        QAction *display = was->tool(QStringLiteral("puDisplayContacts"));
        ASSERT_TRUE(display);
        was->Grid_RightButton(tx, was->grid()->mapToGlobal(QPoint(5, 5)));
        ASSERT_TRUE(display->isEnabled());
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->hide();
        display->trigger();
        Form23 *log = LiveLogWindow(*s.window);
        ASSERT_TRUE(log);
        EXPECT_TRUE(QTest::qWaitFor([log] { return log->isVisible(); }, kWaitMs));
        EXPECT_EQ(log->window() == s.window.get(), row.inside);
        EXPECT_EQ(velorin::GetFocusCallSign(s.g), QStringLiteral("W5XYZ"));
        auto *call = qobject_cast<QLineEdit *>(log->entryBox(QStringLiteral("Calltext")));
        ASSERT_TRUE(call);
        EXPECT_TRUE(
            QTest::qWaitFor([call] { return call->text() == QLatin1String("W5XYZ"); }, kWaitMs))
            << call->text().toStdString();
        velorin::testing::CloseFrameWindows(s.window.get());
        s.window->close();
    }
}
