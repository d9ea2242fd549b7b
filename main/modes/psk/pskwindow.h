#pragma once

#include "main/modes/digital/modemwindow.h"
#include "main/modes/digital/receivedcalls.h"
#include "main/modes/psk/psklogic.h"

#include <QImage>
#include <QWidget>

class QScrollBar;
class QProgressBar;
class QTextEdit;

namespace velorin::modes::psk {

class MmvariEngine;

// What the PSK window asks of the rest of the program: the same services
// as the RTTY window's; `handOver` gives the station to the RTTY window.
using PskLinks = ModemLinks;

// The PSK window: a keyboard terminal for PSK through fldigi, with modem
// controls, macros and contact logging. One class serves the window inside
// the main window (Form401) and its outside twin (Form402).
class Form401 : public ModemWindow
{
    Q_OBJECT
    Q_PROPERTY(bool bMMVARIExit MEMBER bMMVARIExit)
    Q_PROPERTY(int lMacro MEMBER lMacro)
    Q_PROPERTY(QString sVARIPath MEMBER sVARIPath)
    Q_PROPERTY(QString sCurrentRTTYMode MEMBER sCurrentRTTYMode)
    Q_PROPERTY(int lMMVARIDeviceIn MEMBER lMMVARIDeviceIn)
    Q_PROPERTY(int lMMVARIDeviceOut MEMBER lMMVARIDeviceOut)
    Q_PROPERTY(QString sMMVARIDeviceIn MEMBER sMMVARIDeviceIn)
    Q_PROPERTY(QString sMMVARIDeviceOut MEMBER sMMVARIDeviceOut)
    Q_PROPERTY(int lMMVARIUOS MEMBER lMMVARIUOS)
    Q_PROPERTY(int lMMVARIDiddle MEMBER lMMVARIDiddle)

public:
    using SoundDevices = std::function<QList<SoundDevice>(bool input)>;
    // `devices`: the sound devices offered (the system's unless given).
    Form401(Globals &g, std::unique_ptr<PskLinks> links, SoundDevices devices = {},
            QWidget *parent = nullptr);
    ~Form401() override;

    // Public variables other windows read or set.
    bool bMMVARIExit = false;
    QString sVARIPath;
    int lMMVARIDeviceIn = 0, lMMVARIDeviceOut = 0;
    QString sMMVARIDeviceIn, sMMVARIDeviceOut;
    int lMMVARIUOS = 1, lMMVARIDiddle = 1;

    SoundDevices soundDevices;

    MmvariEngine &engine() const { return *m_engine; }

    // Modem controls.
    void ToggleTransmit();
    // The transmitter off at once: by TX OFF, or by a macro's "<%TXOFF>",
    // which clicked nothing and traces no click.
    enum class TransmitOffRoad { Button, Macro };
    void transmitOff(TransmitOffRoad road = TransmitOffRoad::Button);
    // The CW identification: `text`, else the station's call.
    void sendCwId(const QString &text = {});
    int GetViewIndex() const { return ViewIndexOf(m_view.displayType, m_view.signal); }
    void RefreshViewButtons();
    // One frame of the view from the sound capture (the poll timer's).
    void drawView();
    void chooseMode();
    void chooseSpeed();
    void setView(int index);
    // Engine events.
    void onTransmitState(int state);
    void onSpeed(int channel, double baud);
    void onMode(const QString &mode);
    void onTransmitCarrier(int hertz);
    void onReceiveCarrier(int channel, int hertz);
    void onNet(bool on);
    void onCharacter(int channel, const QString &text);
    // Received text.
    bool CheckCallSignWord(const QString &word);
    const QStringList &heardCalls() const { return m_heard.calls(); }
    // Transmit text and macros.
    void SendTransmitText(const QString &text);
    void ApplyMacroControls(const MacroText &text);
    void ExpandMacroKeywords(const QString &stored, std::function<void(ReadyMacro)> ready) override;
    void clearTransmit();
    void clearAll();
    void FindSoundDevices();
    // Contact.
    void LogPskContact();
    QString comment() const { return sQsoComment; }
    // Commands of the bars, and the settings dialog with its apply.
    void runCommand(int id);
    void mmvariSettings();
    // A click on the view at an audio frequency: the view's pop-up menu.
    void viewClicked(int hertz, const QPoint &globalPos);
    QMenu *viewMenu() const { return mnuPopup; }
    // The window's key preview; true when it took the key.
    bool Form_KeyDown(QKeyEvent &event);

public:
    void applyDisplaySettings() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool isCallSignWord(const QString &word) override { return CheckCallSignWord(word); }

private:
    void routeCommands();
    // A received character or backspace, as the pane shows it.
    void showCharacter(const QString &text, bool transmitting);
    class WindowMacroActions;
    void buildControls();
    void buildCommandBars();
    void openingSequence();
    void closingSequence(ClosingRoad road) override;
    QString macroFolder() const override { return sVARIPath; }
    void SaveSettingsVARI();
    void ApplySettingsVARI();
    void placeControls();
    void fillModes(const QStringList &fldigiModems);
    void RxBackspace();
    void ShowReceivedCharacter(const QString &text, bool transmitting);
    void receiveMouse(QEvent *event);
    void endPause();
    bool typedInTransmit(QKeyEvent &event);
    void typeInTransmit(const QString &typed);
    void startTransmitting();
    void sendMacroText(const MacroText &text) override;
    void sendFileText(const MacroText &text) override;
    void receiveAfterText();
    void fldigiSilent();
    void showWaiting();
    void lookUp();

    MmvariEngine *m_engine = nullptr;
    GrabList m_heard;
    ViewSetting m_view;
    int m_filter = 0;
    int lClickFrequency = 0;
    int m_txState = 0;
    int iTransmitting = 0;
    QList<QPair<QString, bool>> m_held; // characters while paused, transmitting
    QString sQsoComment;
    bool m_placed = false;
    bool m_receiveAfterText = false; // "\\" of a macro, sent after its text
    bool m_transmitAsked = false;    // fldigi was asked to transmit and did not say yet
    bool m_engineStartAsked = false; // fldigi was asked to start in this opening
    int m_waiting = 0;               // characters fldigi keeps for the next transmission

    QMenu *mnuPopup = nullptr;
    QTextEdit *RXWindow = nullptr, *TXWindow = nullptr;
    QComboBox *CBMode = nullptr, *CBSpeed = nullptr, *CBRX = nullptr, *CBTX = nullptr;
    QPushButton *BtnAFC = nullptr, *BtnNET = nullptr, *BtnTX1 = nullptr, *BtnTXOFF = nullptr,
                *BtnCW = nullptr, *Btn1CLR = nullptr, *Btn1ClearAll = nullptr,
                *PushButton1 = nullptr, *PushButton2 = nullptr, *PushButton3 = nullptr,
                *PushButton111 = nullptr;
    QList<QPushButton *> BtnBPF, BtnFFT;
    QScrollBar *HSW = nullptr;
    QLabel *XMMVView = nullptr, *LSN = nullptr;
    QProgressBar *XMMVLvl = nullptr;
    QImage m_viewImage;
    QWidget *GroupBox = nullptr, *m_controls = nullptr, *m_contact = nullptr;
    QTimer *m_pollTimer = nullptr;
};

} // namespace velorin::modes::psk
