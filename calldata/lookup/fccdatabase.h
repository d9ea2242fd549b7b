#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velorin::calldata {

struct CallRecord;

// The layout of "FCC Data/FCCData.db": tables Amateur, Entity, EntityName and
// Email with their indexes. The FCC data conversion writes it from this same
// definition.
QStringList FccSchemaStatements();

// A position for a five-digit ZIP code: latitude and the stored (west
// positive) longitude; false when the code is not held.
using ZipPosition = std::function<bool(int zip, QString *latitude, QString *longitude)>;

// The local FCC licence database, read only.
class FccDatabase
{
public:
    FccDatabase();
    ~FccDatabase();
    FccDatabase(const FccDatabase &) = delete;
    FccDatabase &operator=(const FccDatabase &) = delete;

    bool open(const QString &path);
    bool isOpen() const;

    // Finds the last licence row of `call`; false when there is none.
    bool locate(const QString &call);
    // Fills the record from the licence found by locate().
    void map(CallRecord &r, const ZipPosition &zipPosition) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The ZIP position step of the callbook sources: a five-character code with
// a value between 1 and 99999 (both excluded) whose row is found.
bool FillPositionFromZip(CallRecord &r, const ZipPosition &zipPosition);

} // namespace velorin::calldata
