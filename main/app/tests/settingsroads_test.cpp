// What the operator sets on one run comes back on the next along the road
// the program itself takes: its windows write, it closes, it starts again.
#include "main/app/tests/wiredstart.h"
#include "main/core/programstart.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsamples.h"
#include "main/mainwindow/commandbars.h"
#include "main/settings/globalsetting.h"
#include "main/settings/spotssettings.h"
#include "main/settings/station/stationsettings.h"
#include "testsupport/modalanswer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace {

// A home whose first run came up and closed, for a second start.
std::shared_ptr<TempFolder> HomeAfterOneRun(const std::function<void(WiredStart &)> &during)
{
    std::shared_ptr<TempFolder> home;
    {
        WiredStart first;
        home = first.homeKept;
        if (!first.loadsReadyWithoutExpressSetup())
            return {};
        first.g.MyCall = QStringLiteral("DL1ABC"); // the exit saves only with a call
        during(first);
        first.window->close();
    }
    if (!QTest::qWaitFor(noServerOnBus, kWaitMs))
        return {};
    return home;
}

} // namespace

// The Spots Settings choice to look up the state and county of US spots is
// kept when the dialog closes and holds after a restart.
TEST(SettingsRoads, TheSpotCountyLookupChoiceSurvivesARestart)
{
    REQUIRE_CLEAN_SESSION_BUS();
    bool seen = false;
    const auto home = HomeAfterOneRun([&seen](WiredStart &first) {
        ASSERT_FALSE(first.g.LookupSwitches.SpotWASCountyLookup());
        const velorin::testing::ModalAnswer<velorin::settings::SpotsSettingsDialog> answer1(
            [&seen](velorin::settings::SpotsSettingsDialog &shown) {
                velorin::settings::SpotsSettingsDialog *dialog = &shown;
                for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
                    if (box->text() == QLatin1String("Look up spot State and County")) {
                        box->setChecked(true);
                        seen = true;
                    }
                dialog->reject();
            });
        first.window->executeCommand(velorin::CommandId::SpotsSettings);
        EXPECT_TRUE(first.g.LookupSwitches.SpotWASCountyLookup());
    });
    ASSERT_TRUE(home);
    ASSERT_TRUE(seen);

    WiredStart again(home);
    ASSERT_TRUE(again.loadsReadyWithoutExpressSetup());
    EXPECT_TRUE(again.g.LookupSwitches.SpotWASCountyLookup());
    again.window->close();
}

// The desktop shortcut of a new logbook starts the program with
// "log-'<path>'": that start opens the shortcut's logbook, not the one the
// last run used, also when its path holds blanks; the next plain start opens
// the last one used again.
TEST(SettingsRoads, TheLogbookSwitchOpensItsLogbookInsteadOfTheLastOne)
{
    REQUIRE_CLEAN_SESSION_BUS();
    QString last;
    QString named;
    const auto home = HomeAfterOneRun([&](WiredStart &first) {
        const QString made = first.g.Log.path();
        last = first.data("Databases/Club.db");
        named =
            first.home.makeFolder(QStringLiteral("My Logs")) + QStringLiteral("/Field Day.2024.db");
        ASSERT_TRUE(QFile::copy(made, last));
        ASSERT_TRUE(QFile::copy(made, named));
        // What Open Logbook leaves for the exit to store.
        first.g.Log.setChosenPath(last);
    });
    ASSERT_TRUE(home);
    ASSERT_FALSE(last.isEmpty());
    {
        WiredStart again(home);
        ASSERT_EQ(velorin::StoredSetting(*again.g.Settings, QStringLiteral("Logbook")), last);
        const velorin::StartEnvironment env{
            again.home.file(QStringLiteral("Documents")), QCoreApplication::applicationDirPath(),
            QStringLiteral("nosplash LOG-'") + named + QLatin1Char('\''),
            again.home.file(QStringLiteral("Velorin.ini"))};
        ASSERT_EQ(velorin::PrepareStart(env, again.g).kind, velorin::StartOutcome::Kind::Started);
        ASSERT_EQ(again.g.DataPath, again.home.file(QStringLiteral("Documents/Quorvane/Velorin")));
        ASSERT_TRUE(again.loadsReadyWithoutExpressSetup());
        EXPECT_EQ(again.g.Log.path(), named);
        EXPECT_TRUE(again.warnings.isEmpty())
            << again.warnings.join(QLatin1Char('\n')).toStdString();
        again.window->close();
    }
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));

    WiredStart plain(home);
    ASSERT_TRUE(plain.loadsReadyWithoutExpressSetup());
    EXPECT_EQ(plain.g.Log.path(), last);
    plain.window->close();
}

// A logbook the settings name that is gone: the start says so once and
// falls back to the data folder's own logbook, and that becomes the
// logbook of the settings, so the next start opens it without a word.
TEST(SettingsRoads, AMissingLogbooksFallBackIsTheLogbookOfTheNextStart)
{
    REQUIRE_CLEAN_SESSION_BUS();
    QString gone;
    const auto home = HomeAfterOneRun([&](WiredStart &first) {
        gone = first.data("Databases/Moved away.db");
        first.g.Log.setChosenPath(gone);
    });
    ASSERT_TRUE(home);
    QString own;
    {
        WiredStart again(home);
        ASSERT_EQ(velorin::StoredSetting(*again.g.Settings, QStringLiteral("Logbook")), gone);
        ASSERT_TRUE(again.loadsReadyWithoutExpressSetup());
        own = again.data("Databases/Logbook.db");
        EXPECT_EQ(again.g.Log.path(), own);
        EXPECT_EQ(again.warnings, QStringList{QStringLiteral("Velorin can't find log:\n") + gone +
                                              QStringLiteral("\nReverting to 'logbook.mdb'.")});
        again.g.MyCall = QStringLiteral("DL1ABC");
        again.window->close();
    }
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));

    WiredStart plain(home);
    EXPECT_EQ(velorin::StoredSetting(*plain.g.Settings, QStringLiteral("Logbook")), own);
    ASSERT_TRUE(plain.loadsReadyWithoutExpressSetup());
    EXPECT_EQ(plain.g.Log.path(), own);
    EXPECT_TRUE(plain.warnings.isEmpty()) << plain.warnings.join(QLatin1Char('\n')).toStdString();
    plain.window->close();
}

// Keys whose next start finds what the program itself made of them, by
// design, and why.
struct SetByTheProgram
{
    const char *key;
    const char *why;
};
constexpr SetByTheProgram kSetByTheProgram[] = {
    {"LogAllContacts", "the exit takes it from the main window's log view"},
    {"CodeInterval", "the exit takes it from the keyer's speed"},
    {"AllowPings", "every start switches the connection monitor off"},
    {"AllLogSelected", "the start keeps only the logs the logbook holds"},
    {"NotepadParms", "the Notepad window keeps its own place"},
    {"PagerNumeric", "the loader turns it off"},
    {"AutoRecord", "the loader turns it off"},
    {"Synchronize", "the loader turns it off"},
    {"DXSMBFilter", "the exit packs the quick filter's band flags into it"},
    {"DXSMMFilter", "the exit packs the quick filter's mode flags into it"},
    {"AwardDXCCSumOpen", "the exit takes it from the record of open windows"},
};

bool IsSetByTheProgram(const char *key)
{
    for (const SetByTheProgram &k : kSetByTheProgram)
        if (qstrcmp(k.key, key) == 0)
            return true;
    return false;
}

// Every key the full save writes from a global, set on one run, is what the
// next start finds in that global: the program's exit writes the real file
// and its start reads it back, each key from its own section.
TEST(SettingsRoads, EveryKeyTheExitWritesComesBackAtTheNextStart)
{
    REQUIRE_CLEAN_SESSION_BUS();
    using velorin::SettingKey;
    using velorin::SettingKeys;
    using velorin::SettingRole;
    const auto compared = [](const SettingKey &k) {
        return k.written() && k.field && k.role == SettingRole::Both && !IsSetByTheProgram(k.key);
    };
    const auto held = [](const SettingKey &k, const Globals &g) {
        const QString text =
            velorin::SettingsStore::textForm(velorin::SettingFieldValue(k, g)).value_or(QString());
        return g.Settings->openSealed(k.section(), k.name(), text);
    };
    QMap<QString, QString> sent;
    const auto home = HomeAfterOneRun([&](WiredStart &first) {
        int index = 0;
        for (const SettingKey &k : SettingKeys())
            if (compared(k))
                velorin::testing::SetSettingSample(k, first.g, ++index);
        // Values the generic sample cannot give: no radio current (a letter
        // names one), and an announcements page not on the retired site.
        velorin::settings::SetGlobalSetting(first.g, QStringLiteral("RigNowOn"),
                                            QStringLiteral("Z"));
        first.g.WebClusterURLAnn = QStringLiteral("https://example.org/ann.aspx?a=7");
        for (const SettingKey &k : SettingKeys())
            if (compared(k))
                sent.insert(QLatin1String(k.key), held(k, first.g));
    });
    ASSERT_TRUE(home);
    ASSERT_GT(sent.size(), 400);
    WiredStart again(home);
    ASSERT_TRUE(again.loadsReadyWithoutExpressSetup());
    QStringList differ;
    for (const SettingKey &k : SettingKeys()) {
        const QString name = QLatin1String(k.key);
        if (compared(k) && held(k, again.g) != sent.value(name))
            differ << name + QStringLiteral(": ") + sent.value(name) + QStringLiteral(" -> ") +
                          held(k, again.g);
    }
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    again.window->close();
}

namespace {

// The secrets an operator (or an older version) may leave in clear in the
// settings file, each under its section.
const std::pair<const char *, const char *> kPlantedSecrets[] = {
    {"Settings/FtpPassword", "ftp-planted"},
    {"Settings/LiveFtpPassword", "live-planted"},
    {"Settings/eMailPassword", "mail-planted"},
    {"Settings/VoIPDefaultPassword", "voip-planted"},
    {"Settings/TwitterToken", "token-planted"},
    {"Settings/MobilePairingCode", "K1ABC-7Q"}, // the phone link is off
    {"Settings/PagerPIN", "4711"},
};

void PlantSecretsInClear(const TempFolder &home)
{
    QSettings raw(home.file(QStringLiteral("Velorin.ini")), QSettings::IniFormat);
    for (const auto &[key, secret] : kPlantedSecrets)
        raw.setValue(QLatin1String(key), QLatin1String(secret));
}

QString SettingsFileText(const TempFolder &home)
{
    return QString::fromUtf8(home.readFile(QStringLiteral("Velorin.ini")));
}

} // namespace

// Secrets planted in clear are sealed as the program starts, not only when
// the file is next written: a run killed before its exit leaves none clear.
TEST(SettingsRoads, TheStartSealsEverySecretTheFileHeldInClear)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const auto home = HomeAfterOneRun([](WiredStart &) {});
    ASSERT_TRUE(home);
    PlantSecretsInClear(*home);
    {
        WiredStart again(home);
        // The file as the start leaves it, before anything else writes it
        // (the first run switched the express set-up off).
        again.window->load();
        const QString text = SettingsFileText(*home);
        for (const auto &[key, secret] : kPlantedSecrets)
            EXPECT_FALSE(text.contains(QLatin1String(secret))) << key;
        ASSERT_FALSE(again.window->startupFailed()) << again.trace().toStdString();
        ASSERT_TRUE(again.comesReady());
        again.window->close();
    }
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));
    SettingsStore store(home->file(QStringLiteral("Velorin.ini")),
                        velorin::platform::DataProtection::Backend::KeyFileOnly);
    for (const auto &[key, secret] : kPlantedSecrets)
        EXPECT_EQ(velorin::StoredSetting(store, QString::fromLatin1(key).mid(9)),
                  QLatin1String(secret))
            << key;
}

// Secrets planted in clear are sealed by the exit that rewrites the settings
// file, those no window of this run touched included, and the next start
// opens each to what was planted.
TEST(SettingsRoads, TheExitSealsEverySecretTheFileHeldInClear)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const auto home = HomeAfterOneRun([](WiredStart &) {});
    ASSERT_TRUE(home);
    PlantSecretsInClear(*home);
    {
        WiredStart again(home);
        ASSERT_TRUE(again.loadsReadyWithoutExpressSetup());
        again.window->close();
    }
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));
    const QString text = SettingsFileText(*home);
    for (const auto &[key, secret] : kPlantedSecrets)
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << key;
    SettingsStore store(home->file(QStringLiteral("Velorin.ini")),
                        velorin::platform::DataProtection::Backend::KeyFileOnly);
    EXPECT_TRUE(store.clearSecretKeys().isEmpty())
        << store.clearSecretKeys().join(u' ').toStdString();
    for (const auto &[key, secret] : kPlantedSecrets)
        EXPECT_EQ(velorin::StoredSetting(store, QString::fromLatin1(key).mid(9)),
                  QLatin1String(secret))
            << key;
}

// With the key file a link, the start says so, what becomes of the secrets
// and which the file holds in clear, in a box and in the trace; a secret typed
// then is not saved, the sealed one stays and the planted ones stay as they
// stand.
TEST(SettingsRoads, AKeyFileThatIsALinkIsToldAndNoSecretGoesInClear)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const auto home = HomeAfterOneRun([](WiredStart &first) {
        first.g.QRZPassword =
            velorin::SealSecret(first.g, QStringLiteral("QRZPassword"), QStringLiteral("before"));
    });
    ASSERT_TRUE(home);
    const QString key = home->file(QStringLiteral("Velorin.key"));
    ASSERT_TRUE(QFile::rename(key, home->file(QStringLiteral("elsewhere.key"))));
    ASSERT_TRUE(QFile::link(home->file(QStringLiteral("elsewhere.key")), key));
    const QString sealedBefore =
        QSettings(home->file(QStringLiteral("Velorin.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Settings/QRZPassword"))
            .toString();
    ASSERT_TRUE(sealedBefore.startsWith(QLatin1String("enc1:"))) << sealedBefore.toStdString();
    PlantSecretsInClear(*home);
    {
        WiredStart again(home);
        ASSERT_TRUE(again.loadsReadyWithoutExpressSetup());
        const QString told = again.warnings.join(QLatin1Char('\n'));
        EXPECT_TRUE(told.contains(QStringLiteral("The key file\n") + key +
                                  QStringLiteral("\nis a symbolic link")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("none is written in clear")));
        EXPECT_TRUE(told.contains(QStringLiteral("Settings/FtpPassword")));
        EXPECT_TRUE(told.contains(QStringLiteral("Settings/PagerPIN")));
        EXPECT_TRUE(again.trace().contains(QStringLiteral("The key file ") + key +
                                           QStringLiteral(" is a symbolic link")));
        // A callbook password typed in Station Settings now, and OK.
        bool typed = false;
        const velorin::testing::ModalAnswer<velorin::station::frmOptions> answer2(
            [&typed](velorin::station::frmOptions &shown) {
                velorin::station::frmOptions *d = &shown;
                d->ShowSettingsPage(QStringLiteral("Callbook International"));
                auto *source = d->findChild<QComboBox *>(QStringLiteral("Combo4"));
                source->setCurrentIndex(source->findText(QStringLiteral("QRZ Subscription")));
                auto *box = d->findChild<QLineEdit *>(QStringLiteral("Pwd2"));
                QApplication::setActiveWindow(d);
                box->setFocus();
                if (QApplication::focusWidget() == box) {
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
                    typed = box->text() == QLatin1String("typed");
                }
                d->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
            });
        again.window->hooks.stationSettings(QString());
        ASSERT_TRUE(typed);
        EXPECT_TRUE(again.trace().contains(
            QStringLiteral("QRZPassword could not be sealed (the key file ") + key))
            << again.trace().toStdString();
        again.window->close();
    }
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));
    const QString text = SettingsFileText(*home);
    EXPECT_FALSE(text.contains(QStringLiteral("typed")));
    EXPECT_EQ(QSettings(home->file(QStringLiteral("Velorin.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("Settings/QRZPassword")),
              sealedBefore);
    for (const auto &[name, secret] : kPlantedSecrets)
        EXPECT_TRUE(text.contains(QLatin1String(secret))) << name << ": kept, not lost";
    // Once the key is back in its place the sealed secret opens again.
    ASSERT_TRUE(QFile::remove(key));
    ASSERT_TRUE(QFile::rename(home->file(QStringLiteral("elsewhere.key")), key));
    SettingsStore store(home->file(QStringLiteral("Velorin.ini")),
                        velorin::platform::DataProtection::Backend::KeyFileOnly);
    EXPECT_EQ(store.get(QStringLiteral("Settings"), QStringLiteral("QRZPassword")),
              QStringLiteral("before"));
}

namespace {

// The stored settings, "section/key" to the value the program reads
// (secrets opened).
QMap<QString, QString> StoredValues(WiredStart &s)
{
    s.g.Settings->sync();
    QFile f(s.g.Settings->fileName());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> values;
    QString section;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
            values.insert(section + QLatin1Char('/') + line.left(eq),
                          s.g.Settings->get(section, line.left(eq)));
    }
    return values;
}

// What changed: a value stored before that reads otherwise now, a key of
// the settings table stored now that was not, with other than its default,
// or one of `unstored`, whose default follows other settings, stored at all.
QString ValuesChanged(const Globals &g, const QMap<QString, QString> &before,
                      const QMap<QString, QString> &after, const QStringList &unstored)
{
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key(), QStringLiteral("(gone)")) != it.value())
            out << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") +
                       after.value(it.key(), QStringLiteral("(gone)"));
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.contains(it.key()))
            continue;
        const QString name = it.key().section('/', 1);
        const velorin::SettingKey *key = velorin::GlobalSettingKey(name);
        if (unstored.contains(name) || (key && velorin::SettingDefault(*key, g) != it.value()))
            out << it.key() + QStringLiteral(": (not stored) -> ") + it.value();
    }
    return out.join(QLatin1Char('\n'));
}

// The dialog's own OK button.
QPushButton *OkOf(QWidget *dialog)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
            return b;
    return nullptr;
}

} // namespace

// Each settings dialog of the main window, opened and closed with OK
// without a change, writes back what it read: the settings file stays as
// it was, values the operator set that the dialog cannot show included.
TEST(SettingsRoads, ASettingsDialogOkdWithoutAChangeLeavesTheSettingsAsTheyWere)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    // Radio and PstRotator values a dialog shows otherwise than stored.
    for (const char *section : {"RigA", "RigB", "RigC", "RigD"}) {
        const QString letter = QString::fromLatin1(section).right(1);
        s.g.Settings->save(QLatin1String(section), QStringLiteral("PTTPort") + letter,
                           QStringLiteral("LPT1:"));
        s.g.Settings->save(QLatin1String(section), QStringLiteral("CWPort") + letter, QString());
    }
    s.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobileIP"),
                       QStringLiteral("192.168.7.20"));
    ASSERT_TRUE(s.loadsReadyWithoutWindows());
    s.g.MyCall = QStringLiteral("DL1ABC");
    ASSERT_TRUE(s.window->SaveGlobalSettings());
    const struct
    {
        int command;
        const char *dialog;
        QStringList unstored;
    } dialogs[] = {
        {velorin::CommandId::RadioSettings, "Form61", {"RotorPstRotatorIP1", "RotorPstRotatorIP2"}},
        {velorin::CommandId::StationSettings, "frmOptions", {}},
        {velorin::CommandId::ProgramSettings, "Form43", {}},
        {velorin::CommandId::SpotsSettings, "Form44", {}}};
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.dialog);
        const QMap<QString, QString> before = StoredValues(s);
        ASSERT_GT(before.size(), 50);
        QString seen;
        {
            // OK clicked once the dialog is up and taking the mouse.
            const velorin::testing::ModalAnswer<QDialog> answer([&](QDialog &dialog) {
                seen = dialog.objectName();
                QPushButton *ok = OkOf(&dialog);
                ASSERT_TRUE(ok);
                QTest::mouseClick(ok, Qt::LeftButton);
            });
            s.window->commandBars().action(d.command)->trigger();
        }
        EXPECT_EQ(seen, QLatin1String(d.dialog));
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWaitMs));
        QMap<QString, QString> after = StoredValues(s);
        // OK sets the current radio up again: radio A without a model makes
        // no radio current. That is the radio's state, not a value shown.
        if (d.command == velorin::CommandId::RadioSettings)
            after[QStringLiteral("Settings/RigNowOn")] = before.value("Settings/RigNowOn");
        EXPECT_EQ(ValuesChanged(s.g, before, after, d.unstored), QString());
    }
    s.window->close();
}
