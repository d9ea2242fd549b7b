/*
 * Carries batches of named messages between two processes over a local socket, each batch in a
 * frame with its length in front. OpenLane connects and trades the hello for the answer while
 * blocking; the socket it returns can then be given to a LaneEnd, which works from the event loop.
 * There, incoming bytes gather in a buffer, ReadLaneFrame cuts frames off its front and arrived()
 * passes the messages on. DeliverLaneMessage is the separate step that turns one message into a
 * call on an object. Encoding and decoding share one table of argument types, so the two
 * directions stay in step.
 */
#include "platform/peerlane.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QPointer>
#include <QtEndian>
#include <sys/socket.h>
#include <utility>

namespace platform {

namespace {

// Both ends must use the same version, since QDataStream's layout of a type can change with it;
// pinned, it does not follow the Qt in use.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
// The argument count travels as one byte, so this must stay at 255 or below.
constexpr int kMaxArguments = 32;

// The argument types a frame carries, each with its one-byte tag.
struct ArgumentType
{
    char tag;
    QMetaType type;
    void (*write)(QDataStream &out, const QVariant &value);
    bool (*read)(QDataStream &in, QVariant *value);
};

// The lambdas capture nothing, which is what lets them become the plain function pointers of
// ArgumentType.
template <typename T> ArgumentType argumentType(char tag)
{
    return {tag, QMetaType::fromType<T>(),
            [](QDataStream &out, const QVariant &value) { out << value.value<T>(); },
            [](QDataStream &in, QVariant *value) {
                T v{};
                in >> v;
                *value = QVariant::fromValue(v);
                return in.status() == QDataStream::Ok;
            }};
}

// The tags are part of the frame format: changing one breaks talk with a peer that still has the
// old table. Each tag and each type must appear once, as the searches stop at the first match.
const ArgumentType kArgumentTypes[] = {
    argumentType<bool>('b'),    argumentType<quint8>('y'),  argumentType<qint16>('n'),
    argumentType<quint16>('q'), argumentType<qint32>('i'),  argumentType<quint32>('u'),
    argumentType<qint64>('x'),  argumentType<quint64>('t'), argumentType<double>('d'),
    argumentType<QString>('s'),
};

// Types must match exactly and nothing is converted, so a QByteArray is refused rather than sent
// as text.
bool writeArgument(QDataStream &out, const QVariant &value)
{
    for (const ArgumentType &known : kArgumentTypes)
        if (known.type == value.metaType()) {
            out << qint8(known.tag);
            known.write(out, value);
            return true;
        }
    return false;
}

bool readArgument(QDataStream &in, QVariant *value)
{
    qint8 tag = 0;
    in >> tag;
    for (const ArgumentType &known : kArgumentTypes)
        if (known.tag == tag)
            return known.read(in, value);
    // An unknown tag does not tell how long its value is, so the rest of the body cannot be read
    // either.
    return false;
}

// The messages of a frame's body; none when it does not read as such to its
// last byte. Nothing is reserved ahead on a count the bytes gave.
std::optional<QList<LaneMessage>> readBody(QByteArrayView body)
{
    const QByteArray bytes = body.toByteArray();
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 count = 0;
    in >> count;
    QList<LaneMessage> messages;
    // The count is only a claim: with 4000000000 stated and two messages present, the third read
    // fails and ends the loop.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        LaneMessage message;
        quint8 arguments = 0;
        in >> message.member >> arguments;
        if (in.status() != QDataStream::Ok || message.member.isEmpty() || arguments > kMaxArguments)
            return std::nullopt;
        for (int a = 0; a < arguments; ++a) {
            QVariant value;
            if (!readArgument(in, &value))
                return std::nullopt;
            message.arguments.append(value);
        }
        messages.append(message);
    }
    // Also catches a body too short for the count itself, and bytes left over after the last
    // message.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return messages;
}

QString describe(const LaneMessage &message)
{
    QStringList types;
    for (const QVariant &value : message.arguments)
        types << QString::fromLatin1(value.metaType().name());
    return message.member + QLatin1Char('(') + types.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

std::optional<QByteArray> EncodeLaneFrame(const QList<LaneMessage> &messages)
{
    // Room for the length, which is known only at the end; Append makes the stream write behind
    // it. An empty batch comes out as 8 bytes: length 4, then a count of 0.
    QByteArray frame(4, '\0');
    QDataStream out(&frame, QIODevice::WriteOnly | QIODevice::Append);
    out.setVersion(kStreamVersion);
    out << quint32(messages.size());
    for (const LaneMessage &message : messages) {
        if (message.member.isEmpty() || message.arguments.size() > kMaxArguments)
            return std::nullopt;
        out << message.member << quint8(message.arguments.size());
        for (const QVariant &value : message.arguments)
            if (!writeArgument(out, value))
                return std::nullopt;
    }
    const qsizetype length = frame.size() - 4;
    if (length > MaxLaneFrame)
        return std::nullopt;
    qToBigEndian(quint32(length), frame.data());
    return frame;
}

LaneFrameRead ReadLaneFrame(QByteArrayView bytes)
{
    LaneFrameRead read;
    // The defaults stand for NeedMore with nothing used, so the caller keeps its bytes and asks
    // again with more.
    if (bytes.size() < 4)
        return read;
    read.length = qFromBigEndian<quint32>(bytes.data());
    // Checked before waiting for the body, so the four length bytes are enough to refuse a frame
    // and its body is never gathered.
    if (read.length > quint32(MaxLaneFrame)) {
        read.outcome = LaneFrameRead::Oversized;
        read.used = 4;
        return read;
    }
    if (bytes.size() < 4 + qsizetype(read.length))
        return read;
    // Set before the body is read, so a malformed frame is stepped over too. With a length of 10
    // and 20 bytes at hand, 14 are used and 6 belong to the next frame.
    read.used = 4 + qsizetype(read.length);
    if (auto messages = readBody(bytes.sliced(4, read.length))) {
        read.outcome = LaneFrameRead::Complete;
        read.messages = std::move(*messages);
    } else {
        read.outcome = LaneFrameRead::Malformed;
    }
    return read;
}

bool DeliverLaneMessage(QObject &target, const LaneMessage &message, int kind,
                        const QStringList &allowed, QString *why)
{
    if (!allowed.isEmpty() && !allowed.contains(message.member)) {
        *why = describe(message) + QStringLiteral(" is not taken on this lane");
        return false;
    }
    const QMetaObject *meta = target.metaObject();
    const QByteArray name = message.member.toLatin1();
    // Starting past QObject's own methods keeps a message from reaching such members as
    // deleteLater.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (int(method.methodType()) != kind || method.name() != name ||
            method.parameterCount() != message.arguments.size())
            continue;
        bool same = true;
        // Overloads are told apart by exact types, and the call below relies on it: it passes raw
        // pointers that the callee reads as its own parameter types.
        for (int p = 0; p < method.parameterCount() && same; ++p)
            same = method.parameterMetaType(p) == message.arguments.at(p).metaType();
        if (!same)
            continue;
        // The first place is for a return value; null means that it is not wanted.
        QList<void *> arguments{nullptr};
        for (const QVariant &value : message.arguments)
            arguments.append(const_cast<void *>(value.constData()));
        // Runs the member at once in the calling thread, whatever thread `target` lives in.
        QMetaObject::metacall(&target, QMetaObject::InvokeMetaMethod, i, arguments.data());
        return true;
    }
    *why = QStringLiteral("no ") + describe(message) + QStringLiteral(" here");
    return false;
}

std::optional<uint> LocalPeerUid(const QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // Failure is nullopt and not 0, because 0 is root's uid.
    if (socket.socketDescriptor() < 0 || ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET,
                                                      SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return uint(credentials.uid);
}

LaneEnd::LaneEnd(std::unique_ptr<QLocalSocket> socket, QObject *parent)
    : QObject(parent), m_socket(std::move(socket))
{
    connect(m_socket.get(), &QLocalSocket::readyRead, this, &LaneEnd::readFrames);
    connect(m_socket.get(), &QLocalSocket::disconnected, this, &LaneEnd::ended);
    // What came before this end took the socket is read as soon as anyone listens.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &LaneEnd::readFrames, Qt::QueuedConnection);
}

LaneEnd::~LaneEnd()
{
    // Cut off first, so that abort() cannot call ended() and emit closed() from an object being
    // destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

bool LaneEnd::isOpen() const
{
    return !m_stopped && m_socket->state() == QLocalSocket::ConnectedState;
}

// Does not emit closed(): the socket's signals are cut before abort(). A readFrames() still on the
// stack sees m_stopped and leaves its loop.
void LaneEnd::stop()
{
    m_stopped = true;
    m_buffer.clear();
    m_socket->disconnect(this);
    m_socket->abort();
}

void LaneEnd::ended()
{
    // Whichever way the end is reached, closed() goes out once at most.
    if (std::exchange(m_ended, true))
        return;
    Q_EMIT closed();
}

bool LaneEnd::send(const QList<LaneMessage> &messages)
{
    if (!isOpen())
        return false;
    const std::optional<QByteArray> frame = EncodeLaneFrame(messages);
    // True means that the socket took all the bytes, not that the peer has read them.
    return frame && m_socket->write(*frame) == frame->size();
}

void LaneEnd::readFrames()
{
    if (m_stopped)
        return;
    // A receiver may delete this object inside a signal; after each one `alive` has to be tested
    // before a member is touched.
    const QPointer<LaneEnd> alive(this);
    m_buffer += m_socket->readAll();
    // A receiver may refuse the lane, or let it go, at any frame.
    while (alive && !m_stopped) {
        LaneFrameRead read = ReadLaneFrame(m_buffer);
        // The part of a frame that has come stays in m_buffer until the next readyRead.
        if (read.outcome == LaneFrameRead::NeedMore)
            return;
        // Removed before the signals go out: should a receiver run an event loop and readFrames()
        // be entered again, the same frame is not delivered twice.
        m_buffer.remove(0, read.used);
        switch (read.outcome) {
        case LaneFrameRead::Complete:
            Q_EMIT arrived(read.messages);
            break;
        case LaneFrameRead::Oversized:
            Q_EMIT dropped(QStringLiteral("a frame of %1 bytes, over the limit of %2: the lane "
                                          "is closed")
                               .arg(read.length)
                               .arg(MaxLaneFrame));
            if (!alive || m_stopped)
                return;
            stop();
            // stop() has cut the socket's disconnected signal, so closed() has to be brought about
            // here.
            ended();
            return;
        default:
            Q_EMIT dropped(QStringLiteral("a frame of %1 bytes that does not read as messages")
                               .arg(read.length));
            break;
        }
    }
}

std::unique_ptr<QLocalSocket> OpenLane(const QString &path, const QString &token, int timeoutMs,
                                       QString *why)
{
    auto socket = std::make_unique<QLocalSocket>();
    QElapsedTimer clock;
    clock.start();
    // Every wait shares one time limit. At least 1 ms is given, because a wait of -1 would have no
    // end: with 500 allowed and 501 gone, the plain difference is -1.
    const auto left = [&] { return int(qMax<qint64>(1, timeoutMs - clock.elapsed())); };
    socket->connectToServer(path);
    if (!socket->waitForConnected(left())) {
        *why = socket->errorString();
        return {};
    }
    const std::optional<QByteArray> hello = EncodeLaneFrame({{QLatin1String(LaneHello), {token}}});
    socket->write(*hello);
    // Only the answer's own bytes: what follows it is the lane's.
    const auto readExactly = [&](qint64 size) -> QByteArray {
        // The answer may come in pieces, so it waits until enough bytes are there or the time is
        // up; too few give an empty array and stay in the socket.
        while (socket->bytesAvailable() < size && clock.elapsed() < timeoutMs)
            if (!socket->waitForReadyRead(left()))
                break;
        return socket->bytesAvailable() >= size ? socket->read(size) : QByteArray();
    };
    if (!socket->waitForBytesWritten(left())) {
        *why = socket->errorString();
        return {};
    }
    const QByteArray head = readExactly(4);
    // A missing head or an excessive length leaves the body empty, and the check of the answer
    // below then turns it down.
    const quint32 length = head.size() == 4 ? qFromBigEndian<quint32>(head.constData()) : 0;
    const QByteArray body =
        length > 0 && length <= quint32(MaxLaneFrame) ? readExactly(length) : QByteArray();
    const LaneFrameRead answer = ReadLaneFrame(head + body);
    if (answer.outcome != LaneFrameRead::Complete || answer.messages.size() != 1 ||
        answer.messages.first().member != QLatin1String(LaneTaken)) {
        *why = socket->state() == QLocalSocket::ConnectedState
                   ? QStringLiteral("the server did not take the lane")
                   : QStringLiteral("the server closed the lane");
        return {};
    }
    // Messages sent right behind the answer are still unread in the socket, and LaneEnd's
    // constructor looks for them.
    return socket;
}

} // namespace platform
