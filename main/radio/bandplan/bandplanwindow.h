#pragma once

#include <QWidget>
#include <functional>

class QPushButton;
class QTableView;
class QSqlTableModel;

namespace velorin {
struct Globals;
}

namespace velorin::radio::bandplan {

// The kHz a band-plan row gives Tune: the upper edge in the "High Freq"
// column, the lower edge in any other; 0 for an empty edge.
qint32 TuneEdgeKhz(const QVariant &lower, const QVariant &upper, int column);

// The first fault of a row as OK reports it, empty when the row is whole.
QString BandPlanRowFault(const QVariant &lower, const QVariant &upper, const QVariant &mode,
                         const QVariant &rig);

// The Ham Band Plan window: edits table BandDetails. Every grid edit, a
// new line and a delete are in the table at once, whichever way the window
// closes; OK only checks the rows and closes when each is whole.
class BandPlanWindow : public QWidget
{
    Q_OBJECT

public:
    BandPlanWindow(Globals &g, const QString &databasePath, QWidget *parent = nullptr);
    ~BandPlanWindow() override;

    // Message boxes (title "Velorin"); answers the button pressed.
    std::function<int(const QString &text, int icon, int buttons)> messageBox;
    QTableView *TDBGrid1 = nullptr;
    QSqlTableModel *Data1 = nullptr;
    QPushButton *Command1 = nullptr; // Tune
    QPushButton *Command2 = nullptr; // OK
    QPushButton *Command3 = nullptr; // Esc
    QPushButton *Command4 = nullptr; // Delete
    QPushButton *Command5 = nullptr; // New
    qint32 lTuneFrequency = 0;
    bool isOpen() const { return m_open; }

    void tune();
    bool ok();
    void cancel();
    void deleteRow();
    void newRow();

private:
    void currentCellChanged();
    int ask(const QString &text, int icon, int buttons);
    // OK's checks; false (the row at fault current, its message shown)
    // when a row is not whole.
    bool check();
    // Reads the plan again, every row of it: OK walks them all.
    void reselect();
    // An edit is in the table: every copy of the plan is told.
    void stored();

    Globals &m_g;
    QString m_connection;
    bool m_open = false;
};

} // namespace velorin::radio::bandplan
