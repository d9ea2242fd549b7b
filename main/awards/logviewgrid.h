#pragma once

#include "main/awards/awardgrid.h"

namespace velorin::awards {

class LogViewModel;

// The log view grid (TDBGrid2): header clicks alternate each column's
// order, a letter or digit jumps to the first call starting with it, a
// double-click puts the row's contact into its awards.
class LogViewGrid : public AwardGrid
{
    Q_OBJECT
public:
    explicit LogViewGrid(QWidget *parent = nullptr);

    void setLogViewModel(LogViewModel *model);
    LogViewModel *logViewModel() const { return m_model; }

signals:
    void rowDoubleClicked(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void headerClicked(int column);

    LogViewModel *m_model = nullptr;
};

} // namespace velorin::awards
