/*
 * Turns a secret into text fit for a settings file and back. protect first tries the desktop's
 * secret store, where the returned text merely names the entry, and otherwise seals the secret
 * itself with libsodium under a key kept in a file. unprotect goes by the prefix of the stored
 * text and does not cross over from one road to the other. Store jobs run on one shared thread,
 * and a single time-out sets a process-wide flag that turns the store off for every DataProtection
 * object.
 */
#include "platform/dataprotection.h"

#include "platform/privatefile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <qt6keychain/keychain.h>
#include <sodium.h>

namespace velorin::platform {

namespace {

// These prefixes are part of the saved text and choose the road in unprotect, so changing one
// leaves values already stored unreadable.
const QString KeyFilePrefix = QStringLiteral("enc1:");
const QString SecretStorePrefix = QStringLiteral("keyring1:");

bool sodiumReady()
{
    // The static runs sodium_init once and keeps its result; it returns 1 when the library was
    // already initialised, hence the test for not negative.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The secret store's jobs report through signals only. They run on a thread
// of their own with its own event loop; the caller waits for the answer
// with a short bound and never runs an event loop itself, so no click or
// timer of the window can come in between. A store that let a job time out
// is not asked again in this run of the program: the key file serves.
constexpr int SecretStoreTimeoutMs = 2000;
std::atomic<bool> StoreUnresponsive{false};

QThread *KeychainThread()
{
    static QThread *thread = [] {
        auto *t = new QThread;
        t->setObjectName(QStringLiteral("secret store"));
        t->start();
        return t;
    }();
    return thread;
}

// What the store answered: ok is false when it reported an error. A store that gave no answer in
// time is told apart by RunJob returning nullopt.
struct JobAnswer
{
    bool ok = false;
    QString text;
};

// Makes the job on the keychain thread (`make` gives it), runs it and waits.
std::optional<JobAnswer> RunJob(std::function<QKeychain::Job *()> make,
                                std::function<QString(QKeychain::Job &)> read = {})
{
    if (StoreUnresponsive.load())
        return std::nullopt;
    // Shared with the job's handler because the caller may time out and return first; a late
    // answer then still has a valid promise to fill.
    auto promise = std::make_shared<std::promise<JobAnswer>>();
    std::future<JobAnswer> answer = promise->get_future();
    auto *context = new QObject;
    // Living on the keychain thread, the context makes both the call below and the finished
    // handler run there, so the caller can block without holding up the job.
    context->moveToThread(KeychainThread());
    QMetaObject::invokeMethod(context,
                              [context, promise, make = std::move(make), read = std::move(read)] {
                                  QKeychain::Job *job = make();
                                  job->setAutoDelete(true);
                                  QObject::connect(job, &QKeychain::Job::finished, context,
                                                   [context, promise, read](QKeychain::Job *done) {
                                                       JobAnswer a;
                                                       a.ok = done->error() == QKeychain::NoError;
                                                       if (a.ok && read)
                                                           a.text = read(*done);
                                                       promise->set_value(a);
                                                       context->deleteLater();
                                                   });
                                  job->start();
                              });
    // Giving up does not cancel the job: it may still complete later, and its answer is then
    // discarded.
    if (answer.wait_for(std::chrono::milliseconds(SecretStoreTimeoutMs)) !=
        std::future_status::ready) {
        StoreUnresponsive = true;
        return std::nullopt;
    }
    return answer.get();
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

// The names to look an entry up under, the present one first. Text recording "Station", asked for
// as "station", gives "station" then "Station"; a recorded name that differs in more than letter
// case is ignored.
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
    if (m_backend != Backend::Automatic || StoreUnresponsive.load())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // A blocking call with a short time-out: no event loop runs meanwhile.
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    // Asks whether the name has an owner, which does not start the service. This wait and RunJob's
    // each have their own bound, so protect can block for about 2000 + 2000 ms.
    const QDBusMessage reply =
        bus.call(QDBusMessage(ask) << QStringLiteral("org.freedesktop.secrets"), QDBus::Block,
                 SecretStoreTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

bool DataProtection::keyFileIsLink() const
{
    return QFileInfo(m_keyFilePath).isSymLink();
}

std::optional<QByteArray> DataProtection::key(bool create) const
{
    // A key reached through a link could be anyone's: none is read or made.
    if (keyFileIsLink())
        return std::nullopt;
    QFile file(m_keyFilePath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (bytes.size() == crypto_secretbox_KEYBYTES)
            return bytes;
        return std::nullopt; // never overwrite a key that old secrets may need
    }
    // A file that exists but could not be opened also ends here, so it is not replaced by a new
    // key.
    if (!create || file.exists())
        return std::nullopt;
    QByteArray bytes(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
    QDir().mkpath(QFileInfo(m_keyFilePath).absolutePath());
    velorin::platform::PrivateSaveFile out(m_keyFilePath);
    if (!out.open(QIODevice::WriteOnly))
        return std::nullopt;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(bytes);
    // The key is handed out only once the commit has succeeded; a secret sealed with a key that
    // never reached the disk could not be opened again.
    if (!out.commit())
        return std::nullopt;
    return bytes;
}

std::optional<QString> DataProtection::protect(const QString &name, const QString &plain) const
{
    if (secretServiceAnswers()) {
        // Copied so that the job, which may start after a time-out has already returned, does not
        // reach back into this object.
        const QString service = m_serviceName;
        const std::optional<JobAnswer> written = RunJob([service, name, plain] {
            auto *job = new QKeychain::WritePasswordJob(service);
            job->setKey(name);
            job->setTextData(plain);
            return job;
        });
        // An error or a time-out falls through to the key file, so a failing store does not by
        // itself lose the secret.
        if (written && written->ok)
            return SecretStorePrefix + QString::fromLatin1(name.toUtf8().toBase64());
    }
    if (!sodiumReady())
        return std::nullopt;
    const auto k = key(true);
    if (!k)
        return std::nullopt;
    const QByteArray message = plain.toUtf8();
    // Layout is nonce, then authentication tag, then ciphertext: an 8-byte secret takes 24 + 16 +
    // 8 = 48 bytes, which is 64 characters in base64 after the prefix.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh nonce for each call, since secretbox must not reuse one under the same key.
    // Protecting the same text twice therefore gives different results.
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
        const QString service = m_serviceName;
        for (const QString &entry : entryNamesToRead(name, stored)) {
            const std::optional<JobAnswer> read = RunJob(
                [service, entry] {
                    auto *job = new QKeychain::ReadPasswordJob(service);
                    job->setKey(entry);
                    return job;
                },
                [](QKeychain::Job &job) {
                    return static_cast<QKeychain::ReadPasswordJob &>(job).textData();
                });
            if (!read)
                return std::nullopt; // the store did not answer
            // An error for one name, such as no entry, moves on to the next spelling.
            if (read->ok)
                return read->text;
        }
        return std::nullopt;
    }
    if (!stored.startsWith(KeyFilePrefix) || !sodiumReady())
        return std::nullopt;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(KeyFilePrefix.size()).toLatin1());
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // An empty secret seals to exactly 40 bytes, so anything shorter cannot be ours; the check
    // also keeps the subtractions below from going negative.
    if (sealed.size() < overhead)
        return std::nullopt;
    // Does not create a key: a new one could not open text sealed under an old one.
    const auto k = key(false);
    if (!k)
        return std::nullopt;
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    // Fails when the key is another one or any byte was altered, so damaged text gives nullopt and
    // not garbage.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(sealed.size()) - crypto_secretbox_NONCEBYTES, nonce,
            reinterpret_cast<const unsigned char *>(k->constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace velorin::platform
