#include "main/core/globalsettings.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"

namespace velorin {

namespace {

const QString Settings = QStringLiteral("Settings");

bool toBool(const QString &text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
           text == QLatin1String("-1");
}

// One pass of writes under the debug flag's failure regime.
class WritePass
{
public:
    WritePass(SettingsStore &store, bool devel) : m_store(store), m_devel(devel) {}

    void operator()(const QString &section, const QString &key, const QVariant &value)
    {
        if (m_failed)
            return;
        if (!m_store.save(section, key, value) && m_devel)
            m_failed = true;
    }
    void operator()(const QString &key, const QVariant &value) { (*this)(Settings, key, value); }
    bool ok() const { return !m_failed; }

private:
    SettingsStore &m_store;
    bool m_devel;
    bool m_failed = false;
};

} // namespace

bool LoadGlobalSettings(SettingsStore &store, Globals &g, MainWindowPlacement &placement)
{
    if (store.status() != SettingsStore::Status::Ok) {
        g.LoadErrorDetected = true;
        return false;
    }
    const auto get = [&store](const char *key, const QVariant &def) {
        return store.get(Settings, QLatin1String(key), def);
    };
    if (g.NoInit) {
        placement = MainWindowPlacement{};
        g.CurrentLogName = QStringLiteral("Main");
        g.CurrentRigLetter = QStringLiteral("A");
        g.OpenWindowsOnStart = false;
        g.DXSMBFilter = QStringLiteral("10000000000000");
        g.DXSMMFilter.clear();
    } else {
        placement.left = get("MainLeft", 100).toInt();
        placement.top = get("MainTop", 100).toInt();
        placement.width = get("MainWidth", 100).toInt();
        g.lLoadedMainWidth = placement.width;
        placement.height = get("MainHeight", 0).toInt();
        g.CurrentLogName = get("CurrentLogName", QStringLiteral("Main"));
        g.OpenWindowsOnStart = toBool(get("OpenWindowsOnStart", true));
        g.MyCall = get("MyCall", QString());
        g.HelpIsF1 = toBool(get("HelpIsF1", true));
        g.RestoreDXCall = toBool(get("RestoreDXCall", true));
        g.FocusCall.clear();
        g.LatestFocusCall.clear();
        if (g.RestoreDXCall)
            SetFocusCallSign(g, get("DXCall", QString()));
        g.DXSMBFilter = get("DXSMBFilter", QStringLiteral("10000000000000"));
        g.DXSMMFilter = get("DXSMMFilter", QStringLiteral("111"));
    }
    if (g.NoWindows)
        g.OpenWindowsOnStart = false;
    g.Devel = toBool(get("Devel", false));
    g.MoveOutside = get("MoveOutside", QStringLiteral("||"));
    return true;
}

bool SaveGlobalSettings(SettingsStore &store, Globals &g, const MainWindowPlacement &placement)
{
    if (g.LoadErrorDetected)
        return true;
    WritePass write(store, g.Devel);

    if (!placement.minimized) {
        write(QStringLiteral("MainLeft"), placement.left);
        write(QStringLiteral("MainTop"), placement.top);
        // A window at most 50 twips narrower than loaded keeps the stored width.
        const qint32 loaded = g.lLoadedMainWidth;
        if (!(placement.width >= loaded - 50 && placement.width <= loaded))
            write(QStringLiteral("MainWidth"), placement.width);
        write(QStringLiteral("MainHeight"), placement.maximized ? 0 : placement.height);
    }

    write(QStringLiteral("MyCall"), g.MyCall);
    write(QStringLiteral("CurrentLogName"), g.CurrentLogName);
    write(QStringLiteral("OpenWindowsOnStart"), g.OpenWindowsOnStart);
    write(QStringLiteral("HelpIsF1"), g.HelpIsF1);
    write(QStringLiteral("RestoreDXCall"), g.RestoreDXCall);
    // A partial call or a search pattern is never kept as the focus call.
    if (g.FocusCall.size() < 3 || g.FocusCall.contains(QLatin1Char('*')))
        g.FocusCall.clear();
    write(QStringLiteral("DXCall"), g.FocusCall);
    write(QStringLiteral("DXSMBFilter"), g.DXSMBFilter);
    write(QStringLiteral("DXSMMFilter"), g.DXSMMFilter);
    write(QStringLiteral("Devel"), g.Devel);
    write(QStringLiteral("MoveOutside"), g.MoveOutside);

    if (!store.sync() && g.Devel)
        return false;
    return write.ok();
}

} // namespace velorin
