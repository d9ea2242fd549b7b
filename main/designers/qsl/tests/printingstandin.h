#pragma once

#include "main/designers/qsl/qslcardprinting.h"

#include <memory>

namespace velorin::designers::qsl::testing {

// Card printing as a designer test without printing needs it: templates and
// printing tell that they are not there, a card request shows its contact
// in the status bar, the report box is a framed box, no entity pictures.
std::unique_ptr<QslCardPrinting> MakePrintingStandIn();

} // namespace velorin::designers::qsl::testing
