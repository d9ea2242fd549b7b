/*
 * Works out which fields of a DXCC application get a value, as pairs of field name and text in
 * writing order. DxccApplicationForm picks the file pair and DxccIdentityFields fills the
 * station's part; neither needs the other. DxccCategoryFields walks the Categories table, asks the
 * caller's counter for the links of the chosen categories, and lets IsNewAward and the endorsement
 * tests decide the boxes. The walk also carries a five-band flag, which the code after it settles
 * and then uses for a last group of boxes. One failed count abandons the whole result.
 */
#include "main/awards/dxccforms.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace velorin::awards {

namespace {

constexpr int AwardThreshold = 100;
const QString Yes = QStringLiteral("Yes");

// The steps must ascend, because the first one above s decides alone. With s = 160 and t = 210 the
// regular list gives 200, which 210 reaches; with t = 190 the answer is false. Once s is at or
// past the last step, no step is left and the result is false.
bool Endorsed(int s, int t, std::initializer_list<int> steps)
{
    if (t < AwardThreshold)
        return false;
    if (s < AwardThreshold)
        return t > 150;
    for (int step : steps)
        if (step > s)
            return t >= step;
    return false;
}

// A row ties one character of the selection to the base its links are counted under and the two
// boxes it may tick; bandSteps picks the finer list of endorsement steps.
struct Category
{
    int position; // in the composite selection, from 1
    qint32 slotBase;
    const char *newField;
    const char *endorsementField;
    bool bandSteps;
};

// In the form's order.
constexpr std::array<Category, 16> Categories{{
    {1, 70010, "chkMix.0", "MixA.0", false},
    {2, 70030, "chkMix.2", "MixA.2", false},
    {3, 70020, "chkMix.1", "MixA.1", false},
    {4, 70040, "chkMix.3", "MixA.3", false},
    {6, 70050, "chkMix.5", "MixA.5", true},
    {7, 70060, "chkMix.6", "MixA.6", true},
    {8, 70070, "chkMix.7", "MixA.7", false},
    {9, 70080, "30Chk", "30End", false},
    {10, 70090, "chkMix.8", "MixA.8", false},
    {11, 70100, "chkMix.9", "MixA.9", false},
    {12, 70110, "chkMix.10", "MixA.10", false},
    {13, 70120, "chkMix.11", "MixA.11", false},
    {14, 70130, "chkMix.12", "MixA.12", false},
    {15, 70140, "chkMix.13", "MixA.13", true},
    {16, 70150, "chkMix.14", "MixA.14", true},
    {5, 70160, "chkMix.4", "MixA.4", true},
}};

constexpr qint32 Band80 = 70060;
constexpr std::array<qint32, 5> FiveBands{70060, 70070, 70090, 70110, 70130};
constexpr int FiveBandPosition = 17;

struct Counts
{
    // t includes s: it is the sum of the submitted links and the others.
    int s = 0;
    int t = 0;
};

} // namespace

DxccForm DxccApplicationForm(int choice)
{
    switch (choice) {
    case 2:
        return {QStringLiteral("DXCCQRPApp.pdf"), QStringLiteral("DXCCQRPApp.fdf")};
    case 3:
        return {QStringLiteral("DXCCMillApp.pdf"), QStringLiteral("DXCCMillApp.fdf")};
    default:
        return {QStringLiteral("DXCCApplication.pdf"), QStringLiteral("DXCCApplication.fdf")};
    }
}

FormFields DxccIdentityFields(int choice, const StationIdentity &id, const QString &today)
{
    const bool dxcc = choice == 1;
    FormFields f;
    f << qMakePair(QStringLiteral("MyCall"), id.call);
    // "One Two Three" gives the last name "Three" and the first name "One Two"; the space itself
    // goes to neither.
    const qsizetype space = id.name.lastIndexOf(QLatin1Char(' '));
    const QString first = dxcc ? QStringLiteral("MyFirstName") : QStringLiteral("FirstName");
    if (space < 0) {
        f << qMakePair(first, id.name);
    } else {
        f << qMakePair(dxcc ? QStringLiteral("MyLastName") : QStringLiteral("LastName"),
                       id.name.mid(space + 1));
        f << qMakePair(first, id.name.left(space));
    }
    if (choice == 3)
        f << qMakePair(QStringLiteral("FullName"), id.name);
    else
        f << qMakePair(QStringLiteral("CertificateName"), id.name);
    const QString city = id.city + QStringLiteral(", ") + id.state + QLatin1Char(' ') + id.zip +
                         QLatin1Char(' ') + id.country;
    if (dxcc) {
        f << qMakePair(QStringLiteral("Adress1"), id.address1)
          << qMakePair(QStringLiteral("Address2"), id.address2)
          << qMakePair(QStringLiteral("CityState"), city)
          << qMakePair(QStringLiteral("Email"), id.email);
    } else {
        QString street = id.address1;
        // Joined only when there is a second line, so the street never ends in a bare comma.
        if (!id.address2.isEmpty())
            street += QStringLiteral(", ") + id.address2;
        f << qMakePair(QStringLiteral("Street"), street)
          << qMakePair(QStringLiteral("CityStateZip"), city);
    }
    f << qMakePair(QStringLiteral("Date"), today);
    return f;
}

// 40 submitted of 120 in all is a new award; from 100 submitted on it no longer is.
bool IsNewAward(int submitted, int total)
{
    return total >= AwardThreshold && submitted < AwardThreshold;
}

bool IsEndorsement(int submitted, int total)
{
    return Endorsed(
        submitted, total,
        {150, 200, 250, 275, 300, 305, 310, 315, 320, 325, 330, 335, 340, 345, 350, 355, 360, 365});
}

bool IsBandEndorsement(int submitted, int total)
{
    return Endorsed(submitted, total,
                    {125, 150, 175, 200, 210, 220, 230, 240, 250, 255, 260, 265, 270, 275, 280,
                     285, 290, 295, 300, 305, 310, 315, 320, 325, 330, 335, 340, 345, 350, 355});
}

std::optional<FormFields> DxccCategoryFields(const QString &activeAwards,
                                             const AwardLinkCounter &count)
{
    // Positions count from 1, the string from 0. A selection too short for the position reads as
    // not chosen, so the index never runs past its end.
    const auto chosen = [&](int position) {
        return activeAwards.size() >= position && activeAwards.at(position - 1) == QLatin1Char('1');
    };
    // Either count failing gives nothing, and the second is not asked for once the first has
    // failed.
    const auto counts = [&](qint32 base) -> std::optional<Counts> {
        const std::optional<int> s = count(base, true);
        const std::optional<int> u = s ? count(base, false) : std::nullopt;
        if (!u)
            return std::nullopt;
        return Counts{*s, *s + *u};
    };
    FormFields f;
    bool fiveBand = false;
    for (const Category &c : Categories) {
        // Stands before the test for a chosen category, so these three texts are written whether
        // or not 30 m is chosen.
        if (c.slotBase == 70080) {
            f << qMakePair(QStringLiteral("30MNew"), QStringLiteral("30M New Award"))
              << qMakePair(QStringLiteral("30MEndorse"), QStringLiteral("30M Endorse"))
              << qMakePair(QStringLiteral("30M5BandEndorse"), QStringLiteral("30M 5B Endorse"));
        }
        if (!chosen(c.position))
            continue;
        const std::optional<Counts> n = counts(c.slotBase);
        if (!n)
            return std::nullopt;
        const bool isNew = IsNewAward(n->s, n->t);
        if (isNew)
            f << qMakePair(QLatin1String(c.newField), Yes);
        // Not an alternative to the new award: 40 submitted of 180 in all ticks both boxes.
        if (c.bandSteps ? IsBandEndorsement(n->s, n->t) : IsEndorsement(n->s, n->t))
            f << qMakePair(QLatin1String(c.endorsementField), Yes);
        // 80 m alone can raise the flag and the other four bands can only lower it. That works
        // because the 80 m row precedes theirs in Categories; in another order it could undo an
        // earlier refusal.
        if (c.slotBase == Band80 && isNew)
            fiveBand = true;
        else if (c.slotBase != Band80 &&
                 std::find(FiveBands.begin(), FiveBands.end(), c.slotBase) != FiveBands.end() &&
                 !isNew)
            fiveBand = false;
    }
    if (chosen(FiveBandPosition)) {
        if (fiveBand) {
            f << qMakePair(QStringLiteral("chkMix.15"), Yes);
        } else {
            // The flag is down, so the five bands are counted afresh, whichever of them are
            // chosen.
            bool allSubmitted = true;
            for (qint32 base : FiveBands) {
                const std::optional<int> s = count(base, true);
                if (!s)
                    return std::nullopt;
                allSubmitted = allSubmitted && *s >= AwardThreshold;
            }
            // With 100 submitted on all five bands, chkMix.15 stays empty, but the flag goes up so
            // that the further bands below are still looked at.
            if (allSubmitted) {
                fiveBand = true;
            } else {
                bool allWorked = true;
                for (qint32 base : FiveBands) {
                    const std::optional<Counts> n = counts(base);
                    if (!n)
                        return std::nullopt;
                    allWorked = allWorked && n->t >= AwardThreshold;
                }
                if (allWorked) {
                    f << qMakePair(QStringLiteral("chkMix.15"), Yes);
                    fiveBand = true;
                }
            }
        }
    }
    // These bands are tested for a new award only, and without regard to whether their own
    // categories are chosen.
    if (fiveBand) {
        static constexpr std::pair<qint32, const char *> Endorsements[] = {{70050, "MixC"},
                                                                           {70080, "30End5"},
                                                                           {70100, "MixD2"},
                                                                           {70120, "MixD3"},
                                                                           {70140, "MixD4"}};
        for (const auto &[base, field] : Endorsements) {
            const std::optional<Counts> n = counts(base);
            if (!n)
                return std::nullopt;
            if (IsNewAward(n->s, n->t))
                f << qMakePair(QLatin1String(field), Yes);
        }
    }
    return f;
}

} // namespace velorin::awards
