/*
 * Separates telnet commands from text with a state machine that looks at one byte at a time,
 * except that plain text is copied in runs. The state lives in the object, so a command cut off by
 * the end of one read resumes with the next; calls must therefore follow the order of the stream.
 * Answers to the peer gather apart from the text, and the caller has to send them. The outgoing
 * direction needs no state and only doubles 255.
 */
#include "netservers/nimbrel/telnetfilter.h"

namespace velorin::netservers {

namespace {
constexpr unsigned char IAC = 255;
constexpr unsigned char DONT = 254;
constexpr unsigned char DO = 253;
constexpr unsigned char WONT = 252;
constexpr unsigned char WILL = 251;
constexpr unsigned char SB = 250;
constexpr unsigned char SE = 240;
} // namespace

TelnetFilter::Output TelnetFilter::filter(const QByteArray &bytes)
{
    Output out;
    out.text.reserve(bytes.size());
    const auto giveUpSub = [&] {
        // What looked like a subnegotiation was text after all.
        for (const char c : std::as_const(m_sub))
            if (c != 0)
                out.text.append(c);
        m_sub.clear();
        m_state = State::Data;
    };
    const char *at = bytes.constData();
    const char *const end = at + bytes.size();
    while (at < end) {
        if (m_state == State::Data) {
            // Plain text goes on a run at a time, up to the next IAC or NUL
            // (telnet padding, CR NUL, which cannot travel in a bus string).
            const char *run = at;
            while (run < end && static_cast<unsigned char>(*run) != IAC && *run != 0)
                ++run;
            // With no IAC or NUL left, the rest of the read is text and the state stays Data for
            // the next call.
            out.text.append(at, run - at);
            if (run == end)
                break;
            if (static_cast<unsigned char>(*run) == IAC)
                m_state = State::Command;
            at = run + 1;
            continue;
        }
        const char ch = *at++;
        const auto byte = static_cast<unsigned char>(ch);
        // Checked before the switch, but only once the option byte is in, so an option numbered 10
        // is not taken for a line end. With 512 bytes held, the next byte ends the attempt
        // whatever its value.
        if (m_state == State::Sub && m_subOption &&
            (byte == '\n' || m_sub.size() >= kMaxSubnegotiation)) {
            giveUpSub();
            --at; // the byte is text again
            continue;
        }
        switch (m_state) {
        case State::Data:
            break;
        case State::Command:
            if (byte == IAC) {
                out.text.append(ch);
                m_state = State::Data;
            } else if (byte >= WILL && byte <= DONT) {
                // The verbs are the adjacent codes 251 to 254. The option byte may come in a later
                // read, so the verb is kept in a member.
                m_verb = byte;
                m_state = State::Option;
            } else if (byte == SB) {
                m_state = State::Sub;
                m_sub.clear();
                m_subOption = false;
            } else {
                m_state = State::Data; // NOP, GA and the like carry nothing
            }
            break;
        case State::Option:
            // IAC DO 24 is answered with IAC WONT 24, and IAC WILL 1 with IAC DONT 1. WONT and
            // DONT get no answer, since they already leave the option off.
            if (m_verb == DO) {
                out.reply.append(char(IAC)).append(char(WONT)).append(ch);
            } else if (m_verb == WILL) {
                out.reply.append(char(IAC)).append(char(DONT)).append(ch);
            }
            m_state = State::Data;
            break;
        case State::Sub:
            // The first byte after SB is the option, even if it is 255.
            if (!m_subOption)
                m_subOption = true;
            else if (byte == IAC)
                m_state = State::SubCommand;
            else
                m_sub.append(ch);
            break;
        case State::SubCommand:
            if (byte == SE) {
                m_sub.clear();
                m_state = State::Data;
            } else {
                // IAC IAC is a 255 of the payload; anything else keeps it going.
                m_sub.append(ch);
                m_state = State::Sub;
            }
            break;
        }
    }
    return out;
}

QByteArray TelnetFilter::escape(const QByteArray &text)
{
    if (!text.contains(char(IAC)))
        return text;
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const char ch : text) {
        out.append(ch);
        // The cast matters where char is signed: there the byte 255 reads as -1 and would never
        // equal IAC.
        if (static_cast<unsigned char>(ch) == IAC)
            out.append(ch);
    }
    return out;
}

} // namespace velorin::netservers
