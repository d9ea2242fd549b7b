#pragma once

#include "main/spots/manager/panelhost.h"
#include "main/spots/rules/watchscan.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTextEdit;

class QMimeData;

namespace velorin {
struct Globals;
}

namespace velorin::spots::manager {

class PanelPrompts;

// What "Test Response" queues for the responses ticked (1 pop-up, 2 mail,
// 4 sound) and the call box's text; nothing found when none is ticked.
WatchAlerts TestResponseAlerts(int response, const QString &calls);

// The "Watch" side panel: calls that filter the spot list, or that alert by
// pop-up, mail and sound when the list shows them.
class WatchPanel : public QWidget
{
    Q_OBJECT

public:
    // prompts: the panel's one message box (tests answer it).
    WatchPanel(Globals &g, PanelHost &host, PanelPrompts &prompts, QWidget *parent = nullptr);

    void ClearWatch();
    void testResponse();
    // Adds a dropped value (a grid cell's text) to the call box.
    void dropValue(const QString &value);
    // A drop: a grid row gives the cell the drag began on (its call when it
    // names none), anything else its plain text.
    void dropMime(const QMimeData *mime);
    // The options follow the watch mode, also when it was set elsewhere.
    void syncMode();

    QTextEdit *callBox() const { return m_text1; }
    QRadioButton *filterOption() const { return m_filter; }
    QRadioButton *watchOption() const { return m_watch; }
    QCheckBox *responseBox(int bit) const; // 1, 2 or 4
    QPushButton *testButton() const { return m_test; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void callTextChanged();
    void modeChosen(bool watch);
    void enableResponses(bool on);

    Globals &m_g;
    PanelHost &m_host;
    PanelPrompts &m_prompts;
    bool m_loading = true;
    QTextEdit *m_text1 = nullptr;
    QRadioButton *m_filter = nullptr;
    QRadioButton *m_watch = nullptr;
    QGroupBox *m_group = nullptr;
    QCheckBox *m_popup = nullptr;
    QCheckBox *m_mail = nullptr;
    QCheckBox *m_audio = nullptr;
    QPushButton *m_test = nullptr;
};

} // namespace velorin::spots::manager
