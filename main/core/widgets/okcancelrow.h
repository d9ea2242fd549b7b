#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace velorin {

// The dialog's OK and Cancel buttons, right-aligned in one row: OK accepts
// the dialog, Cancel rejects it. The caller places the row.
QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *ok, QPushButton *cancel);

} // namespace velorin
