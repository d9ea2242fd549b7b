#pragma once

#include "main/awards/dxccsummary.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace velorin {
struct Globals;
}

namespace velorin::awards {

class AwardWindowFrame;
class SummarySheets;

// What the DXCC summary asks of the rest of the program.
struct Form27Services
{
    // A message box (the All Logs choice is empty, the logbook cannot be read).
    std::function<void(const QString &text)> inform;
};

// "DXCC Summary": the entities worked, with a QSL pending, confirmed and
// still needed for one DXCC award, as a small table on the world map.
class Form27 : public QWidget
{
    Q_OBJECT

public:
    Form27(Globals &g, Form27Services services, QWidget *parent = nullptr);
    ~Form27() override;

    void ShowDXCCSummary();
    void Command2_Click(); // Refresh
    void Check1_Click();   // All Logs
    void Check2_Click();   // Deleted

    QComboBox *awardBox() const { return m_combo1; }
    QPushButton *allLogsButton() const { return m_check1; }
    QPushButton *deletedButton() const { return m_check2; }
    QPushButton *refreshButton() const { return m_command2; }
    QLabel *title() const { return m_label7; }
    QLabel *activeLabel() const { return m_label4; }
    QLabel *deletedLabel() const { return m_label5; }
    QLabel *map() const { return m_picture1; }
    SummarySheets &sheets() const { return *m_sheets; }
    const EntityTotals &totals() const { return m_totals; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void place();

    Globals &m_g;
    Form27Services m_s;
    AwardWindowFrame *m_frame = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_picture1 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label5 = nullptr;
    std::unique_ptr<SummarySheets> m_sheets;
    QComboBox *m_combo1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_check1 = nullptr;
    QPushButton *m_check2 = nullptr;
    QPushButton *m_command1 = nullptr;
    WazModes m_modes;
    EntityTotals m_totals;
};

} // namespace velorin::awards
