/*
 * Runs the PDF form filler and the award-form flow built on it against real files in scratch
 * folders, then checks the outcome, the messages and what is left on disk. Fixture forms are
 * copied first, so filling never touches the originals. A Recorder takes the desktop's place: its
 * callbacks log opened URLs and messages and play back scripted answers. Reading filled fields
 * back needs qpdf; without it the first test is skipped and the opening test drops only that
 * check.
 */
#include "main/mainwindow/links/awardforms.h"
#include "main/mainwindow/links/pdfform.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <QMessageBox>
#include <QUrl>
#include <gtest/gtest.h>

namespace velorin {
namespace {

using testing::TempFolder;

// LINKS_TEST_DATA is joined to "/" by the compiler, so the build has to define it as a quoted
// string without a trailing slash.
QString Fixture(const char *name)
{
    return QStringLiteral(LINKS_TEST_DATA "/") + QLatin1String(name);
}

// A copy of a fixture form in a scratch award folder.
QString CopyForm(const TempFolder &folder, const char *name, const char *as = nullptr)
{
    const QString target = folder.makeFolder(QStringLiteral("Award")) + QLatin1Char('/') +
                           QLatin1String(as ? as : name);
    // QFile::copy does not overwrite, so copying to the same name twice in one folder fails here.
    // ASSERT_TRUE cannot be used in a function that returns a value; after a failure the test goes
    // on with the path.
    EXPECT_TRUE(QFile::copy(Fixture(name), target));
    return target;
}

// The callbacks from host() hold a pointer to this object, so it has to outlive them. Assigning
// Recorder{} between steps clears the lists and answers in place.
struct Recorder
{
    QStringList messages;
    QList<int> icons;
    QList<QUrl> opened;
    QList<bool> answers; // what the desktop answers, in order; true after

    AwardFormHost host()
    {
        AwardFormHost h;
        h.openUrl = [this](const QUrl &url) {
            // Logged before the answer is given, so a refused open counts in `opened` too.
            opened << url;
            // Each answer is used up: {false, true} refuses the first open, accepts the second,
            // and later ones succeed by default.
            return answers.isEmpty() ? true : answers.takeFirst();
        };
        h.message = [this](const QString &text, int icon) {
            messages << text;
            icons << icon;
        };
        return h;
    }
};

TEST(PdfForm, FillsTextFieldsAndTicksBoxesAndNamesWhatIsMissing)
{
    if (!testing::HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    TempFolder folder;
    const QString form = CopyForm(folder, "DXCCApplication.pdf");
    const QString out = folder.file(QStringLiteral("filled.pdf"));
    // Five values go in and four have a field, hence filled == 4 with NoSuchField reported; an
    // unknown name does not fail the fill. The parentheses and backslash in the name are
    // characters a PDF literal string must escape, so reading them back unchanged proves the round
    // trip.
    const PdfFormFill fill =
        FillPdfForm(form,
                    {{QStringLiteral("CertificateName"), QStringLiteral("Ann (Op) \\ Smith")},
                     {QStringLiteral("MyCall"), QStringLiteral("W1AW")},
                     {QStringLiteral("chkMix.0"), QStringLiteral("Yes")},
                     {QStringLiteral("30MNew"), QStringLiteral("30M New Award")},
                     {QStringLiteral("NoSuchField"), QStringLiteral("x")}},
                    out);
    ASSERT_TRUE(fill.ok) << fill.error.toStdString();
    EXPECT_EQ(fill.filled, 4);
    EXPECT_EQ(fill.missingFields, QStringList{QStringLiteral("NoSuchField")});
    const auto fields = testing::ReadPdfFormFields(out);
    EXPECT_EQ(fields.value(QStringLiteral("CertificateName")).value,
              QStringLiteral("Ann (Op) \\ Smith"));
    EXPECT_EQ(fields.value(QStringLiteral("MyCall")).value, QStringLiteral("W1AW"));
    EXPECT_EQ(fields.value(QStringLiteral("30MNew")).value, QStringLiteral("30M New Award"));
    // The leading slash marks a PDF name: a check box stores its state as a name, while the values
    // above are plain strings.
    EXPECT_EQ(fields.value(QStringLiteral("chkMix.0")).value, QStringLiteral("/Yes"));
    // Value and appearance have to agree, because a reader draws the box from its appearance
    // state. chkMix.1 shares the parent chkMix and must stay off when only chkMix.0 is ticked.
    EXPECT_EQ(fields.value(QStringLiteral("chkMix.0")).appearance, QStringLiteral("/Yes"));
    EXPECT_EQ(fields.value(QStringLiteral("chkMix.1")).appearance, QStringLiteral("/Off"));
    // The form itself is left as it was.
    EXPECT_TRUE(testing::ReadPdfFormFields(form).value(QStringLiteral("MyCall")).value.isEmpty());
}

TEST(PdfForm, MissingOrDamagedFormsWriteNothing)
{
    TempFolder folder;
    const QString out = folder.file(QStringLiteral("filled.pdf"));
    PdfFormFill fill = FillPdfForm(folder.file(QStringLiteral("none.pdf")), {}, out);
    EXPECT_FALSE(fill.ok);
    EXPECT_TRUE(fill.error.contains(QStringLiteral("was not found")));
    // The header looks like a PDF, so a check of the first bytes alone would accept this file;
    // nothing behind it can be parsed.
    folder.writeFile(QStringLiteral("broken.pdf"), "%PDF-1.4\nthis is not a PDF at all");
    fill = FillPdfForm(folder.file(QStringLiteral("broken.pdf")), {}, out);
    EXPECT_FALSE(fill.ok);
    EXPECT_TRUE(fill.error.contains(QStringLiteral("cannot be read"))) << fill.error.toStdString();
    // Both failed fills used the same output path, so this one check covers the two of them.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(AwardForms, FillsTheCopyWritesTheFdfAndOpensTheCopy)
{
    TempFolder folder;
    const QString pdf = CopyForm(folder, "WACApplication.pdf");
    AwardFormRequest r{pdf,
                       folder.file(QStringLiteral("Award/WACApplication.fdf")),
                       {{QStringLiteral("MyName"), QStringLiteral("Ann (Op)")}}};
    Recorder rec;
    EXPECT_EQ(FillAwardForm(r, rec.host()), AwardFormOutcome::Opened);
    EXPECT_TRUE(rec.messages.isEmpty());
    ASSERT_EQ(rec.opened.size(), 1);
    // The filled copy is what opens, not the blank form; its name is the form's with "-filled"
    // before the extension.
    EXPECT_EQ(rec.opened.first().toLocalFile(), FilledFormPath(pdf));
    EXPECT_EQ(FilledFormPath(pdf), folder.file(QStringLiteral("Award/WACApplication-filled.pdf")));
    // Parentheses delimit FDF strings, so those inside a value carry a backslash.
    EXPECT_TRUE(folder.readFile(QStringLiteral("Award/WACApplication.fdf"))
                    .contains("<< /T (MyName) /V (Ann \\(Op\\)) >>"));
    if (testing::HaveQpdf()) {
        EXPECT_EQ(
            testing::ReadPdfFormFields(FilledFormPath(pdf)).value(QStringLiteral("MyName")).value,
            QStringLiteral("Ann (Op)"));
    }

    // The filled copy does not open, the blank form does: said once.
    rec = Recorder{};
    rec.answers = {false, true};
    EXPECT_EQ(FillAwardForm(r, rec.host()), AwardFormOutcome::BlankOpened);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages.first().startsWith(QStringLiteral("The file ")));
    EXPECT_TRUE(
        rec.messages.first().contains(QStringLiteral("is not associated with a PDF reader")));
    // Information while the operator still gets a form to work with; the case below, where nothing
    // opens, is a Warning.
    EXPECT_EQ(rec.icons.first(), int(QMessageBox::Information));
    // Both attempts are in `opened`: the refused copy first, then the blank form.
    EXPECT_EQ(rec.opened.last().toLocalFile(), pdf);
    rec = Recorder{};
    // Nothing opens PDFs: one warning for the one cause.
    rec.answers = {false, false};
    EXPECT_EQ(FillAwardForm(r, rec.host()), AwardFormOutcome::NotOpened);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.icons.first(), int(QMessageBox::Warning));
    EXPECT_EQ(rec.messages.last(),
              QStringLiteral("Velorin was unable to open a PDF reader.\r\n\r\nThere is no "
                             "application associated with the given filename extension."));
}

TEST(AwardForms, BadFormsAndUnwritableDataOpenNothingStale)
{
    TempFolder folder;
    const QString pdf = CopyForm(folder, "WACApplication.pdf");
    // An earlier fill left its copy and FDF behind.
    folder.writeFile(QStringLiteral("Award/WACApplication-filled.pdf"), "old");
    Recorder rec;
    // The FDF cannot be written where a folder of that name stands.
    folder.makeFolder(QStringLiteral("Award/WACApplication.fdf"));
    AwardFormRequest r{pdf, folder.file(QStringLiteral("Award/WACApplication.fdf")), {}};
    EXPECT_EQ(FillAwardForm(r, rec.host()), AwardFormOutcome::Failed);
    // A readable form and an old filled copy both exist here, yet a failed FDF write must end the
    // run before either is opened.
    EXPECT_TRUE(rec.opened.isEmpty());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages.first().contains(QStringLiteral("could not be written")));
    EXPECT_EQ(rec.icons.first(), int(QMessageBox::Warning));

    // A free FDF path takes the previous failure away, so the damaged form is the only thing left
    // that can fail.
    r.fdfPath = folder.file(QStringLiteral("Award/Other.fdf"));
    folder.writeFile(QStringLiteral("Award/WACApplication.pdf"), "not a form");
    rec = Recorder{};
    EXPECT_EQ(FillAwardForm(r, rec.host()), AwardFormOutcome::Failed);
    EXPECT_TRUE(rec.opened.isEmpty());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages.first().contains(QStringLiteral("cannot be read")));
    // The earlier copy keeps its bytes when the new fill fails, and the empty `opened` list shows
    // that it was not offered as if it were the new one.
    EXPECT_EQ(folder.readFile(QStringLiteral("Award/WACApplication-filled.pdf")), "old");

    // An absent form gets a different message from a damaged one, although both end as Failed.
    QFile::remove(pdf);
    rec = Recorder{};
    EXPECT_EQ(FillAwardForm(r, rec.host()), AwardFormOutcome::Failed);
    EXPECT_TRUE(rec.opened.isEmpty());
    EXPECT_TRUE(rec.messages.first().contains(QStringLiteral("was not found")));
}

} // namespace
} // namespace velorin
