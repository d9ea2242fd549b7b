#pragma once

#include <QString>

namespace velorin {
class DbConnection;
}

namespace velorin::spots {

// Begins a transaction on the spot list's connection; false, with the reason
// in `error` when one is given, if the file did not open or the transaction
// did not begin.
bool BeginSpotListTransaction(const DbConnection &connection, QString *error);

} // namespace velorin::spots
