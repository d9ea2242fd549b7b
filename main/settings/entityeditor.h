#pragma once

#include "main/settings/prompts.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velorin {
struct Globals;
}

namespace velorin::settings {

class EntityStore;
struct EditedLink;

// "Entity Editor": the operator's editor of the entity tables, opened on
// the entity of the given call's master prefix.
class Form48 : public QDialog
{
    Q_OBJECT

public:
    using MasterPrefix = std::function<QString(const QString &call)>;
    Form48(const QString &call, EntityStore &store, const MasterPrefix &masterPrefix,
           Prompts prompts, QWidget *parent = nullptr);

    bool SaveEntity();
    void ShowEntity(qint32 id);
    qint32 shownEntity() const { return m_entityId; }
    bool changed() const { return m_changed; }

private:
    QTreeWidgetItem *entityItem(qint32 id) const;
    void addEntityItem(qint32 id, const QString &name, bool deleted);
    void selectLink(QTreeWidgetItem *item);
    void showStoredMark(qint32 id);
    void markChanged();
    void entityClicked(QTreeWidgetItem *item);
    // Selects an entity entry of the editor's own accord: no choice of the operator.
    void selectEntityItem(QTreeWidgetItem *item);
    void dxccToggled(bool checked);
    void apply();
    void addNewEntity();
    void removeEntity();
    void addPrefix();
    void removePrefix();
    void listLinks(qint32 id);
    void setBold(QTreeWidgetItem *item, bool bold);
    QList<EditedLink> editedLinks() const;
    QString fieldText(int i) const;

    EntityStore &m_store;
    Prompts m_prompts;
    qint32 m_entityId = 0;
    bool m_changed = false;
    bool m_showing = true;
    bool m_selectingEntity = false;
    int m_dxccChecks = 0;

    QTreeWidget *m_entities, *m_links;
    QList<QLineEdit *> m_boxes; // Text1 .. Text10
    QComboBox *m_continent;
    QCheckBox *m_deleted, *m_dxcc, *m_linkDeleted, *m_special;
    QLineEdit *m_text11, *m_inUse;
    QLabel *m_inUseLabel;
    QPushButton *m_apply;
};

// Command 1075: the editor on the entity of `call`.
void OpenEntityEditor(const Globals &g, const QString &call,
                      const Form48::MasterPrefix &masterPrefix, QWidget *parent);

} // namespace velorin::settings
