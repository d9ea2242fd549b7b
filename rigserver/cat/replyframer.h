#pragma once

#include <QByteArray>
#include <optional>

namespace tavrix::cat {

// Cuts the bytes a rig sends into complete replies. Serial lines deliver
// replies in pieces and several at once; the framer keeps what is not yet a
// whole reply.
//
// - Fixed length (Yaesu binary and a few text replies): a reply is that many
//   bytes; bytes beyond it in the same read are dropped, and a short reply
//   ends with a piece that says "OK".
// - Terminator (";" or CR): a reply ends with the terminator; what follows
//   stays for the next reply.
// - CI-V (terminator FD): frames start with FE FE. Our own commands echoed by
//   the bus, frames for another controller and frames from another radio are
//   dropped; a frame with the jam byte FC is reported as a collision.
class ReplyFramer
{
public:
    struct Reply
    {
        QByteArray bytes;
        bool collision = false;
    };

    // More than this many bytes without a reply: the rest is noise.
    static constexpr int MaxPending = 4096;

    void setTerminator(const QByteArray &terminator) { m_terminator = terminator; }
    void setExpectedLength(int length) { m_length = length; }
    void setCivAddress(quint8 address) { m_civAddress = address; }
    // Text families: a leading CR LF or LF is not part of a reply.
    void setTextLines(bool text) { m_textLines = text; }
    int expectedLength() const { return m_length; }
    const QByteArray &terminator() const { return m_terminator; }

    // What became of received bytes: kept; dropped with the buffer that
    // overflowed; or, with a fixed length, a piece holding "OK" while the
    // reply is still short (the rig acknowledged instead of answering)
    // emptied the buffer.
    enum class Intake { Kept, Overflowed, ShortDropped };
    Intake append(const QByteArray &data);
    // Takes the next complete reply, if there is one.
    std::optional<Reply> next();
    void clear() { m_buffer.clear(); }
    const QByteArray &pending() const { return m_buffer; }

private:
    std::optional<Reply> nextCivFrame();

    QByteArray m_buffer;
    QByteArray m_terminator;
    int m_length = 0;
    quint8 m_civAddress = 0;
    bool m_textLines = true;
};

} // namespace tavrix::cat
