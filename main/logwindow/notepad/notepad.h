#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/logwindow/notepad/notepadtext.h"
#include "main/radio/virtualkeys.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMimeData;
class QMenu;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace velorin {

class Form23;
struct Globals;
class OwnKeyPresses;

// What the Notepad reaches of the rest of the program, implemented by the
// program.
class NotepadServices
{
public:
    virtual ~NotepadServices() = default;
    // Tunes the current radio (10 Hz units).
    virtual void setFrequencyDirect(qint32 frequency) = 0;
    // The live log window (the child or its outside twin), nullptr when closed.
    virtual Form23 *logWindow() = 0;
    // The spot manager grid's current row: "DX Call", "Frequency", "Note",
    // "Time" and "Date"; nullopt when there is none.
    virtual std::optional<QStringList> currentSpot() = 0;
    // A spot manager is open (its current spot may be asked for).
    virtual bool spotManagerOpen() = 0;
    // Asks for a text (the tab label) in an input box over `parent`;
    // nullopt for Cancel.
    virtual std::optional<QString> askText(QWidget *parent, const QString &prompt,
                                           const QString &preset);
    // Message boxes (title "Velorin").
    virtual void message(const QString &text) = 0;
    // The radio control's shared keys: key-downs to its function keys,
    // key-ups to its global keys.
    virtual const radio::KeyHandlers &keys() = 0;
};

// The Notepad (`Form74`): three rich-text pages of the current log and a
// fourth that follows the focus call, with its note kept per call.
class Form74 : public QWidget, public ToolDispatch
{
    Q_OBJECT

public:
    static constexpr int FocusTab = 3;

    Form74(Globals &g, std::unique_ptr<NotepadServices> services, QWidget *parent = nullptr);
    ~Form74() override;

    QTabWidget *SSTab1() const { return m_tabs; }
    QTextEdit *page(int tab) const { return m_pages.at(size_t(tab)); }
    QMenu *puRightMouse() const { return m_menu; }
    QAction *tool(const QString &name) const;
    QTimer *Timer1() const { return m_timer; }

    void ShowNotePage(int tab);
    void ApplyNoteLine(const QString &line);
    // One tick of the 500 ms clock: the focus page follows the focus call.
    void Timer1_Timer();
    // Refreshes the menu's states for the selected page (as when it opens).
    void prepareMenu();
    void toolClicked(const QString &name);
    bool knowsTool(const QString &name) const override;
    // Appends text at the end of a page (the context menu's tools).
    void appendToPage(int tab, const QString &text);
    // The main window's paste and the spot manager's "Add Spot to Notepad".
    Q_INVOKABLE void pasteText(const QString &text);
    void appendToFirstPage(const QString &text);
    bool dropRow(int tab, const QMimeData *mime);

    QString focusPageCall() const { return sFocusPageCall; }
    bool focusHasNote() const { return m_focusHasNote; }
    qint32 lineFrequency() const { return lLineFrequency; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool pageHasFocus() const;
    bool passKeyDown(const QKeyEvent &key);
    void passKeyUp(const QKeyEvent &key);
    void loadPages();
    void loadFocusNote(const QString &call);
    bool focusPageChanged() const;
    void saveFocusPage();
    void showLamp(bool note);
    QString contactSummary() const;
    QString spotSummary() const;
    void appendSummary(int tab, const QString &summary);
    void report(const QString &text) const;
    QWidget *frameWidget() const;

    Globals &m_g;
    const std::unique_ptr<NotepadServices> m_s;
    QTabWidget *m_tabs = nullptr;
    std::array<QTextEdit *, 4> m_pages{};
    QMenu *m_menu = nullptr;
    QTimer *m_timer = nullptr;
    OwnKeyPresses *m_ownKeys = nullptr; // the key-ups that are the window's own
    QString m_logName;                  // the log whose pages were read
    QString m_pagesLogbook;             // the logbook they were read from
    QString m_focusLogbook;             // the logbook of the focus page's note
    bool m_logFound = false;
    std::array<QString, 3> m_labels;
    NotepadPlacement m_placement;
    bool m_placed = false;
    bool m_focusHasNote = false;

    qint32 lLineFrequency = 0;
    QString sFocusPageCall;
    QString sFocusPageSaved;
    QString sMenuLine;
};

} // namespace velorin
