#pragma once

#include "main/spots/ruleeditor/valueanswers.h"
#include "main/spots/ruleeditor/valuedialog.h"

#include <QLineEdit>
#include <array>

class QCheckBox;
class QRadioButton;

namespace velorin::spots::ruleeditor {

// A text box that selects part of its text whenever it takes the focus:
// the first `length` characters, or from the caret on when `fromCaret`.
class SelectingLineEdit : public QLineEdit
{
public:
    SelectingLineEdit(int length, bool fromCaret, QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_length;
    bool m_fromCaret;
    int m_caret = -1; // where the selection started when the focus left
};

// "Rule Criteria": the text of a callsign, note or spotter condition.
// Value in and answer out in `dialogValueText`; Cancel and the close box
// leave it empty (no answer).
class Form12 : public ValueDialog
{
    Q_OBJECT
public:
    Form12(QString &dialogValueText, bool toolTips, QWidget *parent = nullptr);

private:
    QString &m_text;
};

// "And/Or": the join word of the rule's conditions.
class Form13 : public ValueDialog
{
    Q_OBJECT
public:
    Form13(const QString &dialogValueText, bool toolTips, QWidget *parent = nullptr);
    bool cancelled() const { return m_cancelled; } // left without OK
    bool andOrChoice() const { return m_and; }     // true: AND

private:
    bool m_cancelled = true;
    bool m_and = false;
};

// "Spot Source": 1 WWW, 2 Packet, 3 Local, 4 Telnet, 5 External, 6 VLL;
// 0 when closed without OK.
class Form14 : public ValueDialog
{
    Q_OBJECT
public:
    explicit Form14(bool toolTips, QWidget *parent = nullptr);
    int sourceChoice() const { return m_choice; }

private:
    int m_choice = 0;
};

// "Spot Frequency Range": the six parts of the range; an empty upper
// megahertz part is no answer.
class Form15 : public ValueDialog
{
    Q_OBJECT
public:
    Form15(const QString &dialogValueText, bool toolTips, QWidget *parent = nullptr);
    const FrequencyBoxes &frequencyParts() const { return m_parts; }

private:
    FrequencyBoxes m_parts;
};

// "Continent": the ticked continents as "NA/EU" in `dialogValueText`.
class Form16 : public ValueDialog
{
    Q_OBJECT
public:
    Form16(QString &dialogValueText, bool toolTips, QWidget *parent = nullptr);
};

// "Time Range": "between HHMM and HHMM UTC" in `dialogValueText`.
class Form17 : public ValueDialog
{
    Q_OBJECT
public:
    Form17(QString &dialogValueText, bool toolTips, QWidget *parent = nullptr);
};

} // namespace velorin::spots::ruleeditor
