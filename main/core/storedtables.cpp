/*
 * Defines the saved-table notifier's constructor, which hands on its parent, and its destructor.
 */
#include "main/core/storedtables.h"

namespace velorin {

StoredTables::StoredTables(QObject *parent) : QObject(parent) {}

StoredTables::~StoredTables() = default;

} // namespace velorin
