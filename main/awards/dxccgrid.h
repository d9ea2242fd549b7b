#pragma once

#include "main/awards/awardcontacts.h"
#include "main/awards/entitystats.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;

namespace velorin {
struct Globals;
}
namespace velorin::printing {
class PreviewPane;
class PrintSurface;
} // namespace velorin::printing

namespace velorin::awards {

class AwardWindowFrame;

// The rows of the DXCC entity status grid: "Prefix", "Entity Name", "DXCC",
// "Worked", "Pending", "Confirmed", with the cell tips of each column.
class EntityStatsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EntityStatsModel(QObject *parent = nullptr);
    void setRows(const QList<EntityStatsRow> &rows);
    const QList<EntityStatsRow> &rows() const { return m_rows; }
    void setTips(bool on) { m_tips = on; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<EntityStatsRow> m_rows;
    bool m_tips = true;
};

// What the grid window asks of the rest of the program.
class Form54Services
{
public:
    virtual ~Form54Services() = default;
    // All contacts of an entity ("All" in the calls list).
    virtual void showContacts(const AwardContactsRequest &request) = 0;
    // One call's contacts on the band and in the mode group of `filter`
    // ("band,modegroup"): the call becomes the focus call, the log window opens.
    virtual void showCall(const QString &call, const QString &filter) = 0;
    // The Entity Editor at a prefix (modal).
    virtual void editEntity(const QString &prefix) = 0;
    // The All Logs choice is empty; a rebuild or a list failed.
    virtual void inform(const QString &text) = 0;
};

// "DXCC Entity Status Grid": every entity with its worked, pending and
// confirmed contacts for a band, a mode group and a log scope, filtered,
// sorted, printed; the calls behind a count go to the log window.
class Form54 : public QWidget
{
    Q_OBJECT

public:
    Form54(Globals &g, std::unique_ptr<Form54Services> services, QWidget *parent = nullptr);
    ~Form54() override;

    // The main window's print commands.
    Q_INVOKABLE void Printme54();
    Q_INVOKABLE void Printsetup();

    void Form_Activate();
    void Timer1_Timer();
    void RebuildEntityStats(); // runs off the window thread; rebuilt() when done
    bool rebuilding() const { return m_watcher.isRunning(); }
    void HeaderClick(int column);
    void CellButton(int column);
    void List1_Click(int row);
    void EditEntity();
    void Check1_Click();   // Deleted
    void Check2_Click();   // All Logs
    void Command2_Click(); // Refresh

    QTableView *grid() const { return m_grid; }
    EntityStatsModel *model() const { return m_model; }
    QListWidget *callsList() const { return m_list; }
    QComboBox *bandBox() const { return m_combo1; }
    QComboBox *statusBox() const { return m_combo2; }
    QComboBox *modeBox() const { return m_combo3; }
    QCheckBox *deletedBox() const { return m_check1; }
    QCheckBox *allLogsBox() const { return m_check2; }
    QStatusBar *statusBar() const { return m_status; }
    QString panel(int number) const;
    QMenu *rightMenu() const { return m_rightMouse; }
    bool direction(int column) const { return m_direction[size_t(column)]; }
    printing::PreviewPane *printout() const { return m_printout; }

signals:
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void showRows(bool loadForm, const QString &order);
    void rebuildDone();
    LogScope scope(bool tell);
    int currentDxcc() const;

    Globals &m_g;
    const std::unique_ptr<Form54Services> m_s;
    AwardWindowFrame *m_frame = nullptr;
    WazModes m_modes;
    EntityListForm m_list_form = EntityListForm::Loaded;
    EntityStatsModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QComboBox *m_combo3 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QPushButton *m_command2 = nullptr;
    QProgressBar *m_bar = nullptr;
    QStatusBar *m_status = nullptr;
    QList<QLabel *> m_panels;
    QTimer *m_timer = nullptr;
    QMenu *m_rightMouse = nullptr;
    printing::PrintSurface *m_printSettings = nullptr;
    printing::PreviewPane *m_printout = nullptr;
    // A rebuild's totals with the Band and Mode texts they were counted for:
    // the boxes may change while it runs.
    struct CountedStats
    {
        std::optional<EntityStatsTotals> totals;
        QString band, mode;
    };
    QFutureWatcher<CountedStats> m_watcher;
    QString m_rebuildError;
    bool m_rebuildAgain = false;
    bool m_loading = true;
    bool m_firstCount = false;
    std::array<bool, 6> m_direction{false, true, true, true, true, true};
    // The calls list's request: entity, kind and its calls.
    int m_callsDxcc = 0;
    int m_callsKind = 1;
    QStringList m_calls;
};

} // namespace velorin::awards
