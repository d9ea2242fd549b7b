#pragma once

#include "main/core/widgets/commandtable.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/modes/digital/macrokeywords.h"
#include "main/modes/digital/modemcontact.h"
#include "main/modes/digital/modemdisplaysettings.h"
#include "main/modes/digital/modemlinks.h"
#include "main/modes/digital/modemmacrostore.h"
#include "main/modes/digital/receivepane.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTextEdit;
class QTimer;

namespace velorin {
struct Globals;
class OwnKeyPresses;
} // namespace velorin

namespace velorin::modes {

class CapturedFrame;
class ReceivePane;
class ReceivePopup;
class WorkedBeforeTest;
struct MacroPiece;
using MacroText = QList<MacroPiece>;

// What the RTTY and PSK windows share around their engines: the settings,
// size and macro store, the receive pane's menus, the macro buttons and the
// contact boxes. Each window keeps its engine and its own controls.
class ModemWindow : public QWidget, public CommandDispatch
{
    Q_OBJECT

public:
    ~ModemWindow() override;
    bool knowsCommand(int id) const override { return m_commandTable.routes(id); }

    // Takes the colours and font "Colors and Fonts" stored.
    virtual void applyDisplaySettings() = 0;

    // Public variables other windows read or set.
    int lMacro = 0;
    QString sCurrentRTTYMode;

    // The macro `lMacro` and a chosen text file, expanded and sent.
    void SendMacro();
    void SendTextFile();
    // A macro whose values are all in hand: run, it expands the keywords
    // (acting on those that act) and hands the pieces to `send`.
    using ReadyMacro = std::function<void(const std::function<void(const MacroText &)> &send)>;
    // Takes the values of a stored macro's keywords as they stand now;
    // `ready` gets the macro, later when a look-up is waited for.
    virtual void ExpandMacroKeywords(const QString &stored,
                                     std::function<void(ReadyMacro)> ready) = 0;

    bool paused() const { return m_paused; }
    // The menus: the bar and the receive pane's pop-up.
    QMenuBar *menus() const { return m_menus; }
    QMenu *popup() const { return m_popup; }
    QList<QAction *> commandActions(int id) const;
    // The text the pop-up's commands act on.
    QString selectedReceivedText() const;
    // Whether the logbook holds `call` (the receive pane marks it).
    bool WasWorkedBefore(const QString &call);
    // The caption with the focus call.
    void ShowFocusCaption();

protected:
    // The window's current mode, for the log window too.
    void publishMode(const QString &mode);
    // The links' dialog showing, for the shared dialog helpers.
    std::function<void(QDialog &dialog)> showDialogLink() const;
    // Logs the contact through the links, asking before a second time, and
    // says in the link panel what was stored.
    void logContactOnce(const ModemContact &contact, const QString &window);
    // `trace`: the name the trace log gives the window's macros; `caption`:
    // what stands before the focus call in the window's caption.
    ModemWindow(Globals &g, std::unique_ptr<ModemLinks> links, ModemEngine engine,
                const QString &trace, const QString &caption, QWidget *parent);

    QSize sizeHint() const override;
    void closeEvent(QCloseEvent *event) override;
    // Closed: by the operator or the program's closing, which stores the
    // window's settings; Destroyed: taken down unclosed, when the settings
    // may be closed already, so it ends its work and stores nothing.
    enum class ClosingRoad { Closed, Destroyed };
    virtual void closingSequence(ClosingRoad road) = 0;
    // Runs the closing sequence unless it ran.
    void closeOnce(ClosingRoad road);
    // The folder of the engine's files the macros are kept in.
    virtual QString macroFolder() const = 0;
    // What the window does with an expanded macro and an expanded file.
    virtual void sendMacroText(const MacroText &text) = 0;
    virtual void sendFileText(const MacroText &text) = 0;
    // Whether a received word is a call sign (the window may grab it).
    virtual bool isCallSignWord(const QString &word) = 0;

    ModemMacroStore store() const;
    // Splitter1 with the receive pane over the transmit pane, and the
    // receive pane's words marked as worked before.
    void buildPanes(QTextEdit *&receive, const QString &receiveName, QTextEdit *&transmit,
                    const QString &transmitName);
    // The rows every modem window has: its macro editors, and the pop-up's
    // commands on the selected word into the boxes of `form`.
    void routeModemCommands(const QHash<int, WordCommand> &words, const ModemContactForm &form);
    void runCommandRow(int id) { RunOrReportCommand(*this, m_commandTable, id); }
    // The keywords' values from the station and the boxes.
    ModemMacroValues macroValues(const QLineEdit &name, const QLineEdit &qth) const;
    // The grab box shows its name until a call is heard; the name is not its
    // text, so Grab before then takes no "GRAB LIST".
    void nameGrabList();
    // The call in the grab list as the focus call.
    void grabCall();
    void takeFocusCall(const QString &call);
    void macroButton(int macro, bool edit);
    void editMacro(int macro);
    // A mouse event on one of the macro buttons; true when it took it.
    bool macroButtonEvent(QObject *watched, QEvent *event);
    // A function key's macro sent; false for any other key.
    bool sendFunctionKeyMacro(const QKeyEvent &event);
    // The radio's PTT through the main window; the window remembers that it
    // keyed the radio, so it lets go of it itself when fldigi goes silent
    // or the window closes.
    void keyRadio(bool transmit);
    bool radioKeyed() const { return m_radioKeyed; }

    // The key preview's shared start: a key away from the focus or a
    // released key is passed on (released ones to the global keys); true
    // for a pressed key the window goes on with.
    bool isKeyToHandle(QObject *watched, QEvent *event, const QWidget *transmitPane);

    Globals &m_g;
    const std::unique_ptr<ModemLinks> m_links;
    OwnKeyPresses *m_ownKeys = nullptr;
    CommandTable m_commandTable;
    std::unique_ptr<ReceivePane::CallWords> m_callWords;
    ReceivePane *m_receive = nullptr;
    WorkedBeforeTest *m_workedBefore = nullptr;
    ModemDisplaySettings m_settings;
    bool m_paused = false;
    bool m_closed = false;
    bool m_handOver = false;

    QMenuBar *m_menus = nullptr;
    QMenu *m_popup = nullptr;
    ReceivePopup *m_receivePopup = nullptr;
    QSplitter *Splitter1 = nullptr;
    CapturedFrame *m_captured = nullptr; // the pictures from the sound capture
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QLineEdit *FlatEdit1 = nullptr, *FlatEdit2 = nullptr;
    QList<QPushButton *> m_macroButtons;
    QString m_lastLogged; // the contact stored last, asked about before a second time
    QStatusBar *StatusBar1 = nullptr;
    QLabel *m_countPanel = nullptr, *m_linkPanel = nullptr;
    QTimer *Timer1 = nullptr;

private:
    class WindowCallWords;
    void expandThen(const QString &stored, std::function<void(const MacroText &)> send);
    void sendReadyInTurn();

    // Macros and files pressed and not sent yet, in the order pressed.
    struct WaitingSend
    {
        ReadyMacro ready; // empty while its look-up is waited for
        std::function<void(const MacroText &)> send;
    };
    std::deque<std::shared_ptr<WaitingSend>> m_waitingSends;

    ModemEngine m_engine;
    bool m_radioKeyed = false;
    QString m_trace;
    QString m_caption;
};

} // namespace velorin::modes
