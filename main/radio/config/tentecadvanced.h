#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace velorin::radio::config {

// "Ten-Tec Advanced Settings": the folder of the radio's control-panel
// program, which the radio server exchanges files with.
class Dialog23 : public QDialog
{
    Q_OBJECT

public:
    // `path` is changed only by OK with a folder that exists.
    Dialog23(QString &path, std::function<void(const QString &)> warn, QWidget *parent = nullptr);

private:
    void browse();

    QString &m_path;
    QLineEdit *m_box;
};

} // namespace velorin::radio::config
