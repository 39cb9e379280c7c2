/*
 * Writes the sounds of one or more San Andreas banks as WAV files, with a CSV manifest for each
 * bank. exportSaBanks settles the target folders first, asks once about files already there, then
 * writes bank after bank. A cancel or failure ends the export at that point, and sounds finished
 * before it stay on disk. The folder import reads the manifest and the bank folder names back, so
 * a change to either format must be matched there.
 */
#include "edit/sa_export_all.h"

#include "audio/sa_sound_wav.h"
#include "common/messages.h"
#include "common/paths.h"
#include "edit/sound_manifest.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

struct BankTarget {
    // Points into the SaFolder's own list of banks, which must stay in place while the targets are
    // in use.
    const SaBank *bank;
    QString folder;
};

std::vector<BankTarget> targetsOf(const SaFolder &sa, const std::vector<int> &banks,
                                  const QString &folder) {
    std::vector<BankTarget> targets;
    for (int number : banks) {
        const SaBank &bank = sa.banks[number];
        targets.push_back(
            {&bank, banks.size() == 1 ? folder : QDir(folder).filePath(saBankFolderName(bank))});
    }
    return targets;
}

// Looks only for names this export would write, so unrelated files in the folders raise no
// question.
qsizetype existingFiles(const std::vector<BankTarget> &targets) {
    qsizetype count = 0;
    for (const BankTarget &target : targets) {
        const QDir dir(target.folder);
        for (int i = 0; i < int(target.bank->sounds.size()); ++i)
            count += QFileInfo::exists(dir.filePath(saExportFileName(i))) ? 1 : 0;
        count += QFileInfo::exists(dir.filePath(manifestName())) ? 1 : 0;
    }
    return count;
}

QString replaceQuestion(const QString &folder, qsizetype count) {
    return u"'"_s + QDir::toNativeSeparators(folder) + u"' already holds "_s +
           QString::number(count) + (count == 1 ? u" file"_s : u" files"_s) +
           u" of this export. Do you want to replace "_s + (count == 1 ? u"it?"_s : u"them?"_s);
}

Result writeBank(const SaFolder &sa, const BankTarget &target, ProgressCounter &counter,
                 bool loopChunks) {
    const Failure fileError{FailureKind::Failed, fileErrorMessage()};
    if (!QDir().mkpath(target.folder))
        return fileError;
    const SaBank &bank = *target.bank;
    for (int i = 0; i < int(bank.sounds.size()); ++i) {
        // Heeded between sounds: a sound already begun is written to its end.
        if (counter.cancelled())
            return cancelled();
        const QString path = QDir(target.folder).filePath(saExportFileName(i));
        if (Result written = writeSaSoundWav(sa, bank, i, path, false, loopChunks); !written) {
            // A full disk leaves no half-written sound behind.
            DeleteIfExists(path);
            return written;
        }
        counter.add(bank.sounds[i].size);
    }
    // Written after the sounds, so an export stopped midway leaves no new manifest. QSaveFile puts
    // the file in place only on commit, so a failed write keeps an older manifest intact.
    QSaveFile manifest(QDir(target.folder).filePath(manifestName()));
    const QByteArray bytes = saManifest(bank);
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(bytes) != bytes.size() ||
        !manifest.commit())
        return fileError;
    return {};
}

} // namespace

QString saExportFileName(int index) {
    // Index 11 gives "012.wav"; from index 999 on the number simply grows to four digits.
    return QString::number(index + 1).rightJustified(3, u'0') + u".wav"_s;
}

QString saBankFolderName(const SaBank &bank) {
    return u"Bank "_s + QString::number(bank.number).rightJustified(3, u'0');
}

QByteArray saManifest(const SaBank &bank) {
    // The C locale writes a decimal point whatever the user's settings, so a headroom of 325
    // becomes 3.25 and cannot split its row at a comma.
    const QLocale c = QLocale::c();
    QString text =
        QString(QChar(0xFEFF)) + u"Index,File,Sample Rate,Loop Start,Headroom,Bits,Channels\r\n"_s;
    for (int i = 0; i < int(bank.sounds.size()); ++i) {
        const SaSound &sound = bank.sounds[i];
        // The loop start is kept in samples, with -1 for no loop. Sample 1000 is written as byte
        // 2000, and the wider type keeps the doubling from overflowing.
        const QString loop =
            sound.loopStart == -1 ? QString() : QString::number(int64_t(sound.loopStart) * 2);
        text += QStringList{QString::number(i + 1),
                            saExportFileName(i),
                            QString::number(sound.sampleRate),
                            loop,
                            c.toString(sound.headroom / 100.0, 'f', 2),
                            u"16"_s,
                            u"1"_s}
                    .join(u',') +
                u"\r\n"_s;
    }
    return text.toUtf8();
}

ResultOf<int> exportSaBanks(const SaFolder &sa, const std::vector<int> &banks, Prompter &prompter,
                            const QString &folder, Progress &progress, bool loopChunks) {
    const std::vector<BankTarget> targets = targetsOf(sa, banks, folder);
    if (const qsizetype existing = existingFiles(targets);
        existing > 0 && prompter.question(MessageIcon::Question, replaceQuestion(folder, existing),
                                          QuestionButtons::YesNo, Answer::No) != Answer::Yes)
        return cancelled();
    // Progress is measured in bytes of sound data, matching what writeBank adds after each sound.
    qint64 total = 0;
    int sounds = 0;
    for (const BankTarget &target : targets) {
        for (const SaSound &sound : target.bank->sounds)
            total += sound.size;
        sounds += int(target.bank->sounds.size());
    }
    ProgressCounter counter(progress, total);
    for (const BankTarget &target : targets) {
        progress.setItem(saBankFolderName(*target.bank));
        if (const Result written = writeBank(sa, target, counter, loopChunks); !written)
            return written.failure();
    }
    return sounds;
}

} // namespace sondrel
