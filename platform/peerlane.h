#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QLocalSocket;

namespace platform {

// One event or request on a lane: the member's name and its arguments
// (whole numbers, booleans, doubles and texts only).
struct LaneMessage
{
    QString member;
    QVariantList arguments;
    bool operator==(const LaneMessage &) const = default;
};

// A frame never carries more than this after its length.
constexpr qsizetype MaxLaneFrame = 64 * 1024;

// The frame of a batch of messages: its length (4 bytes, big-endian), then
// the messages. None when an argument has a type no frame carries, or when
// the batch would not fit a frame.
std::optional<QByteArray> EncodeLaneFrame(const QList<LaneMessage> &messages);

// What the front of the bytes read so far holds.
struct LaneFrameRead
{
    enum Outcome {
        Complete,  // `messages` holds the frame's messages
        NeedMore,  // the frame has not all come yet
        Oversized, // its length is over MaxLaneFrame: the lane cannot go on
        Malformed, // its bytes do not read as messages: the frame is skipped whole
    };
    Outcome outcome = NeedMore;
    QList<LaneMessage> messages;
    qsizetype used = 0; // bytes the frame took (length included)
    quint32 length = 0; // the length the frame gave
};
LaneFrameRead ReadLaneFrame(QByteArrayView bytes);

// Calls the member of `target`'s own class (its signal or slot, by `kind`)
// that has the message's name and argument types; false with `why` when
// there is none or it is not in `allowed` (empty: every one of that kind).
bool DeliverLaneMessage(QObject &target, const LaneMessage &message, int kind,
                        const QStringList &allowed, QString *why);

// The uid of the process at the far end of a connected local socket.
std::optional<uint> LocalPeerUid(const QLocalSocket &socket);

// A lane to a peer process: a local stream socket carrying frames both ways
// in the thread it lives in, without the bus's threads. Frames that cannot
// be read are dropped and said so; the lane reads on after them. A frame
// that states a length over MaxLaneFrame ends the lane: what follows it
// cannot be trusted to be frames, and it is never read past.
class LaneEnd : public QObject
{
    Q_OBJECT
public:
    // Takes the socket, connected.
    explicit LaneEnd(std::unique_ptr<QLocalSocket> socket, QObject *parent = nullptr);
    ~LaneEnd() override;

    bool isOpen() const;
    // Nothing more is read or sent: the lane was refused. What came with the
    // refused frame is not looked at.
    void stop();
    bool stopped() const { return m_stopped; }
    // One frame with the batch; false when it could not go.
    bool send(const QList<LaneMessage> &messages);
    QLocalSocket &socket() const { return *m_socket; }

Q_SIGNALS:
    // One frame's messages, in the order sent.
    void arrived(const QList<platform::LaneMessage> &messages);
    void dropped(const QString &why);
    void closed();

private:
    void readFrames();
    void ended();

    std::unique_ptr<QLocalSocket> m_socket;
    QByteArray m_buffer;
    bool m_stopped = false;
    bool m_ended = false; // closed was said
};

// Connects to a lane at `path`, introduces itself with `token` and waits up
// to `timeoutMs` for the far end to take it. None, with `why`, when it did not.
std::unique_ptr<QLocalSocket> OpenLane(const QString &path, const QString &token, int timeoutMs,
                                       QString *why);

// The first message on a new lane, and the far end's answer when it took it.
constexpr const char *LaneHello = "Hello";
constexpr const char *LaneTaken = "Taken";

} // namespace platform
