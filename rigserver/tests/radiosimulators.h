#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSerialPort>
#include <QSet>
#include <QTimer>
#include <functional>
#include <optional>

// Small radios on the far end of a pseudo-terminal pair, answering the way the
// radios' CAT manuals describe. `silent` makes one stop answering.
class RadioSimulator : public QObject
{
public:
    // Answers on an open device (a serial port or a socket) that outlives it.
    explicit RadioSimulator(QIODevice *device) : m_device(device)
    {
        connect(m_device, &QIODevice::readyRead, this, [this] {
            const QByteArray data = m_device->readAll();
            received += data;
            if (!silent)
                handle(data);
        });
    }

    bool silent = false;
    QByteArray received;
    qint64 frequencyHz = 14025000;
    qint64 vfoBHz = 14030000;
    bool split = false;
    bool transmitting = false;

protected:
    virtual void handle(const QByteArray &data) = 0;
    void send(const QByteArray &bytes) { m_device->write(bytes); }

private:
    QIODevice *m_device;
};

// Kenwood / Elecraft text protocol: commands end with ";".
class KenwoodSimulator : public RadioSimulator
{
public:
    using RadioSimulator::RadioSimulator;
    int modeDigit = 2; // USB
    // The newer Yaesus answer in the same words: eight frequency digits, and
    // "MD0" with a mode character that a letter gives for their data modes.
    int frequencyDigits = 11;
    char mainMode = '2';
    // Answers split across writes, as slow serial lines deliver them.
    bool dribble = false;
    // Answers that end like replies but hold nonsense, as a wrong baud rate
    // or a noisy line gives them.
    bool garbled = false;
    // The S-meter reading (0 to 30), and stronger signals on some frequencies.
    int sMeter = 10;
    QMap<qint64, int> signalAt;
    // The sidetone: the K3 answers in tens of hertz, the TS-2000 in 50 Hz
    // steps from 400 Hz.
    int pitchHz = 700;
    // Characters of CW text the K3 still has to send; with `cwSentAtOnce` a
    // short text has gone out before the buffer is first asked.
    int cwWaiting = 0;
    bool cwSentAtOnce = false;
    // A stuck radio that answers the transmit test only.
    bool answersOnlyTransmitTest = false;
    // A radio that answers the frequency query and nothing else.
    bool answersOnlyFrequency = false;
    // How long each command waits for its answer, as a slow radio takes.
    int answerDelayMs = 0;
    // Bytes the radio sends on in the same write as its frequency answer
    // (an auto-information line, a reply to a query asked twice).
    QByteArray afterFrequency;

protected:
    void handle(const QByteArray &data) override
    {
        if (answerDelayMs > 0) {
            QTimer::singleShot(answerDelayMs, this, [this, data] { take(data); });
            return;
        }
        take(data);
    }

private:
    void take(const QByteArray &data)
    {
        m_pending += data;
        int end;
        while ((end = int(m_pending.indexOf(';'))) >= 0) {
            const QByteArray c = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if ((!answersOnlyTransmitTest || c == "TQ") && (!answersOnlyFrequency || c == "FA"))
                answer(c);
        }
    }

    QByteArray hz(qint64 value) const
    {
        return QByteArray::number(value).rightJustified(frequencyDigits, '0');
    }
    void reply(const QByteArray &text)
    {
        if (garbled) {
            send("F\x9A#1?\xE0" + text.right(3));
            return;
        }
        if (!dribble) {
            send(text);
            return;
        }
        const int half = int(text.size()) / 2;
        send(text.left(half));
        send(text.mid(half));
    }
    void answer(const QByteArray &c)
    {
        if (c == "FA")
            reply("FA" + hz(frequencyHz) + ';' + afterFrequency);
        else if (c.startsWith("FA") && c.size() == 13)
            frequencyHz = c.mid(2).toLongLong();
        else if (c == "FB")
            reply("FB" + hz(vfoBHz) + ';');
        else if (c.startsWith("FB") && c.size() == 13)
            vfoBHz = c.mid(2).toLongLong();
        else if (c == "MD")
            reply("MD" + QByteArray::number(modeDigit) + ';');
        else if (c == "MD0")
            reply(QByteArray("MD0") + mainMode + ';');
        else if (c.startsWith("MD") && c.size() == 3)
            modeDigit = c[2] - '0';
        else if (c == "FT")
            reply(split ? "FT1;" : "FT0;");
        else if (c == "FT1" || c == "SP1") // the TS-440 says SP
            split = true;
        else if (c == "FT0" || c == "SP0")
            split = false;
        else if (c == "TX")
            transmitting = true;
        else if (c == "RX")
            transmitting = false;
        else if (c == "IF")
            reply("IF" + hz(frequencyHz) + "     +0000000000" + QByteArray::number(modeDigit) +
                  "00" + (split ? "1" : "0") + "0000;");
        else if (c == "SM" || c == "SM0")
            // "SM;" is answered "SMnnnn;", the main receiver's "SM0;" "SM0nnnn;".
            reply(c +
                  QByteArray::number(signalAt.value(frequencyHz, sMeter)).rightJustified(4, '0') +
                  ';');
        else if (c == "TB") {
            // Each answer finds one character less waiting to be sent.
            reply("TB" + QByteArray::number(cwWaiting) + "00;");
            cwWaiting = qMax(0, cwWaiting - 1);
        } else if (c.startsWith("KY ") && !cwSentAtOnce)
            cwWaiting = qMin(9, cwWaiting + int(c.size()) - 3);
        else if (c == "TQ")
            reply(transmitting ? "TQ1;" : "TQ0;");
        else if (c == "CW")
            reply("CW" + QByteArray::number(pitchHz / 10) + ';');
        else if (c == "PT")
            reply("PT" + QByteArray::number((pitchHz - 400) / 50).rightJustified(2, '0') + ';');
    }
    QByteArray m_pending;
};

// Alinco DX-SR8: commands end with CR LF; the radio repeats each command on
// its own line, then answers on the next ("OK" for a setting it took).
class DxSr8Simulator : public RadioSimulator
{
public:
    using RadioSimulator::RadioSimulator;
    QByteArray modeDigits = "00";
    // Commands (their first eleven characters) answered "NG".
    QList<QByteArray> refused;

protected:
    void handle(const QByteArray &data) override
    {
        m_pending += data;
        // Each whole line is a command; a part of one waits for the rest.
        QList<QByteArray> lines = m_pending.split('\n');
        m_pending = lines.takeLast();
        for (const QByteArray &line : std::as_const(lines))
            answer(line.endsWith('\r') ? line.chopped(1) : line);
    }

private:
    void answer(const QByteArray &c)
    {
        QByteArray text = refused.contains(c.left(11)) ? "NG" : "OK";
        if (text == "OK" && c == "AL~SW_SPL01")
            split = true;
        else if (text == "OK" && c == "AL~SW_SPL00")
            split = false;
        else if (text == "OK" && c.startsWith("AL~RW_TXF"))
            vfoBHz = c.mid(9).toLongLong();
        if (c == "AL~RR_RXF")
            text = QByteArray::number(frequencyHz).rightJustified(8, '0');
        else if (c == "AL~RR_TXF")
            text = QByteArray::number(vfoBHz).rightJustified(8, '0');
        else if (c == "AL~RR_RFM")
            text = modeDigits;
        else if (c == "AL~SR_SPL")
            text = split ? "01" : "00";
        send(c + "\r\n" + text + "\r\n");
    }
    QByteArray m_pending;
};

// Icom CI-V with the bus echo of every command.
class IcomSimulator : public RadioSimulator
{
public:
    IcomSimulator(QIODevice *device, quint8 address) : RadioSimulator(device), m_address(address) {}
    int modeByte = 0x01; // USB
    int dataMode = 0;    // 1A 06: data mode off (0) or on
    bool echo = true;
    bool onVfoB = false;
    // The CW pitch level (0 to 255); none: the radio refuses the query.
    std::optional<int> pitchLevel;
    // The data bytes of the S-meter answer (15 02).
    QByteArray sMeterData = QByteArray("\x01\x20", 2);
    // Commands (their command and first data byte) answered with the NG frame.
    QList<QByteArray> refused;
    // Commands taken the first time and answered NG every later time.
    QList<QByteArray> refusedAgain;
    // Commands the radio neither takes nor answers, as if the frame was lost.
    QList<QByteArray> unanswered;
    // Main and sub receiver exchanged (07 B0), as the dual-receiver radios
    // do: a frequency set then goes to the other receiver.
    bool exchanged = false;

protected:
    void handle(const QByteArray &data) override
    {
        m_pending += data;
        int end;
        while ((end = int(m_pending.indexOf(char(0xFD)))) >= 0) {
            const QByteArray frame = m_pending.left(end + 1);
            m_pending.remove(0, end + 1);
            if (echo)
                send(frame);
            if (frame.size() >= 6 && quint8(frame[2]) == m_address && quint8(frame[3]) == 0xE0)
                answer(frame.mid(4, frame.size() - 5));
        }
    }

private:
    QByteArray head() const { return QByteArray("\xFE\xFE\xE0", 3) + char(m_address); }
    void ok() { send(head() + "\xFB\xFD"); }
    static QByteArray bcd(qint64 hz)
    {
        QByteArray out;
        for (int i = 0; i < 5; ++i) {
            const int two = int(hz % 100);
            out += char((two / 10) << 4 | (two % 10));
            hz /= 100;
        }
        return out;
    }
    static qint64 fromBcd(const QByteArray &field)
    {
        qint64 hz = 0;
        for (int i = int(field.size()) - 1; i >= 0; --i)
            hz = hz * 100 + (quint8(field[i]) >> 4) * 10 + (quint8(field[i]) & 15);
        return hz;
    }
    void answer(const QByteArray &body)
    {
        const quint8 cmd = quint8(body[0]);
        const bool again = m_seen.contains(body.left(2));
        m_seen.insert(body.left(2));
        if (unanswered.contains(body.left(2))) {
            return;
        } else if (refused.contains(body.left(2)) ||
                   (again && refusedAgain.contains(body.left(2)))) {
            send(head() + "\xFA\xFD");
        } else if (cmd == 0x03) {
            send(head() + char(0x03) + bcd(frequencyHz) + char(0xFD));
        } else if (cmd == 0x04) {
            send(head() + char(0x04) + char(modeByte) + char(0x01) + char(0xFD));
        } else if (cmd == 0x05) {
            (onVfoB != exchanged ? vfoBHz : frequencyHz) = fromBcd(body.mid(1, 5));
            ok();
        } else if (cmd == 0x06) {
            modeByte = quint8(body[1]);
            ok();
        } else if (cmd == 0x07 && body.size() > 1 && quint8(body[1]) == 0xB0) {
            exchanged = !exchanged;
            ok();
        } else if (cmd == 0x07) {
            onVfoB = body.size() > 1 && quint8(body[1]) == 0x01;
            ok();
        } else if (cmd == 0x0F) {
            if (body.size() > 1)
                split = quint8(body[1]) == 0x01;
            ok();
        } else if (cmd == 0x1C) {
            transmitting = body.size() > 2 && quint8(body[2]) == 0x01;
            ok();
        } else if (cmd == 0x1A && body.size() > 2 && quint8(body[1]) == 0x06) {
            dataMode = quint8(body[2]);
            ok();
        } else if (cmd == 0x15) {
            send(head() + "\x15\x02" + sMeterData + char(0xFD));
        } else if (cmd == 0x14 && body.size() == 2 && quint8(body[1]) == 0x09) {
            if (!pitchLevel) {
                send(head() + "\xFA\xFD");
                return;
            }
            const int level = *pitchLevel;
            send(head() + "\x14\x09" + char(level / 100) +
                 char(((level % 100) / 10) << 4 | (level % 10)) + char(0xFD));
        }
    }
    quint8 m_address;
    QByteArray m_pending;
    QSet<QByteArray> m_seen;
};

// The Yaesu binary radios take 5-byte commands (four parameters, opcode last).
class FiveByteSimulator : public RadioSimulator
{
public:
    using RadioSimulator::RadioSimulator;

protected:
    virtual void answer(const QByteArray &command) = 0;
    void handle(const QByteArray &data) override
    {
        m_pending += data;
        while (m_pending.size() >= 5) {
            const QByteArray c = m_pending.left(5);
            m_pending.remove(0, 5);
            answer(c);
        }
    }

private:
    QByteArray m_pending;
};

// Yaesu five-byte protocol of the FT-817/857/897.
class YaesuSimulator : public FiveByteSimulator
{
public:
    using FiveByteSimulator::FiveByteSimulator;
    int modeByte = 0x01; // USB
    bool onVfoB = false;
    bool catOn = false;
    int acknowledgeReads = 0; // frequency reads answered "OK" instead

private:
    static qint64 tensFromBcd(const QByteArray &four)
    {
        qint64 v = 0;
        for (char b : four)
            v = v * 100 + (quint8(b) >> 4) * 10 + (quint8(b) & 15);
        return v;
    }
    static QByteArray bcdTens(qint64 tens)
    {
        QByteArray out(4, '\0');
        for (int i = 3; i >= 0; --i) {
            const int two = int(tens % 100);
            out[i] = char((two / 10) << 4 | (two % 10));
            tens /= 100;
        }
        return out;
    }
    void answer(const QByteArray &c) override
    {
        qint64 &current = onVfoB ? vfoBHz : frequencyHz;
        switch (quint8(c[4])) {
        case 0x00:
            catOn = true;
            break;
        case 0x01:
            current = tensFromBcd(c.left(4)) * 10;
            break;
        case 0x03:
            if (acknowledgeReads > 0) {
                --acknowledgeReads;
                send("OK");
                break;
            }
            send(bcdTens(current / 10) + char(modeByte));
            break;
        case 0x07:
            modeByte = quint8(c[0]);
            break;
        case 0x08:
            transmitting = true;
            send(QByteArray(1, '\0'));
            break;
        case 0x88:
            transmitting = false;
            send(QByteArray(1, '\0'));
            break;
        case 0x81:
            onVfoB = !onVfoB;
            break;
        case 0x02:
            split = true;
            break;
        case 0x82:
            split = false;
            break;
        default:
            break;
        }
    }
};

// FT-1000 with early ROM: 5-byte commands written blind, status flags and the
// meter the only answers.
class Ft1000EarlyRomSimulator : public FiveByteSimulator
{
public:
    using FiveByteSimulator::FiveByteSimulator;
    int modeByte = 0x01;
    bool onVfoB = false;

private:
    void answer(const QByteArray &c) override
    {
        const int p4 = quint8(c[3]);
        switch (quint8(c[4])) {
        case 0xFA:
            send(QByteArray::fromHex("0000001000"));
            break;
        case 0xF7:
            send(QByteArray::fromHex("8000000000"));
            break;
        case 0x0A: {
            qint64 tens = 0; // BCD, least significant byte first
            for (int i = 3; i >= 0; --i)
                tens = tens * 100 + (quint8(c[i]) >> 4) * 10 + (quint8(c[i]) & 15);
            (onVfoB ? vfoBHz : frequencyHz) = tens * 10;
            break;
        }
        case 0x05:
            onVfoB = p4 == 1;
            break;
        case 0x01:
            split = p4 == 1;
            break;
        case 0x0C:
            modeByte = p4;
            break;
        default:
            break;
        }
    }
};

// FT-747GX: every read is answered with the whole 345-byte status block,
// VFO A and B as BCD in 100 Hz steps, the split flag in bit 1 of byte 1.
class Ft747Simulator : public FiveByteSimulator
{
public:
    using FiveByteSimulator::FiveByteSimulator;
    int reads = 0;
    bool onVfoB = false;
    QList<QByteArray> commands;                        // every command taken, in order
    std::function<void(const QByteArray &)> onCommand; // told of each as it is taken

private:
    static void putBcd(QByteArray &block, int at, qint64 hundreds)
    {
        for (int i = 3; i >= 0; --i) {
            const int two = int(hundreds % 100);
            block[at + i] = char((two / 10) << 4 | (two % 10));
            hundreds /= 100;
        }
    }
    void answer(const QByteArray &c) override
    {
        commands << c;
        if (onCommand)
            onCommand(c);
        switch (quint8(c[4])) {
        case 0x01: // split on or off
            split = quint8(c[3]) == 1;
            break;
        case 0x05: // VFO A or B
            onVfoB = quint8(c[3]) == 1;
            break;
        case 0x10: {
            if (quint8(c[3]) == 1) { // the meter
                send(QByteArray(1, char(0x08)));
                break;
            }
            ++reads;
            QByteArray block(345, '\0');
            block[0] = char(split ? 0x02 : 0x00);
            putBcd(block, 8, frequencyHz / 100);
            putBcd(block, 16, vfoBHz / 100);
            send(block);
            break;
        }
        case 0x0A: {
            qint64 tens = 0; // BCD, least significant byte first
            for (int i = 3; i >= 0; --i)
                tens = tens * 100 + (quint8(c[i]) >> 4) * 10 + (quint8(c[i]) & 15);
            (onVfoB ? vfoBHz : frequencyHz) = tens * 10;
            break;
        }
        default:
            break;
        }
    }
};

// A rotor controller on the far end of a pseudo-terminal that takes commands
// ended by a carriage return.
class RotorSimulator : public QObject
{
public:
    explicit RotorSimulator(QSerialPort &port) : m_port(port)
    {
        connect(&m_port, &QSerialPort::readyRead, this, [this] {
            const QByteArray data = m_port.readAll();
            received += data;
            m_line += data;
            int end;
            while ((end = int(m_line.indexOf('\r'))) >= 0) {
                const QByteArray c = m_line.left(end);
                m_line.remove(0, end + 1);
                if (!silent)
                    answer(c);
            }
        });
    }
    int azimuth = 0;
    bool silent = false;
    QByteArray received;

protected:
    virtual void answer(const QByteArray &command) = 0;
    void send(const QByteArray &bytes) { m_port.write(bytes); }
    QByteArray azimuthDigits() const { return QByteArray::number(azimuth).rightJustified(3, '0'); }

private:
    QSerialPort &m_port;
    QByteArray m_line;
};

// Yaesu GS-232: "M" and "W" turn it, "C" and "C2" report. `model` 'A'
// answers "+0aaa", 'B' "AZ=aaa".
class Gs232Simulator : public RotorSimulator
{
public:
    Gs232Simulator(QSerialPort &port, char model) : RotorSimulator(port), m_model(model) {}

private:
    void answer(const QByteArray &c) override
    {
        const QByteArray az = azimuthDigits();
        if (c.startsWith('M') || c.startsWith('W'))
            azimuth = c.mid(1, 3).toInt();
        else if (c == "C" && m_model == 'B')
            send("AZ=" + az + "\r\n");
        else if (c == "C")
            send("+0" + az + "\r\n");
        else if (c == "C2" && m_model == 'B')
            send("AZ=" + az + "  EL=000\r\n");
        else if (c == "C2")
            send("+0" + az + "+0000\r\n");
    }
    char m_model;
};
