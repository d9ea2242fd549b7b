#pragma once

#include <QString>

namespace velorin {

// Why a call cannot be logged or kept as the station's own (blanks, "*",
// characters other than letters, digits and "/", more than 20 characters);
// empty when it can.
QString CallProblem(const QString &call);

} // namespace velorin
