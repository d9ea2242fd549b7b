#pragma once

#include <QString>
#include <optional>

namespace velorin {

// The note of a call in LogText, whatever the letter case the call is given
// in; nullopt when the call has none.
std::optional<QString> ReadCallNote(const QString &logbookPath, const QString &call);

} // namespace velorin
