#pragma once

#include "main/logbookwindows/editor/callbookfill.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

namespace velorin::testing {

// Callbook answers from fixture records, "not found" for any other call,
// as the callsign control's getters answer.
class FixtureCallbook : public CallbookGetters
{
public:
    using Record = QHash<CallbookGetter, QString>;

    void add(const QString &call, const Record &record) { m_records.insert(call, record); }
    void clearCall() override { ++clears; }
    QString answer(CallbookGetter getter, const QString &call) override
    {
        if (onAnswer)
            onAnswer(call);
        const auto it = m_records.constFind(call);
        if (it == m_records.cend())
            return getter == CallbookGetter::QslManager ? QString() : QStringLiteral("not found");
        return it->value(getter);
    }

    QString source() override { return sourceText; }
    // As a callbook on the web: with answerLater the answer waits until the
    // test lets it come (answerNext).
    void lookUp(const QString &call, std::function<void()> ready) override
    {
        lookedUp << call;
        if (answerLater)
            pending.push_back(std::move(ready));
        else
            ready();
    }
    bool answerNext()
    {
        if (pending.empty())
            return false;
        const std::function<void()> ready = pending.front();
        pending.erase(pending.begin());
        ready();
        return true;
    }

    bool answerLater = false;
    QStringList lookedUp;
    std::vector<std::function<void()>> pending;

    int clears = 0;
    QString sourceText; // what the callbook says of its last look-up
    std::function<void(const QString &call)> onAnswer;

private:
    QHash<QString, Record> m_records;
};

} // namespace velorin::testing
