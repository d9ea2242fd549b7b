#pragma once

#include "main/spots/rules/ruleconditions.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velorin::spots {

struct RulePassInput;

// The spot values the worked or confirmed condition reads.
struct WorkedSpot
{
    QString dx;
    int dxccNumber = 0;
    QVariant prefix, zone, grid;
    QString lotw;
    QVariant mode, band;
};

// Key bits of `WorkedKey`.
namespace worked {
constexpr int Confirmed = 1, CurrentLog = 2, DxMode = 4, DxBand = 8, Entity = 16, BandAndMode = 32,
              HasBeen = 64, Qrp = 128, Zone = 256, Prefix = 512, Bulletin = 1024, Grid = 2048,
              Lotw = 4096;
constexpr int KindMask = Entity | Zone | Prefix | Grid;
} // namespace worked

// The option flags of a worked key: its leading number rounded to the nearest
// whole number, half to even; 0 when it is too large for a flag word. Every
// reader of the key takes its flags from here.
qint64 WorkedKeyFlags(const QString &key);
// Whether a rule's worked key lets its condition run: present, with a
// leading number of 0 or more.
bool WorkedKeyActive(const QVariant &key);

// True when the bulletin names the call as a whole call (exact case).
bool BulletinNamesCall(const QString &bulletin, const QString &call);

// The worked or confirmed condition against the logbook, answers kept for
// the pass: the same question is asked of the logbook once.
class WorkedCheck
{
public:
    explicit WorkedCheck(const RulePassInput &input);
    ~WorkedCheck();
    WorkedCheck(const WorkedCheck &) = delete;
    WorkedCheck &operator=(const WorkedCheck &) = delete;

    struct Result
    {
        Step step = Step::Fail;
        bool clearMark = false;
    };
    Result evaluate(const QString &workedKey, const WorkedSpot &spot);

private:
    struct Query
    {
        QString where;
        QVariantList binds;
    };
    // Whether MainLog holds a row for the clauses; nothing when it cannot tell.
    std::optional<bool> exists(const Query &q);
    QString awardName(const QVariant &mode);
    const QStringList &groupModes(const QString &group);

    const RulePassInput &m_in;
    QString m_connection;
    bool m_opened = false;
    QHash<QString, bool> m_answers;
    QHash<QString, QString> m_awardNames;
    QHash<QString, QStringList> m_groups;
};

} // namespace velorin::spots
