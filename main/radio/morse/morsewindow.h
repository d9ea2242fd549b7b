#pragma once

#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/commandtable.h"
#include "main/core/widgets/windowhelpers.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;
class QToolBar;
class QAction;

namespace velorin {
struct Globals;
}

namespace velorin::radio::morse {

// What the Morse window asks of the radio server and the main window.
class MorseLinks
{
public:
    virtual ~MorseLinks() = default;
    virtual void sendCW(const QString &text) = 0; // every call one SendCW (shift 0)
    virtual void setCWInterval(qint16 interval) = 0;
    virtual void setDXCall(const QString &call) = 0;
    virtual void rigKeyDown() = 0;
    virtual void rigKeyUp() = 0;
    // The shared key handlers; true when they took the key.
    virtual bool keyPressed(QKeyEvent &event) = 0;
    virtual bool keyReleased(QKeyEvent &event) = 0;
    // The moment of the last CW activity the main tick's hold release reads.
    virtual void setCWTimer(const QDateTime &moment) = 0;
    virtual QString focusCall() = 0;
    // Seconds left of the CW hang the main tick counts.
    virtual qint32 hangCountdown() = 0;
    // The Station Settings dialog, shown modally on its "CW Macros" page.
    virtual void editCWMessages() = 0;
    // Asks the radio server whether what is typed reaches a keyer (its
    // WinKeyer, a keying line or the radio's own keyer); the answer comes
    // later, never while waiting.
    virtual void askCanSendCw(std::function<void(bool canSend)> answer) = 0;
};

// The type-ahead box. What is pasted into it, by whichever road (Ctrl+V,
// Shift+Insert, its menu, the middle button), is told: the box shows only
// what went to the keyer.
class TypeAheadBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

signals:
    void pasted(const QString &text);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};

// The CW keyboard: every typed key goes to the radio server at once, which
// queues, keys and echoes it; ten buttons send the stored messages.
class MorseWindow : public QWidget, private WindowKeys, public CommandDispatch
{
    Q_OBJECT

public:
    MorseWindow(Globals &g, std::unique_ptr<MorseLinks> links, QWidget *parent = nullptr);
    ~MorseWindow() override;

    TypeAheadBox *sendmex = nullptr;    // type-ahead
    QPlainTextEdit *sendmex2 = nullptr; // echo
    QSplitter *Splitter1 = nullptr;
    QLabel *Label1 = nullptr; // speed
    QLabel *PausedLabel = nullptr;
    QLabel *FarnsworthLabel = nullptr;
    QLabel *ToneLabel = nullptr;
    QLabel *Label4 = nullptr;   // CW hang countdown
    QLabel *Label2 = nullptr;   // "wpm"
    QLabel *Label3 = nullptr;   // "Hang"
    QLineEdit *Text1 = nullptr; // contest counter
    QLabel *KeyerNotice = nullptr;
    // The notice follows the radio's keyer.
    void showKeyerState();
    QToolBar *CommandBars1 = nullptr;
    QMenu *EditCWMessages = nullptr;        // the message buttons' right-button menu
    QPushButton *button(int message) const; // message 1..10
    QAction *command(int id) const;

    void AbortThatCW();
    qint16 ProcessCWButton(qint16 which);
    void runCommand(int id);
    bool knowsCommand(int id) const override { return m_commandTable.routes(id); }
    // A key pressed in the type-ahead box; true when it was used up here.
    bool boxKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void cmnTavrix_CWCharacterSent(const QString &cw);
    void cmnTavrix_CWFarnsworthState(bool on);
    void tick();
    void SetMessageCaptions();
    void SetMessageToolTips();
    void editCWMessages();
    bool holdOn() const;
    // Window state read at load (0 normal, 1 minimized, 2 maximized).
    qint16 iWindowState = 0;
    QString sHeldText;
    qint16 iCWDotInterval = 0;

signals:
    // The window became active for sending: the radio server holds its poll.
    void holdRadioPoll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void routeCommands();
    CommandTable m_commandTable;
    // The radio's keys act wherever the focus is in the window.
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;
    void readCodeFont(bool corrected);
    void activated();
    QString setting(const char *key, const QString &fallback) const;
    QWidget *host() const;
    void setSpeed(int wpm);
    void showSpeed(qint16 wpm);
    void sendOrHold(const QString &text);
    void toEnd();
    QString message(int n) const;
    // A click on the window or its status labels counts as CW activity.
    void stampActivity();

    Globals &m_g;
    const std::unique_ptr<MorseLinks> m_links;
    QList<QPushButton *> m_buttons; // by message number - 1
    QString m_lastFocusCall;
    QTimer *m_timer = nullptr;
    bool m_keyDown = false;
    bool m_firstActivation = true;
    bool m_asking = false; // one question to the radio server at a time
};

} // namespace velorin::radio::morse
