/*
 * Builds the shared frame and button row of the rule editor's dialogs and decides what Esc does.
 * The constructor sets window flags and modality, addButtons then ties the size to the contents,
 * and fixSizeTwips, called after it, replaces that with a size of its own.
 */
#include "main/spots/ruleeditor/valuedialog.h"

#include "main/core/globalsettings.h"
#include "main/core/widgets/namedchild.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace velorin::spots::ruleeditor {

ValueDialog::ValueDialog(const char *formName, const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QLatin1String(formName));
    setWindowTitle(caption);
    setModal(true);
    // Closing only hides the dialog; the object lives on until its owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

QPushButton *ValueDialog::addButtons(QBoxLayout *layout, bool cancel, const char *okName,
                                     const char *cancelName)
{
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_ok = NamedChild<QPushButton>(okName, "OK", this);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    row->addWidget(m_ok);
    if (cancel) {
        // Enter on a focused Cancel cancels; elsewhere it is OK.
        m_cancel = NamedChild<QPushButton>(cancelName, "Cancel", this);
        row->addWidget(m_cancel);
    }
    layout->addLayout(row);
    return m_ok;
}

void ValueDialog::fixSizeTwips(int width, int height)
{
    // The SetFixedSize constraint left by addButtons would make the layout impose its size hint
    // again, so it is lifted first.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

void Tip(QWidget *widget, bool toolTips, const char *text)
{
    if (toolTips)
        widget->setToolTip(QLatin1String(text));
}

void ValueDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc is taken here because QDialog would reject the dialog on it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_escape)
            m_escape->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace velorin::spots::ruleeditor
