#include "main/core/globalsettings.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"

#include <cmath>
#include <cstring>

namespace velorin {

namespace {

bool is(const SettingKey &key, const char *name)
{
    return std::strcmp(key.key, name) == 0;
}

// Reads keys into the state; a text that does not fit its key is replaced by
// the key's default, traced and reported, and loading goes on.
class KeyReader
{
public:
    KeyReader(const SettingsStore &store, Globals &g, QStringList *replaced)
        : m_store(store), m_g(g), m_replaced(replaced)
    {}

    // Secrets are held in their sealed form: opened where they are used. One
    // stored in clear (an older file) is sealed here; one that cannot be
    // sealed is kept rather than lost. Defaults hold no secret.
    QString text(const SettingKey &key) const
    {
        const QString stored =
            m_store.sealedText(key.section(), key.loaderName(), SettingDefault(key, m_g));
        if (!SettingsStore::isProtectedKey(key.loaderName()) || stored.isEmpty() ||
            platform::DataProtection::isProtectedForm(stored) ||
            !m_store.contains(key.section(), key.loaderName()))
            return stored;
        return m_store.seal(key.section(), key.loaderName(), stored).value_or(stored);
    }

    void load(const SettingKey &key)
    {
        const QString stored = text(key);
        if (!SetSettingField(key, m_g, stored)) {
            SetSettingField(key, m_g, SettingDefault(key, m_g));
            replaced(key, stored);
        }
        if (key.afterRead)
            key.afterRead(m_g);
    }

    // A number for the main window's placement, the default when damaged.
    double number(const SettingKey &key, qint64 min, qint64 max)
    {
        const QString stored = text(key);
        std::optional<qint64> value;
        if (key.kind == SettingKind::Float) {
            bool ok = false;
            const double d = stored.trimmed().toDouble(&ok);
            if (ok && std::isfinite(d) && d >= double(min) && d <= double(max))
                value = qint64(std::nearbyint(d));
        } else {
            value = SettingToWhole(stored, min, max);
        }
        if (value)
            return double(*value);
        replaced(key, stored);
        return SettingToWhole(SettingDefault(key, m_g), min, max).value_or(0);
    }

private:
    void replaced(const SettingKey &key, const QString &stored)
    {
        if (m_replaced)
            m_replaced->append(key.loaderName());
        if (m_g.TraceFile)
            m_g.TraceFile->writeLine(QStringLiteral("Setting ") + key.loaderName() +
                                     QStringLiteral(" in ") + key.section() +
                                     QStringLiteral(" holds \"") + stored +
                                     QStringLiteral("\", which does not fit; using \"") +
                                     SettingDefault(key, m_g) + QStringLiteral("\""));
    }

    const SettingsStore &m_store;
    Globals &m_g;
    QStringList *m_replaced;
};

void loadPlacement(KeyReader &reader, Globals &g, MainWindowPlacement &placement)
{
    constexpr qint64 Limit = 1'000'000'000; // twips; far beyond any screen
    for (const SettingKey &key : SettingKeys()) {
        if (key.role != SettingRole::Placement)
            continue;
        if (is(key, "MainLeft")) {
            // A window far off screen is brought back once, by 50000 twips.
            qint32 left = qint32(reader.number(key, -Limit, Limit));
            if (left > 50000)
                left -= 50000;
            else if (left < -50000)
                left += 50000;
            placement.left = left;
        } else if (is(key, "MainTop")) {
            placement.top = qint32(reader.number(key, -Limit, Limit));
        } else if (is(key, "MainWidth")) {
            placement.width = qint32(reader.number(key, INT32_MIN, INT32_MAX));
            g.lLoadedMainWidth = placement.width;
        } else if (is(key, "MainHeight")) {
            placement.height = qint16(reader.number(key, -32768, 32767));
        }
    }
}

// One pass of writes under the debug flag's failure regime.
class WritePass
{
public:
    WritePass(SettingsStore &store, bool devel) : m_store(store), m_devel(devel) {}

    void operator()(const SettingKey &key, const QVariant &value)
    {
        if (m_failed)
            return;
        // The state holds secrets sealed: they are written as they are held.
        if (!m_store.saveHeld(key.section(), key.name(), value) && m_devel)
            m_failed = true;
    }
    bool ok() const { return !m_failed; }

private:
    SettingsStore &m_store;
    bool m_devel;
    bool m_failed = false;
};

} // namespace

bool LoadGlobalSettings(SettingsStore &store, Globals &g, MainWindowPlacement &placement,
                        QStringList *replacedKeys)
{
    if (store.status() != SettingsStore::Status::Ok) {
        g.LoadErrorDetected = true;
        return false;
    }
    KeyReader reader(store, g, replacedKeys);
    if (g.NoInit) {
        // The left edge and the remembered width stay as they were.
        placement.top = 100;
        placement.width = 100;
        placement.height = 0;
    } else {
        loadPlacement(reader, g, placement);
    }

    for (const SettingKey &key : SettingKeys()) {
        if (key.role != SettingRole::Both && key.role != SettingRole::LoaderOnly)
            continue;
        if (g.NoInit && key.noInit != NoInitRule::Read) {
            if (key.noInit == NoInitRule::Default)
                SetSettingField(key, g, SettingDefault(key, g));
            else if (key.noInit == NoInitRule::Zero)
                ClearSettingField(key, g);
            continue;
        }
        reader.load(key);
    }

    g.StartCall = g.MyCall;

    // "DXCall" comes before "RestoreDXCall" in the table, so it is read last.
    g.focus().setCall(QString());
    g.focus().setLatest(QString());
    if (g.RestoreDXCall) {
        for (const SettingKey &key : SettingKeys())
            if (key.role == SettingRole::FocusCall)
                SetFocusCallSign(g, reader.text(key));
    }
    g.TimeAutoUpdate = false;

    // The staged load reads these itself; reading them here as well means the
    // writer never stores values that were not loaded.
    for (const SettingKey &key : SettingKeys())
        if (key.role == SettingRole::Staged)
            reader.load(key);
    return true;
}

void LoadStagedSettings(SettingsStore &store, Globals &g, QStringList *replacedKeys)
{
    if (store.status() != SettingsStore::Status::Ok)
        return;
    KeyReader reader(store, g, replacedKeys);
    for (const SettingKey &key : SettingKeys())
        if (key.role == SettingRole::Staged)
            reader.load(key);
}

bool SaveGlobalSettings(SettingsStore &store, Globals &g, const MainWindowPlacement &placement)
{
    if (g.LoadErrorDetected)
        return true;
    WritePass write(store, g.Devel);

    for (const SettingKey &key : SettingKeys()) {
        if (!key.written() || (placement.minimized && key.skippedWhenMinimized()))
            continue;
        switch (key.role) {
        case SettingRole::Placement:
            if (is(key, "MainLeft")) {
                write(key, placement.left);
            } else if (is(key, "MainTop")) {
                write(key, placement.top);
            } else if (is(key, "MainWidth")) {
                // A window at most 50 twips narrower than loaded keeps the stored width.
                // In 64 bits: a hand-edited width near the 32-bit floor.
                const qint64 loaded = g.lLoadedMainWidth;
                if (!(placement.width >= loaded - 50 && placement.width <= loaded))
                    write(key, placement.width);
            } else if (is(key, "MainHeight")) {
                write(key, placement.maximized ? 0 : placement.height);
            }
            break;
        case SettingRole::FocusCall:
            // A partial call or a search pattern is never kept as the focus call.
            if (g.focus().call().size() < 3 || g.focus().call().contains(QLatin1Char('*')))
                g.focus().setCall(QString());
            write(key, g.focus().call());
            break;
        default:
            write(key, SettingFieldValue(key, g));
            break;
        }
    }

    if (!store.sync() && g.Devel)
        return false;
    return write.ok();
}

bool SaveGlobalSettingKeys(SettingsStore &store, const Globals &g, const QStringList &keys)
{
    if (g.LoadErrorDetected)
        return false;
    WritePass write(store, true);
    for (const SettingKey &key : SettingKeys())
        if (key.written() && keys.contains(QLatin1String(key.key), Qt::CaseInsensitive))
            write(key, SettingFieldValue(key, g));
    return store.sync() && write.ok();
}

} // namespace velorin
