#include "platform/dataprotection.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using velorin::platform::DataProtection;
using velorin::testing::TempFolder;

namespace {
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
    EXPECT_EQ(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});

    QByteArray sealed = QByteArray::fromBase64(stored.mid(5).toLatin1());
    sealed[sealed.size() - 1] = static_cast<char>(sealed.at(sealed.size() - 1) ^ 1);
    EXPECT_FALSE(p.unprotect(QStringLiteral("k"),
                             QStringLiteral("enc1:") + QString::fromLatin1(sealed.toBase64()))
                     .has_value());
    EXPECT_FALSE(p.unprotect(QStringLiteral("k"), QStringLiteral("enc1:@@")).has_value());
}

TEST(DataProtection, PlainValuesAreNotProtectedForms)
{
    EXPECT_FALSE(DataProtection::isProtectedForm(QStringLiteral("hunter2")));
    EXPECT_FALSE(DataProtection::isProtectedForm(QString()));
}

TEST(DataProtection, SecretStoreEntriesWrittenUnderAnotherSpellingAreStillRead)
{
    const auto form = [](const char *name) {
        return QStringLiteral("keyring1:") + QString::fromLatin1(QByteArray(name).toBase64());
    };
    const QString name = QStringLiteral("settings/qrzpassword");
    struct Case
    {
        QString stored;
        QStringList names;
    };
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
