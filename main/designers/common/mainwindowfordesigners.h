#pragma once

#include "main/designers/common/designermainwindow.h"

namespace velorin {
class CurrentReport;
class MDIForm1;
} // namespace velorin

namespace velorin::designers {

// The main window as the designers inside it use it.
class MainWindowForDesigners final : public DesignerMainWindow
{
public:
    MainWindowForDesigners(MDIForm1 &window, CurrentReport &report) : m_w(window), m_report(report)
    {}

    QWidget &window() override;
    int ask(const QString &text, int icon, int buttons) override;
    void restoreMaximizedWindows() override;
    void openReportSettings(qint16 page) override;

private:
    MDIForm1 &m_w;
    CurrentReport &m_report;
};

} // namespace velorin::designers
