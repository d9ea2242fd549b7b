#pragma once

#include <QValidator>

namespace velorin {

// A call box's letters a to z in capitals, whether typed, pasted or put in
// by code; digits, "/" and every other character stay as they are. The box
// reports one change, already in capitals.
class CapitalLetters : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};

} // namespace velorin
