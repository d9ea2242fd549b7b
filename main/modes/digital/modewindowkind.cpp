/*
 * Turns a set of names and a factory function into a window kind that the main window's opener can
 * create, and finds the host of such a window once it is loaded. The two modem windows get their
 * names from one helper, so that they share a token and a placement key.
 */
#include "main/modes/digital/modewindowkind.h"

#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

namespace velorin::modes {

void RegisterModeWindow(MDIForm1 &window, const ModeWindowNames &names,
                        std::function<QWidget *()> create)
{
    WindowKind kind;
    kind.opener = names.opener;
    kind.caption = names.caption;
    kind.tokens = {names.token};
    kind.insideForm = names.insideForm;
    kind.outsideForm = names.outsideForm;
    kind.placementKey = names.placementKey;
    kind.defaultPlacement = names.defaultPlacement;
    kind.create = std::move(create);
    window.opener().registerWindow(kind);
}

ModeWindowNames ModemWindowNames(const char *opener, const char *caption, const char *insideForm,
                                 const char *outsideForm)
{
    return {QString::fromLatin1(opener), QString::fromLatin1(caption), QStringLiteral("400"),
            QString::fromLatin1(insideForm), QString::fromLatin1(outsideForm),
            QStringLiteral("vlMMTTY_"),
            // The place only: at 8300 twips wide the contact row and the
            // macro buttons would run past the window's edge.
            QRect(1000, 1000, 0, 0)};
}

QWidget *LoadedModeWindow(const WindowOpener &opener, const ModeWindowNames &names)
{
    // The inside form is asked for first, so its host is the one returned if both are loaded.
    for (const QString &form : {names.insideForm, names.outsideForm})
        if (QWidget *host = opener.loadedForm(form))
            return host;
    return nullptr;
}

} // namespace velorin::modes
