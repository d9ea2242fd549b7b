#pragma once

#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/commandtable.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/website/instantcalldata.h"
#include "main/website/instantpages.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTimer;
class QMainWindow;
class QToolBar;

namespace velorin {
struct Globals;
}

namespace velorin::website {

class WebPane;

// What the Instant Web Page window needs of the program around it (the
// call data comes apart, as a CallDataSource).
class InstantWebLinks
{
public:
    virtual ~InstantWebLinks() = default;
    // The page frame's program-wide part (hosts, service states, local
    // factbook); the window adds the data folder and the country row.
    virtual PageFrame frame() = 0;
    // The personal page's options (notes and thank-you are added here).
    virtual PersonalInputs personal() = 0;
    // The thank-you line of an open log window; none when none is open.
    virtual std::optional<QString> thanks(const QString &call) = 0;
    virtual void speak(const QString &text) = 0;
    virtual void stopWeb() = 0;
    virtual void forgetLastLookups() = 0;
    // The program regards itself as offline: no weather is asked for.
    virtual bool offline() = 0;
    // Asked while offline before the weather: true connects.
    virtual bool askConnect() = 0;
    virtual void connect() = 0;
    // The home link of the links page.
    virtual QString homeAddress() = 0;
    virtual bool keyPressed(QKeyEvent &event) = 0;
    virtual bool keyReleased(QKeyEvent &event) = 0;
};

// "Instant Web Page": generated pages about the focus call (personal,
// weather, country, maps, links) in a browser pane, rebuilt on request and,
// when the operator allows it, whenever the focus call changes. One class
// for both builds: in the main window (Form7) and outside it (Form80).
class Form7 : public QWidget, private WindowKeys, public CommandDispatch
{
    Q_OBJECT
public:
    struct Options
    {
        bool outside = false;
    };
    Form7(Globals &g, std::unique_ptr<InstantWebLinks> links,
          std::unique_ptr<CallDataSource> source, Options options, QWidget *parent = nullptr);
    ~Form7() override;

    // The tool bar's commands 1021 to 1028; false for other ids.
    bool execute(int id);
    bool knowsCommand(int id) const override { return m_commandTable.routes(id); }
    // One tick of the build cycle (Timer1, 200 ms).
    void tick();

    QWidget *browser() const { return WebBrowser1; }
    QLineEdit *callBox() const { return m_callBox; }
    QAction *command(int id) const;
    QString statusText(int panel) const;
    const IwpCallData &callData() const { return m_data; }
    QStringList history() const { return m_history; }
    int historyIndex() const { return m_historyIndex; }
    bool buildRequested() const { return m_buildRequested; }
    QString lastBuiltCall() const { return m_lastBuiltCall; }
    QToolBar *toolBar() const { return CommandBars1; }
    QString htmlFolder() const;
    // The main window's Copy while this window is active.
    Q_INVOKABLE void CopySelection();
    // The main window's Select All while this window is active: the whole
    // page, wherever the window's focus stands.
    Q_INVOKABLE void SelectAllPage();
    // The site's clip count for a call, heard after its pages were built:
    // the personal page of that call is written again when it changed.
    void ClipCountHeard(const QString &call, qint32 count);
    // A callsign look-up has finished (found or not): the page follows a
    // new focus call only after a good one, and uses each one once.
    void callDataArrived(bool found) { m_callDataWaiting = found; }
    bool callDataWaiting() const { return m_callDataWaiting; }

signals:
    // A navigation of the browser has completed (tests wait for these).
    void pageLoaded(const QUrl &url);
    void pagesBuilt(const QString &call);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void routeCommands();
    CommandTable m_commandTable;
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;
    // The first activation after load gives the keys to the keyboard sink.
    void Form_Activate();
    // The focus is in the browser pane and it shows a page from the web.
    bool onWebPage() const;
    // The key in hand was typed into the call box.
    bool inCallBox() const;
    // Shows a page with the busy pointer; `navigate` only loads it.
    void ShowPage(const QString &path);
    void navigate(const QString &path);
    void RefreshCallBox();
    void AddToHistory(const QString &call);
    void StartIntroPage(const QString &call);
    void BuildPagesForCall();
    void BuildAllPages(PageFrame &frame);
    void FetchWeatherNow();
    // Written when the weather getters answer for the page's call; `show`
    // shows it then.
    void UpdateWeatherPage(const PageFrame &frame, bool show);
    void WritePersonalPage(const PageFrame &frame, bool speak);
    // The news and spot comments that come after the pages.
    void AskLateCallData(const LateCallData &late);
    void ReloadIfShown(const QString &page);
    PageFrame countryFrame() const;
    void navigationComplete();
    void refreshEnabled();
    QString candidateCall();
    QString pageCall() const;
    bool qualifies(const QString &call) const;
    PageFrame pageFrame() const;
    void setCaptionFor(const QString &call);
    void busy(bool on);
    void applyLargeButtons();

    Globals &m_g;
    const std::unique_ptr<InstantWebLinks> m_l;
    const std::unique_ptr<CallDataSource> m_source;
    Options m_o;
    QToolBar *CommandBars1;
    // Holds the bar where the operator moves it, round the page.
    QMainWindow *m_barFrame = nullptr;
    QLineEdit *m_callBox;
    WebPane *m_browser;
    QWidget *WebBrowser1;
    QStatusBar *StatusBar1;
    QLabel *m_panels[3];
    QTimer *Timer1;
    QLineEdit *Text1;
    WindowKeyPreview *m_keyPreview = nullptr;
    QHash<int, QAction *> m_commands;

    IwpCallData m_data;
    WeatherValues m_weather;
    bool m_buildRequested = false;
    bool m_navigationSeen = false;
    QString m_lastBuiltCall = QStringLiteral("xyzzy1");
    bool m_useHeldFocusCall = false;
    bool m_firstActivation = true;
    QString m_lastGoodFocusCall;
    int m_tickCount = 0;
    QStringList m_history{QString()};
    int m_historyIndex = 1;
    bool m_building = false;
    bool m_callDataWaiting = false;
    bool m_busy = false;
    bool m_largeButtonsApplied = false;
};

} // namespace velorin::website
