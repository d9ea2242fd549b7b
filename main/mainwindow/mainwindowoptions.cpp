/*
 * Turns stored setting texts into typed main-window options and hands the bar settings on to the
 * globals. The constructor's status texts double as the fallbacks for keys that are not stored.
 * ReadMainWindowOptions comes first, then RepairBarStatus, then KeepBarStatus, so that a repaired
 * text is what the globals receive. A text that does not convert ends the read with a
 * StartupError, leaving the later options unread.
 */
#include "main/mainwindow/mainwindowoptions.h"

#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/startupstage.h"

namespace velorin {

namespace {

QString read(const SettingsStore &s, const char *key, const QString &def)
{
    return StoredSetting(s, QString::fromLatin1(key), def);
}

[[noreturn]] void mismatch(const char *key, const QString &text)
{
    throw StartupError(TypeMismatch,
                       QStringLiteral("Type mismatch in ") + QString::fromLatin1(key) +
                           QStringLiteral(": ") + text,
                       QStringLiteral("Velorin"));
}

// Converted as the settings loader converts the same key into its holder.
qint32 readInt(const SettingsStore &s, const char *key, qint32 def)
{
    // An empty result means the text did not convert; mismatch then throws, so the dereference
    // below is reached only with a value.
    const auto v = StoredWhole(s, QString::fromLatin1(key), def);
    if (!v)
        mismatch(key, read(s, key, QString::number(def)).trimmed());
    return *v;
}

bool readBool(const SettingsStore &s, const char *key, bool def)
{
    const QString text = read(s, key, def ? QStringLiteral("True") : QStringLiteral("False"));
    const auto v = SettingToBool(text);
    if (!v)
        mismatch(key, text);
    return *v;
}

} // namespace

MainWindowOptions::MainWindowOptions()
{
    // Order matters: index 0 is the one bar shown by default and the one RepairBarStatus gives a
    // longer status, so it must stay first.
    bars = {{{"ToolbarStatus", "ShowToolbar", QStringLiteral("1,-1,-1,1,1"), true},
             {"BandbarStatus", "ShowBandbar", QStringLiteral("1,-1,-1,1,10"), false},
             {"BandbarPlusStatus", "ShowBandPlusbar", QStringLiteral("1,-1,-1,1,10"), false},
             {"ModebarStatus", "ShowModebar", QStringLiteral("1,-1,-1,1,10"), false},
             {"EditbarStatus", "ShowEditbar", QStringLiteral("1,-1,-1,1,10"), false},
             {"LogbarStatus", "ShowLogbar", QStringLiteral("1,-1,-1,1,10"), false},
             {"RigbarStatus", "ShowRigbar", QStringLiteral("1,-1,-1,1,10"), false},
             {"SplitbarStatus", "ShowSplitbar", QStringLiteral("1,-1,-1,1,10"), false},
             {"AudioStatus", "ShowAudio", QStringLiteral("1,-1,-1,0,10"), false},
             {"LiveControlStatus", "ShowLiveControl", QStringLiteral("1,-1,-1,0,10"), false}}};
    TunerToolbarStatus = QStringLiteral("1,-1,-1,1,-1,-1,1,-1,-1");
}

bool ParseStoredBool(const QString &text, bool &value)
{
    const auto v = SettingToBool(text);
    // On failure the caller's value is left as it was.
    if (v)
        value = *v;
    return v.has_value();
}

void ReadMainWindowOptions(const SettingsStore &s, MainWindowOptions &o)
{
    o.UseMMTTY = readInt(s, "UseMMTTY", 0);
    o.bRemote = readBool(s, "VoIPRemote", false);
    o.bVoIPRadio = readBool(s, "VoipRadio", true);
    o.DXShortcut = readInt(s, "DXShortcut", 0);
    o.ALShortcut = readInt(s, "ALShortcut", 0);
    for (BarStatus &b : o.bars)
        b.status = read(s, b.statusKey, b.status);
    o.TunerToolbarStatus = read(s, "TunerToolbarStatus", o.TunerToolbarStatus);
    o.TunerShowToolbars = readBool(s, "TunerShowToolbars", true);
    // Read in 32 bits and range-checked before narrowing: 40000 raises error 6 here, where a bare
    // cast to qint16 would turn it into -25536.
    const qint32 tunerSize = readInt(s, "TunerSize", 1);
    if (tunerSize < -32768 || tunerSize > 32767)
        throw StartupError(6, QStringLiteral("Overflow in TunerSize"), QStringLiteral("Velorin"));
    o.TunerSize = qint16(tunerSize);
    o.NoAudio = readBool(s, "NoAudio", false);
    o.logAllCaps = readBool(s, "logAllCaps", false);
    o.ButtonText = readBool(s, "ButtonText", true);
    o.bars[0].show = readBool(s, "ShowToolbar", true);
    // Starts at 1 because bar 0 was just read with true as its default; for these bars a missing
    // key means hidden.
    for (std::size_t i = 1; i < o.bars.size(); ++i)
        o.bars[i].show = readBool(s, o.bars[i].showKey, false);
}

void ReadPhoneLinkOptions(const SettingsStore &s, MainWindowOptions &o)
{
    // stage25 calls this, so these fields hold their defaults through the earlier stages. A bad
    // number still throws.
    o.lMobileEnabled = readInt(s, "MobileEnabled", 0);
    o.lPort = readInt(s, "MobilePort", 30001);
    o.lPwdProt = readInt(s, "MobilePwdProt", 0);
    o.lDisconnectAlert = readInt(s, "MobileDisconnectAlert", 0);
}

void RepairBarStatus(MainWindowOptions &o)
{
    for (std::size_t i = 0; i < o.bars.size(); ++i) {
        BarStatus &b = o.bars[i];
        // Only the first field decides: a shown bar with "-1,1,1" is reset, while "1,-1,-1,1,10"
        // stays. Hidden bars keep their text.
        if (b.show && b.status.section(QLatin1Char(','), 0, 0).trimmed() == QLatin1String("-1"))
            b.status = i == 0 ? QStringLiteral("1,1,1,1,1,1,0,1,1") : QStringLiteral("1,1,1");
    }
}

void KeepBarStatus(const MainWindowOptions &o, Globals &g)
{
    const auto keep = [&g](const char *key, const QString &text) {
        // A key for which GlobalSettingKey finds nothing is skipped, leaving the globals
        // unchanged.
        if (const SettingKey *k = GlobalSettingKey(QString::fromLatin1(key)))
            SetSettingField(*k, g, text);
    };
    for (const BarStatus &b : o.bars) {
        keep(b.statusKey, b.status);
        keep(b.showKey, b.show ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

bool CheckDXAtlasParms(const QString &parms, bool &enabled, QString &path,
                       bool (*fileExists)(const QString &))
{
    if (!parms.contains(QLatin1Char('|')) || !enabled)
        return false;
    // The path starts at index 5 and the last character is dropped: "|Y|Y|/opt/a|" gives "/opt/a".
    // The flags tested below sit at indexes 1 and 3.
    QString program = parms.mid(5);
    program.chop(1);
    TraceAlways(QStringLiteral("DX Atlas: ") + parms);
    TraceAlways(QStringLiteral("DX Atlas stemp: ") + program);
    // path is written only when the file is missing or a flag is N; otherwise the result is true
    // with path and enabled untouched. After an N flag, enabled still ends up true if the file
    // exists.
    if (!fileExists(program) || parms.mid(1, 1) == QLatin1String("N") ||
        parms.mid(3, 1) == QLatin1String("N")) {
        path = program;
        enabled = fileExists(program);
    }
    return true;
}

} // namespace velorin
