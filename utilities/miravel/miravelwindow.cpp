/*
 * Puts a window around EchoServer: boxes for address, port and client limit, a log view, and
 * buttons to listen, pause and disconnect. Clicks go to the server through listenOrPause() and
 * disconnectAll(); its signals come back to appendOutput(), showMessage and updateControls(). The
 * window keeps no copy of the listening state or the client count: updateControls() asks the
 * server again on each change. Box contents are filtered by character while typing, but ranges are
 * checked only when Listen is clicked.
 */
#include "utilities/miravel/miravelwindow.h"

#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/typedlist.h"
#include "utilities/miravel/echoserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextCursor>

namespace velorin::miravel {

namespace {

// Selects a box's whole text when it receives the focus.
class SelectAllOnFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returns false on every path, so the watched widget still handles the event itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        // An editable combo box takes the focus itself and hands it to its
        // line edit without passing through the edit's filters.
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (auto *combo = qobject_cast<QComboBox *>(watched))
            edit = combo->lineEdit();
        // Queued so that it runs after the current event; selected at once, the text could lose
        // its selection to the click that brought the focus. A combo box that is not editable has
        // no line edit, hence the check.
        if (edit)
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

QString formMain::defaultCertificateFolder()
{
    // The generic location does not include the application name, so the folder does not depend on
    // setApplicationName().
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvane/Miravel");
}

formMain::formMain(const QString &certificateFolder, const QStringList &addresses, QWidget *parent)
    : QWidget(parent), m_server(new EchoServer(certificateFolder, this))
{
    setObjectName(QStringLiteral("formMain"));
    // open() returns at once, so a server handler that reports a failure goes on without waiting
    // for the operator; the box deletes itself when closed.
    showMessage = [this](const QString &text, QMessageBox::Icon icon) {
        auto *box = new QMessageBox(icon, QStringLiteral("Miravel"), text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    // Unlike showMessage, this blocks in its own event loop until answered. Closing the box
    // without choosing counts as No.
    ask = [this](const QString &question) {
        return QMessageBox::question(this, QStringLiteral("Miravel"), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

    auto *filter = new SelectAllOnFocus(this);
    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("editLocalAddress"));
    // Comes before the validator and the inputRejected connection, since both need the line edit
    // this creates.
    m_address->setEditable(true);
    // The address typed is the one listened on, not a listed one it begins.
    KeepTypedText(m_address);
    // Limits the characters, not the form: "1..2" can be typed and is refused only by
    // EchoServer::listen().
    m_address->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_address));
    m_address->installEventFilter(filter);
    m_port = new QLineEdit(QStringLiteral("30001"), this);
    m_port->setObjectName(QStringLiteral("editLocalPort"));
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    m_port->setValidator(new QRegularExpressionValidator(digits, m_port));
    m_port->installEventFilter(filter);
    // Starts from the server's own limit, so box and server agree before the first Listen.
    m_limit = new QLineEdit(QString::number(m_server->limit()), this);
    m_limit->setObjectName(QStringLiteral("editMaxClients"));
    m_limit->setValidator(new QRegularExpressionValidator(digits, m_limit));
    m_limit->installEventFilter(filter);
    m_output = new QPlainTextEdit(this);
    m_output->setObjectName(QStringLiteral("viewOutput"));
    m_output->setReadOnly(true);
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_secure = new QCheckBox(QStringLiteral("Secure"), this);
    m_secure->setObjectName(QStringLiteral("chkSecure"));
    auto *hint =
        new QLabel(QStringLiteral("Click Listen then open Velorin Mobile Tuner window"), this);
    hint->setObjectName(QStringLiteral("Label1"));
    m_listen = new QPushButton(QStringLiteral("Listen"), this);
    m_listen->setObjectName(QStringLiteral("cmdListen"));
    m_disconnect = new QPushButton(QStringLiteral("Disconnect"), this);
    m_disconnect->setObjectName(QStringLiteral("cmdDisconnect"));

    auto *top = new QHBoxLayout;
    const auto label = [this, top](const char *name, const char *text, QWidget *box, int stretch) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        top->addWidget(l);
        top->addWidget(box, stretch);
    };
    label("staticLocalAddress", "LAN IP", m_address, 3);
    label("staticLocalPort", "Port", m_port, 1);
    label("staticClients", "Connections", m_limit, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_secure);
    bottom->addWidget(hint, 1);
    bottom->addWidget(m_listen);
    bottom->addWidget(m_disconnect);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_output, 1);
    layout->addLayout(bottom);
    resize(620, 380);

    connect(m_server, &EchoServer::logLine, this, &formMain::appendOutput);
    // The server knows only MessageKind; its mapping to a message box icon is made here.
    connect(m_server, &EchoServer::message, this, [this](const QString &t, MessageKind kind) {
        showMessage(t, kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::NoIcon);
    });
    connect(this, &formMain::keyRefused, this, [] { QApplication::beep(); });
    for (QLineEdit *box : {m_address->lineEdit(), m_port, m_limit})
        connect(box, &QLineEdit::inputRejected, this, &formMain::keyRefused);
    connect(m_server, &EchoServer::stateChanged, this, &formMain::updateControls);
    connect(m_address, &QComboBox::editTextChanged, this, &formMain::updateControls);
    connect(m_port, &QLineEdit::textChanged, this, &formMain::updateControls);
    connect(m_limit, &QLineEdit::textChanged, this, &formMain::updateControls);
    // Goes straight to the server and so also works while listening. The box starts unchecked, as
    // the server starts without secure mode.
    connect(m_secure, &QCheckBox::toggled, m_server, &EchoServer::setSecure);
    connect(m_listen, &QPushButton::clicked, this, &formMain::listenOrPause);
    connect(m_disconnect, &QPushButton::clicked, this, &formMain::disconnectAll);

    // Filling the combo box changes its text and so runs updateControls(), which is why the
    // widgets and connections above must be complete by now.
    m_address->addItems(addresses);
    // Picks the last address, the highest in the sorted list; an empty list gives -1, meaning no
    // selection.
    m_address->setCurrentIndex(int(addresses.size()) - 1);
    // Needed for an empty address list, where no text change would have set the buttons and title.
    updateControls();
    // Enter on a focused button presses it, as Space does.
    LetReturnPressButtons(this);
}

void formMain::updateControls()
{
    // Asks only that no box is blank; a port of 99999 enables Listen and is refused on the click.
    const bool ready = !m_address->currentText().trimmed().isEmpty() &&
                       !m_port->text().trimmed().isEmpty() && !m_limit->text().trimmed().isEmpty();
    QString caption = QStringLiteral("Velorin TCP Test");
    if (m_server->isListening()) {
        m_listen->setText(QStringLiteral("Pause"));
        // Stays enabled whatever the boxes hold, so that listening can be paused even after one
        // was emptied.
        m_listen->setEnabled(true);
    } else {
        caption += QStringLiteral(" [Paused]");
        m_listen->setText(QStringLiteral("Listen"));
        m_listen->setEnabled(ready);
    }
    m_disconnect->setEnabled(m_server->connectedClients() > 0);
    // A paused server without clients reads "Velorin TCP Test [Paused] [0 iPhones]".
    setWindowTitle(caption + QStringLiteral(" [%1 iPhones]").arg(m_server->connectedClients()));
}

void formMain::listenOrPause()
{
    if (m_server->isListening()) {
        m_server->pause();
        updateControls();
        return;
    }
    // The limit is taken over only here, so a number typed while listening has no effect until the
    // next Pause and Listen. 0 is allowed and admits nobody.
    const auto limit = BoxNumber(m_limit->text(), 0, 999);
    if (!limit) {
        showMessage(QStringLiteral("The specified maximum number of iPhones is invalid"),
                    QMessageBox::Warning);
        m_limit->setFocus();
        return;
    }
    // Clients stay connected through a pause, so the limit may not fall below their number: with 5
    // connected and 3 typed, both the limit and the box become 5.
    if (*limit < m_server->connectedClients()) {
        m_server->setLimit(m_server->connectedClients());
        m_limit->setText(QString::number(m_server->connectedClients()));
    } else {
        m_server->setLimit(*limit);
    }
    // 0 is refused because it would let the system choose a port, and the upper bound makes the
    // cast to quint16 below lossless. The limit set above stays in force even when the port is
    // refused.
    const auto port = BoxNumber(m_port->text(), 1, 65535);
    if (!port) {
        showMessage(QStringLiteral("The specified port number is invalid"), QMessageBox::Warning);
        m_port->setFocus();
        return;
    }
    int error = 0;
    switch (m_server->listen(m_address->currentText(), quint16(*port), &error)) {
    case EchoServer::ListenResult::Ok:
        break;
    case EchoServer::ListenResult::PortInUse:
        showMessage(QStringLiteral("Another application is already listening on this port"),
                    QMessageBox::Warning);
        break;
    // An address that could not be parsed ends here too, with the number listen() stored in error.
    case EchoServer::ListenResult::OtherError:
        showMessage(QStringLiteral("An unexpected error occurred (Error %1)").arg(error),
                    QMessageBox::NoIcon);
        break;
    }
    updateControls();
}

void formMain::disconnectAll()
{
    // Clients may come and go while the question is open; those connected when it is answered are
    // dropped.
    if (!ask(QStringLiteral("Are you sure you want to disconnect all iPhones?")))
        return;
    // The server keeps listening if it was, so a dropped client can connect again right away.
    m_server->disconnectAll();
    updateControls();
}

// m_log holds the bounded text with "\r\n" ends, while the view gets "\n", so a line end inside
// client data does not show as two. appendPlainText() starts a new paragraph itself; the rebuilt
// text therefore loses its final "\n", which would otherwise leave an empty line before the next
// entry. A cut can fall inside a line, so the first line shown may be a fragment.
void formMain::appendOutput(const QString &line)
{
    // The view takes the new line alone; it is rebuilt only after a cut.
    if (AppendToBoundedLog(m_log, line))
        m_output->setPlainText(
            QString(m_log).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).chopped(1));
    else
        m_output->appendPlainText(
            QString(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The caret follows the newest line and drops what the operator selected.
    m_output->moveCursor(QTextCursor::End);
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

} // namespace velorin::miravel
