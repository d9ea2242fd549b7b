/*
 * Relays a changed font's use to listeners by signal, storing nothing.
 */
#include "main/core/fontchanges.h"

namespace velorin {

FontChanges::FontChanges(QObject *parent) : QObject(parent) {}

FontChanges::~FontChanges() = default;

void FontChanges::tell(FontUse which)
{
    emit changed(which);
}

} // namespace velorin
