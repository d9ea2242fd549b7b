#pragma once

#include "main/core/globals.h"
#include "main/core/hookmembers.h"
#include "main/core/widgets/activationwatch.h"
#include "main/radio/virtualkeys.h"
#include "main/spots/sendspot.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class NimbrelProxy;

namespace velorin {
class InternetState;
}

namespace velorin::radio {
class WebConnector;
}

namespace velorin::cluster {

// The summary labels of the newest spot in the Spots pane (fixed-width
// lines: spotter, frequency, call, comment, time).
struct WebSpotSummary
{
    QString announce;  // the DX call
    QString announce1; // frequency, comment and credit
};
std::optional<WebSpotSummary> SummariseSpotPane(const QString &paneText);

// The newest spot's frequency (10 Hz units) from the frequency column of the
// Spots pane; 0 when it holds none.
RadioFrequency NewestSpotFrequency(const QString &paneText);

// The status text for a web server progress code; nothing for "no change".
std::optional<QString> WebProgressText(int status);

// The Internet Cluster window: pages of a public DX-cluster web site and of
// the station service's spot list, fetched by the web server Nimbrel.
class Form5 : public QWidget, private WindowKeys
{
    Q_OBJECT

public:
    struct Services
    {
        std::shared_ptr<spots::SpotSending> sendSpot;
        // The radio control's shared keys, handed the keys the window does not use.
        radio::KeyHandlers keys;
        using Members = MemberList<&Services::sendSpot, &Services::keys>;
    };

    Form5(Globals &g, InternetState &internet, Services services, QWidget *parent = nullptr);
    ~Form5() override;

    void getDXSpots();
    void getAnnouncements();
    void getPropagation();
    void tuneToNewestSpot();
    void clearPane();
    void toggleHold();
    void announceSpot();

    // The server's events.
    void pingSuccess(bool status);
    void webResponse(int status);
    void webData(const QString &text);
    void webAnnounce(const QString &text);
    void webWwv(const QString &text);

signals:
    // The internet is gone: the main window marks it offline (status icon and
    // text) and shows its "Connect Error" box.
    void markOffline(int statusIcon, const QString &statusText);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's own keys, then the radio control's function keys,
    // wherever the focus is.
    bool windowKeyBeforeShortcuts(const QKeyEvent &event) const override;
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;
    // The command of one of the window's own keys, or none.
    static void (Form5::*windowCommand(const QKeyEvent &event))();
    void showFind();
    // The Cancel tool and its key change nothing.
    void cancelTransfer() {}

    void ask(int tab, int kind, int tests, int icon, const QString &statusText);
    // Shows the pending text on top of the Spots pane.
    void showPending(bool service);
    void followHold();
    // The text font again when the settings changed it since.
    void applyTextFont();
    NimbrelProxy *server() const;

    Globals &m_g;
    InternetState &m_internet;
    Services m_services;
    std::unique_ptr<radio::WebConnector> m_connector;
    bool m_pingPending = false;
    int m_requestKind = 0;
    QString m_pendingText;
    bool m_hold = false;
    bool m_userHold = false;
    bool m_firstShow = true;
    int m_windowState = 0; // the state it was last closed in

    QTabWidget *m_tabs = nullptr;
    QTextEdit *m_remote = nullptr;
    QTextEdit *m_private = nullptr;
    QTextEdit *m_wwv = nullptr;
    QLabel *m_announce = nullptr;
    QLabel *m_announce1 = nullptr;
    QStatusBar *m_status = nullptr;
    QAction *m_holdTool = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace velorin::cluster
