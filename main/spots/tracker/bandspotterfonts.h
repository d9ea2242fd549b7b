#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velorin {
struct Globals;
}

namespace velorin::radio::tracker {

// "Band Spotter Fonts": the size and bold of every band spotter's labels.
// OK keeps the old size when the box holds no usable number.
class Dialog30 : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog30(Globals &g, QWidget *parent = nullptr);

    QLineEdit *FlatEdit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    void apply();

    Globals &m_g;
};

} // namespace velorin::radio::tracker
