#include "main/core/widgets/typedlist.h"

#include <QComboBox>
#include <QLineEdit>

namespace velorin {

void KeepTypedText(QComboBox *box)
{
    // Without a completer the list matches Return's text case-sensitively.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
}

void ChoiceOnlyFromList(QComboBox *box)
{
    // The box's own end of an edit picks the item its text matches and
    // reports that pick as activated.
    if (QLineEdit *edit = box->lineEdit())
        QObject::disconnect(edit, SIGNAL(editingFinished()), box, nullptr);
}

} // namespace velorin
