#pragma once

#include "main/awards/wazcount.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace velorin {
struct Globals;
}
namespace velorin::canvas {
class Pic;
}

namespace velorin::awards {

class AwardWindowFrame;
class SummarySheets;

// What the WAZ summary asks of the rest of the program.
struct Form90Services
{
    // The keys every window passes on: key down, key up.
    std::function<void(const QKeyEvent &key)> handleFunctionKey;
    std::function<void(const QKeyEvent &key)> handleGlobalKey;
    // A message box (the All Logs choice is empty, the log cannot be read).
    std::function<void(const QString &text)> inform;
};

// "WAZ Summary": the CQ zones worked, with a QSL pending, confirmed and
// still needed, for one category and the current log or All Logs, as a
// small table on the world map.
class Form90 : public QWidget
{
    Q_OBJECT

public:
    Form90(Globals &g, Form90Services services, QWidget *parent = nullptr);
    ~Form90() override;

    static constexpr int iActiveZones = 40;

    void RefreshWazSummary();
    void Command2_Click(); // Refresh
    void Check1_Click();   // All Logs
    void Form_Activate();

    QComboBox *awardBox() const { return m_combo1; }
    QPushButton *allLogsButton() const { return m_check1; }
    QPushButton *refreshButton() const { return m_command2; }
    QPushButton *okButton() const { return m_command1; }
    canvas::Pic *pic(int number) const;
    QLabel *title() const { return m_label7; }
    QLabel *zonesLabel() const { return m_label4; }
    QLabel *map() const { return m_picture1; }
    // The numbers drawn last, by row (2 worked, 3 pending, 4 confirmed, 5
    // needed) and column (2 ...): tests read them here.
    QString cellText(int row, int column) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void place();

    Globals &m_g;
    Form90Services m_s;
    AwardWindowFrame *m_frame = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_picture1 = nullptr;
    QLabel *m_label4 = nullptr;
    std::unique_ptr<SummarySheets> m_sheets;
    QLabel *m_label6 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_check1 = nullptr;
    QPushButton *m_command1 = nullptr;
    WazModes m_modes;
};

} // namespace velorin::awards
