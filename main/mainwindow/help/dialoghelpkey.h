#pragma once

#include <QObject>
#include <functional>

namespace velorin {

// F1 in a modal dialog. The windows inside the main window and beside it
// pass F1 to the program's key handler; a modal dialog keeps its keys, so
// this application-wide filter asks for the dialog's help page instead,
// while `helpIsF1` says F1 is the help key. Shift+F1 stays the controls'
// What's This?.
class DialogHelpKey : public QObject
{
public:
    DialogHelpKey(std::function<bool()> helpIsF1, std::function<void()> showHelp,
                  QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> m_helpIsF1;
    std::function<void()> m_showHelp;
};

} // namespace velorin
