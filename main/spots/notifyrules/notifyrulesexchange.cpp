// The profile list's menu: export, e-mail and import of rule profiles.
#include "main/core/globals.h"
#include "main/core/widgets/namedchild.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/notifyrules/busycursor.h"
#include "main/spots/notifyrules/notifyrules.h"
#include "main/spots/notifyrules/profileexchange.h"
#include "main/spots/rules/rulerecord.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace velorin::spots::notifyrules {

namespace {

const QString kRetry = QStringLiteral("Error encountered, please retry.");

} // namespace

// Builds the menu on the first call and hands out the same object afterwards; the window is its
// parent and so owns it. The enabled state of the tools is worked out on each call, so call this
// again each time the menu is about to be shown rather than keeping the pointer.
QMenu *Form10::profileMenu()
{
    if (!m_menu) {
        m_menu = NamedChild<QMenu>("RulePop", this);
        const std::pair<const char *, const char *> tools[] = {{"puImport", "Import Profile..."},
                                                               {"puExport", "Export Profile..."},
                                                               {"puEmail", "Email Profile..."}};
        for (const auto &[name, caption] : tools)
            m_menu->addAction(QString::fromUtf8(caption))->setObjectName(QLatin1String(name));
        // One handler serves the three tools and tells them apart by object name, so a name
        // changed in the table above has to change here and in the findChild calls below.
        connect(m_menu, &QMenu::triggered, this, [this](QAction *tool) {
            const QString name = tool->objectName();
            // Read when a tool is chosen, not when the menu was built. With no current line
            // currentRow() is -1, which passes the != 0 test below and leaves the tools enabled,
            // so this check is what stops an export without a profile.
            const bool selected = m_profiles->currentRow() >= 0;
            if (name == QLatin1String("puExport") && selected) {
                ExportProfile(false);
            } else if (name == QLatin1String("puEmail") && selected) {
                ExportProfile(true);
            } else if (name == QLatin1String("puImport")) {
                // Set before the file dialog opens, so it holds whether or not the import goes
                // through.
                m_g.NotifyRules.setSpotNotify(true);
                ImportProfile();
            }
        });
    }
    const bool profile = m_profiles->currentRow() != 0;
    m_menu->findChild<QAction *>(QStringLiteral("puExport"))->setEnabled(profile);
    m_menu->findChild<QAction *>(QStringLiteral("puEmail"))->setEnabled(profile);
    return m_menu;
}

// Packs the current profile's rules as one text entry, followed by the sound files they name, into
// a zip where the user chooses. The dialog title comes from the selected list line but the rows
// come from currentRuleProfile(), so the two must agree. With mail set, the finished archive goes
// on to MailProfile.
void Form10::ExportProfile(bool mail)
{
    // One mail at a time: its archive is not written again under it.
    if (mail && m_mailing) {
        message(QStringLiteral("The last profile e-mail is still being sent."),
                QMessageBox::Information);
        return;
    }
    const QString folder = profileFolder();
    QDir().mkpath(folder);
    const QString chosen =
        m_s->prompts().saveFile(QStringLiteral("Export ") + profileText(m_profiles->currentRow()) +
                                    QStringLiteral(" Profile"),
                                folder);
    if (chosen.isEmpty())
        return;
    // The base serves twice: with .zip it is the archive's path, and its last part with .tmp names
    // the text entry inside.
    const QString base = ArchiveBase(chosen);
    const QString archive = base + QStringLiteral(".zip");

    QVector<RuleRow> rows;
    // Stays false when the connection does not open, so that case and a failed read end in the
    // same message. The flag decides, not the row count: a profile with no rows but a good read is
    // still exported, with an empty text.
    bool read = false;
    {
        DbConnection c(m_g.SpotListDb);
        if (c.isOpen())
            rows = ReadProfileRows(c.db(), m_g.NotifyRules.currentRuleProfile(), &read);
    }
    if (!read) {
        message(QStringLiteral("The rules could not be read."), QMessageBox::Warning);
        return;
    }
    QString text;
    for (const RuleRow &row : rows)
        text += ProfileTextLine(row);
    // One character outside Windows-1252 stops the whole export. An é fits in one byte, a Cyrillic
    // letter has no code. The test comes before WriteArchive, so an archive already at that path
    // is untouched.
    bool fits = false;
    const QByteArray bytes = EncodeWindows1252(text, &fits);
    if (!fits) {
        message(QStringLiteral("The profile holds characters that a profile file cannot carry "
                               "(Windows-1252). Nothing was exported."),
                QMessageBox::Warning);
        return;
    }
    // The text entry has to come first: ImportProfile takes its text from the first entry and
    // gives up if that name lacks .tmp. A base ending in Contest gives Contest.tmp.
    QList<ArchiveEntry> entries{{QFileInfo(base).fileName() + QStringLiteral(".tmp"), bytes}};
    QStringList missing;
    for (const RuleRow &row : std::as_const(rows)) {
        const QString audio = row.value(rcol::AudioFile).toString();
        if (audio.isEmpty())
            continue;
        QFile f(audio);
        // Entries carry the bare file name without its folder, and a name already in the list is
        // not added again, so a sound shared by several rules is packed once.
        const QString name = QFileInfo(audio).fileName();
        bool listed = false;
        for (const ArchiveEntry &e : entries)
            listed = listed || e.name == name;
        if (listed)
            continue;
        // A sound that cannot be opened does not stop the export; it is left out and reported once
        // the archive has been dealt with.
        if (!f.open(QIODevice::ReadOnly)) {
            missing << audio;
            continue;
        }
        entries.append({name, f.readAll()});
    }
    QString error;
    bool written = false;
    {
        const BusyCursorScope busy;
        written = WriteArchive(archive, entries, &error);
    }
    if (!written)
        message(QStringLiteral("The archive %1 could not be written: %2").arg(archive, error),
                QMessageBox::Warning);
    if (!missing.isEmpty())
        message(QStringLiteral("These audio files were not found and are not in the archive:\n") +
                    missing.join(QLatin1Char('\n')),
                QMessageBox::Warning);
    message(QStringLiteral("Profile export completed: ") + QString::number(rows.size()) +
                QStringLiteral(" records."),
            QMessageBox::Information);
    // Only a finished archive is sent.
    if (mail && written)
        MailProfile(archive);
}

void Form10::MailProfile(const QString &archive)
{
    const QString call = m_g.MyCall;
    const QString subject = QStringLiteral("Velorin Rule Profile from ") + call;
    const QStringList body = {
        QStringLiteral("Here is a new zipped Velorin Rule Profile from ") + call +
            QStringLiteral("."),
        QString(),
        QStringLiteral("Do NOT unzip the file--Velorin will extract the Profile for you."),
        QString(),
        QStringLiteral("Save the file in any convenient folder (preferably the Velorin"),
        QStringLiteral("Profile folder), then open the Velorin DX Spot Manager Rules"),
        QStringLiteral("window.  Right-click over the Profile list.  Choose Import"),
        QStringLiteral("from the menu."),
        QString(),
        QStringLiteral("Rule Profile by Velorin, https://www.quorvane.com/velorin")};
    // The transfer may end after the window has been destroyed. The QPointer is null by then, so
    // the late result is dropped instead of reaching a dead object.
    const auto sent = [self = QPointer<Form10>(this)](const QString &result) {
        if (!self)
            return;
        self->mailSent(result);
    };
    // Tested here as well as in ExportProfile, whose own test lies before its dialogs and the
    // writing of the archive.
    if (m_mailing)
        return;
    // Set before the call: if sendEmail reports its result at once, mailSent clears the flag, and
    // setting it afterwards would block further mails.
    m_mailing = true;
    m_s->sendEmail(subject, body.join(QStringLiteral("\r\n")), archive, sent);
}

void Form10::mailSent(const QString &result)
{
    // Released before the message box and for either result, so a failed mail can be tried again.
    // Only "ok", in upper or lower case, counts as sent; an empty result does not.
    m_mailing = false;
    if (result.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
        message(QStringLiteral("Profile has been sent."), QMessageBox::NoIcon);
    else
        message(QStringLiteral("Profile has NOT been sent. Please check email settings."),
                QMessageBox::NoIcon);
}

// Works in stages: open the archive, read and parse its text, take the sounds, store the rules,
// then show the new profile. Each failure up to the parsing returns before TakeSounds and
// StoreProfile are called.
void Form10::ImportProfile()
{
    const QString folder = profileFolder();
    QDir().mkpath(folder);
    const QString path =
        m_s->prompts().openFile(QStringLiteral("Import Compressed Profile"), folder);
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        message(path + QStringLiteral(" not found."), QMessageBox::Warning);
        message(QStringLiteral("Invalid Profile zip file."), QMessageBox::Warning);
        return;
    }
    const ProfileArchive archive(path);
    if (!archive.isOpen()) {
        message(archive.error(), QMessageBox::Warning);
        message(QStringLiteral("Invalid Profile zip file."), QMessageBox::Warning);
        return;
    }
    // The text file's name: the first entry's name up to its first ".tmp";
    // an export always packs the text file first.
    const auto hasText = [](const ProfileArchive::Entry &e) {
        return e.name.contains(QLatin1String(".tmp"));
    };
    const auto &entries = archive.entries();
    // none_of is also true for an empty list, so an archive without entries ends here and
    // entries.first() below has something to return.
    if (std::none_of(entries.begin(), entries.end(), hasText)) {
        message(QStringLiteral("Invalid Profile zip file."), QMessageBox::Warning);
        return;
    }
    const QString first = entries.first().name;
    // The 4 is the length of ".tmp": for Contest.tmp the index is 7 and left(11) keeps the whole
    // name. Without ".tmp" the index is -1 and only three characters remain, which is why hasText
    // is asked again before the lookup.
    const QString textName = first.left(first.indexOf(QLatin1String(".tmp")) + 4);
    const ProfileArchive::Entry *textEntry =
        hasText(entries.first()) ? archive.find(textName) : nullptr;
    if (!textEntry) {
        // OK and Cancel alike end the import.
        message(QStringLiteral("Invalid Profile zip file (.tmp file not found)."),
                QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel);
        return;
    }
    QString error;
    std::optional<QByteArray> bytes;
    {
        const BusyCursorScope busy;
        bytes = archive.read(*textEntry, archive.limits().textBytes, &error);
    }
    // An empty optional means the read failed; an empty text is a value and goes on to the parser.
    if (!bytes) {
        message(kRetry + QStringLiteral("\n\n") + error, QMessageBox::Warning);
        return;
    }
    bool fits = false;
    const QString text = DecodeWindows1252(*bytes, &fits);
    if (!fits) {
        message(kRetry + QStringLiteral("\n\nThe profile file holds bytes that are not "
                                        "Windows-1252 text."),
                QMessageBox::Warning);
        return;
    }
    // The profile is checked whole before anything reaches the disk.
    QStringList existing = profileLines().mid(1);
    // Opened before the sounds are taken, so a database that does not open ends the import with no
    // sound written. The same connection later stores the rules.
    DbConnection c(m_g.SpotListDb);
    if (!c.isOpen()) {
        message(kRetry + QStringLiteral("\n\n") + c.errorText(), QMessageBox::Warning);
        return;
    }
    for (const QString &name : ProfileNames(c.db()))
        if (!existing.contains(name))
            existing << name;
    const ParsedProfile parsed = ParseProfileText(text, existing);
    if (!parsed.ok) {
        message(kRetry + QStringLiteral("\n\n") + parsed.error, QMessageBox::Warning);
        return;
    }
    // Only the sounds the rules name go, into the program's sound folder.
    const QString sounds = soundFolder();
    SoundTake take;
    {
        const BusyCursorScope busy;
        take = TakeSounds(archive, parsed.sounds, sounds, [this, &sounds](const QString &name) {
            return confirm(QStringLiteral("The sound file %1 in %2 differs from the one in the "
                                          "profile.\n\nReplace it with the profile's sound?")
                               .arg(name, sounds));
        });
    }
    const ProfileImport result = StoreProfile(c.db(), parsed, sounds);
    QStringList notTaken = archive.refused();
    // An entry is accounted for if it is the text file or stands in one of the three lists of the
    // sound step; the rest joins the names the archive itself refused.
    for (const ProfileArchive::Entry &e : archive.entries())
        if (e.name != textName && !take.taken.contains(e.name) && !take.present.contains(e.name) &&
            !take.kept.contains(e.name))
            notTaken << e.name;
    if (!notTaken.isEmpty())
        message(QStringLiteral("These entries of the archive were not taken (only the sound "
                               "files the rules name are):\n") +
                    notTaken.join(QLatin1Char('\n')),
                QMessageBox::Warning);
    if (!take.failed.isEmpty())
        message(QStringLiteral("These sound files could not be written:\n") +
                    take.failed.join(QLatin1Char('\n')),
                QMessageBox::Warning);
    // Checked after the sound reports, since the sounds have been dealt with by now whatever
    // became of the rules.
    if (!result.ok) {
        message(kRetry + QStringLiteral("\n\n") + result.error, QMessageBox::Warning);
        return;
    }
    // An import that stored no rules leaves the current profile as it was.
    if (result.rules > 0)
        m_g.NotifyRules.chooseProfile(result.profile);
    // The order matters: the list is refilled first so the new profile has a line to select, and
    // since selecting it does not run the choice, chooseProfile is called explicitly.
    FillProfileList();
    const int line = selectCurrentProfile();
    chooseProfile(line);
    if (!result.audioMissing.isEmpty())
        message(QStringLiteral("These audio files are not in the archive; the rules that name "
                               "them were imported without a sound file:\n") +
                    result.audioMissing.join(QLatin1Char('\n')),
                QMessageBox::Warning);
}

} // namespace velorin::spots::notifyrules
