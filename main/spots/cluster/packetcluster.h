#pragma once

#include "main/core/hookmembers.h"
#include "main/radio/virtualkeys.h"
#include "main/spots/sendspot.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMessageBox;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class DunmereProxy;

namespace velorin {
struct Globals;
class OwnKeys;
namespace radio {
class Connector;
class RadioControl;
} // namespace radio
} // namespace velorin

namespace velorin::cluster {

// The Packet Cluster window: the operator's terminal on a packet-radio DX
// cluster node through the packet-node server Dunmere. Node events are
// buffered and shown once a second.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        std::shared_ptr<spots::SpotSending> sendSpot;
        // The radio control's shared keys, handed the keys the window does not use.
        radio::KeyHandlers keys;
        // Its band plan decides a spot's mode on Tune.
        QPointer<radio::RadioControl> radio;
        using Members = MemberList<&Services::sendSpot, &Services::keys, &Services::radio>;
    };

    Form3(Globals &g, Services services, QWidget *parent = nullptr);
    ~Form3() override;

    void tick();
    // Its sub-window is the main window's active one.
    bool terminalActive() const { return m_active; }
    void toggleHold();
    void tuneToLastSpot();
    void announceSpot();
    void toggleCommandMode();
    void sendCommand(const QString &text);
    void clearRxPane();
    void clearTxPane();

    // The server's events.
    void rawData(const QString &text);
    void wwvReport(const QString &text);
    void privateNote(const QString &text);
    void dxSpot(const QString &text);

signals:
    // The main window's packet status pane: its picture (402 to 404) and,
    // when not null, its text.
    void packetPane(int picture, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void applyFonts();
    void showLinkTools(bool connected);
    // The Command tool's caption, and its tip with it.
    void setCommandCaption(const QString &caption);
    void showRawData(const QString &text);
    void showWwvReport(const QString &text);
    void showPrivateNote(const QString &text);
    void showSpot(const QString &text);
    void sendLine(const QString &text);
    // The window's own keys; with `run` false only whether the key is one.
    bool handleWindowKey(QKeyEvent *event, bool run = true);
    bool keyDown(QKeyEvent *event);
    void keyUp(QKeyEvent *event);
    bool paneHasFocus() const;
    void activate();
    // The bar's "Test" tool: the first "++" the node sent, selected.
    void findMarker();
    DunmereProxy *server() const;

    Globals &m_g;
    Services m_services;
    OwnKeys *m_ownKeys = nullptr;
    std::unique_ptr<radio::Connector> m_connector;
    QString m_raw, m_wwv, m_note, m_dx;
    // A CR that ended the last chunk of its pane: an LF opening the next
    // belongs to it.
    bool m_rawPendingCr = false, m_notePendingCr = false;
    bool m_spotClock = false;
    bool m_wwvWaiting = false, m_noteWaiting = false;
    // A waiting label blinks until its tab has been seen, then stays.
    bool m_wwvBlink = false, m_noteBlink = false;
    bool m_firstShow = true;
    int m_windowState = 0; // the state it was last closed in
    bool m_active = false;
    QPointer<QMessageBox> m_noPortBox; // one "TNC connection not found." at a time
    int m_usedKey = 0; // a key-down the window or the radio used: its key-up is not passed on

    QToolBar *m_bar = nullptr;
    QAction *m_command = nullptr;
    QAction *m_hold = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTextEdit *m_remote = nullptr;
    QTextEdit *m_local = nullptr;
    QTextEdit *m_wwvText = nullptr;
    QTextEdit *m_private = nullptr;
    QLabel *m_announce = nullptr;
    QLabel *m_announce1 = nullptr;
    QLabel *m_age = nullptr;
    QLabel *m_onFreq = nullptr;
    QLabel *m_holdLabel = nullptr;
    QLabel *m_wwvLabel = nullptr;
    QLabel *m_privateLabel = nullptr;
    QLabel *m_linkLabel = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace velorin::cluster
