#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QWidget;

namespace velorin {
class MDIForm1;
class WindowOpener;
struct Globals;
} // namespace velorin

namespace velorin::modes {

// The names a window of the modes menu is opened and placed by.
struct ModeWindowNames
{
    QString opener;       // "OpenRTTY"
    QString caption;      // "RTTY"
    QString token;        // in "MoveOutside": the window opens outside
    QString insideForm;   // "Form400"
    QString outsideForm;  // "Form104"
    QString placementKey; // empty: the window keeps its own placement keys
    // Twips when nothing is kept; empty: the opener's own first place.
    QRect defaultPlacement;
};

// The names of a modem window: both share one outside token ("400") and
// one placement ("vlMMTTY_"), first at 1000 twips in and down.
ModeWindowNames ModemWindowNames(const char *opener, const char *caption, const char *insideForm,
                                 const char *outsideForm);

// Registers a window by its names with the main window's openers;
// `create` makes its content each time it opens.
void RegisterModeWindow(MDIForm1 &window, const ModeWindowNames &names,
                        std::function<QWidget *()> create);

// The host of the loaded window (inside or outside), or none.
QWidget *LoadedModeWindow(const WindowOpener &opener, const ModeWindowNames &names);

// A modem window `Form` made from the globals and the links asked for as
// it opens.
template <typename Form, typename Links>
void RegisterModemWindow(MDIForm1 &window, Globals &g, const ModeWindowNames &names,
                         std::function<std::unique_ptr<Links>()> links)
{
    Q_ASSERT(links);
    RegisterModeWindow(window, names, [&g, links]() -> QWidget * { return new Form(g, links()); });
}

// The loaded modem window `Form`, or none.
template <typename Form>
Form *LoadedModemWindow(const WindowOpener &opener, const ModeWindowNames &names)
{
    QWidget *host = LoadedModeWindow(opener, names);
    if (auto *content = qobject_cast<Form *>(host))
        return content;
    return host ? host->findChild<Form *>() : nullptr;
}

} // namespace velorin::modes
