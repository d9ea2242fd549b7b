/*
 * Answers the designer's printing calls with one fixed notice or with nothing, so a Form28 can run
 * without loading, saving or printing a card. Finding a contact does real work: ContactPosition
 * and PrintPreview each open their own connection to the logbook named in the form's globals and
 * look the id up in MainLog. The class holds no state; what it changes is on the form it is
 * handed.
 */
#include "main/designers/qsl/tests/printingstandin.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStatusBar>

namespace velorin::designers::qsl::testing {

namespace {

const QString NotYet = QStringLiteral("QSL card printing is not part of this test.");

class PrintingStandIn final : public QslCardPrinting
{
public:
    bool OpenQslScript(Form28 &w, bool &force) override
    {
        // Only a forced open tells the operator; an unforced one fails silently. The flag is the
        // caller's own variable and comes back false either way.
        if (force)
            w.notice(NotYet, QMessageBox::Information);
        force = false;
        return false;
    }
    // Fails without a notice of its own; the reason is left to lastError.
    bool SaveQslScript(Form28 &) override { return false; }
    void SaveAsQslScript(Form28 &w) override { w.notice(NotYet, QMessageBox::Information); }
    QString lastError() const override { return NotYet; }

    // A new design in place of the one shown, after the save question.
    void NewQSLDesign(Form28 &w) override
    {
        // An unchanged design is replaced unasked. Yes cannot be honoured here, so the design
        // stays; only No goes on to the empty card.
        if (w.bDesignChanged && w.ask(QStringLiteral("Save QSL Changes?"), QMessageBox::Question,
                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            w.notice(NotYet, QMessageBox::Information);
            return;
        }
        w.StartEmptyDesign();
    }

    void OpenQsoSource(Form28 &) override {}

    qint32 ContactPosition(Form28 &w, qint64 id) override
    {
        DbConnection c(w.globals().Log.path());
        if (!c.isOpen())
            return 0;
        QSqlQuery q(c.db());
        // Rows are numbered in the inner query, before the id filter; filtered first, the one row
        // left would be 1. With K1ABC on 1 May, K1ABC on 2 May and W9XYZ, the second K1ABC gives
        // 2. Positions start at 1, so 0 means not found.
        q.prepare(QStringLiteral("SELECT pos FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY "
                                 "call, time_start, id) AS pos FROM MainLog) WHERE id = ?"));
        q.addBindValue(id);
        return q.exec() && q.next() ? q.value(0).toInt() : 0;
    }

    // Until printing serves, the card request names its contact below the card.
    void PrintPreview(Form28 &w) override
    {
        const Globals &g = w.globals();
        const QslCardRequest &request = w.cardRequest();
        if (!w.bShowPreviewWindow || request.id == 0) {
            w.notice(NotYet, QMessageBox::Information);
            return;
        }
        DbConnection c(g.Log.path());
        // The request's call stands in when the logbook does not open or has no such id.
        QString contact = request.call;
        if (c.isOpen()) {
            QSqlQuery q(c.db());
            q.prepare(QStringLiteral("SELECT call, time_start FROM MainLog WHERE id = ?"));
            q.addBindValue(request.id);
            if (q.exec() && q.next())
                contact = q.value(0).toString() + QStringLiteral(", ") +
                          ParseMainLogDateTime(q.value(1).toString())
                              .toString(QStringLiteral("dd-MMM-yyyy hhmm"));
        }
        if (contact.isEmpty())
            return;
        w.StatusBar1->show();
        w.StatusBar1->showMessage(QStringLiteral("Card of ") + contact +
                                  QStringLiteral(": the print preview is not available yet."));
    }
    void DoPrintPreview(Form28 &w) override { w.notice(NotYet, QMessageBox::Information); }
    void DoPrint(Form28 &w) override { w.notice(NotYet, QMessageBox::Information); }
    void ShowPrinterDialog(Form28 &w, const QString &) override
    {
        w.notice(NotYet, QMessageBox::Information);
    }
    qint16 PreviewPaperSize(Form28 &w) override { return qint16(w.prtPaperSize); }
    void ClosePreview(Form28 &) override {}
    void ShowContactMenu(Form28 &, const QPoint &) override {}

    void ShareTemplate(Form28 &w, const QString &, bool) override
    {
        w.notice(NotYet, QMessageBox::Information);
    }
};

} // namespace

// Each call makes a new object, owned by the caller.
std::unique_ptr<QslCardPrinting> MakePrintingStandIn()
{
    return std::make_unique<PrintingStandIn>();
}

} // namespace velorin::designers::qsl::testing
