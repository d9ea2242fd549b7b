#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;

namespace velorin::awards {

// "WAS Awards": which awards (rows) and endorsements (columns) the status
// window shows. Novice and EME stay as the window's choice holds them.
class Dialog24 : public QDialog
{
    Q_OBJECT

public:
    // `awards` and `endorsements` are the window's choice, in codes.
    Dialog24(const QString &awards, const QString &endorsements, QWidget *parent = nullptr);

    QCheckBox *awardBox(QChar code) const { return m_awardBoxes.value(code); }
    QCheckBox *endorsementBox(QChar code) const { return m_endorsementBoxes.value(code); }

    void ApplyAwards();
    void OKButton_Click();

signals:
    // The boxes' choice, in codes, for the window to show.
    void applied(const QString &awards, const QString &endorsements);

private:
    QHash<QChar, QCheckBox *> m_awardBoxes;
    QHash<QChar, QCheckBox *> m_endorsementBoxes;
};

} // namespace velorin::awards
