#pragma once

#include "main/designers/labels/labelprinting.h"

#include <memory>

namespace velorin::designers::labels::testing {

// Label printing as a designer test without printing needs it: the label
// stock from the built-in table (5261 when the stock is unknown), templates,
// preview and printing that tell they are not there, an empty label source.
std::unique_ptr<LabelPrinting> MakeLabelPrintingStandIn();

} // namespace velorin::designers::labels::testing
