#pragma once

// The operator's way through Qt's own save or open dialog: a name typed into
// its name box and Save or Open pressed; a question the dialog then asks (the file is there)
// is answered and noted; the dialog, still open afterwards, is cancelled.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace velorin::testing {

class SaveDialogTyping
{
public:
    SaveDialogTyping(QString name, QMessageBox::StandardButton answer)
        : m_name(std::move(name)), m_answer(answer)
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] { look(); });
        m_watch.start(20);
    }

    const QStringList &questions() const { return m_questions; }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // Pressed after this look returns: a question runs its own loop.
        const auto press = [](QAbstractButton *b) {
            if (b)
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
        };
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            m_questions << box->text();
            press(box->button(m_answer));
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!name || !buttons)
            return;
        if (m_typed) {
            press(buttons->button(QDialogButtonBox::Cancel));
            return;
        }
        m_typed = true;
        name->setText(m_name);
        QPushButton *save = buttons->button(QDialogButtonBox::Save);
        press(save ? save : buttons->button(QDialogButtonBox::Open));
    }

    const QString m_name;
    const QMessageBox::StandardButton m_answer;
    QTimer m_watch;
    QStringList m_questions;
    bool m_typed = false;
};

} // namespace velorin::testing
