#include "main/core/widgets/selectonentry.h"

#include "main/core/widgets/windowhelpers.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

namespace velorin {

namespace {

class EntrySelection : public QObject
{
public:
    EntrySelection(QLineEdit *box, int start, int characters)
        : QObject(box), m_start(start), m_characters(characters)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A menu popping up over the box gives the focus back: no entry.
        if (event->type() == QEvent::FocusIn && !IsPopupFocusChange(event)) {
            QPointer<QLineEdit> box = static_cast<QLineEdit *>(watched);
            const int start = m_start;
            const int characters = m_characters;
            QMetaObject::invokeMethod(
                this,
                [box, start, characters] {
                    // A start past the end leaves the caret at the end.
                    if (box && box->hasFocus())
                        box->setSelection(std::min(start, int(box->text().size())), characters);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    int m_start;
    int m_characters;
};

} // namespace

void SelectOnEntry(QLineEdit *box, int start, int characters)
{
    new EntrySelection(box, start, characters);
}

} // namespace velorin
