#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;

namespace velorin::settings {

// "Select Entity": the entity of a new contact whose prefix stands for
// several, from the entities the callsign control found for the call being
// saved; every way of closing answers the selected one.
class Form55 : public QDialog
{
    Q_OBJECT

public:
    // One entity of the list: its name and DXCC number.
    struct Choice
    {
        QString country;
        qint16 dxcc = 0;
    };
    // The entities of a call the caller has already resolved.
    explicit Form55(const QList<Choice> &choices, QWidget *parent = nullptr);
    ~Form55() override;

    QListWidget *List1() const { return m_list; }
    // The DXCC number of the entity selected last; 0 before any.
    qint16 selectedDxcc() const { return m_selectedDxcc; }

protected:
    void done(int result) override;

private:
    void select(QListWidgetItem *item);

    QListWidget *m_list;
    qint16 m_selectedDxcc = 0;
    bool m_cursorSet = false;
};

// Shows the dialog over the entities found and answers the chosen DXCC
// number; 0 when the list is empty.
qint16 SelectEntity(const QList<Form55::Choice> &choices, QWidget *parent);

} // namespace velorin::settings
