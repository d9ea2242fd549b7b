#pragma once

#include "main/designers/qsl/qslcardprinting.h"
#include "main/designers/qsl/qslcontacts.h"

#include <QStringList>
#include <memory>

class QPrinter;

namespace velorin {
struct MailSettings;
}

namespace velorin::designers::qsl {

// What the printer dialog offers and what the operator chose.
struct PrintChoice
{
    enum class Range { All, Selection, Pages };
    // In: limits. Out: the choice.
    int minPage = 1, maxPage = 1, fromPage = 1, toPage = 1;
    bool allowSelection = true, allowPages = true;
    Range range = Range::All;
};

// The dialog limits of a print job: `contacts` in the source, the current
// contact at `start`. Design mode and a card without a report box print one
// sheet. `warnTooMany`: more than 5000 contacts, the first 5000 are taken.
struct PrintPlan
{
    PrintChoice choice;
    int contacts = 0;
    bool warnTooMany = false;
};
PrintPlan PlanPrintDialog(bool designMode, bool hasReport, int contacts, bool cardPaper, int start);

// The sheets and first contact of a choice.
struct PrintStart
{
    int sheets = 1;
    int start = 0;
};
PrintStart StartOfChoice(const PrintChoice &choice, bool cardPaper, int currentStart);

// The dialogs and services card printing asks for; the defaults show Qt's
// own dialogs and send through the station's mail server. Tests replace them.
class CardPrintingDialogs
{
public:
    virtual ~CardPrintingDialogs() = default;
    // The template to open: a path, empty after Cancel; `filter` 1 .qtt,
    // 2 .zip, 3 all files.
    virtual QString openTemplate(const QString &folder, int *filter);
    // A file to save: title, folder, filters, suggested name; the chosen
    // filter row from 1 in `row`.
    virtual QString saveFile(const QString &title, const QString &folder,
                             const QStringList &filters, const QString &suggested, int *row);
    // The printer dialog on `printer`; false after Cancel.
    virtual bool printDialog(QPrinter &printer, PrintChoice &choice);
    // The recipient of a template e-mail; empty after Cancel.
    virtual QString askRecipient(const QString &suggested);
    // Sends the mail through `settings`' server; answers "ok" or what went
    // wrong. Runs off the window thread.
    virtual QString sendMail(const MailSettings &settings, const QString &to,
                             const QString &subject, const QString &body,
                             const QString &attachment);
    // The card run lays out its sheets in slices between the window's events
    // (false: at once, as tests want).
    bool slices = true;
};

// Card printing and the template files as the designer window uses them.
std::unique_ptr<QslCardPrinting> MakeCardPrinting(
    std::shared_ptr<CardPrintingDialogs> dialogs = std::make_shared<CardPrintingDialogs>());

// The text of a template e-mail.
struct TemplateMail
{
    QString subject, body;
};
TemplateMail TemplateMailText(const QString &myCall, bool submit, const QString &siteUrl);

} // namespace velorin::designers::qsl
