#pragma once

#include "main/spots/ruleeditor/valueanswers.h"
#include "main/spots/ruleeditor/valuedialog.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QButtonGroup;
class QLabel;

namespace velorin::spots::ruleeditor {

// Entity chooser: every row of table prefixes of the band plan in country
// order. OK leaves "291: United States" (or "UNKNOWN"), Cancel "", the close
// box the text received.
class Form18 : public ValueDialog
{
    Q_OBJECT
public:
    Form18(QString &dialogValueText, const QString &bandPlanPath, bool toolTips,
           QWidget *parent = nullptr);
    // Why the list is empty, when it is.
    QString loadError() const { return m_error; }

private:
    QTableWidget *m_grid = nullptr;
    QString m_error;
};

// "Spot Age": the age code "1".."5" in `dialogValueText`.
class Form36 : public ValueDialog
{
    Q_OBJECT
public:
    Form36(QString &dialogValueText, QWidget *parent = nullptr);

private:
    int m_code = 0;
};

// "Contact Status": builds the WorkedKey of the worked/confirmed condition.
class Form37 : public ValueDialog
{
    Q_OBJECT
public:
    Form37(QString &dialogValueText, QWidget *parent = nullptr);
    // The refusal of OK without a call sign (tests answer it).
    std::function<void(const QString &text)> message;
    ContactStatus controls() const;

private:
    void showStatus(const ContactStatus &s);

    QButtonGroup *m_kind = nullptr;
    QButtonGroup *m_qsl = nullptr;
    QButtonGroup *m_band = nullptr;
    QButtonGroup *m_log = nullptr;
    QButtonGroup *m_mode = nullptr;
    QCheckBox *m_not = nullptr;
    QCheckBox *m_lotw = nullptr;
    QCheckBox *m_qrp = nullptr;
    QCheckBox *m_bulletin = nullptr;
    QLineEdit *m_call = nullptr;
    QLabel *m_callLabel = nullptr;
};

} // namespace velorin::spots::ruleeditor
