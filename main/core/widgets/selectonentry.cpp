#include "main/core/widgets/selectonentry.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace velorin {

namespace {

class LeadingSelection : public QObject
{
public:
    LeadingSelection(QLineEdit *box, int characters) : QObject(box), m_characters(characters)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> box = static_cast<QLineEdit *>(watched);
            const int characters = m_characters;
            QMetaObject::invokeMethod(
                this,
                [box, characters] {
                    if (box && box->hasFocus())
                        box->setSelection(0, characters);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    int m_characters;
};

} // namespace

void SelectLeadingOnEntry(QLineEdit *box, int characters)
{
    new LeadingSelection(box, characters);
}

} // namespace velorin
