#include "main/mainwindow/help/contexthelp.h"

#include <QDir>
#include <QFileInfo>
#include <initializer_list>

namespace velorin {

namespace {

struct Row
{
    std::initializer_list<const char *> keys;
    const char *topic;
};

const char *find(std::initializer_list<Row> rows, const QString &key)
{
    for (const Row &r : rows)
        for (const char *k : r.keys)
            if (key == QLatin1String(k))
                return r.topic;
    return nullptr;
}

const char *radioTopic(const QString &key)
{
    // The tree of the Radio and Antenna Settings names its pages so.
    static const char *const pages[] = {"",    " Radio",   " Port", " Name",
                                        " CW", " S-meter", " PTT",  " Amplifier"};
    for (const char *letter : {"A", "B", "C", "D"})
        for (const char *page : pages)
            if (key == QLatin1String("Radio ") + QLatin1String(letter) + QLatin1String(page))
                return "::/Configuring_Velorin.htm#Radio";
    return find({{{"Antennas", "Ant/Rotor", "PstRotator"}, "::/Rotors_and_Antennas.htm"},
                 {{"All Radios", "All Radios Tuning", "All Radios Polling", "All Radios Modes"},
                  "::/Configuring_Velorin.htm#AllRadios"},
                 {{"LPT"}, "::/LPT_Control.htm"},
                 {{"WinKeyer", "WinKeyer Settings", "WinKeyer Outputs"},
                  "::/Configuring_Velorin.htm#winkeyer"}},
                key);
}

const char *programTopic(const QString &key)
{
    return find({{{"Startup", "Startup Restore", "Startup Diagnostics", "Startup General",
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
                 {{"Environment"}, "::/Configuring_Velorin.htm#Environment"}},
                key);
}

const char *spotsTopic(const QString &key)
{
    return find(
        {{{"DX Spot Manager", "DX Spot Manager List", "DX Spot Manager Selector",
           "DX Spot Manager Grid Options", "DX Spot Manager Info Option Options",
           "DX Spot Manager Call Lookup"},
          "::/Configuring_Velorin.htm#SpotMgr"},
         {{"Packet Cluster", "Packet Cluster Model", "Packet Cluster Port",
           "Packet Cluster Commands", "Packet Cluster Command Mode", "Packet Cluster Notes"},
          "::/Configuring_Velorin.htm#Packet"},
         {{"Tamsel DX Summit", "Tamsel DX Summit Preferences", "Tamsel DX Summit URLs"},
          "::/Configuring_Velorin.htm#Tamsel"},
         {{"Sendora", "Sendora Preferences", "Sendora Summit URLs"},
          "::/Configuring_Velorin.htm#Sendora"},
         {{"My Spots", "My Spots Destination", "My Spots Logged Contacts"},
          "::/Configuring_Velorin.htm#MySpots"},
         {{"Telnet"}, "::/Configuring_Velorin.htm#Telnet"},
         {{"Circle Map"}, "::/Configuring_Velorin.htm#CircleMap"}},
        key);
}

const char *stationTopic(const QString &key)
{
    const char *t =
        find({{{"Station", "Station Call", "Station Location", "Station Address", "Station E-mail"},
               "::/Configuring_Velorin.htm#Station"},
              {{"CW", "CW Macros", "CW Sidetone", "CW Hang", "CW Spacing", "CW Contest Serial"},
               "::/Configuring_Velorin.htm#Code"},
              {{"Callbook", "Callbook US", "Callbook International"}, "::/Callsign_Lookup.htm"},
              {{"eQSL"}, "::/Configuring_Velorin.htm#eQSL"},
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
             key);
    return t ? t : "::/Configuring_Velorin.htm";
}

} // namespace

bool HelpFollowsTree(const QString &windowName)
{
    return windowName == QLatin1String("Form61") || windowName == QLatin1String("Form43") ||
           windowName == QLatin1String("Form44") || windowName == QLatin1String("frmOptions");
}

std::optional<QString> HelpTopicFor(const QString &windowName, const QString &treeKey)
{
    const char *(*tree)(const QString &) = nullptr;
    if (windowName == QLatin1String("Form61"))
        tree = radioTopic;
    else if (windowName == QLatin1String("Form43"))
        tree = programTopic;
    else if (windowName == QLatin1String("Form44"))
        tree = spotsTopic;
    else if (windowName == QLatin1String("frmOptions"))
        tree = stationTopic;
    if (tree) {
        const char *topic = tree(treeKey);
        return topic ? std::optional<QString>(QLatin1String(topic)) : std::nullopt;
    }
    const char *topic = find({{{"Form401", "Form402"}, "::/PSK.htm"},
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
                              {{"Form12", "Form13", "Form14", "Form15", "Form16", "Form17",
                                "Form18", "Form36", "Form37", "Form38"},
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
                              {{"vlLiveSettings"}, "::/Getting_Started.htm"}},
                             windowName);
    return topic ? QString::fromLatin1(topic) : QString();
}

QString FindHelpFolder(const QString &programFolder)
{
    for (const char *sub : {"/Help/Velorin", "/Help"}) {
        const QString folder = programFolder + QLatin1String(sub);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

QUrl HelpPageUrl(const QString &helpFolder, const QString &topic)
{
    if (helpFolder.isEmpty())
        return {};
    QString page = topic;
    if (page.startsWith(QLatin1String("::/")))
        page = page.mid(3);
    QString anchor;
    if (const qsizetype hash = page.indexOf(QLatin1Char('#')); hash >= 0) {
        anchor = page.mid(hash + 1);
        page = page.left(hash);
    }
    if (page.isEmpty())
        page = QStringLiteral("index.htm");
    const QDir folder(helpFolder);
    const QString path = QDir::cleanPath(folder.absoluteFilePath(page));
    if (!path.startsWith(QDir::cleanPath(folder.absolutePath()) + QLatin1Char('/')))
        return {};
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

} // namespace velorin
