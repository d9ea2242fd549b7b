/*
 * Turns a window's form name into a help topic, and a topic into the URL of a page on disk.
 * Settings windows are looked up first, in tables keyed by the selected tree node; other windows
 * go through one flat list. The tables are built on first use and never change, so the lookups can
 * hand out plain pointers into them. HelpTopics walks the same tables, which means that a row
 * added there is listed without further work. FindHelpFolder supplies the folder that HelpPageUrl
 * needs to place a topic.
 */
#include "main/mainwindow/help/contexthelp.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTreeWidget>

namespace velorin {

namespace {

// Tree keys or window names, and the topic they open.
struct Row
{
    // Compared whole and with case, so "Form1" does not match "Form12" and a tree node must be
    // spelled exactly as here.
    QStringList keys;
    // Points to a string literal, so it stays valid for the whole run and needs no owner.
    const char *topic;
};

// A settings window whose topic follows the node chosen in its tree; a key
// it does not list opens `unlisted` (nothing when null).
struct TreeTable
{
    const char *window;
    QList<Row> rows;
    // Only "frmOptions" sets this: an unknown or empty key there opens the general configuration
    // page, while in the other three windows it opens nothing.
    const char *unlisted = nullptr;
};

QList<Row> radioRows()
{
    // The tree of the Radio and Antenna Settings names its pages so.
    QStringList radios;
    // Four letters times eight page suffixes give 32 keys, from "Radio A" through "Radio A Radio"
    // to "Radio D Amplifier". The suffixes carry their own leading space, so the empty one yields
    // the bare radio node.
    for (const char *letter : {"A", "B", "C", "D"})
        for (const char *page :
             {"", " Radio", " Port", " Name", " CW", " S-meter", " PTT", " Amplifier"})
            radios << QLatin1String("Radio ") + QLatin1String(letter) + QLatin1String(page);
    return {{radios, "::/Configuring_Velorin.htm#Radio"},
            {{"Antennas", "Ant/Rotor", "PstRotator"}, "::/Rotors_and_Antennas.htm"},
            {{"All Radios", "All Radios Tuning", "All Radios Polling", "All Radios Modes"},
             "::/Configuring_Velorin.htm#AllRadios"},
            {{"LPT"}, "::/LPT_Control.htm"},
            {{"WinKeyer", "WinKeyer Settings", "WinKeyer Outputs"},
             "::/Configuring_Velorin.htm#winkeyer"}};
}

// Beside each settings window's page names, the names its tree gives them.
const QList<TreeTable> &treeTables()
{
    // Static because treeOf returns pointers into this list; a list built for each call would
    // leave them dangling.
    static const QList<TreeTable> tables = {
        {"Form61", radioRows()},
        {"Form43",
         {{{"Startup", "Startup Restore", "Startup Diagnostics", "Startup General",
            "Startup Internet"},
           "::/Configuring_Velorin.htm#Startup"},
          {{"Toolbars"}, "::/Configuring_Velorin.htm#Toolbars"},
          {{"Help"}, "::/Configuring_Velorin.htm#Help"},
          {{"Fonts"}, "::/Configuring_Velorin.htm#Fonts"},
          {{"Backup", "Backup Destination", "Backup Program Exit", "Backup Periodic"},
           "::/Configuring_Velorin.htm#Backup"},
          {{"External", "External MixW", "External Program", "External DX Atlas"},
           "::/Configuring_Velorin.htm#External"},
          {{"Outside Window"}, "::/Configuring_Velorin.htm#Window_Position"},
          {{"Voice"}, "::/Configuring_Velorin.htm#Voice"},
          {{"Environment"}, "::/Configuring_Velorin.htm#Environment"}}},
        {"Form44",
         {{{"DX Spot Manager", "DX Spot Manager List", "DX Spot Manager Selector",
            "DX Spot Manager Grid Options", "DX Spot Manager Info Option Options",
            "DX Spot Manager Info Panel Options", "DX Spot Manager Call Lookup"},
           "::/Configuring_Velorin.htm#SpotMgr"},
          {{"Packet Cluster", "Packet Cluster Model", "Packet Cluster Port",
            "Packet Cluster Commands", "Packet Cluster Command Mode", "Packet Cluster Notes"},
           "::/Configuring_Velorin.htm#Packet"},
          {{"Tamsel DX Summit", "Tamsel DX Summit Preferences", "Tamsel DX Summit URLs",
            "DX Summit", "DX Summit Preferences", "DX Summit URLs"},
           "::/Configuring_Velorin.htm#Tamsel"},
          {{"Sendora", "Sendora Preferences", "Sendora Summit URLs", "Sendora Filter"},
           "::/Configuring_Velorin.htm#Sendora"},
          {{"My Spots", "My Spots Destination", "My Spots Logged Contacts"},
           "::/Configuring_Velorin.htm#MySpots"},
          {{"Telnet", "Telnet Preferences", "Telnet URLs"}, "::/Configuring_Velorin.htm#Telnet"},
          {{"Circle Map"}, "::/Configuring_Velorin.htm#CircleMap"}}},
        {"frmOptions",
         {{{"Station", "Station Call", "Station Location", "Station Address", "Station E-mail"},
           "::/Configuring_Velorin.htm#Station"},
          {{"CW", "CW Macros", "CW Sidetone", "CW Hang", "CW Spacing", "CW Contest Serial"},
           "::/Configuring_Velorin.htm#Code"},
          {{"Callbook", "Callbook US", "Callbook International"}, "::/Callsign_Lookup.htm"},
          {{"eQSL", "eQSL/Club Log"}, "::/Configuring_Velorin.htm#eQSL"},
          {{"GoList"}, "::/Configuring_Velorin.htm#GoList"},
          {{"Time", "Time Offset", "Time Server", "Time Automatic Update"},
           "::/Configuring_Velorin.htm#Time"},
          {{"E-mail"}, "::/Configuring_Velorin.htm#E-mail"},
          {{"Pager", "Pager Type", "Pager Destination", "Pager Details"},
           "::/Configuring_Velorin.htm#Pager"},
          {{"Modes", "Modes Names", "Modes RTTY Options"}, "::/Configuring_Velorin.htm#Modes"},
          {{"Log", "Log Focus Call to Log", "Log Lookup Options", "Log All Logs",
            "Log When QSO Logged", "Log Time/Date Entry", "Log Preferred Style"},
           "::/Configuring_Velorin.htm#Logging"}},
         "::/Configuring_Velorin.htm"}};
    return tables;
}

// First match wins, in this order.
const QList<Row> &windowRows()
{
    // The order here is also the order in which HelpTopics lists the topics. Windows with a tree
    // table do not belong here: HelpTopicFor would not reach their rows.
    static const QList<Row> rows = {
        {{"Form401", "Form402"}, "::/PSK.htm"},
        {{"Form400", "Form104"}, "::/RTTY.htm"},
        {{"Form90"}, "::/WAZ_Tracking.htm"},
        {{"Form20"}, "::/Live_in_Velorin.htm"},
        {{"Form54", "Form77"}, "::/Awards.htm#DXCC_Entity_Status_Grid"},
        {{"Form70"}, "::/Awards.htm#DXCC_Award"},
        {{"MDIForm1"}, "::/Main_Window.htm"},
        {{"Form63"}, "::/Express_start.htm"},
        {{"Form65", "Form81"}, "::/Quick_log.htm"},
        {{"Form1"}, "::/Spectrum_Analyzer.htm"},
        {{"Form2", "Form82"}, "::/Code.htm"},
        {{"Form3"}, "::/Packet_Cluster.htm"},
        {{"Form4", "Form83"}, "::/Tuner.htm"},
        {{"Form6", "Form76"}, "::/DX_Spots.htm"},
        // The rule editor's value dialogs share the spot manager's topic.
        {{"Form12", "Form13", "Form14", "Form15", "Form16", "Form17", "Form18", "Form36", "Form37",
          "Form38"},
         "::/DX_Spots.htm"},
        {{"Form7", "Form80"}, "::/Instant_Web_Page.htm"},
        {{"Form23", "Form85"}, "::/Log.htm"},
        {{"Form28"}, "::/QSL_Report.htm"},
        {{"Form30"}, "::/Log_Report.htm"},
        {{"Form31"}, "::/Report_Settings.htm"},
        {{"Form32"}, "::/Label_Report.htm"},
        {{"Form50"}, "::/WAS_Tracking.htm"},
        {{"Form51"}, "::/WAC_Tracking.htm"},
        {{"Form27"}, "::/Awards.htm"},
        {{"Form57", "Form78"}, "::/DX_Tracker.htm"},
        {{"Form60"}, "::/Import_Editor.htm"},
        {{"Form62", "Form79"}, "::/Band_Spotter.htm"},
        {{"Form64"}, "::/Telnet.htm"},
        {{"frmBandPlan"}, "::/Band_Plan.htm"},
        {{"Dialog25"}, "::/Spotter_Distance.htm"},
        {{"vlLiveSettings"}, "::/Getting_Started.htm"}};
    return rows;
}

// Returns null when no row holds the key, which leaves the fallback to the caller: the `unlisted`
// topic for a tree, an empty topic for a plain window.
const char *find(const QList<Row> &rows, const QString &key)
{
    for (const Row &r : rows)
        if (r.keys.contains(key))
            return r.topic;
    return nullptr;
}

// Null marks a window without a tree table. HelpFollowsTree and HelpTopicFor both ask here, so
// they cannot disagree about which windows follow their tree.
const TreeTable *treeOf(const QString &windowName)
{
    for (const TreeTable &t : treeTables())
        if (windowName == QLatin1String(t.window))
            return &t;
    return nullptr;
}

} // namespace

// Reads the selection and not the current item, because a current item may not have been chosen by
// the user.
QString ChosenTreeKey(const QTreeWidget &tree)
{
    const QList<QTreeWidgetItem *> chosen = tree.selectedItems();
    if (chosen.isEmpty())
        return {};
    const QVariant data = chosen.first()->data(0, Qt::UserRole);
    // Valid data wins even when it is an empty string; the visible text serves only for nodes that
    // carry no data.
    return data.isValid() ? data.toString() : chosen.first()->text(0);
}

bool HelpFollowsTree(const QString &windowName)
{
    return treeOf(windowName) != nullptr;
}

// For example, "Form43" with "Fonts" gives "::/Configuring_Velorin.htm#Fonts", and with an empty
// key it gives nothing. "Form3" gives "::/Packet_Cluster.htm" whatever the key.
std::optional<QString> HelpTopicFor(const QString &windowName, const QString &treeKey)
{
    if (const TreeTable *tree = treeOf(windowName)) {
        const char *topic = find(tree->rows, treeKey);
        if (!topic)
            topic = tree->unlisted;
        // Nothing, not an empty topic: an empty one would open the default page.
        return topic ? std::optional<QString>(QLatin1String(topic)) : std::nullopt;
    }
    const char *topic = find(windowRows(), windowName);
    // Unlike the tree branch, this one always holds a value: an unknown window yields an empty
    // string, and with it the default page.
    return topic ? QString::fromLatin1(topic) : QString();
}

QStringList HelpTopics()
{
    QStringList topics;
    const auto add = [&topics](const char *topic) {
        // Skips the null `unlisted` of most tree tables and topics already listed, such as
        // "::/DX_Spots.htm", which two rows share. Topics that differ only in their anchor stay
        // separate entries.
        if (topic && !topics.contains(QLatin1String(topic)))
            topics << QLatin1String(topic);
    };
    for (const Row &r : windowRows())
        add(r.topic);
    for (const TreeTable &t : treeTables()) {
        for (const Row &r : t.rows)
            add(r.topic);
        add(t.unlisted);
    }
    // No table names this topic, so it has to be added by hand.
    add(kOverviewTopic);
    return topics;
}

QString FindHelpFolder(const QString &programFolder)
{
    // The deeper folder must be tried first: "/Help" exists whenever "/Help/Velorin" does and
    // would otherwise always win.
    for (const char *sub : {"/Help/Velorin", "/Help"}) {
        const QString folder = programFolder + QLatin1String(sub);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

// With the folder "/app/Help", "::/Awards.htm#DXCC_Award" becomes the file "/app/Help/Awards.htm"
// with the fragment "DXCC_Award". The page is not checked for existence.
QUrl HelpPageUrl(const QString &helpFolder, const QString &topic)
{
    if (helpFolder.isEmpty())
        return {};
    QString page = topic;
    if (page.startsWith(QLatin1String("::/")))
        page = page.mid(3);
    QString anchor;
    // The anchor has to come off before the path is built, since fromLocalFile would take the "#"
    // as part of the file name.
    if (const qsizetype hash = page.indexOf(QLatin1Char('#')); hash >= 0) {
        anchor = page.mid(hash + 1);
        page = page.left(hash);
    }
    // Also reached by a topic that is only an anchor, which then applies to the index page.
    if (page.isEmpty())
        page = QStringLiteral("index.htm");
    const QDir folder(helpFolder);
    // Cleaning resolves ".." first, so that the prefix test below sees where the path really
    // leads: "../x.htm" under "/app/Help" becomes "/app/x.htm" and is refused.
    const QString path = QDir::cleanPath(folder.absoluteFilePath(page));
    // The added slash keeps a sibling such as "/app/Help2" from passing as "/app/Help".
    if (!path.startsWith(QDir::cleanPath(folder.absolutePath()) + QLatin1Char('/')))
        return {};
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

} // namespace velorin
