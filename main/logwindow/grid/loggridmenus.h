#pragma once

#include "main/logwindow/grid/qslmarks.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QWidget;

namespace velorin {

// What the context menu shows for the grid as it stands.
struct PopupState
{
    bool hasQuery = false; // without one only the contact items are off
    bool rows = false;     // the grid lists contacts
    bool outside = false;  // the window shows outside the main window
    bool localTime = false;
    bool satelliteMode = false;
    bool showsSelected = false;
    int selected = 0; // selected rows
    bool gridFocus = false;
    bool cutWaiting = false; // cut contacts wait for their paste
    bool eqslReady = false;  // the eQSL account has a password
    QslChecks qsl;           // the current contact's marks
};

// What the command bar shows.
struct CommandState
{
    qint32 qslNowMode = 0;
    bool allLogs = false;
    bool allContacts = false;
    bool fromRadio = false;
    bool inProgress = false;
    bool eqslReady = false; // an account with user and password, and contacts
    bool dymoReady = false;
    bool brotherReady = false;
    bool sidePaneShows = false;

    bool operator==(const CommandState &) const = default;
};

// The log grid's command bar (with its Options menu and the style chooser)
// and its context menu with the QSL Status sub-menu. What is chosen is told
// by signal; the grid decides what it does.
class LogGridMenus : public QObject
{
    Q_OBJECT

public:
    // The bar lives on the window, the context menu on the grid's view.
    LogGridMenus(QWidget &barParent, QWidget &popupParent, QObject *parent);

    QToolBar *bar() const { return m_bar; }
    QMenu *popup() const { return m_popup; }
    QComboBox *styles() const { return m_styles; }
    QAction *command(int id) const { return m_commands.value(id); }
    QAction *item(const QString &name) const { return m_items.value(name); }
    // Lists the style names in the chooser and stands on `current`, without
    // raising a choice.
    void fillStyles(const QStringList &names, const QString &current);
    void showPopupState(const PopupState &state);
    // Sets the bar's commands only when the state differs from the one
    // they show: the log window's clock hands it in four times a second.
    void showCommandState(const CommandState &state);

signals:
    void commandChosen(int id);
    // A context menu item by its name; a QSL Status item carries its mark
    // as it was before the choice.
    void itemChosen(const QString &name);
    // The context menu or its QSL sub-menu is about to show.
    void aboutToShow();

private:
    void buildBar(QWidget &parent);
    void buildPopup(QWidget &parent);

    QToolBar *m_bar = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_qslMenu = nullptr;
    QComboBox *m_styles = nullptr;
    QHash<int, QAction *> m_commands;
    QHash<QString, QAction *> m_items;
    // What the commands show; none after the operator chose one, since a
    // checkable command flips itself when clicked.
    std::optional<CommandState> m_shownState;
};

} // namespace velorin
