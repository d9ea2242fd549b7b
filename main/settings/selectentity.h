#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QListWidgetItem;

namespace velorin {
struct Globals;
}

namespace velorin::settings {

class EntityStore;

// "Select Entity": the entity of a new contact whose prefix stands for
// several. Lists the entities linked to the master prefix of the log's
// focus call; every way of closing answers the selected one.
class Form55 : public QDialog
{
    Q_OBJECT

public:
    using MasterPrefix = std::function<QString(const QString &call)>;
    // One entity of the list: its name and DXCC number.
    struct Choice
    {
        QString country;
        qint16 dxcc = 0;
    };
    // The entities of a call the caller has already resolved.
    explicit Form55(const QList<Choice> &choices, QWidget *parent = nullptr);
    Form55(const Globals &g, const EntityStore &store, const MasterPrefix &masterPrefix,
           QWidget *parent = nullptr);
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

// Shows the dialog for the focus call and answers the chosen DXCC number,
// 0 when no entity is linked.
qint16 SelectEntity(const Globals &g, const QString &bandPlanPath,
                    const Form55::MasterPrefix &masterPrefix, QWidget *parent);
// The same over entities already found; 0 when the list is empty.
qint16 SelectEntity(const QList<Form55::Choice> &choices, QWidget *parent);

} // namespace velorin::settings
