#include "platform/dataprotection.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <sodium.h>

namespace velorin::platform {

namespace {

const QString KeyFilePrefix = QStringLiteral("enc1:");
const QString SecretStorePrefix = QStringLiteral("keyring1:");
constexpr int SecretStoreTimeoutMs = 5000;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Runs a keychain job to its end; the jobs report through signals only.
bool runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    guard.start(SecretStoreTimeoutMs);
    loop.exec();
    return guard.isActive() && job.error() == QKeychain::NoError;
}

} // namespace

DataProtection::DataProtection(QString keyFilePath, QString serviceName, Backend backend)
    : m_keyFilePath(std::move(keyFilePath)), m_serviceName(std::move(serviceName)),
      m_backend(backend)
{}

bool DataProtection::isProtectedForm(const QString &stored)
{
    return stored.startsWith(KeyFilePrefix) || stored.startsWith(SecretStorePrefix);
}

QStringList DataProtection::entryNamesToRead(const QString &name, const QString &stored)
{
    QStringList names{name};
    if (!stored.startsWith(SecretStorePrefix))
        return names;
    const QString recorded =
        QString::fromUtf8(QByteArray::fromBase64(stored.mid(SecretStorePrefix.size()).toLatin1()));
    if (recorded != name && recorded.compare(name, Qt::CaseInsensitive) == 0)
        names << recorded;
    return names;
}

bool DataProtection::secretServiceAnswers() const
{
    if (m_backend != Backend::Automatic)
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

std::optional<QByteArray> DataProtection::key(bool create) const
{
    QFile file(m_keyFilePath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (bytes.size() == crypto_secretbox_KEYBYTES)
            return bytes;
        return std::nullopt; // never overwrite a key that old secrets may need
    }
    if (!create || file.exists())
        return std::nullopt;
    QByteArray bytes(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
    QDir().mkpath(QFileInfo(m_keyFilePath).absolutePath());
    QSaveFile out(m_keyFilePath);
    if (!out.open(QIODevice::WriteOnly))
        return std::nullopt;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(bytes);
    if (!out.commit())
        return std::nullopt;
    return bytes;
}

std::optional<QString> DataProtection::protect(const QString &name, const QString &plain) const
{
    if (secretServiceAnswers()) {
        QKeychain::WritePasswordJob job(m_serviceName);
        job.setKey(name);
        job.setTextData(plain);
        if (runJob(job))
            return SecretStorePrefix + QString::fromLatin1(name.toUtf8().toBase64());
    }
    if (!sodiumReady())
        return std::nullopt;
    const auto k = key(true);
    if (!k)
        return std::nullopt;
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(k->constData()));
    return KeyFilePrefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> DataProtection::unprotect(const QString &name, const QString &stored) const
{
    if (stored.startsWith(SecretStorePrefix)) {
        if (m_backend != Backend::Automatic)
            return std::nullopt;
        for (const QString &entry : entryNamesToRead(name, stored)) {
            QKeychain::ReadPasswordJob job(m_serviceName);
            job.setKey(entry);
            if (runJob(job))
                return job.textData();
        }
        return std::nullopt;
    }
    if (!stored.startsWith(KeyFilePrefix) || !sodiumReady())
        return std::nullopt;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(KeyFilePrefix.size()).toLatin1());
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead)
        return std::nullopt;
    const auto k = key(false);
    if (!k)
        return std::nullopt;
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(sealed.size()) - crypto_secretbox_NONCEBYTES, nonce,
            reinterpret_cast<const unsigned char *>(k->constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace velorin::platform
