#pragma once

#include <QString>

namespace velorin::spots::manager {

// The spot grid's rows and its selected row, as the spot manager's parts
// read them; the window moves the selection itself.
class SpotGridRows
{
public:
    virtual int rowCount() const = 0;
    // -1 without a selected row.
    virtual int currentRow() const = 0;
    // A field of a row; empty outside the rows.
    virtual QString rowField(int row, const QString &field) const = 0;
    virtual QString currentField(const QString &field) const = 0;

protected:
    ~SpotGridRows() = default;
};

} // namespace velorin::spots::manager
