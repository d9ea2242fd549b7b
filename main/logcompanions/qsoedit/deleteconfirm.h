#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;

namespace velorin {

struct Globals;

// The question before QSO Edit deletes the contact it shows, with the
// choice to ask no more. OK accepts (delete), Cancel rejects (keep); both
// take the check box into SupressDeleteWarning. The close box keeps the
// contact and leaves the setting as it was.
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
    void answer(bool remove);

    Globals &m_g;
    QCheckBox *m_check;
};

// Shows the question over `parent`; true when OK closed it.
bool AskContactDelete(Globals &g, QWidget *parent);
// Asks through `ask` unless the question is switched off; true when the
// contact may go.
bool ConfirmContactDelete(const Globals &g, const std::function<bool()> &ask);

} // namespace velorin
