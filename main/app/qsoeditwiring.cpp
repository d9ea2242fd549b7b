/*
 * Opens QSO Edit and supplies what it needs from the program: the live log window, call facts, and
 * the entity and GO list pickers. The log window and its callsign control are looked up at each
 * request, while the facts built from a control are kept until another control takes its place.
 */
#include "main/app/qsoeditwiring.h"

#include "main/app/stationservices.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/globals.h"
#include "main/logbook/export/grids/golistpicker.h"
#include "main/logbook/export/grids/prefixgrid.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/logwindow/logwindowservices.h"
#include "main/mainwindow/mainwindow.h"

#include <QApplication>
#include <QPointer>

namespace velorin {

namespace {

// QSO Edit over the log window in use, with the callsign control's getters.
class StationQsoEditServices final : public QsoEditServices
{
public:
    StationQsoEditServices(MDIForm1 &window, StationServices &s, Globals &g)
        : m_w(window), m_s(s), m_g(g)
    {}

    Form23 *logWindow() override { return LiveLogWindow(m_w); }
    // The log window's own callsign control, as its look-ups use: a Stop
    // in another window leaves it going.
    const CallFacts &facts() override
    {
        Form23 *log = logWindow();
        // The shared control stands in when there is no log window or it has no control of its
        // own.
        calldata::PellumControl *own = log ? log->services().pellum() : nullptr;
        calldata::PellumControl *pellum = own ? own : m_s.Pellum;
        // The guarded pointer turns null when its control is deleted, so a new control at the same
        // address is not taken for the old one. With no control at all, the facts are reset to
        // empty ones on each call. The returned reference stays valid, but its contents change
        // when the control does.
        if (!m_factsOf || m_factsOf != pellum) {
            m_factsOf = pellum;
            m_facts = pellum ? PellumCallFacts(*pellum) : CallFacts();
        }
        return m_facts;
    }
    std::pair<qint16, QString> pickEntity(const QString &wpx) override
    {
        Form66 grid(m_g.BandPlanDb, wpx, QApplication::activeWindow());
        // The grid's question whether an editor is loaded is answered yes, as the editor is what
        // opens it here.
        grid.editorLoaded = [] { return true; };
        grid.exec();
        return {grid.iNewDXCC, grid.sNewCountry};
    }
    QString goListManager(const QString &call) override
    {
        // The GO list is dereferenced directly, so it must be set in the services before QSO Edit
        // asks for a manager.
        return PickGoListManager(*m_s.goList, call, QApplication::activeWindow());
    }

private:
    MDIForm1 &m_w;
    StationServices &m_s;
    Globals &m_g;
    QPointer<calldata::PellumControl> m_factsOf;
    CallFacts m_facts;
};

} // namespace

bool OpenQsoEditWindow(MDIForm1 &window, StationServices &s, Globals &g)
{
    return OpenQsoEdit(g, std::make_unique<StationQsoEditServices>(window, s, g), nullptr);
}

} // namespace velorin
