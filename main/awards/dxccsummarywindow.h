#pragma once

#include "main/awards/dxccsummary.h"
#include "main/awards/summarywindow.h"

#include <memory>

namespace velorin::awards {

// What the DXCC summary asks of the rest of the program.
class Form27Services
{
public:
    virtual ~Form27Services() = default;
    // A message box (the All Logs choice is empty, the logbook cannot be read).
    virtual void inform(const QString &text) = 0;
};

// "DXCC Summary": the entities worked, with a QSL pending, confirmed and
// still needed for one DXCC award, as a small table on the world map.
class Form27 : public SummaryWindow
{
    Q_OBJECT

public:
    Form27(Globals &g, std::unique_ptr<Form27Services> services, QWidget *parent = nullptr);
    ~Form27() override;

    void ShowDXCCSummary();
    void Check2_Click(); // Deleted

    QPushButton *deletedButton() const { return m_check2; }
    QLabel *activeLabel() const { return m_label4; }
    QLabel *deletedLabel() const { return m_label5; }
    SummarySheets &sheets() const { return *m_sheets; }
    const EntityCounts &totals() const { return m_totals; }

protected:
    void refresh() override { ShowDXCCSummary(); }

private:
    void readTotals();

    const std::unique_ptr<Form27Services> m_s;
    QLabel *m_label5 = nullptr;
    QPushButton *m_check2 = nullptr;
    EntityCounts m_totals;
};

} // namespace velorin::awards
