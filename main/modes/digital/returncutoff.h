#pragma once

namespace velorin::modes {

// fldigi that went silent mid-transmission is cut off when it answers
// again, and held to receive until it says so itself: a busy fldigi can
// still be transmitting after the first cut-off gives up, and following
// that "tx" would key the radio again with nobody at it.
class ReturnCutOff
{
public:
    // The operator asks for a transmission: fldigi's "tx" is his again. Until
    // fldigi reports it, a silence counts as one mid-transmission: a loaded
    // fldigi can take the request and stop answering before a poll sees it.
    void asked() { m_state = State::Asked; }
    // The operator ends the transmission himself.
    void release() { m_state = State::Idle; }
    // A transmission was asked for and fldigi has not yet been seen in it.
    bool awaitsTransmission() const { return m_state == State::Asked; }
    // fldigi stopped answering; `transmitting` is what it last reported.
    void silent(bool transmitting)
    {
        if (transmitting || m_state == State::Asked)
            m_state = State::Armed;
    }
    // For an answer of fldigi's: true when it is to be cut off (again) and
    // its transmission counted as ended.
    bool cutOff(bool returned, bool transmits)
    {
        switch (m_state) {
        case State::Asked:
            if (transmits)
                m_state = State::Idle;
            return false;
        case State::Armed:
            if (!returned)
                return false;
            m_state = State::Holding;
            return true;
        case State::Holding:
            if (transmits)
                return true;
            m_state = State::Idle;
            return false;
        case State::Idle:
            break;
        }
        return false;
    }

private:
    enum class State { Idle, Asked, Armed, Holding };
    State m_state = State::Idle;
};

} // namespace velorin::modes
