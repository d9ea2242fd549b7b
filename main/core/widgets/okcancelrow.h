#pragma once

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;

namespace velorin {

// The dialog's OK and Cancel buttons, right-aligned in one row: OK accepts
// the dialog, Cancel rejects it. The caller places the row.
QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *ok, QPushButton *cancel);

// The platform names a button box's standard buttons as its desktop does
// (GNOME: "&OK", "&Cancel", whose Alt keys can take a window's own access
// keys away); they read "OK", "Cancel" and "Help" as everywhere else here.
void UseOwnButtonCaptions(QDialogButtonBox &buttons);

// The way out of a window whose Cancel stops a run and is greyed at rest:
// a "Close" button (objectName "cmdClose", Alt+O: "C&lose" would take
// Alt+L from a "&Lookup" or "&LoTW" beside it) that rejects the dialog.
// The window greys it while its run goes and the caller places it.
QPushButton *CloseButton(QDialog *dialog);

} // namespace velorin
