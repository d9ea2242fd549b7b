#include "main/website/livesettingscontext.h"

#include "main/website/siteclient.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace velorin::website {

bool LiveSettingsContext::begin()
{
    if (m_busy) {
        setStatus(QStringLiteral("Busy..."));
        return false;
    }
    m_busy = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    return true;
}

void LiveSettingsContext::end()
{
    if (!m_busy)
        return;
    m_busy = false;
    QApplication::restoreOverrideCursor();
}

void LiveSettingsContext::setStatus(const QString &text) const
{
    if (status)
        status->setText(text);
}

void LiveSettingsContext::setProgress(int percent) const
{
    if (progress)
        progress->setValue(qBound(0, percent, 100));
}

int LiveSettingsContext::ask(const QString &text, int buttons, int icon) const
{
    if (s.ask)
        return s.ask(text, buttons, icon);
    QMessageBox box(QMessageBox::Icon(icon), QStringLiteral("Velorin"), text,
                    QMessageBox::StandardButtons(buttons), window);
    return box.exec();
}

void LiveSettingsContext::tell(const QString &text, int icon) const
{
    if (s.tell) {
        s.tell(text, icon);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Icon(icon), QStringLiteral("Velorin"), text,
                                QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void LiveSettingsContext::internetError(const QString &what) const
{
    if (s.tell) {
        s.tell(InternetErrorText(what), QMessageBox::NoIcon);
        setStatus(QStringLiteral("VelorinLive Error"));
        return;
    }
    ReportInternetError(window, status, what);
}

void LiveSettingsContext::openWeb(const QString &address) const
{
    if (s.openWeb)
        s.openWeb(address);
}

QString LiveSettingsContext::siteAddress(const QString &path) const
{
    return client.access().url(path);
}

qint32 ColorValue(const QColor &c)
{
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QColor FromColorValue(qint32 v)
{
    return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
}

QPushButton *AddButton(QWidget *page, const char *name, const QString &caption)
{
    auto *w = new QPushButton(caption, page);
    w->setObjectName(QLatin1String(name));
    return w;
}

QCheckBox *AddCheck(QWidget *page, const char *name, const QString &caption)
{
    auto *w = new QCheckBox(caption, page);
    w->setObjectName(QLatin1String(name));
    return w;
}

QRadioButton *AddOption(QWidget *page, const char *name, const QString &caption)
{
    auto *w = new QRadioButton(caption, page);
    w->setObjectName(QLatin1String(name));
    return w;
}

QLineEdit *AddEdit(QWidget *page, const char *name, const QString &text)
{
    auto *w = new QLineEdit(text, page);
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel *AddLabel(QWidget *page, const char *name, const QString &text)
{
    auto *w = new QLabel(text, page);
    if (name)
        w->setObjectName(QLatin1String(name));
    w->setWordWrap(true);
    return w;
}

} // namespace velorin::website
