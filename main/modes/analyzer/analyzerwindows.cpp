#include "main/modes/analyzer/analyzerwindows.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/mainwindow.h"
#include "main/modes/analyzer/analyzerwindow.h"
#include "main/modes/digital/modewindowkind.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/windowconnectors.h"
#include "main/spots/tracker/trackerwindows.h"
#include "tavrixproxy.h"

#include <QMdiArea>
#include <QMessageBox>

namespace velorin::modes::analyzer {

namespace {

SpectrumLinks LinksFor(MDIForm1 &window, radio::RadioControl &radio,
                       const SpectrumServices &services)
{
    SpectrumLinks l;
    radio::RadioControl *r = &radio;
    l.setFrequencyDirect = [r](qint32 f) { r->SetFrequencyDirect(f); };
    l.setSplitFrequencyDirect = [r](qint32 f) { r->SetSplitFrequencyDirect(f); };
    l.checkForDualRx = [r] { return r->CheckForDualRX() != 0; };
    // The set-up keeps the pitch in hertz.
    l.cwPitch = [r] { return qint16(PitchValueOfHertz(r->GetCWPitch())); };
    l.bandPlanMode = [r](qint32 f) { return r->BandPlanMode(f); };
    l.setPassiveCWPitch = [r](qint16 pitch) {
        if (TavrixProxy *rig = r->server())
            rig->SetPassiveCWPitch(pitch);
    };
    l.rigData = [r](qint16 column) { return r->CurrentRigData(column); };
    l.rigCwUsb = [r] { return r->GetRigCWUSB(); };
    l.setBandwidthB = [r](const QString &width) {
        if (TavrixProxy *rig = r->server())
            rig->SetBandwidthB(width);
    };
    l.setRxDual = [r](const QString &state) {
        if (TavrixProxy *rig = r->server())
            rig->SetRxDual(state);
    };
    l.setSplit = [r](const QString &vfo) {
        if (TavrixProxy *rig = r->server())
            rig->SetSplit(vfo);
    };
    l.endSplitFreq = [r] {
        if (TavrixProxy *rig = r->server())
            rig->EndSplitFreq();
    };
    l.functionKey = [r](qint16 code, qint16 shift) {
        return r->HandleFunctionKey(code, shift) == 0;
    };
    l.globalKey = [r](qint16 code, qint16 shift) {
        return r->HandleGlobalKey(code, shift) == 0 || code == 0;
    };
    l.splitKey = [r](qint16 code, qint16 shift) { return r->HandleSplitKey(code, shift) == 0; };
    MDIForm1 *w = &window;
    l.tracker = [w] { return radio::tracker::LoadedTrackerMeters(w->opener()); };
    l.sendSpot = services.sendSpot;
    // Asked from the operator's own popup click; the box names the command.
    l.askYesNo = [w](const QString &question) {
        w->CloseSplash();
        return ShowTitledMessage(w, QMessageBox::Question, QStringLiteral("Who Is Here?"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    l.showHelp = [w] {
        if (const auto topic = HelpTopicFor(QStringLiteral("Form1"), QString()))
            w->showHelpTopic(*topic);
    };
    CheckHooksSet(l);
    return l;
}

} // namespace

void RegisterSpectrumWindow(MDIForm1 &window, Globals &g, radio::RadioControl &radio,
                            SpectrumServices services)
{
    MDIForm1 *w = &window;
    radio::RadioControl *r = &radio;
    // The window keeps its own placement keys ("SpectrumTop", ...).
    const ModeWindowNames names{QStringLiteral("OpenSpectrum"),
                                QStringLiteral("Spectrum Analyzer"),
                                QStringLiteral("1"),
                                QStringLiteral("Form1"),
                                QStringLiteral("Form75"),
                                QString()};
    RegisterModeWindow(window, names, [w, &g, r, services]() -> QWidget * {
        DebugTrace(QStringLiteral("Open spectrum analyzer window"));
        // A maximized window would hide the new one behind it.
        RestoreMaximizedWindows(w->findChild<QMdiArea *>(), w);
        auto *f = new Form1(g, LinksFor(*w, *r, services));
        radio::HoldServers(*f, radio::SharedServer::Tavrix);
        if (TavrixProxy *rig = r->server()) {
            QObject::connect(rig, &TavrixProxy::NewFrequency, f,
                             [f](int frequency) { f->cmnTavrix_NewFrequency(frequency); });
            QObject::connect(rig, &TavrixProxy::NewSplitFrequency, f,
                             [f](int frequency) { f->cmnTavrix_NewSplitFrequency(frequency); });
            QObject::connect(rig, &TavrixProxy::RigChanged, f, [f] { f->cmnTavrix_RigChanged(); });
            QObject::connect(rig, &TavrixProxy::RigMode, f,
                             [f](const QString &mode) { f->cmnTavrix_RigMode(mode); });
        }
        return f;
    });
}

} // namespace velorin::modes::analyzer
