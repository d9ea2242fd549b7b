/*
 * Builds the small dialogs that ask for the value of a rule condition and turn their widgets into
 * an answer when OK is clicked. Form12, Form16 and Form17 write it through the caller's string,
 * which they empty once its value is on screen, so leaving without OK gives an empty string.
 * Form13, Form14 and Form15 keep the answer in members, to be read after the dialog has closed.
 * SelectingLineEdit serves the text boxes by choosing what is selected when the focus arrives.
 */
#include "main/spots/ruleeditor/conditiondialogs.h"

#include "main/core/widgets/windowhelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velorin::spots::ruleeditor {

// The length limits the selection, not the text: a longer text can still be typed or set.
SelectingLineEdit::SelectingLineEdit(int length, bool fromCaret, QWidget *parent)
    : QLineEdit(parent), m_length(length), m_fromCaret(fromCaret)
{}

// Picks the start of the selection, lets Qt do its own focus-in, then replaces Qt's selection.
// With fromCaret, a length of 500, the text "1234" and the caret at 2, start is 2 and min(500, 4 -
// 2) selects "34"; without fromCaret the start is 0 and all four characters are selected.
void SelectingLineEdit::focusInEvent(QFocusEvent *event)
{
    // A menu popping up over the box gives the focus back: no new entry.
    if (IsPopupFocusChange(event)) {
        QLineEdit::focusInEvent(event);
        return;
    }
    // Taken before Qt's own focus-in, which selects everything on Tab and so
    // moves the caret to the end. A selection of ours starts at the caret.
    const int caret =
        m_caret >= 0 ? m_caret : (hasSelectedText() ? selectionStart() : cursorPosition());
    // Used up here: a focus loss to a popup stores nothing, so an old position left in m_caret
    // could later be taken for the current one.
    m_caret = -1;
    QLineEdit::focusInEvent(event);
    // The text may have been replaced by a shorter one while the focus was elsewhere, so the caret
    // is cut to the present length; otherwise the start could lie past the end and the count below
    // turn negative.
    const int start = m_fromCaret ? std::min(caret, int(text().size())) : 0;
    setSelection(start, std::min(m_length, int(text().size()) - start));
}

void SelectingLineEdit::focusOutEvent(QFocusEvent *event)
{
    // Qt drops the selection on focus-out and leaves the caret at its end.
    if (!IsPopupFocusChange(event))
        m_caret = hasSelectedText() ? selectionStart() : cursorPosition();
    QLineEdit::focusOutEvent(event);
}

// m_text refers to the caller's string, so that string must outlive the dialog.
Form12::Form12(QString &dialogValueText, bool toolTips, QWidget *parent)
    : ValueDialog("Form12", QStringLiteral("Rule Criteria"), parent), m_text(dialogValueText)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Case is ignored.  Use # for a single number.")));
    layout->addWidget(new QLabel(QStringLiteral("Use * (asterisk) as wildcard.")));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Text")));
    auto *text = Named(new SelectingLineEdit(500, false, this), "Text1");
    row->addWidget(text);
    layout->addLayout(row);
    addButtons(layout, true);
    Tip(text, toolTips, "Enter desired text here");
    text->setText(m_text);
    text->setSelection(0, std::min(500, int(m_text.size())));
    text->setFocus();
    // Emptied only after the box has taken the text. From here on the close box needs no handler
    // of its own to leave no answer.
    m_text.clear();
    connect(okButton(), &QPushButton::clicked, this, [this, text] {
        m_text = text->text();
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, [this] {
        m_text.clear();
        reject();
    });
}

// Preselects AND only when the text is exactly "And"; anything else, "AND" and an empty text
// included, preselects OR. andOrChoice() means something only when cancelled() is false, since
// m_and stays false until OK.
Form13::Form13(const QString &dialogValueText, bool toolTips, QWidget *parent)
    : ValueDialog("Form13", QStringLiteral("And/Or"), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Apply rule if:")));
    auto *all = Named(new QRadioButton(QStringLiteral("&All of the criteria are matched (AND)")),
                      "Option1");
    auto *any =
        Named(new QRadioButton(QStringLiteral("A&ny of the cirteria are matched (OR)")), "Option2");
    layout->addWidget(all);
    layout->addWidget(any);
    addButtons(layout, true);
    Tip(all, toolTips, "Logic condition");
    Tip(any, toolTips, "Another logic condition");
    (dialogValueText == QLatin1String("And") ? all : any)->setChecked(true);
    all->setFocus();
    connect(okButton(), &QPushButton::clicked, this, [this, all] {
        m_cancelled = false;
        m_and = all->isChecked();
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

// No option is preselected, and m_choice stays 0 until OK, so a caller can tell closing the dialog
// from accepting it without a choice, which gives 5.
Form14::Form14(bool toolTips, QWidget *parent)
    : ValueDialog("Form14", QStringLiteral("Spot Source"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Select Source"), this);
    auto *inner = new QVBoxLayout(frame);
    struct Choice
    {
        const char *name, *caption, *tip;
        int answer;
    };
    // The rows stand in display order, while answer is the number handed back, hence 6 in second
    // place. It doubles as the button's id in the group, so rows can be moved without changing
    // what sourceChoice() returns.
    static const Choice choices[] = {
        {"Option1", "&World Wide Web (W)", "Only WWW spots will be used", 1},
        {"Option6", "VelorinLive (VLL)", "Only VelorinLive spots will be used", 6},
        {"Option2", "&Packet Radio (P)", "Only Packet spots will be used", 2},
        {"Option3", "&Local (L)", "Only Local spots will be used", 3},
        {"Option4", "&Telnet (T)", "Only Telnet spots will be used", 4},
        {"Option5", "&External (E)", "Only External spots will be used", 5}};
    auto *group = new QButtonGroup(this);
    for (const Choice &c : choices) {
        auto *option = Named(new QRadioButton(QLatin1String(c.caption), frame), c.name);
        Tip(option, toolTips, c.tip);
        group->addButton(option, c.answer);
        inner->addWidget(option);
    }
    layout->addWidget(frame);
    addButtons(layout, false);
    okButton()->setFocus();
    // The button is looked up by id, so an entry with answer 1 has to stay in the table.
    setTabOrder(okButton(), group->button(1));
    connect(okButton(), &QPushButton::clicked, this, [this, group] {
        const int id = group->checkedId();
        m_choice = id >= 1 ? id : 5; // nothing chosen counts as External
        accept();
    });
}

Form15::Form15(const QString &dialogValueText, bool toolTips, QWidget *parent)
    : ValueDialog("Form15", QStringLiteral("Spot Frequency Range"), parent)
{
    auto *layout = new QVBoxLayout(this);
    const FrequencyBoxes shown = FrequencyBoxesFromValue(dialogValueText);
    std::array<QLineEdit *, 6> boxes{};
    static const char *const names[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
    static const char *const tips[] = {"megahertz", "kilohertz", "10 Hertz"};
    for (int f = 0; f < 2; ++f) {
        auto *frame = new QGroupBox(
            f ? QStringLiteral("&Upper Frequency") : QStringLiteral("&Lower Frequency"), this);
        auto *grid = new QGridLayout(frame);
        for (int i = 0; i < 3; ++i) {
            // The kHz box of the upper frame, f = 1 and i = 1, gets k = 3 * 1 + 1 = 4 and so is
            // Text5. It sits in grid column 2, as the odd columns hold the dots.
            const int k = 3 * f + i;
            boxes[k] = Named(new SelectingLineEdit(4, false, frame), names[k]);
            boxes[k]->setText(shown[k]);
            Tip(boxes[k], toolTips, tips[i]);
            grid->addWidget(boxes[k], 0, 2 * i);
            if (i < 2)
                grid->addWidget(new QLabel(QStringLiteral("."), frame), 0, 2 * i + 1);
        }
        grid->addWidget(new QLabel(QStringLiteral("MHz"), frame), 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("kHz"), frame), 1, 2);
        layout->addWidget(frame);
    }
    addButtons(layout, true);
    setEscapeButton(cancelButton());
    boxes[0]->setFocus();
    // The array is captured by value because it is local to the constructor, while the widgets it
    // points to live on with the dialog. m_parts is written only here, so Cancel leaves it in its
    // default state.
    connect(okButton(), &QPushButton::clicked, this, [this, boxes] {
        FrequencyBoxes typed;
        for (int k = 0; k < 6; ++k)
            typed[k] = boxes[k]->text();
        m_parts = FrequencyParts(typed);
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

Form16::Form16(QString &dialogValueText, bool toolTips, QWidget *parent)
    : ValueDialog("Form16", QStringLiteral("Continent"), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select one or more continents")));
    static const char *const captions[] = {"&North America (NA)", "&South America (SA)",
                                           "&Europe (EU)",        "&Africa (AF)",
                                           "A&sia (AS)",          "&Oceana (OC)"};
    // Read before dialogValueText is cleared below. Index i ties the captions to these flags and
    // to those given to ContinentValue, so all three must keep the same order.
    const std::array<bool, 6> ticked = ContinentsInValue(dialogValueText);
    std::array<QCheckBox *, 6> boxes{};
    for (int i = 0; i < 6; ++i) {
        boxes[i] = new QCheckBox(QLatin1String(captions[i]), this);
        boxes[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        boxes[i]->setChecked(ticked[i]);
        Tip(boxes[i], toolTips, "Accept spots from this region");
        layout->addWidget(boxes[i]);
    }
    addButtons(layout, true);
    boxes[0]->setFocus();
    dialogValueText.clear();
    connect(okButton(), &QPushButton::clicked, this, [this, boxes, &dialogValueText] {
        std::array<bool, 6> chosen{};
        for (int i = 0; i < 6; ++i)
            chosen[i] = boxes[i]->isChecked();
        dialogValueText = ContinentValue(chosen);
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

Form17::Form17(QString &dialogValueText, bool toolTips, QWidget *parent)
    : ValueDialog("Form17", QStringLiteral("Time Range"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    auto *start = Named(new SelectingLineEdit(500, true, this), "Text1");
    auto *end = Named(new SelectingLineEdit(500, true, this), "Text2");
    grid->addWidget(new QLabel(QStringLiteral("Start UTC")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("End UTC")), 0, 2);
    grid->addWidget(start, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("to")), 1, 1);
    grid->addWidget(end, 1, 2);
    layout->addLayout(grid);
    addButtons(layout, true);
    setEscapeButton(cancelButton());
    Tip(start, toolTips, "Start time");
    Tip(end, toolTips, "End time");
    const auto shown = TimeBoxesFromValue(dialogValueText);
    start->setText(shown[0]);
    end->setText(shown[1]);
    // setText() leaves the caret at the end, and these boxes select from the caret on. With "1200"
    // and the caret at 4 nothing would be selected on the first entry; from 0 the whole time is,
    // ready to be typed over.
    start->setCursorPosition(0);
    end->setCursorPosition(0);
    start->setFocus();
    dialogValueText.clear();
    connect(okButton(), &QPushButton::clicked, this, [this, start, end, &dialogValueText] {
        dialogValueText = TimeRangeValue(start->text(), end->text());
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace velorin::spots::ruleeditor
