#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QSqlTableModel;
class QStyledItemDelegate;
class QTableView;

namespace velorin::radio::config {

// Fills an empty antenna database once with the rows the grids edit: four
// rotors, four antennas and a receive and a transmit row per band. False
// with `error` set when the database cannot be written.
bool SeedAntennas(const QString &path, QString *error);

// The "Ant/Rotor" grids on the antenna database: antennas, rotors and band
// preferences, edit only, under the captions the operator knows. The rotor
// cells offer their value lists; a value marked " used" is refused, and a
// PstRotator model leaves its row without a port.
class AntennaGrids : public QWidget
{
    Q_OBJECT

public:
    // `rotorPorts`: "none" and the serial ports, marked where a radio holds them.
    AntennaGrids(const QString &path, QStringList rotorModels, QStringList rotorPorts,
                 QWidget *parent = nullptr);
    ~AntennaGrids() override;

    // The open error ("Error encountered ..."), empty when the grids opened.
    QString error() const { return m_error; }
    // Writes pending edits.
    bool submit();
    // The rotors' port choices anew, after the radios' ports changed.
    void setRotorPorts(const QStringList &ports);
    // Reads the tables again, each grid that holds no edit of the operator's
    // at the cell it stood on.
    void reread();

Q_SIGNALS:
    // A refusal the operator is to be told of.
    void message(const QString &text);
    // A rotor's row was edited: the rotors open on its values from now on.
    void rotorsEdited();

private:
    void setUpRotorGrid(QTableView &view, const QStringList &models, const QStringList &ports);

    QString m_connection;
    QString m_error;
    QSqlTableModel *m_antennas = nullptr, *m_rotors = nullptr, *m_bands = nullptr;
    QList<QTableView *> m_views;
    QStyledItemDelegate *m_portCells = nullptr;
};

} // namespace velorin::radio::config
