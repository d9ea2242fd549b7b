#pragma once

#include "main/core/hookmembers.h"
#include "main/core/widgets/busypointer.h"
#include "main/spots/spotterdata.h"

#include <QDialog>
#include <QMessageBox>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QSqlQueryModel;
class QStatusBar;
class QTableView;

namespace velorin {
struct Globals;
}
namespace velorin::calldata {
class PellumControl;
}

namespace velorin::spots::manager {

// The callsign control's answer for a spotter; "not found" only when the
// callbook answered so (an unreachable callbook is no answer).
spots::SpotterLocation LocateSpotter(calldata::PellumControl &pellum, const QString &call);

// LocateSpotter once the control has looked the call up.
void LocateSpotterLater(calldata::PellumControl &pellum, const QString &call,
                        spots::SpotterAnswer answer);

// The Spotter Distance dialog: the spotters of `spotterdata`, their update
// through the callsign control, merging another spotter list, deleting all,
// and the two spotter settings.
class Dialog25 : public QDialog
{
    Q_OBJECT

public:
    struct Services
    {
        spots::SpotterLocating locate;
        // Message boxes titled "Velorin"; the button pressed.
        std::function<QMessageBox::StandardButton(const QString &text, QMessageBox::Icon icon,
                                                  QMessageBox::StandardButtons buttons)>
            ask;
        std::function<QString()> chooseMergeFile; // empty: no choice
        std::function<void()> help;
        using Members = MemberList<&Services::locate, &Services::ask, &Services::chooseMergeFile,
                                   &Services::help>;
        using Optional = MemberList<
            // Empty: a message box; tests answer.
            &Services::ask,
            // Empty: a file dialog; tests answer.
            &Services::chooseMergeFile>;
    };

    Dialog25(Globals &g, Services services, QWidget *parent = nullptr);
    ~Dialog25() override;

    void start();
    void redo();
    void cancelRun();
    void deleteAll();
    void merge();
    void applyOrder(int order);
    bool running() const { return m_running; }
    int listOrder() const { return m_order; }
    QSqlQueryModel *list() const { return m_model; }

    void done(int result) override;

signals:
    void runFinished(bool completed);

private:
    void runUpdate(bool redoAll);
    void runOrQueue(bool redoAll);
    void step();
    void stored(const spots::SpotterDatabase::Row &row, const spots::SpotterLocation &where);
    void finishRun(bool completed);
    void showCounts();
    QMessageBox::StandardButton ask(const QString &text, QMessageBox::Icon icon,
                                    QMessageBox::StandardButtons buttons);
    void setButtons(bool start, bool cancel, bool redo);

    Globals &m_g;
    Services m_s;
    std::unique_ptr<spots::SpotterDatabase> m_db;
    QSqlQueryModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QStatusBar *m_status = nullptr;
    QCheckBox *m_lookup = nullptr;
    QCheckBox *m_auto = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_redo = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QPushButton *m_merge = nullptr;
    int m_order = 0;
    // The update run in hand.
    bool m_running = false;
    std::optional<BusyPointer> m_runPointer; // from a run's start to its end or Cancel
    bool m_stop = false;
    bool m_asking = false; // a spotter's answer is out
    quint64 m_run = 0;     // which run an answer belongs to
    bool m_redoRun = false;
    std::optional<bool> m_queuedRun; // Start or Redo after Cancel, redo or not
    QList<spots::SpotterDatabase::Row> m_rows;
    qsizetype m_next = 0;
    qint64 m_total = 0;
    qint64 m_done = 0;
    QList<qint64> m_notFound;
};

} // namespace velorin::spots::manager
