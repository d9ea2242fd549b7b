/*
 * Gives the notice object its constructor, which passes on the parent, and destructor.
 */
#include "main/core/morsekeyboardnotices.h"

namespace velorin {

MorseKeyboardNotices::MorseKeyboardNotices(QObject *parent) : QObject(parent) {}

MorseKeyboardNotices::~MorseKeyboardNotices() = default;

} // namespace velorin
