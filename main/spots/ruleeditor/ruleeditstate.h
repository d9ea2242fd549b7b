#pragma once

#include <QString>
#include <QVariant>
#include <array>

namespace velorin::spots::ruleeditor {

// The rule-wide values of the rule being edited, which the value dialogs
// change and SaveRule writes.
struct RuleEditState
{
    qint16 EditPriority = 0;
    QString EditWorkedKey;
    qint32 EditColorNumber = 0;
    qint32 EditForeColorNumber = 0;
    qint32 EditPinStyle = 0;
    bool EditAnnounceTone = false;
    bool EditAnnounceNewDX = false;
    bool EditAnnouncePopup = false;
    bool EditAnnounceCall = false;
    bool EditAnnounceFrequency = false;
    bool EditAnnounceBand = false;
    qint32 EditAnnounceDestination = 0; // 0 local, 1 VoIP
    QString EditAudioFile;
    QString EditCopyFolder = QStringLiteral("specified folder");
    QString EditMoveFolder = QStringLiteral("specified folder");
};

// Bits of AnnounceType.
namespace announce {
constexpr int Tone = 1, NewDX = 2, AudioFile = 4, Popup = 8;
}
int AnnounceTypeOf(const RuleEditState &s);

// One rule as the editor reads it from, and writes it to, table response.
struct RuleRow
{
    QString name;
    bool andOr = true; // "And"
    std::array<QVariant, 14> conditionValues;
    std::array<QVariant, 14> conditionUsed;
    std::array<QVariant, 15> actionUsed;
    QVariant spotForwardType; // null: none chosen
    RuleEditState state;
};

} // namespace velorin::spots::ruleeditor
