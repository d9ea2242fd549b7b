/*
 * Gives each log dialog test its own logbook file, together with services that record what is
 * asked of them. SetUp fills the file and then points the globals at it; services() wires
 * callbacks that count calls and collect message texts in the fixture's own fields. Code given
 * those services can afterwards be checked through these fields and through logs() and contacts(),
 * which read the file afresh. The contacts go in in a fixed order, because tests refer to them by
 * the ids that follow from it.
 */
#pragma once

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/logbookwindows/logfiles/logfileservices.h"
#include "testsupport/tempfolder.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace velorin::testing {

// The log dialogs' services as a test sets them; an empty one does nothing.
struct TestLogFileServices final : LogFileServices
{
    // Each override below except logView() looks here for the callback of its own name, so a test
    // can set just the ones it needs without deriving another class.
    struct
    {
        std::function<void()> updateMainCaption;
        std::function<void()> startLogEdit;
        std::function<void()> logAllContacts;
        std::function<QList<qint64>()> selectedContacts;
        std::function<int(const QString &text, int icon, int buttons)> messageBox;
    } on;
    LogViewState view;

    void updateMainCaption() override
    {
        if (on.updateMainCaption)
            on.updateMainCaption();
    }
    void startLogEdit() override
    {
        if (on.startLogEdit)
            on.startLogEdit();
    }
    void logAllContacts() override
    {
        if (on.logAllContacts)
            on.logAllContacts();
    }
    // Returned by reference: a change made by the caller stays in `view`, where the test and later
    // callers see it.
    LogViewState &logView() override { return view; }
    QList<qint64> selectedContacts() override
    {
        return on.selectedContacts ? on.selectedContacts() : QList<qint64>();
    }
    int messageBox(QWidget *parent, const QString &title, const QString &text, int icon,
                   int buttons) override
    {
        // Without a callback the question goes to the base class with all its arguments. A
        // callback gets neither the parent nor the title.
        return on.messageBox ? on.messageBox(text, icon, buttons)
                             : LogFileServices::messageBox(parent, title, text, icon, buttons);
    }
};

// A logbook with the logs "Main", "O'Brien DX" (style "Contest Style") and
// "Field Day", and the styles "All Fields" (QSL N/N) and "Contest Style"
// (QSL Y/R); four contacts, the last with every column filled.
class LogFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("Logbook.db"));
        ASSERT_TRUE(CreateEmptyLogbook(path));
        // In the new table the ids follow the inserts: K1ABC 1, EI2B 2, W1AW 3, JA1XYZ 4. A row
        // inserted earlier would shift them under the tests that name contacts by id. A doubled
        // quote in SQL stores one, so 'O''Brien DX' becomes O'Brien DX.
        ASSERT_TRUE(
            Exec(path,
                 {
                     QStringLiteral(
                         "UPDATE LogList SET Comment = 'home station' WHERE Log_Name = 'Main'"),
                     QStringLiteral("INSERT INTO LogList (Log_Name, Comment, log_style) VALUES "
                                    "('O''Brien DX', 'the Irish trip', 'Contest Style'), "
                                    "('Field Day', NULL, NULL)"),
                     QStringLiteral("INSERT INTO LogConfig (style_name, qsl_sent, qsl_received) "
                                    "VALUES ('Contest Style', 'Y', 'R')"),
                     QStringLiteral("INSERT INTO MainLog (log_name, call, band, mode) VALUES "
                                    "('Main', 'K1ABC', '20M', 'CW'), "
                                    "('O''Brien DX', 'EI2B', '40M', 'SSB'), "
                                    "('Field Day', 'W1AW', '80M', 'CW')"),
                     QStringLiteral(
                         "INSERT INTO MainLog (log_name, call, time_start, time_end, band, mode, "
                         "rx_frequency, tx_frequency, his_name, qth, dxcc, beam_heading, YL, "
                         "comment, qsl_sent, qsl_received_date) VALUES ('Main', 'JA1XYZ', "
                         "'2024-03-01 10:00:00', '2024-03-01 10:05:00', '15M', 'FT8', 2107400, "
                         "2107450, 'Taro ''Tom''', 'Tokyo', 339, 331.5, 1, 'a long \"chat\"', 'Y', "
                         "'2024-04-01 00:00:00')"),
                 }));
        g.Log.setPath(path);
        g.Log.setLogName(QStringLiteral("Main"));
        g.Log.setStyle(QStringLiteral("All Fields"));
        g.Log.setQslDefaults(QStringLiteral("N"), QStringLiteral("N"));
    }

    // Services that record what the dialogs ask of the program; message
    // boxes are answered with `answer`.
    LogFileServices &services()
    {
        // The callbacks capture the fixture, which also owns the services, so they stay valid for
        // the whole test.
        TestLogFileServices &s = fileServices;
        s.on.updateMainCaption = [this] { ++captions; };
        s.on.startLogEdit = [this] { startLogEdit = true; };
        s.on.logAllContacts = [this] { ++logAllContacts; };
        // Read when asked, so a test may still change `selection` after calling services().
        s.on.selectedContacts = [this] { return selection; };
        s.on.messageBox = [this](const QString &text, int, int) {
            messages << text;
            return answer;
        };
        return s;
    }

    QStringList logs() const
    {
        // Rowid order keeps the rows as they were added, so lists taken before and after a step
        // can be compared whole.
        return Column(path, QStringLiteral("SELECT Log_Name FROM LogList ORDER BY rowid"));
    }
    int contacts(const QString &log) const
    {
        return Scalar(path, QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE log_name = ?"),
                      {log})
            .toInt();
    }

    TempFolder dir;
    QString path;
    // Must stand before `switched`, which takes the address of its Log: members are built in this
    // order and destroyed in reverse.
    Globals g;
    QSignalSpy switched{&g.Log, &OpenLogbook::logSwitched};
    int captions = 0;
    int logAllContacts = 0;
    bool startLogEdit = false;
    QList<qint64> selection;
    QStringList messages;
    int answer = QMessageBox::Ok;
    TestLogFileServices fileServices;
};

} // namespace velorin::testing
