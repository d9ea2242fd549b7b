#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "main/mainwindow/commands/commandstate.h"

class QAction;
class QMenu;

namespace velorin {

struct Globals;
class CommandBars;

// Keeps the bars' controls in step with the program: on the main tick and
// before a menu opens. The radio server is asked about slice B once per
// refresh.
class CommandStateRefresh : public QObject
{
    Q_OBJECT

public:
    CommandStateRefresh(Globals &g, CommandBars &bars, QObject *parent = nullptr);

    std::function<std::optional<bool>()> usingSliceB;
    std::function<QString()> playerState;
    std::function<bool()> ptt;
    std::function<bool()> voipLineUp;
    std::function<bool()> dxAtlasReady;
    std::function<QString()> activeForm;
    std::function<QString()> activeCaption;
    std::function<bool()> iconsToArrange;
    std::function<bool()> subWindowsShown;

    // Refreshes every control of the bars, or those of one menu.
    void refresh();
    void refreshMenu(QMenu *menu);
    // How often the server was asked (one per refresh).
    int sliceBQuestions() const { return m_questions; }

private:
    CommandStateInputs inputs();
    void apply(QAction *action, const CommandStateInputs &in);

    Globals &m_g;
    CommandBars &m_bars;
    int m_questions = 0;
};

} // namespace velorin
