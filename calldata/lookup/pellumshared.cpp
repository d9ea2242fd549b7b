#include "calldata/lookup/pellumshared.h"

#include <QFile>
#include <algorithm>

namespace velorin::calldata {

PellumShared::PellumShared() = default;
PellumShared::~PellumShared() = default;

namespace {

std::unique_ptr<PellumShared> &SharedSlot()
{
    // Never destroyed: the controls read it as they go (~PellumControl), and
    // one taken down by the exit's handlers must not find it gone first.
    static auto *const shared = new std::unique_ptr<PellumShared>(std::make_unique<PellumShared>());
    return *shared;
}

} // namespace

PellumShared &pellumShared()
{
    return *SharedSlot();
}

void ResetPellumShared()
{
    if (SharedSlot()->LiveInstances == 0)
        SharedSlot() = std::make_unique<PellumShared>();
}

void WriteDataLog(const QString &text)
{
    QFile *log = pellumShared().TraceLog.get();
    if (!log || !log->isOpen())
        return;
    log->write(text.toUtf8() + "\r\n");
    log->flush();
}

QString Slashed(const QString &call)
{
    // Most calls hold no backslash: they are shared, not copied. A call is
    // a few characters: read in place, not through a text search.
    if (std::none_of(call.cbegin(), call.cend(), [](QChar c) { return c == u'\\'; }))
        return call;
    QString k = call;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return k;
}

} // namespace velorin::calldata
