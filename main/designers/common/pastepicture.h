#pragma once

#include "main/canvas/pastepicture.h"

namespace velorin::designers {

// The designers' Ctrl+V; the canvas holds it so that Edit Paste reaches it too.
using canvas::PastedPicture;
using canvas::PastePictureObject;

} // namespace velorin::designers
