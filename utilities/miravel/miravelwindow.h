#pragma once

#include <QMessageBox>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velorin::miravel {

class EchoServer;

// Miravel's window "Velorin TCP Test": an echo server for trying the phone
// app without the main program.
class formMain : public QWidget
{
    Q_OBJECT
public:
    // `certificateFolder`: where localhost.crt and localhost.key are looked for.
    explicit formMain(const QString &certificateFolder, const QStringList &addresses,
                      QWidget *parent = nullptr);

    // Shows a message in a box with its icon; a message box unless a test
    // replaces it. Messages of socket events never block the window.
    std::function<void(const QString &, QMessageBox::Icon)> showMessage;
    // Asks a Yes/No question; true for Yes.
    std::function<bool(const QString &)> ask;

    EchoServer *server() const { return m_server; }
    QString logText() const { return m_log; }

    // The folder Miravel keeps its certificate in: ~/.config/Quorvane/Miravel.
    static QString defaultCertificateFolder();

signals:
    // A box swallowed a key it does not take; the desktop beeps.
    void keyRefused();

private:
    void updateControls();
    void listenOrPause();
    void disconnectAll();
    void appendOutput(const QString &line);

    EchoServer *m_server = nullptr;
    QComboBox *m_address = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_limit = nullptr;
    QPlainTextEdit *m_output = nullptr;
    QCheckBox *m_secure = nullptr;
    QPushButton *m_listen = nullptr;
    QPushButton *m_disconnect = nullptr;
    QString m_log;
};

} // namespace velorin::miravel
