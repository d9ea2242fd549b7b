/*
 * Fills the rows of a contact from what a callbook and entity tables say about its call.
 * FillRowsFromCall does the filling at once, asking for facts as it meets each blank row.
 * FillRowsFromCallLater serves look-ups that answer through a callback: it looks up the call, runs
 * a trial fill on a copy to learn whether another call is needed, looks that one up too, and then
 * fills for real. KeptAnswers ties the passes together by remembering the first call's answers
 * after the callbook has moved on.
 */
#include "main/logcompanions/qsoedit/qsolookup.h"

#include "main/core/conversions.h"
#include "main/logwindow/entryrules.h"

#include <QHash>
#include <memory>
#include <optional>

namespace velorin {

namespace {

// The address block of `who`: its address, then its country unless that is
// the United States; empty without an address.
QString AddressBlock(const QString &call, const QString &manager, const QString &who,
                     const CallFacts &facts)
{
    const QString address = CallbookAnswer(facts(QStringLiteral("GetAddress"), who));
    if (address.isEmpty())
        return {};
    const QString country = CallbookAnswer(facts(QStringLiteral("GetQuickCountry"), who));
    return ComposeQslAddress(call, manager, address, country);
}

// The getters that never ask the callbook: quick checks and entity tables.
bool AnswersWithoutLookup(const QString &getter)
{
    return getter.startsWith(QLatin1String("GetQuick")) ||
           getter.endsWith(QLatin1String("FromDXCC")) || getter == QLatin1String("GetPrefixWPX") ||
           getter == QLatin1String("GetPrefixMasterPrefix");
}

// Callbook answers kept per call: the getters of the call looked up last
// are asked and kept; a call not looked up answers empty and is noted.
struct KeptAnswers
{
    CallFacts live;
    QString current; // the call the callbook answered for last
    QHash<QString, QString> answers;
    QStringList missing;

    CallFacts facts(const std::shared_ptr<KeptAnswers> &self) const
    {
        CallFacts f;
        // The lambda holds the shared pointer, so the answers live as long as the facts handed
        // out.
        f.ask = [self](const QString &getter, const QString &argument) -> QString {
            if (AnswersWithoutLookup(getter))
                return self->live(getter, argument);
            // Kept answers are tried before the current call is compared, so the first call still
            // answers after the look-up has moved to its manager. The key ignores letter case in
            // the call: "k1abc" and "K1ABC" share one entry.
            const QString key = getter + QLatin1Char('|') + argument.toUpper();
            if (const auto it = self->answers.constFind(key); it != self->answers.cend())
                return *it;
            if (argument.compare(self->current, Qt::CaseInsensitive) != 0) {
                if (!self->missing.contains(argument, Qt::CaseInsensitive))
                    self->missing << argument;
                return {};
            }
            const QString answer = self->live(getter, argument);
            self->answers.insert(key, answer);
            return answer;
        };
        // No forgetting and no second look-up: the answers kept are the
        // look-up's (both hooks empty on purpose).
        return f;
    }
};

} // namespace

void FillRowsFromCallLater(QsoEditRows rows, const QString &call, const CallFacts &facts,
                           const LookupFill &fill,
                           std::function<void(QsoEditRows rows, bool changed)> done)
{
    // Without a look-up that calls back, the fill runs now and done is called before this returns.
    if (!facts.lookUp) {
        const bool changed = FillRowsFromCall(rows, call, facts, fill);
        return done(std::move(rows), changed);
    }
    if (facts.forget)
        facts.forget();
    auto kept = std::make_shared<KeptAnswers>();
    kept->live = facts;
    kept->live.forget = {}; // the look-up's answers stay
    // The operator picks a GoList manager once, whichever pass asks first.
    LookupFill picked = fill;
    if (fill.goListManager) {
        // The optional tells no pick yet from an empty pick, so an operator who chose nothing is
        // not asked again in the second pass.
        auto pick = std::make_shared<std::optional<QString>>();
        picked.goListManager = [pick, ask = fill.goListManager](const QString &c) {
            if (!*pick)
                *pick = ask(c);
            return **pick;
        };
    }
    const auto fillNow = [kept, call, picked, done](QsoEditRows r) {
        const bool changed = FillRowsFromCall(r, call, kept->facts(kept), picked);
        done(std::move(r), changed);
    };
    // The callback may run after this function has returned, so it works on copies and the shared
    // answers instead of references to the arguments.
    facts.lookUp(call, [kept, call, rows, facts, picked, fillNow] {
        kept->current = call;
        // A first pass names the other calls the rows ask for (a manager);
        // the county list follows only the pass that fills the rows.
        LookupFill trialFill = picked;
        trialFill.countyList = [](const QString &, const QString &) {};
        QsoEditRows trial = rows;
        // The trial rows are thrown away; what counts is the answers kept and the calls noted
        // missing. For K1ABC with manager W3XYZ, asking for the address of W3XYZ notes that call
        // here, and the look-up below fetches it.
        FillRowsFromCall(trial, call, kept->facts(kept), trialFill);
        if (kept->missing.isEmpty())
            return fillNow(rows);
        const QString other = kept->missing.first();
        facts.lookUp(other, [kept, other, rows, fillNow] {
            // The second fill takes the first call's callbook answers from the kept ones and asks
            // the callbook live for this call alone.
            kept->current = other;
            kept->missing.clear();
            fillNow(rows);
        });
    });
}

bool FillRowsFromCall(QsoEditRows &rows, const QString &call, const CallFacts &facts,
                      const LookupFill &fill)
{
    const auto get = [&](const char *getter) {
        return CallbookAnswer(facts(QLatin1String(getter), call));
    };
    if (facts.forget)
        facts.forget();
    bool changed = false;
    QString manager;
    QString filledState;
    bool stateFilled = false;
    const QString cq = get("GetCQZone");
    const QString itu = get("GetITUZone");
    for (QsoEditRow &row : rows) {
        const QString label = row.caption.toLower();
        const QString value = row.value.toString();
        const bool zoneDiffers = (label == QLatin1String("cq zone") &&
                                  (value.contains(QLatin1Char('/')) || value != cq)) ||
                                 (label == QLatin1String("itu zone") &&
                                  (value.contains(QLatin1Char('/')) || value != itu));
        // Filled rows are left alone, except a zone that differs or holds a slash, such as "4/5".
        // A manager already entered is remembered for the address.
        if (!value.isEmpty() && !zoneDiffers) {
            if (label == QLatin1String("qsl manager"))
                manager = value.trimmed();
            continue;
        }
        QString now;
        if (label == QLatin1String("name")) {
            now = ToProperCase(fill.fullName ? get("GetFullName") : get("GetFirstName"));
        } else if (label == QLatin1String("qth")) {
            now = ComposeQth(ToProperCase(get("GetCity").trimmed()), get("GetState"),
                             get("GetQuickPrefixCountry"));
        } else if (label == QLatin1String("qsl manager")) {
            if (fill.goListUse) {
                now = fill.goListManager ? fill.goListManager(call) : QString();
                // Cuts a pick down to its first word and the blank after it: "W3XYZ bureau"
                // becomes "W3XYZ ". The manager used for the address is trimmed.
                if (const qsizetype blank = now.indexOf(QLatin1Char(' ')); blank >= 0)
                    now = now.left(blank + 1);
            } else {
                now = get("GetQSLManager");
            }
            manager = now.trimmed();
        } else if (label == QLatin1String("qsl address")) {
            // Whether the manager is known yet depends on row order. If its row comes later, the
            // call's own address goes in first and the loop at the end can replace it.
            now = AddressBlock(call, QString(), manager.isEmpty() ? call : manager, facts);
        } else if (label == QLatin1String("grid square")) {
            now = get("GetGridSquare");
        } else if (label == QLatin1String("county")) {
            now = get("GetCounty");
            // The state is passed on only if a State row above was blank and got a two-letter
            // answer; otherwise the list gets an empty state.
            if (fill.countyList)
                fill.countyList(stateFilled && filledState.size() == 2 ? filledState : QString(),
                                now);
        } else if (label == QLatin1String("country")) {
            now = get("GetPrefixCountry");
        } else if (label == QLatin1String("age")) {
            now = get("GetBirthDate");
        } else if (label == QLatin1String("cq zone")) {
            now = cq;
        } else if (label == QLatin1String("itu zone")) {
            now = itu;
        } else if (label == QLatin1String("iota")) {
            now = get("GetIOTA");
        } else if (label == QLatin1String("wpx")) {
            now = CallbookAnswer(facts(QStringLiteral("GetPrefixWPX"), call));
        } else if (label == QLatin1String("url")) {
            now = get("GetURL");
        } else if (label == QLatin1String("email")) {
            now = get("GetEmailAddress");
        } else if (label == QLatin1String("state")) {
            now = get("GetState");
            stateFilled = true;
            filledState = now;
        } else if (label == QLatin1String("continent")) {
            now = get("GetPrefixContinent");
        }
        // An unknown caption or an empty answer leaves the row as it was, so a look-up never
        // blanks a value.
        if (!now.isEmpty() && now != value) {
            row.value = now;
            changed = true;
        }
    }
    // With a manager, the address is replaced even when the row was filled before. Only the first
    // address row is handled, and a manager without an address changes nothing.
    if (manager.isEmpty())
        return changed;
    for (QsoEditRow &row : rows) {
        if (row.caption.toLower() != QLatin1String("qsl address"))
            continue;
        const QString block = AddressBlock(call, manager, manager, facts);
        if (!block.isEmpty() && block != row.value.toString()) {
            row.value = block;
            changed = true;
        }
        break;
    }
    return changed;
}

} // namespace velorin
