#pragma once

#include <QIcon>

namespace velorin {

// The pictures of the three mode groups in the program's shared set, by
// their numbers there: 104 phone, 102 digital, 103 CW. The mode buttons of
// the filter panels carry them.
enum class ModePicture { Digital = 102, Cw = 103, Phone = 104 };

QIcon ModePictureIcon(ModePicture picture);

} // namespace velorin
