#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace velorin::website {

// What a page pane's own commands do to its page.
enum class WebPaneAction { SelectAll, Copy, Unselect };

struct WebPaneOptions
{
    // Script errors of the page (empty: they stay out of sight).
    std::function<void(const QString &)> scriptError;
    // Generated pages: no local file reads beyond their links, no new
    // windows, no error pages of the engine.
    bool generatedPages = false;
};

// A pane showing web pages. The web engine lives in a module loaded on
// first use, so a start without a web window maps neither it nor GL.
class WebPane
{
public:
    virtual ~WebPane() = default;
    // The pane's widget, owned by the parent it was made in; deleting it
    // ends the pane.
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual void trigger(WebPaneAction action) = 0;
    // Called after each load with whether it succeeded.
    virtual void setLoadFinished(std::function<void(bool)> done) = 0;
};

// The module's entry point: a pane in `parent`.
using WebPaneFactory = WebPane *(*)(QWidget *parent, const WebPaneOptions &options);
inline constexpr char kWebPaneFactoryName[] = "velorinCreateWebPane";
inline constexpr char kWebPaneModuleName[] = "velorin_webengine";

// A pane in `parent`, loading the web module the first time. Never null:
// without the module the pane says why it shows nothing.
WebPane *CreateWebPane(QWidget *parent, const WebPaneOptions &options);

// Where the web module is looked for: beside the program, then where the
// build put it.
QStringList WebPaneModuleCandidates(const QString &programFolder);

} // namespace velorin::website
