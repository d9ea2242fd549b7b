#pragma once

#include <QFrame>
#include <QStringList>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace velorin::modes::analyzer {

// Stands over the spectrum while there is no sound input to listen to: says
// which input the analyzer needs and lets the operator pick one.
class InputPicker : public QFrame
{
    Q_OBJECT

public:
    explicit InputPicker(QWidget *parent = nullptr);

    // The inputs there are, by name; an empty list says none was found.
    void offer(const QStringList &inputs);
    QStringList offered() const { return m_inputs; }
    QLabel *text() const { return m_text; }
    QComboBox *inputBox() const { return m_box; }
    QPushButton *useButton() const { return m_use; }

signals:
    void picked(int index);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QStringList m_inputs;
    QLabel *m_text = nullptr;
    QComboBox *m_box = nullptr;
    QPushButton *m_use = nullptr;
};

} // namespace velorin::modes::analyzer
