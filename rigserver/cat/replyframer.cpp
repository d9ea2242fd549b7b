/*
 * Gathers received bytes in one buffer and hands them out a complete reply at a time. append()
 * fills the buffer and next() cuts from it, trying the fixed length first, then CI-V frames, then
 * the terminator. Length, terminator and address therefore have to be set before next() is called,
 * and calling it until it returns nothing empties out several replies from one read.
 */
#include "rigserver/cat/replyframer.h"

namespace tavrix::cat {

namespace {
constexpr char kFD = char(0xFD);
constexpr char kFE = char(0xFE);
constexpr char kFC = char(0xFC);
constexpr char kController = char(0xE0);
} // namespace

ReplyFramer::Intake ReplyFramer::append(const QByteArray &data)
{
    m_buffer += data;
    // A fixed length above MaxPending raises the limit, so that a long reply can still be
    // completed.
    if (m_buffer.size() > MaxPending && m_buffer.size() > m_length) {
        m_buffer.clear();
        return Intake::Overflowed;
    }
    if (m_length > 0 && data.contains("OK")) {
        // Line breaks are stripped from a copy as next() would strip them, so both measure the
        // same bytes against m_length.
        QByteArray waiting = m_buffer;
        if (m_textLines && waiting.startsWith("\r\n"))
            waiting.remove(0, 2);
        if (m_textLines && waiting.startsWith('\n'))
            waiting.remove(0, 1);
        if (waiting.size() < m_length) {
            m_buffer.clear();
            return Intake::ShortDropped;
        }
    }
    return Intake::Kept;
}

std::optional<ReplyFramer::Reply> ReplyFramer::next()
{
    if (m_textLines) {
        if (m_buffer.startsWith("\r\n"))
            m_buffer.remove(0, 2);
        if (m_buffer.startsWith('\n'))
            m_buffer.remove(0, 1);
    }
    if (m_length > 0) {
        if (m_buffer.size() < m_length)
            return std::nullopt;
        Reply r{m_buffer.left(m_length)};
        m_buffer.clear();
        return r;
    }
    if (m_terminator.size() == 1 && m_terminator[0] == kFD)
        return nextCivFrame();
    // With neither a length nor a terminator, each byte is a reply of its own.
    if (m_terminator.isEmpty()) {
        if (m_buffer.isEmpty())
            return std::nullopt;
        Reply r{m_buffer.left(1)};
        m_buffer.remove(0, 1);
        return r;
    }
    const int end = int(m_buffer.indexOf(m_terminator));
    if (end < 0)
        return std::nullopt;
    const int cut = end + int(m_terminator.size());
    Reply r{m_buffer.left(cut)};
    m_buffer.remove(0, cut);
    return r;
}

std::optional<ReplyFramer::Reply> ReplyFramer::nextCivFrame()
{
    for (;;) {
        const int start = int(m_buffer.indexOf(QByteArray(2, kFE)));
        if (start < 0) {
            // Keep a lone FE that may begin the next frame.
            m_buffer = m_buffer.endsWith(kFE) ? QByteArray(1, kFE) : QByteArray();
            return std::nullopt;
        }
        m_buffer.remove(0, start);
        // Extra preamble bytes some radios send.
        int head = 0;
        // FE FE FE E0 gives head 1 and leaves FE FE E0, which keeps the two addresses at indices 2
        // and 3.
        while (head + 2 < m_buffer.size() && m_buffer[head + 2] == kFE)
            ++head;
        m_buffer.remove(0, head);
        const int end = int(m_buffer.indexOf(kFD));
        if (end < 0)
            return std::nullopt;
        const QByteArray frame = m_buffer.left(end + 1);
        m_buffer.remove(0, end + 1);
        // A new preamble inside the frame: the earlier frame was cut short.
        const int restart = int(frame.indexOf(QByteArray(2, kFE), 2));
        // The search began at index 2 to pass over the frame's own preamble. The tail goes back in
        // front of the buffer and is parsed afresh.
        if (restart > 0) {
            m_buffer.prepend(frame.mid(restart));
            continue;
        }
        // Tested before length and addresses, which a collision may have garbled.
        if (frame.contains(kFC))
            return Reply{frame, true};
        // The shortest frame with both addresses is FE FE, to, from, FD: five bytes.
        if (frame.size() < 5)
            continue;
        const char to = frame[2];
        const char from = frame[3];
        if (from == kController || to != kController)
            continue; // our own echo, or traffic between other stations
        if (m_civAddress != 0 && quint8(from) != m_civAddress)
            continue; // another radio on the bus
        return Reply{frame, false};
    }
}

} // namespace tavrix::cat
