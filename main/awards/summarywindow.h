#pragma once

#include "main/awards/awardsql.h"
#include "main/awards/wazcount.h"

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

// What the DXCC and WAZ summaries share: the title over the world map with
// its count labels and sheets, the award box, Refresh, All Logs and OK, and
// the place both keep.
class SummaryWindow : public QWidget
{
    Q_OBJECT

public:
    ~SummaryWindow() override;

    void Command2_Click(); // Refresh
    void Check1_Click();   // All Logs

    QComboBox *awardBox() const { return m_combo1; }
    QPushButton *allLogsButton() const { return m_check1; }
    QPushButton *refreshButton() const { return m_command2; }
    QPushButton *okButton() const { return m_command1; }
    QLabel *title() const { return m_label7; }
    QLabel *map() const { return m_picture1; }

protected:
    SummaryWindow(Globals &g, const QString &name, const QString &caption, QWidget *parent);

    // Counts and draws the figures again.
    virtual void refresh() = 0;

    // The window `width` twips wide with its title at `titleLeft`, the map
    // at `mapLeft` pixels, the award box with `awards`, Refresh and All Logs.
    void buildControls(int width, int titleLeft, int mapLeft, const QStringList &awards);
    // A button of the bottom row, `left` and `width` in twips.
    QPushButton *rowButton(const char *name, const char *caption, int left, int width = 975);
    // OK at `left` twips, closing the window.
    void addOk(int left);
    // A count label on the map.
    QLabel *mapLabel(const char *name);
    // `label` shows `text`, centred on the map `top` twips down.
    void showCount(QLabel *label, const QString &text, int top);
    // Opens the built window: its frame, placed where the summaries were
    // left, and the first figures.
    void open();
    // The logs counted; the operator is told when All Logs holds none.
    LogScope scope(const std::function<void(const QString &)> &inform) const;
    // The award the box names, whatever its letter case and surrounding
    // blanks. The box is editable: for a text that names none the operator
    // is told and the answer is empty.
    QString chosenAward(const std::function<void(const QString &)> &inform) const;

    void closeEvent(QCloseEvent *event) override;

    Globals &m_g;
    AwardWindowFrame *m_frame = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_picture1 = nullptr;
    QLabel *m_label4 = nullptr;
    std::unique_ptr<SummarySheets> m_sheets;
    QComboBox *m_combo1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_check1 = nullptr;
    QPushButton *m_command1 = nullptr;
    WazModes m_modes;
};

} // namespace velorin::awards
