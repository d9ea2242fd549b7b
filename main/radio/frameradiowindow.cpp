/*
 * Lets radio code work in the main window through the RadioWindow interface without knowing
 * MDIForm1. Calls are passed straight on to the window's status panes, tick, hooks, window opener
 * or message functions, and the adapter keeps nothing but a reference to that window. What it
 * reports is therefore the window's state at the moment of the call.
 */
#include "main/radio/frameradiowindow.h"

#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"

#include <QLabel>

namespace velorin {

namespace {

class FrameRadioWindow final : public radio::RadioWindow
{
public:
    explicit FrameRadioWindow(MDIForm1 &w) : m_w(w) {}

    QMainWindow &frame() override { return m_w; }
    bool activated() const override { return m_w.firstActivationDone(); }
    void notice(const QString &text, int icon) override
    {
        // noticeBox may be unset; the notice is then dropped without a trace.
        if (m_w.noticeBox)
            m_w.noticeBox(text, icon);
    }
    void closeSplash() override { m_w.CloseSplash(); }
    QString activeFormName() const override { return m_w.activeFormName(); }
    void openWindow(const QString &name) override { m_w.opener().open(name); }
    void openInside(const QString &name) override { m_w.opener().openInside(name); }
    void stationSettings(const QString &page) override
    {
        // Optional like noticeBox: without the hook the request does nothing.
        if (m_w.hooks.stationSettings)
            m_w.hooks.stationSettings(page);
    }
    QList<QAction *> commands(int id) override { return m_w.commandBars().actions(id); }

    void sendStoredMessage(qint32 message) override { m_w.SendStoredMessage(message); }
    void sendStoredMessageF1(qint16 shift) override { m_w.SendStoredMessageF1(shift); }
    void playVoiceMessage(qint32 message) override { m_w.playVoiceMessage(message); }
    void stopVoiceMessage() override { m_w.stopVoiceMessage(); }

    // The speech and radio hooks are dereferenced untested, so they have to be set before radio
    // code speaks or reports a silent rig.
    WindowSpeech &speech() override { return *m_w.hooks.speech; }
    void speakQueued(const QString &text) override { m_w.hooks.speech->speakQueued(text); }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        m_w.hooks.speech->speakDialog(text, escapeToClose, okToAccept);
    }
    void speakTime() override { m_w.hooks.speech->speakTime(); }
    void rigNotResponding() override { m_w.hooks.radio->rigNotResponding(); }

    void radioPaneOff(const QString &text) override
    {
        m_w.statusPanes().setPaneText(MainStatusBar::Radio, text);
        m_w.statusPanes().setPanePicture(MainStatusBar::Radio, PanePicture::Off);
    }
    void radioPaneTip(const QString &tip) override
    {
        // The label can be null, so the tip is set only when the pane exists.
        if (QLabel *pane = m_w.statusPanes().pane(MainStatusBar::Radio))
            pane->setToolTip(tip);
    }
    void restartFrequencyPane() override
    {
        m_w.statusPanes().restartPane(MainStatusBar::Frequency);
    }

    radio::RadioTickFlags tickFlags() override
    {
        // The flags are filled by position: their order here has to follow the member order of
        // RadioTickFlags.
        MainTick::State &s = m_w.tick().s;
        return {s.bRadioIniting,  s.bRigFault, s.lRigRetryAt,
                s.vRigRetryCount, s.bRigOK,    s.bRigOKPending};
    }
    qint64 tickSeconds() const override { return m_w.tick().clock().monotonicSeconds(); }
    void tickSoon() override { m_w.tickSoon(); }

private:
    // Not owned; the window has to outlive the adapter made by RadioWindowOf.
    MDIForm1 &m_w;
};

} // namespace

std::unique_ptr<radio::RadioWindow> RadioWindowOf(MDIForm1 &window)
{
    return std::make_unique<FrameRadioWindow>(window);
}

} // namespace velorin
