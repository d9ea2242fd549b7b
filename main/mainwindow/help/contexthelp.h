#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QTreeWidget;

namespace velorin {

// The help topic ("::/Page.htm#anchor") of a window by its form name, and
// for the four settings windows by the key of the node selected in their
// tree. An empty topic opens the help at its default page; nothing means
// no help is shown.
std::optional<QString> HelpTopicFor(const QString &windowName, const QString &treeKey);

// The key (else the text) of the node selected in a settings tree; empty
// when none is: the tree taking the focus makes its first node current
// without choosing it.
QString ChosenTreeKey(const QTreeWidget &tree);

// True for the settings windows whose topic follows their tree.
bool HelpFollowsTree(const QString &windowName);

// The help opens here when Express Setup is closed without Done.
inline constexpr char kOverviewTopic[] = "::/Overview.htm";

// Every topic the program opens; the help folder holds a page for each.
QStringList HelpTopics();

// The help folder of the program: "Help/Velorin" or "Help" under the
// program folder, whichever exists first; empty when neither does.
QString FindHelpFolder(const QString &programFolder);

// The page of the help folder a topic names (its anchor as the fragment);
// the folder's index page for an empty topic. Empty when there is no
// folder or the page would lie outside it.
QUrl HelpPageUrl(const QString &helpFolder, const QString &topic);

} // namespace velorin
