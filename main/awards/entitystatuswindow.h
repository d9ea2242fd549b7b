#pragma once

#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/windowhelpers.h"

#include "main/awards/awardcontacts.h"
#include "main/awards/entitystatus.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTableView;
class QTimer;

namespace velorin {
struct Globals;
}
namespace velorin::canvas {
class Pic;
}

namespace velorin::awards {

class AwardWindowFrame;

// The entity list of the Entity Status window: one row per prefix of table
// `prefixes` (deleted entities too), by entity name or by prefix.
class EntityListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Row
    {
        QString country;
        QString prefix;
        int dxcc = 0;
    };

    explicit EntityListModel(QObject *parent = nullptr);
    // order 1 by entity name, 2 by prefix; false when the table cannot be read.
    bool load(const QString &bandPlanPath, int order);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const Row &row(int r) const { return m_rows.at(r); }
    // First row, in list order, with that name, entity or first letter
    // (letter case ignored); -1 for none.
    int findCountry(const QString &country) const;
    int findDxcc(int dxcc) const;
    int findInitial(QChar letter, bool byPrefix) const;

private:
    QList<Row> m_rows;
};

// What the Entity Status window asks of the rest of the program.
class Form49Services
{
public:
    virtual ~Form49Services() = default;
    // The callsign control's quick look-ups: the entity number of a call
    // (by its prefix, or the full quick look-up) and the entity's name.
    virtual int quickPrefixDxcc(const QString &call) = 0;
    virtual QString quickPrefixCountry(const QString &call) = 0;
    virtual int quickDxcc(const QString &call) = 0;
    virtual QString countryFromDxcc(int dxcc) = 0;
    virtual void clearQuickCheck() = 0;
    // Key down through the split and function keys: true when handled
    // (the key is dropped); key up to the shared key handler.
    virtual bool handleKeyDown(const QKeyEvent &key) = 0;
    virtual void handleKeyUp(const QKeyEvent &key) = 0;
    // Opens the log window on the contacts behind a chart cell.
    virtual void showContacts(const AwardContactsRequest &request) = 0;
    // The All Logs choice is empty.
    virtual void inform(const QString &text) = 0;
};

// "DXCC Entity Status": for one DXCC entity, in which award categories and
// on which bands it is worked, has a QSL sent or is confirmed; it follows
// the focus call sign.
class Form49 : public QWidget, public ToolDispatch, private WindowKeys
{
    Q_OBJECT

public:
    Form49(Globals &g, std::unique_ptr<Form49Services> services, QWidget *parent = nullptr);
    ~Form49() override;

    // The window's operations and events.
    void ShowEntityByNumber(int dxcc);
    void SelectEntityRow(int dxcc);
    void ShowEntityStatus(int dxcc);
    void DrawStatusChart();
    void ScaleCompactChart();
    void ShowCompactEntity();
    void MarkSpotBandAward();
    void Form_Activate();
    void Timer1_Timer();
    // The log grid moved to another contact: the status follows the focus
    // call even when it is the one shown.
    void logRowMoved();
    void ToolClick(const QString &tool);
    bool knowsTool(const QString &name) const override;
    void CallBoxEntered(const QString &text);
    void HeaderClick(int column);
    void ChartClick(int x, int y);
    void Form_QueryUnload();

    // State the tests look at.
    bool compactView() const { return m_compact; }
    bool layoutPending() const { return m_layoutPending; }
    int layoutCount() const { return m_layouts; }
    const ChartMetrics &metrics() const { return m_metrics; }
    int currentEntity() const { return m_currentEntity; }
    const EntityStatusResult &status() const { return m_status; }
    bool autoFollow() const { return m_autoFollow; }
    // The outer width and height the layout gave the window, in twips.
    int layoutWidthTwips() const { return m_widthTwips; }
    int layoutHeightTwips() const { return m_heightTwips; }
    // A chart click's request waits its second on this timer.
    QTimer *clickTimer() const { return m_clickTimer; }

    canvas::Pic *pic() const { return m_pic; }
    QTableView *entityList() const { return m_grid; }
    EntityListModel *entityModel() const { return m_model; }
    QLineEdit *callBox() const { return m_text; }
    QMenuBar *menuBar() const { return m_bar; }
    QMenu *rightMenu() const { return m_rightMouse; }
    QAction *tool(const QString &name) const;
    QTimer *timer() const { return m_timer; }
    QWidget *legend() const { return m_legend; }
    QWidget *qrpSwatch() const { return m_shape4; }

    QSize sizeHint() const override { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Every key in the window, the chart's too, before its controls.
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void listRowChanged(int row);
    void viewChanged();
    void followStep(bool rowMoved);
    void setCaption(const QString &caption);
    void setSwatch(CellStatus status);
    void moveToRow(int row);
    // The entity list read again, on the entity it stood on.
    void reloadEntityList();
    void loadEntityList();
    int currentRow() const;
    bool isActive() const;
    LogScope scope();
    QWidget *host() const;

    Globals &m_g;
    const std::unique_ptr<Form49Services> m_s;
    AwardWindowFrame *m_frame = nullptr;
    AwardModeGroups m_modes;
    EntityListModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    canvas::Pic *m_pic = nullptr;
    QWidget *m_legend = nullptr;
    QWidget *m_shape4 = nullptr;
    QList<QWidget *> m_fullOnly;
    QWidget *m_shadowRight = nullptr, *m_shadowBottom = nullptr;
    QLabel *m_label6 = nullptr;
    QMenuBar *m_bar = nullptr;
    QMenu *m_rightMouse = nullptr;
    QLineEdit *m_text = nullptr;
    QTimer *m_timer = nullptr;
    QTimer *m_clickTimer = nullptr;
    AwardContactsRequest m_pendingClick;

    bool m_compact = false;
    bool m_layoutBusy = false;
    bool m_layoutPending = false;
    bool m_autoFollow = true;
    bool m_skipFocusSelect = false;
    bool m_loading = true;
    // The window moves the list itself: the list is redrawn, but the move
    // selects nothing (the row change would make the prefix the focus call).
    bool m_quietMove = false;
    int m_listOrder = 1;
    QString m_lastCall;
    QString m_lastMode;
    ChartMetrics m_metrics;
    int m_currentEntity = 0;
    EntityStatusResult m_status;
    int m_layouts = 0;
    int m_widthTwips = 0;
    int m_heightTwips = 0;
    QSize m_content;
    QSize m_laidOut;
};

} // namespace velorin::awards
