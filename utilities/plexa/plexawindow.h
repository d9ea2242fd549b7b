#pragma once

#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velorin::plexa {

class CtrlZCopy;
class ProgressBar;

// Plexa's window "Velorin Ctrl-Z Remover": copies an input file to an output
// file with every Ctrl-Z replaced by the chosen byte, a few blocks per timer
// tick so the window stays responsive.
class MainForm : public QWidget
{
    Q_OBJECT
public:
    explicit MainForm(QWidget *parent = nullptr);
    ~MainForm() override;

    // Shows a message (text, title, icon); a message box unless a test replaces it.
    std::function<void(const QString &, const QString &, QMessageBox::Icon)> showMessage;

    bool isCopying() const { return m_copy != nullptr; }

private:
    void updateStartButton();
    void setInputsEnabled(bool enabled);
    void start();
    void copySlice();
    void browseInput();
    void browseOutput();
    void finish(const QString &status);

    QLineEdit *m_input = nullptr;
    QLineEdit *m_output = nullptr;
    QComboBox *m_replaceBy = nullptr;
    QPushButton *m_start = nullptr;
    QLabel *m_status = nullptr;
    ProgressBar *m_progress = nullptr;
    QTimer *m_quantum = nullptr;
    QString m_lastDialogFile;
    std::unique_ptr<CtrlZCopy> m_copy;
};

} // namespace velorin::plexa
