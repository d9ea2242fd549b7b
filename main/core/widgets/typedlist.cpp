#include "main/core/widgets/typedlist.h"

#include <QComboBox>

namespace velorin {

void KeepTypedText(QComboBox *box)
{
    // Without a completer the list matches Return's text case-sensitively.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
}

} // namespace velorin
