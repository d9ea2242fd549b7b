#pragma once

#include "main/panels/panelcalls.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace velorin::panels {

// The Convert side panel: a number in one unit shown in the related units
// (lengths, temperatures, weights). The unit is picked with the small scroll
// bar beside the header, or with Up and Down in the number box.
class ConvertPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ConvertPanel(PanelCalls host, QWidget *parent = nullptr);

    int unit() const;
    void setUnit(int unit);
    QLineEdit *number() const { return m_edit; }
    QLabel *resultLine(int line) const { return m_lines.at(size_t(line)); }
    QLabel *header() const { return m_header; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void unitChanged();
    void convert();

    PanelCalls m_host;
    QLineEdit *m_edit = nullptr;
    QLabel *m_header = nullptr;
    QScrollBar *m_scroll = nullptr;
    std::array<QLabel *, 8> m_lines{};
};

} // namespace velorin::panels
