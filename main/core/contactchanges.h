#pragma once

#include <QString>

namespace velorin {

class OpenLogbook;

// Whether the road that changed contacts has listed them in the log grid
// itself (its own Cut, Paste, Delete, its Find): the grid is then not told
// to list them again.
enum class GridListing { Relist, AlreadyListed };

// Contacts were added, changed or deleted. Every road that writes contacts
// ends here, as the log window's save does: the changed mark the backups
// read ("Only after change"), the logbook's notice the latest contacts
// follow, and an open log grid lists them again.
void ContactsWritten(OpenLogbook &log, GridListing listing = GridListing::Relist);

// The companion programs change contacts while the program is closed: they
// leave a stamp in the logbook, and the next start takes it as a change.
bool StampContactsChangedOutside(const QString &logbookPath, QString *error);
// True once when a stamp was left; the stamp is then gone.
bool TakeContactsChangedOutside(const QString &logbookPath);

} // namespace velorin
