#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace velorin::website {

// A dialog's OK (its default button) and Cancel, named as the form knows
// them, and the row that holds them at its right; the caller connects them
// and places the row.
struct DialogButtons
{
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *row;
};
DialogButtons AddOkCancel(QWidget *dialog, const char *okName, const char *cancelName);

} // namespace velorin::website
