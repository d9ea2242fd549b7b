/*
 * Builds a panel with an explanation, a list of sound inputs and a Listen button, and reports the
 * chosen row through picked. The list changes through offer(), which also sets the text and greys
 * the controls when there is nothing to choose.
 */
#include "main/modes/analyzer/inputpicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin::modes::analyzer {

namespace {

const char Needs[] = "The Spectrum Analyzer shows your receiver's audio. It needs a sound "
                     "input (line in or microphone) that the radio's audio output is "
                     "connected to.";

} // namespace

InputPicker::InputPicker(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("InputPicker"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("InputPickerText"));
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    auto *row = new QHBoxLayout;
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("InputPickerBox"));
    m_use = new QPushButton(QStringLiteral("Listen"), this);
    m_use->setObjectName(QStringLiteral("InputPickerUse"));
    row->addWidget(m_box, 1);
    row->addWidget(m_use);
    column->addLayout(row);
    connect(m_use, &QPushButton::clicked, this, [this] {
        // An empty box has index -1. The number sent is a row of the list last offered, so the
        // receiver must look it up in that same list.
        if (m_box->currentIndex() >= 0)
            emit picked(m_box->currentIndex());
    });
    // Starts the panel in its nothing-found state. The text is still empty here, which carries
    // this call past offer()'s early return although the lists are equal.
    offer({});
}

// Accepting the release stops it here; the base class ignores it, which lets it travel on to the
// parent. A plain M therefore stays in the panel, while Ctrl+M, or F1 with its empty text, goes
// on.
void InputPicker::keyReleaseEvent(QKeyEvent *event)
{
    // A letter typed to find an input in the box is the box's, not one of
    // the window's letter commands.
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed)
        event->accept();
    else
        QFrame::keyReleaseEvent(event);
}

void InputPicker::offer(const QStringList &inputs)
{
    // Refilling the box would lose the operator's current choice, so offering an unchanged list
    // again leaves everything as it is.
    if (inputs == m_inputs && m_box->count() == inputs.size() && !m_text->text().isEmpty())
        return;
    m_inputs = inputs;
    m_box->clear();
    m_box->addItems(inputs);
    m_box->setEnabled(!inputs.isEmpty());
    m_use->setEnabled(!inputs.isEmpty());
    m_text->setText(QLatin1String(Needs) + QLatin1Char(' ') +
                    (inputs.isEmpty()
                         ? QStringLiteral("No sound input was found: connect one and it shows "
                                          "here to pick.")
                         : QStringLiteral("Pick the input the radio is connected to:")));
}

} // namespace velorin::modes::analyzer
