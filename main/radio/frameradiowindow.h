#pragma once

#include "main/radio/radiowindow.h"

#include <memory>

namespace velorin {

class MDIForm1;

// The main window as the radio control works in it.
std::unique_ptr<radio::RadioWindow> RadioWindowOf(MDIForm1 &window);

} // namespace velorin
