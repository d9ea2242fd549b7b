#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace velorin {

// GoList, the outside QSL manager list. Its library does not exist on
// Linux: the stand-in finds no database and no manager.
class GoListLibrary
{
public:
    virtual ~GoListLibrary() = default;
    // The number of managers found; `answer` (3000 characters) receives
    // the lines, the first one no manager.
    virtual qint32 GoFindMgr(const QString &call, QString &answer) = 0;
    virtual qint32 GoSetPath(const QString &folder) = 0;
};

class UnavailableGoList : public GoListLibrary
{
public:
    qint32 GoFindMgr(const QString &, QString &) override { return 0; }
    qint32 GoSetPath(const QString &) override { return 0; }
};

// The list as the system has it (none on Linux: no manager is ever found).
class PlatformGoList : public GoListLibrary
{
public:
    qint32 GoFindMgr(const QString &call, QString &answer) override;
    qint32 GoSetPath(const QString &folder) override;
};

// The result line of the picker for a count and call.
QString GoListResultText(qint32 count, const QString &call);
// The manager lines of an answer: lines 2 to n + 1 when it holds line ends
// and n > 0, else the whole trimmed answer as one line.
QStringList GoListManagerLines(const QString &answer, qint32 count);

// "GoList": asks the library for the call's managers and lets the operator
// pick one; OK writes the line into the caller's sDXManager, Cancel (and
// the close box) an empty text.
class Dialog19 : public QDialog
{
    Q_OBJECT

public:
    Dialog19(GoListLibrary &library, const QString &call, QString &sDXManager,
             QWidget *parent = nullptr);

public slots:
    void accept() override;
    void reject() override;

private:
    QString &m_manager;
    QLabel *Label1;
    QListWidget *List1;
    QPlainTextEdit *Text1;
};

// The road of every caller that looks a call's QSL manager up: when the
// list holds managers for `call`, the picker over `parent` lets the
// operator choose one. The chosen line up to and including its first blank
// (the manager's call); empty when none was found or the picker was
// cancelled.
QString PickGoListManager(GoListLibrary &library, const QString &call, QWidget *parent);

} // namespace velorin
