#pragma once

#include <QString>
#include <optional>

class QAction;
class QMainWindow;
class QMediaPlayer;
class QUrl;

namespace velorin {

class InternetState;
class MainStatusBar;
class PanelStatusBar;

// What the station services ask of the main window they work in.
class StationWindow
{
public:
    virtual ~StationWindow() = default;
    // The frame: the services' parent and the owner of their boxes and
    // dialogs; its screen is the one captured.
    virtual QMainWindow &frame() = 0;
    // Whether the frame's first activation is done.
    virtual bool activated() const = 0;
    virtual void closeSplash() = 0;
    // A box of the frame (title "Velorin"); the button pressed.
    virtual int messageBox(const QString &text, int icon, int buttons) = 0;
    // A box that needs no answer, not waited for (a timer's).
    virtual void notice(const QString &text, int icon) = 0;
    virtual void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) = 0;

    // The program's connection and live status, and the panes showing them.
    virtual InternetState &internet() = 0;
    virtual MainStatusBar &statusPanes() = 0;
    // The frame's own status bar of numbered panels, kept hidden.
    virtual PanelStatusBar &sbStatusBar() = 0;
    // A command of the frame's bars; null when there is none.
    virtual QAction *command(int id) = 0;
    virtual void setPropagationText(const QString &caption) = 0;
    // Opens or raises a window by its opener name, with the focus in it.
    virtual void openWindow(const QString &name) = 0;
    // The open PSK window's own mode; none while it is closed.
    virtual std::optional<QString> pskWindowMode() const = 0;

    // The player made on first use; stopping it ends whatever it plays, a
    // voice keyer message with its transmitter included.
    virtual QMediaPlayer *mainPlayer() = 0;
    virtual void stopVoiceMessage() = 0;

    // Help and the desktop.
    virtual QString helpFolder() const = 0;
    virtual void contextHelp(bool force) = 0;
    virtual void showHelpTopic(const QString &topic) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool openPage(const QUrl &url) = 0;
    virtual bool startProgram(const QString &path) = 0;

    // The main tick: whether the station is worked remotely, and the
    // servers' answers it waits for.
    virtual bool remoteStation() const = 0;
    virtual void dialUpDone() = 0;
    virtual void packetNodeAnswered() = 0;
};

} // namespace velorin
