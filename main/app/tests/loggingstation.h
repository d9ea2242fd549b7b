#pragma once

// The wired program on a home of a test's own, as an operator at its log
// window meets it: the modal windows answered, the grid's rows chosen.
#include "programhome.h"

#include "main/logbook/dbconnection.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velorin::testing {
namespace {

constexpr int kStationWaitMs = 20000;

// The operator at the modal windows: each one that comes up is handed to
// `act`, and every message box is answered with its first of Yes, OK.
class ModalOperator
{
public:
    std::function<bool(QWidget *)> act; // true: handled
    QStringList said;

    ModalOperator()
    {
        auto *timer = new QTimer(&m_owner);
        QObject::connect(timer, &QTimer::timeout, &m_owner, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_handled)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                said << box->text();
                for (auto button : {QMessageBox::Yes, QMessageBox::Ok})
                    if (QAbstractButton *b = box->button(button)) {
                        m_handled = box;
                        b->click();
                        return;
                    }
                return;
            }
            if (act && act(modal))
                m_handled = modal;
        });
        timer->start(10);
    }

private:
    QObject m_owner;
    QPointer<QWidget> m_handled;
};

// The program in a home of the test's own; a second start passes it on.
struct Station
{
    std::shared_ptr<TempFolder> home;
    Globals g;
    std::unique_ptr<MDIForm1> window;
    StationServices *services = nullptr;
    QStringList boxes;
    QList<QUrl> opened;

    // `presets` writes settings of the test's own before the program reads them.
    explicit Station(std::shared_ptr<TempFolder> kept = {},
                     const std::function<void(SettingsStore &)> &presets = {})
        : home(kept ? std::move(kept) : std::make_shared<TempFolder>())
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        UseProgramHome(*home, g);
        g.NoRadio = true;
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ExpressSetupOff"),
                         QStringLiteral("True"));
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                         QStringLiteral("K9EVE"));
        if (presets)
            presets(*g.Settings);
        g.Settings->sync();
        services = &WireProgramWindow(window, g);
        NoteWindowOutput(*window, boxes, opened);
    }

    bool start()
    {
        window->load();
        return !window->startupFailed() && ComesReady(*window, g, kStationWaitMs);
    }

    Form23 *openLog()
    {
        if (!window->OpenAdvancedLog())
            return nullptr;
        Form23 *log = window->findChild<Form23 *>(QStringLiteral("Form23"));
        if (log)
            log->Form_Activate();
        return log;
    }
};

// Contacts of `calls` in the log "Main", on 20M CW a minute apart.
inline void AddContacts(const QString &logbook, const QStringList &calls)
{
    DbConnection c(logbook);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, band, mode, time_start) "
                             "VALUES ('Main', ?, '20M', 'CW', ?)"));
    int minute = 0;
    for (const QString &call : calls) {
        q.addBindValue(call);
        q.addBindValue(
            QStringLiteral("2026-05-01T12:%1:00Z").arg(minute++, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

inline int RowOf(LogGrid &grid, const QString &call)
{
    for (int r = 0; r < grid.model().rowCount(); ++r)
        if (grid.model().value(r, QStringLiteral("call")).toString() == call)
            return r;
    return -1;
}

inline void ChooseRow(LogGrid &grid, int row)
{
    grid.setCurrentRow(row);
    grid.view()->clearSelection();
    grid.view()->selectionModel()->select(grid.model().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Focus reaches only the active window.
    QApplication::setActiveWindow(grid.view()->window());
    grid.view()->setFocus();
}

// The operator's act at QSO Edit: the row captioned `caption` becomes
// `value`, then OK.
inline std::function<bool(QWidget *)> FieldInQsoEdit(const QString &caption, const QString &value)
{
    return [caption, value](QWidget *modal) {
        auto *edit = qobject_cast<Form34 *>(modal);
        if (!edit)
            return false;
        const int row = QsoRowOf(edit->aQSOData, caption);
        QAbstractItemModel *m = edit->grid()->model();
        edit->grid()->setCurrentIndex(m->index(row, 1));
        m->setData(m->index(row, 1), value);
        edit->OK();
        return true;
    };
}

// The operator's act at QSO Edit: the contact's name becomes `name`, then OK.
inline std::function<bool(QWidget *)> NameInQsoEdit(const QString &name)
{
    return FieldInQsoEdit(QStringLiteral("Name"), name);
}

} // namespace
} // namespace velorin::testing
