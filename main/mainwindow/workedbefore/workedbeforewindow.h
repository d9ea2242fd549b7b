#pragma once

#include <QString>
#include <QWidget>

#include "main/mainwindow/workedbefore/workedbefore.h"

class QLabel;
class QStandardItemModel;
class QStatusBar;
class QTableView;
class QTimer;

namespace velorin {

struct Globals;

// The Worked Before window: the current log's contacts with the call being
// typed, newest first, marked by the radio's band and mode.
class Form95 : public QWidget
{
    Q_OBJECT
public:
    explicit Form95(Globals &g, QWidget *parent = nullptr);
    ~Form95() override;

    // Shows the call at once.
    void doWB4Sync(const QString &call);
    void RefreshWorkedBefore();

    QString shownCall() const { return m_shown; }
    QString caption() const;
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1_Timer();
    void colourRows();
    QString layoutFile() const;

    Globals &m_g;
    QTableView *m_grid;
    QLabel *m_caption;
    QStandardItemModel *m_model;
    QStatusBar *m_sb1;
    QLabel *m_picture1, *m_picture2;
    QTimer *m_timer;
    QList<WorkedBeforeRow> m_rows;
    QString m_shown;
    QString m_colouredFor;
};

} // namespace velorin
