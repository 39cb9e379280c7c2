/*
 * Compares chosen banks of a San Andreas folder with the same-numbered banks of a backup, sound by
 * sound. compareSaBanks pairs the two versions of a bank, gets their paks from PakPairs, and has
 * DataFiles compare the samples while fieldDifferences compares the record values. Both results
 * meet in one SoundDifference, kept only when something differs. comparedSaFilesOf works apart
 * from this and stamps the files on both sides, so that two comparisons can be matched by their
 * files.
 */
#include "backup/sa_backup_comparison.h"

#include "backup/data_spans.h"
#include "common/messages.h"

#include <map>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The fields as the list shows them: a loop start in bytes.
std::vector<FieldDifference> fieldDifferences(const SaSound &backup, const SaSound &bank) {
    // A loop start of -1 passes through unscaled, so it stays recognizable. Other values are
    // widened to 64 bits before the multiplication, which a large start could otherwise overflow.
    const auto bytes = [](int32_t loopStart) {
        return loopStart == -1 ? int64_t(-1) : int64_t(loopStart) * SaSampleBytes;
    };
    std::vector<FieldDifference> fields;
    for (const FieldDifference &field :
         {FieldDifference{RecordField::SampleRate, backup.sampleRate, bank.sampleRate},
          FieldDifference{RecordField::LoopStart, bytes(backup.loopStart), bytes(bank.loopStart)},
          FieldDifference{RecordField::Headroom, backup.headroom, bank.headroom}})
        if (field.backup != field.bank)
            fields.push_back(field);
    return fields;
}

// The paks of both folders, opened as banks ask for them.
class PakPairs {
public:
    PakPairs(const SaFolder &folder, const SaFolder &backup) : folder(folder), backup(backup) {}

    // The key holds both pak numbers because a bank may lie in a different pak on each side. The
    // map keeps ownership, so the pointer lasts as long as this object. Null means the open
    // failed, and compareSaBanks then gives up.
    DataFiles *of(int pak, int backupPak) {
        std::unique_ptr<DataFiles> &files = opened[{pak, backupPak}];
        if (!files) {
            files = std::make_unique<DataFiles>(folder.paks[pak].path, backup.paks[backupPak].path);
            if (!files->open())
                return nullptr;
        }
        return files.get();
    }

private:
    const SaFolder &folder;
    const SaFolder &backup;
    std::map<std::pair<int, int>, std::unique_ptr<DataFiles>> opened;
};

} // namespace

ComparedFiles comparedSaFilesOf(const SaFolder &folder, const QString &backupFolder) {
    const QString backup = saAudioFolderOf(backupFolder).value_or(backupFolder);
    ComparedFiles files;
    // The order of the stamps matters, since ComparedFiles compares them position by position.
    for (const QString &path : {folder.lookupPath, folder.pakNamesPath, folder.slotsPath})
        files.stamps.push_back(fileStamp(path));
    for (const QString &name : {u"BankLkup.dat"_s, u"PakFiles.dat"_s, u"BankSlot.dat"_s})
        files.stamps.push_back(fileStamp(saConfigFile(backup, name)));
    for (const SaPak &pak : folder.paks) {
        files.stamps.push_back(fileStamp(pak.path));
        files.stamps.push_back(fileStamp(saPakPath(backup, pak.name)));
    }
    return files;
}

ResultOf<std::vector<SaBankDifferences>> compareSaBanks(const SaFolder &folder,
                                                        const SaFolder &backup,
                                                        const std::vector<int> &banks,
                                                        const Progress *progress) {
    PakPairs paks(folder, backup);
    std::vector<SaBankDifferences> found;
    found.reserve(banks.size());
    for (const int number : banks) {
        if (progress && progress->cancelled())
            return cancelled();
        const SaBank &bank = folder.banks[number];
        SaBankDifferences &differences = found.emplace_back(SaBankDifferences{number, {}});
        // A number past the end of the backup's list leaves old null, and the bank's sounds are
        // then all marked missing: with 10 backup banks, number 10 is the first such.
        const SaBank *old = number < int(backup.banks.size()) ? &backup.banks[number] : nullptr;
        DataFiles *data = old ? paks.of(bank.place.pak, old->place.pak) : nullptr;
        if (old && !data)
            return Failure{FailureKind::Failed, fileErrorMessage()};
        for (int index = 0; index < int(bank.sounds.size()); ++index) {
            SoundDifference difference;
            difference.index = index;
            // Past this branch old and data are both set, which the calls below rely on.
            if (!old || index >= int(old->sounds.size())) {
                difference.missingFromBackup = true;
                differences.sounds.push_back(difference);
                continue;
            }
            const SaSound &ours = bank.sounds[index];
            const SaSound &theirs = old->sounds[index];
            difference.data = data->differ({bank.soundStart(index), ours.size},
                                           {old->soundStart(index), theirs.size});
            difference.fields = fieldDifferences(theirs, ours);
            if (difference.data || !difference.fields.empty())
                differences.sounds.push_back(std::move(difference));
        }
    }
    return found;
}

} // namespace sondrel
