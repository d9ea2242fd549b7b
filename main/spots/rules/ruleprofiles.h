#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QListWidget;

namespace velorin::spots {

// "Rule Profiles": lists the stored rule profiles and takes the name of a new
// one, handed back as carry(). Nothing in the program opens it; the Notify
// Rules window manages profiles with commands of its own.
class Dialog20 : public QDialog
{
    Q_OBJECT

public:
    // `carry` is what the caller holds; the dialog leaves it, replaces it
    // with a new name, or empties it on Cancel.
    Dialog20(const QString &spotListPath, const QString &carry, QWidget *parent = nullptr);

    QString carry() const { return m_carry; }
    QStringList profiles() const { return m_profiles; }

    // The prompts, replaceable in tests.
    std::function<QString()> askName;
    std::function<void(const QString &text)> inform;

private:
    void newProfile();

    QStringList m_profiles;
    QString m_carry;
    QString m_entered;
    QListWidget *m_list = nullptr;
};

} // namespace velorin::spots
