#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <functional>

class QSqlQueryModel;
#include <QTableView>

namespace velorin {

// Which links a grid shows: table plink, table plinkold, or both (the picker).
enum class PrefixLinks { Active, Inactive, Both };

// The query of a grid in sort order 0 (prefix), 1 (DXCC) or 2 (country);
// an order outside 0..2 keeps `current`.
QString PrefixGridQuery(PrefixLinks links, int order);

// The row of the picker to make current for a contact's prefix: the first
// row whose prefix equals it in any letter case, else it less its last one
// or two characters (only while it is longer than one character); -1 when
// none matches.
int FindPrefixRow(const QStringList &prefixes, const QString &wpx);

// The grid of prefix links over the band-plan database, sorted by a click
// on a heading. The active and inactive grids take edits in place (typing
// or F2 on a cell); the picker only reads.
class PrefixGridView : public QTableView
{
    Q_OBJECT

public:
    PrefixGridView(const QString &bandPlanPath, PrefixLinks links, QWidget *parent = nullptr);
    ~PrefixGridView() override;

    void sortBy(int column);
    // Reads the links again after the entity tables were saved elsewhere,
    // in the same order and on the same link.
    void reread();
    int order() const { return m_order; }
    QSqlQueryModel *rows() const { return m_model; }
    QString errorText() const { return m_error; }

protected:
    // An edit the grid does not store is told, with the reason.
    void commitData(QWidget *editor) override;

private:
    void run();

    QString m_connection;
    PrefixLinks m_links;
    int m_order = 0;
    QSqlQueryModel *m_model;
    QString m_error;
};

// "Active Prefix Grid" and "Inactive Prefix Grid": a double-click opens the
// Entity Editor on the row's prefix.
class PrefixGridWindow : public QWidget
{
    Q_OBJECT

public:
    PrefixGridWindow(const QString &bandPlanPath, PrefixLinks links, QWidget *parent = nullptr);
    PrefixGridView *grid() const { return m_grid; }
    void openCurrent();

signals:
    // The Entity Editor is asked for on a prefix.
    void openEditor(const QString &prefix);
    // An edit in place was stored in the entity tables.
    void entitiesEdited();

private:
    PrefixGridView *m_grid;
};

class Form58 : public PrefixGridWindow
{
    Q_OBJECT
public:
    explicit Form58(const QString &bandPlanPath, QWidget *parent = nullptr);
};

class Form59 : public PrefixGridWindow
{
    Q_OBJECT
public:
    explicit Form59(const QString &bandPlanPath, QWidget *parent = nullptr);
};

// "Prefix Grid", the QSO Edit's entity picker: both link tables, retired
// links shaded; a double-click picks the row's DXCC number and country.
class Form66 : public QDialog
{
    Q_OBJECT

public:
    Form66(const QString &bandPlanPath, const QString &wpx, QWidget *parent = nullptr);

    PrefixGridView *grid() const { return m_grid; }
    // The pick: DXCC number (0 when none was made) and country.
    qint16 iNewDXCC = 0;
    QString sNewCountry;
    // Whether a QSO Edit window takes the pick; without one a double-click
    // changes nothing.
    std::function<bool()> editorLoaded;

    void pickCurrent();

public slots:
    void reject() override;

private:
    PrefixGridView *m_grid;
};

} // namespace velorin
