#pragma once

#include "main/core/widgets/activationwatch.h"

#include <QHash>
#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace velorin {

struct Globals;
class LogViewState;
class LogGrid;
class LogWindowServices;

// The log window's keys: it sees every key before the control in focus.
// The grid's commands are done here; what the entry does is asked for.
class LogWindowKeys : public QObject, private WindowKeys
{
    Q_OBJECT

public:
    // The window's call box, its entry area and comment line, its entry
    // boxes by control name, and the side pane that holds its panels.
    LogWindowKeys(Globals &g, LogViewState &view, LogWindowServices &services, LogGrid &grid,
                  QLineEdit &call, QWidget &entryArea, QWidget &commentLine,
                  const QHash<QString, QWidget *> &boxes, QWidget &sidePane, QObject *parent);

    // Looks at every key pressed while the focus is inside `window`, once,
    // before the control in focus does.
    void watch(QWidget &window);
    // The window's keys in the key codes and shift state its commands are
    // written in; true when the key is used up.
    bool keyDown(int keyCode, int shift);
    // Whether a repeat of a held Enter or Space goes no further.
    bool repeatDiscarded(int keyCode) const;
    bool keyUp(int keyCode, int shift);
    // Ctrl+C, Ctrl+V and Ctrl+X in the comment box are the window's Copy,
    // Paste and Cut; true when the key is one.
    bool commentClipboardKey(const QKeyEvent &key);

signals:
    // The typed call (upper case) is to be looked up.
    void lookupAsked(const QString &call);
    // The grid is to show the contacts of the typed call.
    void callQueryAsked(const QString &call);
    // The typed call is to be logged.
    void logAsked();
    // What was typed is no call to work or log.
    void invalidCall();
    void timingStartAsked();
    void nextStationAsked();
    // The typed call is to be looked up in the boxes only.
    void logLookupAsked();
    // Enter went down with the focus on `at`, before the window acts on it.
    void enterPressed(QWidget *at);

private:
    bool windowKeyBeforeShortcuts(const QKeyEvent &event) const override;
    bool windowKeyPressed(QKeyEvent &event) override { return windowKey(event, true); }
    bool windowKeyReleased(QKeyEvent &event) override { return windowKey(event, false); }
    bool windowKey(const QKeyEvent &event, bool down);
    // How a key down ended: whether it was used up, and whether it ended
    // before the window's end of key down.
    struct KeyDown
    {
        bool used;
        bool early = false;
    };
    KeyDown spaceDown(int shift);
    KeyDown enterDown(int shift);
    bool otherKeyDown(int keyCode, int shift);
    bool altUp(int keyCode);
    // The grid's award query for the entity of `call`.
    void queryEntityOf(const QString &call);
    void focusBox(const char *box);

    Globals &m_g;
    LogViewState &m_logView;
    LogWindowServices &m_s;
    LogGrid &m_grid;
    QLineEdit &m_call;
    QWidget &m_area;
    QWidget &m_commentLine;
    const QHash<QString, QWidget *> &m_boxes;
    QWidget &m_sidePane;
    bool m_escapeDown = false;
};

} // namespace velorin
