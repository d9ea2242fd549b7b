#pragma once

#include <QString>
#include <QStringList>

namespace velorin {

// The call a check line names: the word before its first ":" (empty when
// the line holds no ": ").
QString GetCheckCall(const QString &line);

// A check log as the Import Editor works on it: lines 1 to 3 the opening,
// lines 4 to L the checks, the two lines after L the closing.
class CheckFile
{
public:
    CheckFile() = default;
    explicit CheckFile(QStringList lines);

    // L: the number of the last check line (3 when there is none).
    qint32 lastCheckLine() const;
    // Line n (counted from 1); empty beyond the end.
    QString line(qint32 n) const;
    // The log the import wrote into (the text after "Velorin Log " in line 2).
    QString importLogName() const;
    // Lines 1, 2, 3, L+1 and L+2.
    QStringList information() const;

    // Marks check n as fixed or ignored: its first character becomes "Y".
    void markFixed(qint32 n);
    // Marks every check of the call (the line's own call, compared exactly).
    void markCall(const QString &call);
    // Drops the marked checks.
    void deleteFixed();
    bool hasFixed() const;

    // The text to write back, every line ended by CR LF.
    QByteArray text() const;

private:
    QStringList m_lines; // without empty lines at the end
};

} // namespace velorin
