#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;

namespace velorin {

struct Globals;

// The question before QSO Edit deletes the contact it shows, with the
// choice to ask no more. OK answers 0 (delete), Cancel 1 (keep); both take
// the check box into SupressDeleteWarning. The close box answers nothing.
class Dialog6 : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog6(Globals &g, QWidget *parent = nullptr);

    QCheckBox *Check1() const { return m_check; }

protected:
    // Escape is the Cancel button; the close box is neither button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answer(qint16 value);

    Globals &m_g;
    QCheckBox *m_check;
};

// Asks unless the question is switched off; true when the contact may go.
bool ConfirmContactDelete(Globals &g, QWidget *parent, const std::function<void()> &showDialog);

} // namespace velorin
