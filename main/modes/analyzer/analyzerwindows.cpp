/*
 * Connects the spectrum window to the running program. RegisterSpectrumWindow gives the main
 * window a factory, which builds a Form1 with its own RadioSpectrumLinks and connects the radio
 * server's signals to it. Requests from the window go out through the links to the radio control,
 * its server or the main window, while frequency, mode and rig news comes back through the
 * signals. The links keep plain references, so the main window and the radio control must outlive
 * the windows made here.
 */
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

// The spectrum window's links in the program: the radio control, its server
// and the main window.
class RadioSpectrumLinks final : public SpectrumLinks
{
public:
    RadioSpectrumLinks(MDIForm1 &window, radio::RadioControl &radio) : m_w(window), m_r(radio) {}

    void setFrequencyDirect(qint32 f) override { m_r.SetFrequencyDirect(f); }
    void setSplitFrequencyDirect(qint32 f) override { m_r.SetSplitFrequencyDirect(f); }
    bool checkForDualRx() override { return m_r.CheckForDualRX() != 0; }
    // The radio's reported pitch; until it reports one, the set-up's (kept
    // in hertz).
    qint16 cwPitch() override
    {
        // The set-up's hertz go through PitchValueOfHertz so that both sources answer in the same
        // unit: 600 Hz becomes 100. value_or computes its argument even when the radio has
        // reported a pitch, so GetCWPitch runs on each call.
        return m_r.iCWPitch.value_or(qint16(PitchValueOfHertz(m_r.GetCWPitch())));
    }
    QString bandPlanMode(qint32 f) override { return m_r.BandPlanMode(f); }
    void setPassiveCWPitch(qint16 pitch) override
    {
        // The server is looked up for each command and not kept, so a command given while there is
        // none is dropped without a message.
        if (TavrixProxy *rig = m_r.server())
            rig->SetPassiveCWPitch(pitch);
    }
    QString rigData(qint16 column) override { return m_r.CurrentRigData(column); }
    QString rigCwUsb() override { return m_r.GetRigCWUSB(); }
    void setBandwidthB(const QString &width) override
    {
        if (TavrixProxy *rig = m_r.server())
            rig->SetBandwidthB(width);
    }
    void setRxDual(const QString &state) override
    {
        if (TavrixProxy *rig = m_r.server())
            rig->SetRxDual(state);
    }
    void setSplit(const QString &vfo) override
    {
        if (TavrixProxy *rig = m_r.server())
            rig->SetSplit(vfo);
    }
    void endSplitFreq() override
    {
        if (TavrixProxy *rig = m_r.server())
            rig->EndSplitFreq();
    }
    bool functionKey(qint16 code, qint16 shift) override
    {
        // The radio control's key handlers return 0 for a key they took; the comparison turns that
        // into the interface's true.
        return m_r.HandleFunctionKey(code, shift) == 0;
    }
    bool globalKey(qint16 code, qint16 shift) override
    {
        // Code 0 also counts as taken. The handler stands first in the condition, so it still runs
        // for that code.
        return m_r.HandleGlobalKey(code, shift) == 0 || code == 0;
    }
    bool splitKey(qint16 code, qint16 shift) override
    {
        return m_r.HandleSplitKey(code, shift) == 0;
    }
    spots::DXTrackerMeters *tracker() override
    {
        return radio::tracker::LoadedTrackerMeters(m_w.opener());
    }
    void sendSpot() override { m_r.sendOwnSpot(); }
    // Asked from the operator's own popup click; the box names the command.
    bool askYesNo(const QString &question) override
    {
        // Done before the question, because the next call does not return until the box is
        // answered. Any answer but Yes counts as no.
        m_w.CloseSplash();
        return ShowTitledMessage(&m_w, QMessageBox::Question, QStringLiteral("Who Is Here?"),
                                 question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    void showHelp() override
    {
        if (const auto topic = HelpTopicFor(QStringLiteral("Form1"), QString()))
            m_w.showHelpTopic(*topic);
    }

private:
    MDIForm1 &m_w;
    radio::RadioControl &m_r;
};

} // namespace

void RegisterSpectrumWindow(MDIForm1 &window, Globals &g, radio::RadioControl &radio)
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
    // The factory runs after this function has returned, so it holds copies of the two pointers; g
    // stays a reference to the caller's Globals, which must live as long as the registration.
    RegisterModeWindow(window, names, [w, &g, r]() -> QWidget * {
        DebugTrace(QStringLiteral("Open spectrum analyzer window"));
        // A maximized window would hide the new one behind it.
        RestoreMaximizedWindows(w->findChild<QMdiArea *>(), w);
        // The window takes over its links through the unique_ptr, so each window has its own. It
        // gets no parent here; the caller receives it as a plain QWidget pointer.
        auto *f = new Form1(g, std::make_unique<RadioSpectrumLinks>(*w, *r));
        QObject::connect(w, &MDIForm1::minimizedChanged, f, &Form1::frameMinimized);
        radio::HoldServers(*f, radio::SharedServer::Tavrix);
        // Without a server at this moment the window still opens, but without these four
        // connections.
        if (TavrixProxy *rig = r->server()) {
            // Passing f as the context object makes Qt drop the connection when the window is
            // destroyed, so the lambda's plain pointer is not used after that.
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
