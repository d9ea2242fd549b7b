#include "main/website/webpane.h"

#include "main/core/tracelog.h"
#include "main/website/webenginesetup.h"
#include "platform/programmodule.h"

#include <QCoreApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QTimer>

// QtGui's own, exported for the engines that need a context shared by all.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace velorin::website {

namespace {

void EndSharedGlContext()
{
    QOpenGLContext *context = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete context;
}

// The engine draws into a GL context shared with the windows'. Asked for
// before the application exists (Qt::AA_ShareOpenGLContexts) Qt makes it at
// every start, bringing up GL; made here it comes with the first web pane,
// before the engine's library is loaded and looks for it.
void ShareGlContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
        DebugTrace(QStringLiteral("Web panes: no GL context to share, the engine draws without"));
    qt_gl_set_global_share_context(context);
    qAddPostRoutine(EndSharedGlContext);
    // Qt::AA_ShareOpenGLContexts itself stays off: set now it only warns,
    // and the engine needs no more than the context.
}

// Stands in for the page when the web module cannot be loaded.
class MissingWebPane : public QLabel, public WebPane
{
public:
    MissingWebPane(QWidget *parent, const QString &why) : QLabel(parent)
    {
        setText(QStringLiteral("Web pages cannot be shown: %1").arg(why));
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
    }
    QWidget *widget() override { return this; }
    void load(const QUrl &url) override
    {
        m_url = url;
        // Like a real load, the answer comes later, never inside load().
        QTimer::singleShot(0, this, [this] {
            if (m_done)
                m_done(false);
        });
    }
    void stop() override {}
    QUrl url() const override { return m_url; }
    void trigger(WebPaneAction) override {}
    void setLoadFinished(std::function<void(bool)> done) override { m_done = std::move(done); }

private:
    QUrl m_url;
    std::function<void(bool)> m_done;
};

struct LoadedFactory
{
    WebPaneFactory create = nullptr;
    QString error;
};

LoadedFactory LoadFactory()
{
    PrepareWebEngine();
    ShareGlContexts();
    const platform::ModuleEntry entry = platform::ResolveModuleEntry(
        WebPaneModuleCandidates(QCoreApplication::applicationDirPath()), kWebPaneFactoryName,
        QLatin1String(kWebPaneModuleName));
    if (entry.function)
        DebugTrace(QStringLiteral("Web pane module loaded: ") + entry.path);
    else
        DebugTrace(QStringLiteral("Web pane module not loaded: ") + entry.error);
    return {reinterpret_cast<WebPaneFactory>(entry.function), entry.error};
}

} // namespace

QStringList WebPaneModuleCandidates(const QString &programFolder)
{
#ifdef VELORIN_WEBPANE_MODULE
    const QString builtAt = QStringLiteral(VELORIN_WEBPANE_MODULE);
#else
    const QString builtAt;
#endif
    return platform::ModuleCandidates(programFolder, QLatin1String(kWebPaneModuleName), builtAt);
}

WebPane *CreateWebPane(QWidget *parent, const WebPaneOptions &options)
{
    // Loaded once and kept: the engine stays up for the program's life.
    static const LoadedFactory factory = LoadFactory();
    if (!factory.create)
        return new MissingWebPane(parent, factory.error);
    return factory.create(parent, options);
}

} // namespace velorin::website
