#pragma once

#include "main/designers/common/designermainwindow.h"

namespace velorin {
class MDIForm1;
} // namespace velorin

namespace velorin::designers {

// The main window as the designers inside it use it.
class MainWindowForDesigners final : public DesignerMainWindow
{
public:
    explicit MainWindowForDesigners(MDIForm1 &window) : m_w(window) {}

    QWidget &window() override;
    int ask(const QString &text, int icon, int buttons) override;
    void restoreMaximizedWindows() override;
    void openReportSettings() override;

private:
    MDIForm1 &m_w;
};

} // namespace velorin::designers
