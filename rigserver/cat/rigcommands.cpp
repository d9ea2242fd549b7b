/*
 * Answers questions about a rig and builds its command bytes, mostly by passing the call to the
 * protocol of the rig's family, which the RigContext finds once and keeps. Nothing is written to a
 * port here: steps come back as values, in the order they are to be sent. Choosing split by VFO
 * letter, picking the steps that still go after a failure and decoding the operator's raw text are
 * worked out here, the same way for every family.
 */
#include "rigserver/cat/rigcommands.h"

#include "rigserver/cat/catprotocol.h"

namespace tavrix::cat {

bool splitAvailable(const RigContext &rig)
{
    return rig.protocol().splitAvailable(rig);
}

QByteArray replyTerminator(int family)
{
    // There is no context to keep the protocol here, so it is looked up on each call.
    return protocolOfFamily(family).replyTerminator();
}

InitPlan initSequence(const RigContext &rig, bool rigInitDone)
{
    return rig.protocol().initSequence(rig, rigInitDone);
}

bool identifiesRig(const RigContext &rig, const QByteArray &reply)
{
    return rig.protocol().identifiesRig(rig, reply);
}

CatWrite pttCommand(const RigContext &rig, bool transmit, const QByteArray &customCommand)
{
    return rig.protocol().pttCommand(rig, transmit, customCommand);
}

ModeCommand modeCommand(const RigContext &rig, const QString &requested, ModeSettings &settings)
{
    return rig.protocol().modeCommand(rig, requested, settings);
}

QList<CatWrite> splitFrequencyCommands(const RigContext &rig, qint32 frequency, bool onlyFrequency,
                                       bool splitOff, bool dualRx)
{
    return rig.protocol().splitFrequencyCommands(rig, frequency, onlyFrequency, splitOff, dualRx);
}

QList<CatWrite> endSplitCommands(const RigContext &rig, bool dualRx)
{
    return rig.protocol().endSplitCommands(rig, dualRx);
}

QList<CatWrite> setSplitCommands(const RigContext &rig, const QString &vfo)
{
    // The letter is matched exactly: "b" or an empty text gives no steps.
    if (vfo == QLatin1String("B"))
        return rig.protocol().transmitOnBCommands(rig);
    // Transmitting on A is the same as split off, asked for without dual receive.
    if (vfo == QLatin1String("A"))
        return endSplitCommands(rig, false);
    return {};
}

QList<CatWrite> StepsPuttingBack(const QList<CatWrite> &steps, bool moved)
{
    QList<CatWrite> back;
    // The order of the sequence is kept. A WhenMoved step is left out if the radio never moved,
    // since a toggle sent then would cause the change it is meant to undo.
    for (const CatWrite &w : steps)
        if (w.putBack == PutBack::Always || (w.putBack == PutBack::WhenMoved && moved))
            back << w;
    return back;
}

FrequencyQuery sMeterQuery(const RigContext &rig)
{
    return rig.protocol().sMeterQuery(rig);
}

QList<CatWrite> dualReceiveCommands(const RigContext &rig, bool on)
{
    return rig.protocol().dualReceiveCommands(rig, on);
}

CatWrite copyAtoBCommand(const RigContext &rig, const QByteArray &subRxModeCommand)
{
    return rig.protocol().copyAtoBCommand(rig, subRxModeCommand);
}

QList<CatWrite> bandwidthCommands(const RigContext &rig, const QString &word, int modeCode,
                                  QString &bwChoices)
{
    return rig.protocol().bandwidthCommands(rig, word, modeCode, bwChoices);
}

QList<CatWrite> bandwidthBCommands(const RigContext &rig, const QString &word, int modeCode)
{
    return rig.protocol().bandwidthBCommands(rig, word, modeCode);
}

std::optional<QByteArray> decodeRadioCommand(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    if (!latin.contains('<'))
        return latin;
    QByteArray out;
    // Each piece after the first begins just behind a '<': "FA<3B>" gives "FA", copied as it is,
    // and "3B>", which becomes the single byte 0x3B.
    const QList<QByteArray> pieces = latin.split('<');
    for (QByteArray piece : pieces) {
        if (!piece.contains('>')) {
            out += piece;
            continue;
        }
        const int close = int(piece.indexOf('>'));
        const QByteArray hex = piece.left(close).trimmed();
        bool ok = false;
        const uint value = hex.toUInt(&ok, 16);
        // "<>" and "<XY>" fail the conversion and "<1FF>" exceeds one byte; each refuses the whole
        // text, so half a command is never returned.
        if (!ok || value > 0xFF)
            return std::nullopt;
        out += char(value);
        out += piece.mid(close + 1).replace(">", "");
    }
    return out;
}

} // namespace tavrix::cat
