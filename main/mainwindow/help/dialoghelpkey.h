#pragma once

#include <QObject>

namespace velorin {

struct Globals;

// F1 in a modal dialog. The windows inside the main window and beside it
// pass F1 to the program's key handler; a modal dialog keeps its keys, so
// this application-wide filter asks for the dialog's help page instead,
// while the station's help key is F1 ("HelpIsF1"). Shift+F1 stays the
// controls' What's This?.
class DialogHelpKey : public QObject
{
    Q_OBJECT

public:
    explicit DialogHelpKey(const Globals &g, QObject *parent = nullptr);

signals:
    void showHelp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Globals &m_g;
};

} // namespace velorin
