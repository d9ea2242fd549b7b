/*
 * Gives editable combo boxes an accessible interface with a focus action, besides those that open
 * and close the list. EnsureComboBoxFocusAction() registers the factory, and Qt calls it when an
 * interface is asked for. An interface is made for an editable box only; other objects get null,
 * which leaves them to Qt's remaining factories.
 */
#include "main/core/widgets/accessiblecombo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace velorin {

namespace {

class AccessibleEditableCombo final : public QAccessibleWidget
{
public:
    explicit AccessibleEditableCombo(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {}

    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        // The list is child 0 and the text field child 1; indexOfChild() must keep the same order,
        // or assistive tools would lose their place.
        if (index == 0 && box()->view())
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        return child->object() == box()->lineEdit() ? 1 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        // The value is the text now in the box, typed or chosen.
        return t == QAccessible::Value ? box()->currentText() : QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return {showMenuAction(), pressAction(), setFocusAction()};
    }
    void doAction(const QString &name) override
    {
        if (name == setFocusAction()) {
            box()->setFocus(Qt::OtherFocusReason);
        } else if (name == showMenuAction() || name == pressAction()) {
            // Both actions toggle, so pressing again closes an open list.
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *EditableComboFactory(const QString &className, QObject *object)
{
    // Qt offers class names from the object's own class up to its bases, so a subclass of
    // QComboBox is caught when its turn comes to that name.
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    auto *box = qobject_cast<QComboBox *>(object);
    // A list box without a text keeps Qt's own interface.
    return box && box->isEditable() ? new AccessibleEditableCombo(box) : nullptr;
}

} // namespace

void EnsureComboBoxFocusAction()
{
    // The static initializer runs once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(EditableComboFactory);
        return true;
    }();
    (void)installed;
}

} // namespace velorin
