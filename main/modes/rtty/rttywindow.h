#pragma once

#include "main/modes/digital/modemwindow.h"
#include "main/modes/digital/receivedcalls.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>
#include <memory>

class QKeyEvent;
class QGroupBox;
class QSlider;
class QTextEdit;

namespace velorin::modes {
class MmttyLink;
class ModemFrame;
} // namespace velorin::modes

namespace velorin::modes::rtty {

class PictureBox;
class TuningDisplays;

// What the RTTY window asks of the rest of the program.
using RttyLinks = ModemLinks;

// The RTTY window: a terminal for radio teletype through fldigi, with
// tuning displays, switches, macros and contact logging. One class serves
// the window inside the main window (Form400) and its outside twin
// (Form104).
class Form400 : public ModemWindow
{
    Q_OBJECT
    Q_PROPERTY(bool bUnloadMe MEMBER bUnloadMe)
    Q_PROPERTY(int lMacro MEMBER lMacro)
    Q_PROPERTY(QString sMMTTYPath MEMBER sMMTTYPath)
    Q_PROPERTY(QString sCurrentRTTYMode MEMBER sCurrentRTTYMode)

public:
    Form400(Globals &g, std::unique_ptr<RttyLinks> links, QWidget *parent = nullptr);
    ~Form400() override;

    // Public variables other windows read or set.
    bool bUnloadMe = false;
    QString sMMTTYPath;

    // What the engine link calls.
    void CheckIncomingChar();
    void CheckPTT();
    void CheckSwitches();
    void GetBufferCount();
    void DrawTriangle(int notchHz);

    // Displays.
    void DrawSpectrum();
    void CheckView();
    // Switches.
    void RefreshSwitchButtons();
    void ToggleCommandBarSwitch();
    qint32 switchWord() const { return m_switchWord; }
    // Received text.
    bool IsRxAtBottom() const;
    bool IsCallSign(const QString &word);
    const QStringList &grabList() const { return m_grab.calls(); }
    // Transmit text and macros.
    void SendCharToEngine(QChar c);
    void ApplyMacroActions(const MacroText &text);
    void ExpandMacroKeywords(const QString &stored, std::function<void(ReadyMacro)> ready) override;
    // Contact.
    void LogRttyContact();
    // Settings and command bar.
    void UpdateSettings();
    void applyDisplaySettings() override { UpdateSettings(); }
    void SetProfileCaption(int profile, QAction *control, int parentBar);
    void runCommand(int id, int parentBar = 0);
    bool knowsCommand(int id) const override;
    // The window's key preview; true when it took the key.
    bool Form_KeyDown(QKeyEvent &event);

    MmttyLink &link() const { return *m_link; }
    // The display data (tests give a frame of their own).
    void setFrame(ModemFrame *frame) { m_frame = frame; }
    TuningDisplays &displays() const { return *m_displays; }
    ReceivePane &receivePane() const { return *m_receive; }
    bool xyScope() const { return m_xyScope != 0; }
    qint32 colourWaterfall() const { return m_colourWaterfall; }
    bool logDisplay() const { return m_logDisplay; }
    QString comment() const { return m_comment; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool isCallSignWord(const QString &word) override { return IsCallSign(word); }
    void resizeEvent(QResizeEvent *event) override;

private:
    void routeCommands();
    class LinkServices;
    void buildControls();
    void buildCommandBars();
    void openingSequence();
    void closingSequence(ClosingRoad road) override;
    QString macroFolder() const override { return sMMTTYPath; }
    void closeHost();
    void placeControls();
    void postEngine(int kind, qint32 value);
    void onNotification(int kind, qint32 value);
    void flipSwitch(qint32 bit);
    void transmitClicked();
    void keyForTransmit();
    void fldigiSilent();
    // Receive at once: the transmission is cut off and the radio let go.
    void receiveAtOnce();
    void clearAll();
    void setMacroCaption(int macro, const QString &caption);
    void sendPieces(const MacroText &text);
    void sendMacroText(const MacroText &text) override;
    void sendFileText(const MacroText &text) override;
    void pumpTransmit();
    void transmitCaretToEnd();
    bool typedInTransmit(QKeyEvent &event);
    void typeInTransmit(const QString &typed);
    void receiveMouse(QEvent *event);
    void endPause(bool click);
    void tick1();
    void tick3();
    void updateCommand(QAction *action);

    MmttyLink *m_link = nullptr;
    ModemFrame *m_frame = nullptr;
    std::unique_ptr<TuningDisplays> m_displays;
    GrabList m_grab;

    // State.
    qint32 m_switchWord = 0;
    qint32 m_loadedSwitches = 0; // the stored word, loaded with the looks
    qint32 m_lastTransmitState = 0;
    qint32 m_bufferCount = 0;
    int m_txSentMark = 0;
    qint32 m_xyScope = 0;
    qint32 m_colourWaterfall = 0;
    bool m_logDisplay = false;
    QString m_comment;
    QString m_rememberedFocus;
    Qt::MouseButton m_pauseButton = Qt::NoButton;
    bool m_doubleClicked = false;             // until the release that ends the double click
    QList<QPair<qint32, qint32>> m_heldChars; // code, transmit state
    // What waits to go to the engine: a character, a request for receive
    // one second later (-1), or a wait of one second on the air (-2).
    QList<int> m_transmitQueue;
    QTimer *m_receiveWait = nullptr;
    QTimer *m_airWait = nullptr;

    // Controls.
    QTextEdit *Text = nullptr;
    QTextEdit *Text1 = nullptr;
    PictureBox *Picture1 = nullptr, *Pic2 = nullptr, *Pic1 = nullptr, *Picture2 = nullptr;
    QSlider *Slider1 = nullptr;
    QPushButton *Btn1Tx = nullptr, *Btn1TxOff = nullptr, *Btn1Type = nullptr, *Btn1Rev = nullptr,
                *Btn1HAM = nullptr, *Btn1SQ = nullptr, *Btn1LMS = nullptr, *BTN1BPF = nullptr,
                *Btn1ATC = nullptr, *Btn1NET = nullptr, *Btn1AFC = nullptr, *PushButton5 = nullptr,
                *Btn1CLR = nullptr, *Btn1ClearAll = nullptr, *PushButton2 = nullptr,
                *Btn1PRE = nullptr, *PushButton1 = nullptr, *PushButton3 = nullptr,
                *PushButton4 = nullptr, *PushButton111 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QTimer *Timer3 = nullptr;
};

} // namespace velorin::modes::rtty
