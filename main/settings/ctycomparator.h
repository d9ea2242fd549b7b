#pragma once

#include "main/settings/prompts.h"

#include <QDialog>
#include <QList>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace velorin {
struct Globals;
}

namespace velorin::settings {

class EntityStore;

// "CTY Entity Comparator": one CTY entity at a time beside its row of the
// entity tables, differences marked, with transfers from the CTY side,
// saving and the addition of entities the tables lack.
class Form47 : public QDialog
{
    Q_OBJECT

public:
    Form47(const QString &ctyText, EntityStore &store, Prompts prompts, QWidget *parent = nullptr);

    // Shows record n; 1 when it needs the operator's attention.
    int ShowCtyEntity(int n);
    int RunAutoCompare();
    void SaveEntityEdits();
    void OfferNewEntity();
    void FindCtyPrefix(const QString &prefix);

    int entityNumber() const { return m_entityNumber; }
    bool edited() const { return m_edited; }
    std::optional<qint32> shownEntity() const { return m_entityId; }

    static const QColor DiffColour;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int matchCtyEntity();
    int compareCtyEntity();
    bool addCtyEntity();
    void showNotFound(const QString &text, bool allBoxes);
    void clearEditState() { m_edited = false; }
    void enableTransferButtons(bool on);
    void paint(QWidget *w, bool differs);
    void transferField(int row, bool paintWhite);
    void addMissingPrefixes();
    void selPfx();
    void allPfxs();
    void transferAll();
    void deletePfx();
    void previous();
    void next();
    void start(bool pressed);
    void continueCompare();
    void findInDatabase();
    void findByMainPrefix();
    void done_();
    bool listHolds(const QListWidget *list, const QString &text) const;
    void addToList2(const QString &text, qint32 linkId);

    QString m_cty;
    EntityStore &m_store;
    Prompts m_prompts;
    int m_entityNumber = 1;
    bool m_edited = false;
    qint32 m_newDxcc = 0;
    std::optional<qint32> m_entityId;

    QList<QLineEdit *> m_ctyBoxes, m_dbBoxes;
    QList<QCheckBox *> m_switches;
    QList<QPushButton *> m_transfers; // "Name >>" .. "Transfer All Fields >>"
    QListWidget *m_list1, *m_list2;
    QCheckBox *m_check8;
    QPushButton *m_start;
    QLineEdit *m_text17, *m_text18;
    QPushButton *m_deletePfx, *m_done, *m_findCty, *m_findDb;
    QProgressBar *m_progress;
};

// Command 1076: checks the CTY file, reads it and shows the comparator;
// `prompts` tell the operator what stops it.
void OpenCtyComparator(Globals &g, QWidget *parent, const Prompts &prompts);

} // namespace velorin::settings
