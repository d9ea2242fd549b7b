/*
 * Builds each dialog on the stack, wires it up and runs it through the services' runDialog(). A
 * dialog lives only until its method returns, so hooks and signal connections must be in place
 * before that call. What the operator chose goes to the spot intake or the services, or leaves as
 * a signal for the window.
 */
#include "main/spots/manager/spotmanagerdialogs.h"

#include "main/core/globals.h"
#include "main/core/hookmembers.h"
#include "main/spots/manager/bandfilter.h"
#include "main/spots/manager/folderdialogs.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotterdistancedata.h"
#include "main/spots/spotintake.h"

#include <QPointer>

namespace velorin::spots::manager {

// The window is the QObject parent and deletes this object; the references are kept, not owned,
// and must outlive it.
SpotManagerDialogs::SpotManagerDialogs(Globals &g, QuickFilterState &filter,
                                       SpotManagerServices &services, SidePanelHost &host,
                                       QWidget &window)
    : QObject(&window), m_g(g), m_filter(filter), m_s(services), m_host(host), m_window(window)
{}

void SpotManagerDialogs::OpenBandFilter()
{
    Form68 dialog(m_filter, &m_window);
    m_s.runDialog(dialog);
}

void SpotManagerDialogs::OpenSpotterDistance()
{
    Dialog25::Services s;
    s.locate = [this](const QString &call, spots::SpotterAnswer answer) {
        m_s.locateSpotter(call, std::move(answer));
    };
    s.help = [this] { m_s.spotterHelp(); };
    // Checked once both hooks are filled and before the dialog gets them.
    CheckHooksSet(s);
    Dialog25 dialog(m_g, s, &m_window);
    m_s.runDialog(dialog);
}

void SpotManagerDialogs::openGoToFolder(dxPanelSpots &folders)
{
    Dialog21 dialog(m_g, folders, &m_host, &m_window);
    m_s.runDialog(dialog);
    // Sent however the dialog was closed, so a receiver must not take it as proof of a new folder.
    emit folderGone();
}

void SpotManagerDialogs::openFolderPreferences(const dxPanelSpots &folders)
{
    Dialog22 dialog(m_g, folders, &m_window);
    m_s.runDialog(dialog);
}

void SpotManagerDialogs::openDupeRules(const QString &current)
{
    Form99 dialog(ValidSpotDupeRule(current), &m_window);
    connect(&dialog, &Form99::applied, this, [this](const SpotDupeRule &rule) {
        // The running intake, if there is one, gets the rule itself; the signal then carries its
        // text form for storing.
        if (m_s.intake())
            m_s.intake()->setDupeRule(rule);
        emit dupeRuleApplied(rule.toSetting());
    });
    connect(&dialog, &Form99::reloadAsked, this, &SpotManagerDialogs::spotsReloadAsked);
    m_s.runDialog(dialog);
}

void SpotManagerDialogs::openClusterCommand()
{
    Dialog16::Links links;
    // Read once, as the dialog opens.
    links.telnetConnected = m_g.Cluster->telnetConnected();
    CheckHooksSet(links);
    Dialog16 dialog(links, &m_window);
    connect(&dialog, &Dialog16::telnetSend, this,
            [this](const QString &text) { m_s.telnetSend(text); });
    connect(&dialog, &Dialog16::sendTextToTnc, this,
            [this](const QString &text) { m_s.sendTextToTnc(text); });
    // The answer may come after the dialog has closed and left the stack. The QPointer is null by
    // then, and the late answer is dropped.
    QPointer<Dialog16> open(&dialog);
    m_s.tncInitialized([open](bool ready) {
        if (open)
            open->setTncInitialized(ready);
    });
    m_s.runDialog(dialog);
}

} // namespace velorin::spots::manager
