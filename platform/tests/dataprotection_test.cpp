/*
 * Checks the two stored forms of a secret: a text sealed with the key file (enc1:) and a reference
 * to a secret-store entry (keyring1:). The key-file cases share one helper that rules the store
 * out and keeps the key in a temporary folder. The spelling cases only call a static function on
 * strings. The last case puts a mute secret store on a private bus and checks that protect() falls
 * back to the key file while the caller's event loop stands still.
 */
#include "platform/dataprotection.h"
#include "testsupport/privatebus.h"
#include "testsupport/tempfolder.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using velorin::platform::DataProtection;
using velorin::testing::TempFolder;

namespace {
// The key file lies inside the caller's folder, so tmp should outlive the returned object.
DataProtection keyFileProtection(const TempFolder &tmp)
{
    return DataProtection(tmp.file(QStringLiteral("Velorin.key")), QStringLiteral("VelorinTest"),
                          DataProtection::Backend::KeyFileOnly);
}
} // namespace

TEST(DataProtection, RoundTripNeverHoldsTheSecret)
{
    TempFolder tmp;
    const DataProtection p = keyFileProtection(tmp);
    // The letter outside ASCII makes the round trip cover the text encoding too.
    const QString secret = QStringLiteral("s3cret-Pässword");
    const auto stored = p.protect(QStringLiteral("Settings/qrzpassword"), secret);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->contains(secret));
    EXPECT_TRUE(DataProtection::isProtectedForm(*stored));
    EXPECT_EQ(p.unprotect(QStringLiteral("Settings/qrzpassword"), *stored), secret);
    // A fresh nonce each time: equal secrets do not give equal texts.
    EXPECT_NE(*stored, *p.protect(QStringLiteral("Settings/qrzpassword"), secret));
}

TEST(DataProtection, KeyFileIsPrivateAndTamperingIsDetected)
{
    TempFolder tmp;
    const DataProtection p = keyFileProtection(tmp);
    QString stored = *p.protect(QStringLiteral("k"), QStringLiteral("1234"));
    const auto perms = QFile::permissions(tmp.file(QStringLiteral("Velorin.key")));
    // The mask leaves just the two read bits, so the result is empty only when neither the group
    // nor others may read the key.
    EXPECT_EQ(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});

    // Skips the five characters of "enc1:" to reach the base64 text; the prefix is put back below,
    // so the refusal comes from the changed byte and not from an unknown form.
    QByteArray sealed = QByteArray::fromBase64(stored.mid(5).toLatin1());
    // Flipping the lowest bit of the last byte is the smallest possible change, and it must
    // already make unprotect() give nothing.
    sealed[sealed.size() - 1] = static_cast<char>(sealed.at(sealed.size() - 1) ^ 1);
    EXPECT_FALSE(p.unprotect(QStringLiteral("k"),
                             QStringLiteral("enc1:") + QString::fromLatin1(sealed.toBase64()))
                     .has_value());
    // The prefix is right, but '@' is outside the base64 alphabet, so no sealed bytes follow it.
    EXPECT_FALSE(p.unprotect(QStringLiteral("k"), QStringLiteral("enc1:@@")).has_value());
}

TEST(DataProtection, PlainValuesAreNotProtectedForms)
{
    EXPECT_FALSE(DataProtection::isProtectedForm(QStringLiteral("hunter2")));
    EXPECT_FALSE(DataProtection::isProtectedForm(QString()));
}

TEST(DataProtection, SecretStoreEntriesWrittenUnderAnotherSpellingAreStillRead)
{
    // A keyring form carries the entry's name in base64, which is how the spelling used at writing
    // time can be found again.
    const auto form = [](const char *name) {
        return QStringLiteral("keyring1:") + QString::fromLatin1(QByteArray(name).toBase64());
    };
    const QString name = QStringLiteral("settings/qrzpassword");
    struct Case
    {
        QString stored;
        QStringList names;
    };
    // The current name comes first and the stored spelling follows only if it differs in case
    // alone. An identical spelling is not listed twice, and forms that name no entry give just the
    // current name.
    const Case cases[] = {
        {form("settings/qrzpassword"), {name}},
        {form("Settings/qrzpassword"), {name, QStringLiteral("Settings/qrzpassword")}},
        {form("SETTINGS/QRZPassword"), {name, QStringLiteral("SETTINGS/QRZPassword")}},
        {form("RigA/qrzpassword"), {name}}, // another key's entry is never read
        {QStringLiteral("enc1:AAAA"), {name}},
        {QStringLiteral("plain"), {name}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataProtection::entryNamesToRead(name, c.stored), c.names)
            << c.stored.toStdString();
}

namespace {

// Owns the secret store's name on the bus and answers nothing: its object
// lives on a thread that never runs.
class SilentSecretStore : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void OpenSession(const QString &, const QDBusVariant &) {}
    void SearchItems(const QVariantMap &) {}
};

} // namespace

// A secret store that does not answer costs a short, bounded wait and no
// event loop: nothing of the window runs inside the call, and the key file
// keeps the secret.
TEST(DataProtection, ASilentSecretStoreRunsNothingOfTheCaller)
{
    velorin::testing::PrivateBus bus;
    ASSERT_TRUE(bus.up());
    // Has to come before the first use of the session bus, whose address is taken from the
    // environment on connecting. The variable stays set for whatever runs later in this process.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    QThread stopped; // never started: calls to its object wait for ever
    SilentSecretStore store;
    store.moveToThread(&stopped);
    QDBusConnection fake = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake"));
    ASSERT_TRUE(fake.isConnected());
    ASSERT_TRUE(fake.registerService(QStringLiteral("org.freedesktop.secrets")));
    ASSERT_TRUE(fake.registerObject(QStringLiteral("/org/freedesktop/secrets"), &store,
                                    QDBusConnection::ExportAllSlots));
    TempFolder tmp;
    // No backend is named here, unlike in the helper, so the secret store comes into play.
    const DataProtection p(tmp.file(QStringLiteral("Velorin.key")), QStringLiteral("VelorinTest"));
    bool timerRan = false;
    // A zero timer fires on the next pass of this thread's event loop, so a nested loop inside
    // protect() or unprotect() would set the flag.
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    const auto stored = p.protect(QStringLiteral("Settings/qrzpassword"), QStringLiteral("pw"));
    EXPECT_FALSE(timerRan);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->startsWith(QStringLiteral("enc1:"))) << stored->toStdString();
    EXPECT_EQ(p.unprotect(QStringLiteral("Settings/qrzpassword"), *stored), QStringLiteral("pw"));
    // A keyring entry cannot be read from a store that does not answer.
    EXPECT_FALSE(p.unprotect(QStringLiteral("Settings/qrzpassword"),
                             QStringLiteral("keyring1:") +
                                 QString::fromLatin1(QByteArray("Settings/qrzpassword").toBase64()))
                     .has_value());
    EXPECT_FALSE(timerRan);
    // Shows that the timer was armed all along; without this the earlier checks would also pass
    // with a timer that could never fire.
    QCoreApplication::processEvents();
    EXPECT_TRUE(timerRan);
    fake.unregisterObject(QStringLiteral("/org/freedesktop/secrets"));
    // Qt keeps the connection under its name beyond the local handle, so it is dropped by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("fake"));
}

#include "dataprotection_test.moc"
