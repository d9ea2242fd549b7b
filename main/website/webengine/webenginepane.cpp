// The web module: the program's page panes on Qt WebEngine. Loaded on the
// first web pane, so the engine (and the GL it brings up) stays out of a
// start that opens none.

#include "main/website/webpane.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace velorin::website {

namespace {

class ScriptTracingPage : public QWebEnginePage
{
public:
    ScriptTracingPage(std::function<void(const QString &)> scriptError, QObject *parent)
        : QWebEnginePage(parent), m_scriptError(std::move(scriptError))
    {}

    // The program's own pages show their pictures from the data folder, so
    // local pages may read local files; scripts stay off while one is shown,
    // so that nothing a page carries can read a file and send it away.
    void keepLocalPagesScriptless() { m_localWithoutScripts = true; }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override
    {
        if (m_scriptError && level == ErrorMessageLevel)
            m_scriptError(message + QStringLiteral(" (") + source + QLatin1Char(':') +
                          QString::number(line) + QLatin1Char(')'));
    }

    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (m_localWithoutScripts && isMainFrame)
            settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !url.isLocalFile());
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    std::function<void(const QString &)> m_scriptError;
    bool m_localWithoutScripts = false;
};

QWebEnginePage::WebAction EngineAction(WebPaneAction action)
{
    switch (action) {
    case WebPaneAction::SelectAll:
        return QWebEnginePage::SelectAll;
    case WebPaneAction::Copy:
        return QWebEnginePage::Copy;
    case WebPaneAction::Unselect:
        return QWebEnginePage::Unselect;
    }
    return QWebEnginePage::NoWebAction;
}

class EngineWebPane : public QWebEngineView, public WebPane
{
    Q_OBJECT
public:
    EngineWebPane(QWidget *parent, const WebPaneOptions &options) : QWebEngineView(parent)
    {
        // Without a handler the page keeps its script messages out of sight.
        auto *page = new ScriptTracingPage(options.scriptError, this);
        setPage(page);
        if (options.generatedPages) {
            page->keepLocalPagesScriptless();
            QWebEngineSettings *s = settings();
            s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
            s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
            s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
            s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        }
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (m_done)
                m_done(ok);
        });
    }

    // Select All reaches the pane by name; the page selects only while it
    // has the focus.
    Q_INVOKABLE void selectAll()
    {
        setFocus();
        triggerPageAction(QWebEnginePage::SelectAll);
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    void stop() override { QWebEngineView::stop(); }
    QUrl url() const override { return QWebEngineView::url(); }
    void trigger(WebPaneAction action) override { triggerPageAction(EngineAction(action)); }
    void setLoadFinished(std::function<void(bool)> done) override { m_done = std::move(done); }

private:
    std::function<void(bool)> m_done;
};

} // namespace

} // namespace velorin::website

extern "C" Q_DECL_EXPORT velorin::website::WebPane *
velorinCreateWebPane(QWidget *parent, const velorin::website::WebPaneOptions &options)
{
    return new velorin::website::EngineWebPane(parent, options);
}

#include "webenginepane.moc"
