#pragma once

#include <QPageSize>

namespace velorin::printing {

// Windows paper codes (1 Letter, 5 Legal, 9 A4, ...) as Qt page sizes. An
// unknown code gives Letter and `known` false.
QPageSize PageSizeForPaperCode(int code, bool *known = nullptr);

// The paper code of a page size, 256 (user-defined) when none matches.
int PaperCodeForPageSize(const QPageSize &size);

} // namespace velorin::printing
