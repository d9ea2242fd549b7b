#pragma once

#include "main/core/hookmembers.h"
#include "main/radio/virtualkeys.h"
#include "main/spots/cluster/telnetcheckin.h"
#include "main/spots/cluster/telnetnodes.h"
#include "main/spots/sendspot.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class NimbrelProxy;

namespace velorin {
struct Globals;
class OwnKeyPresses;
namespace radio {
class WebConnector;
class RadioControl;
} // namespace radio
} // namespace velorin

namespace velorin::cluster {

// The Telnet window: the operator's terminal on an internet DX cluster node
// through the web server Nimbrel, with up to four nodes A to D, automatic
// check-in, the spot panel and keep-alive.
class Form64 : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        // What sending the own spot needs (the telnet node alone is chosen here).
        std::shared_ptr<spots::SpotSending> sendSpot;
        // Milliseconds of a monotonic clock; the keep-alive counts with it.
        std::function<qint64()> clock;
        // The radio control's shared keys, handed the keys the window does not use.
        radio::KeyHandlers keys;
        // Its band plan decides a spot's mode on Tune.
        QPointer<radio::RadioControl> radio;
        // The main window's telnet pane text: the link the window finds at load.
        std::function<QString()> telnetPaneText;
        using Members = MemberList<&Services::sendSpot, &Services::clock, &Services::keys,
                                   &Services::radio, &Services::telnetPaneText>;
    };

    Form64(Globals &g, Services services, QWidget *parent = nullptr);
    ~Form64() override;

    void connectTelnetNode(int node);
    void disconnectTelnet();
    void toggleHold();
    void tuneToLastSpot();
    void announceSpot();
    void clearRemotePane();
    void clearLocalPane();
    void focusTyping();
    // The one-second tick.
    void tick();
    // The first activation: connects to the current node when wanted.
    void activate();

    const TelnetNodeTable &nodes() const { return m_nodes; }
    bool checkedIn() const { return m_checkIn.checkedIn(); }
    bool isConnected() const { return m_connected; }

    // The server's events.
    void telnetData(const QString &response);
    void telnetError(const QString &message);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void loadSettings();
    void parseNodes();
    void fillConnectMenu();
    void startConnection(const TelnetNodeEntry &node);
    void send(const QString &text);
    void showTelnetText(const QString &chunk);
    void classifyLine(const QString &line);
    void sendTypedLine();
    void applyColours(bool force);
    void applyFonts();
    void setLinkTools(bool up);
    void setCaption(bool naming);
    void layoutPanels();
    // The window's own keys; with `run` false only whether the key is one.
    bool handleWindowKey(QKeyEvent *event, bool run = true);
    void keyUp(QKeyEvent &event);
    NimbrelProxy *server() const;

    Globals &m_g;
    Services m_services;
    std::unique_ptr<radio::WebConnector> m_connector;
    TelnetNodeTable m_nodes;
    TelnetCheckIn m_checkIn;

    bool m_echo = true;
    bool m_appliedEcho = false;
    bool m_coloursApplied = false;
    int m_style = 1;
    QFont m_font;
    bool m_autoStarted = false;
    bool m_firstShow = true;
    int m_windowState = 0; // the state it was last closed in
    bool m_connected = false;
    bool m_keepAliveSent = false;
    qint64 m_lastReceivedMs = 0;
    bool m_pendingCr = false; // the last chunk shown ended in CR
    QString m_displayBuffer;
    QString m_lineBuffer;
    bool m_spotShown = false;

    QToolBar *m_bar = nullptr;
    QToolButton *m_connectButton = nullptr;
    QMenu *m_connectMenu = nullptr;
    QMenu *m_showMenu = nullptr;
    QAction *m_disconnect = nullptr;
    QAction *m_hold = nullptr;
    QAction *m_infoPanel = nullptr;
    QAction *m_statusBarCheck = nullptr;
    QAction *m_connectEntries[4] = {};
    QWidget *m_panel = nullptr;
    QLabel *m_onFreq = nullptr;
    QLabel *m_announce = nullptr;
    QLabel *m_announce1 = nullptr;
    QLabel *m_holdLabel = nullptr;
    QLabel *m_age = nullptr;
    QTextEdit *m_remote = nullptr;
    QTextEdit *m_local = nullptr;
    OwnKeyPresses *m_ownKeys = nullptr; // the key-ups that are the window's own
    QStatusBar *m_status = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace velorin::cluster
