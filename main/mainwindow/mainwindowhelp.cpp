/*
 * Works out which window the operator is in, maps its name to a help topic and opens that topic's
 * page through openUrl. ShowContextHelp drives the chain: activeFormName, HelpTopicFor,
 * showHelpTopic, then openPage. A failure in the last two is reported by a message box when
 * messageBox is set, and comes back as false.
 */
#include "main/mainwindow/mainwindow.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/help/contexthelp.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTreeWidget>
#include <QUrl>
#include <optional>

namespace velorin {

void MDIForm1::CWF1_Click()
{
    // Forced, so help opens even with HelpIsF1 off, where an unforced call would send stored
    // message 1 instead.
    ShowContextHelp(true);
}

QWidget *MDIForm1::activeFormHost() const
{
    // A separate top-level window wins over the MDI area. When the main window itself is active,
    // the lookup falls to the active sub-window, which counts only if it has a widget, since
    // activeFormName may read that widget's name.
    if (QWidget *top = QApplication::activeWindow(); top && top != this && top->isWindow())
        return top;
    if (QMdiSubWindow *sub = m_mdi->activeSubWindow(); sub && sub->widget())
        return sub;
    return nullptr;
}

QString MDIForm1::activeFormName() const
{
    QWidget *host = activeFormHost();
    if (!host)
        return objectName();
    // The opener names the window it hosts the content in after the form.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host); sub && sub->objectName().isEmpty())
        return sub->widget()->objectName();
    return host->objectName();
}

bool MDIForm1::showHelpTopic(const QString &topic)
{
    const QUrl url = HelpPageUrl(m_helpFolder, topic);
    if (url.isEmpty()) {
        DebugTrace(QStringLiteral("No help folder for ") + topic);
        if (messageBox)
            messageBox(QStringLiteral("The help pages are not installed, so there is no page to "
                                      "show for this window."),
                       QMessageBox::Information, QMessageBox::Ok);
        return false;
    }
    return openPage(url);
}

bool MDIForm1::openPage(const QUrl &url)
{
    if (openUrl(url))
        return true;
    if (messageBox)
        messageBox(QStringLiteral("No web browser could be started to show this page. Install "
                                  "one (such as firefox-esr) or open the address yourself:\n\n") +
                       url.toDisplayString(),
                   QMessageBox::Information, QMessageBox::Ok);
    return false;
}

void MDIForm1::ShowContextHelp(bool force)
{
    if (!force && !m_g.HelpIsF1) {
        SendStoredMessageF1(0);
        return;
    }
    const QString name = activeFormName();
    QString key;
    if (HelpFollowsTree(name)) {
        QWidget *top = QApplication::activeWindow();
        // The tree must belong to the form that gave the name. If the active window has another
        // name, the search moves to the active sub-window's content. Without a tree the key stays
        // empty.
        if (!top || top->objectName() != name)
            if (QMdiSubWindow *sub = m_mdi->activeSubWindow())
                top = sub->widget();
        if (top)
            if (auto *tree = top->findChild<QTreeWidget *>())
                key = ChosenTreeKey(*tree);
    }
    const std::optional<QString> topic = HelpTopicFor(name, key);
    if (!topic)
        return;
    const bool quickLog = name == QLatin1String("Form65") || name == QLatin1String("Form81");
    if (quickLog)
        DebugTrace(QStringLiteral("Attempting to open Quick Log Help"));
    if (!showHelpTopic(*topic) && quickLog)
        DebugTrace(QStringLiteral("Error attempting to display Quick Log help"));
}

} // namespace velorin
