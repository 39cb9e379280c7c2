#pragma once

#include "bank/sound_bank.h"
#include "bank/user_descriptions.h"
#include "common/progress.h"
#include "common/result.h"
#include "edit/loop_rules.h"
#include "edit/replace_sound.h"
#include "edit/sound_manifest.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace sondrel {

// What one manifest row changes in its sound.
struct FolderChange {
    int index = 0;
    int line = 0;
    // The row's WAV file; its samples when they differ from the sound's.
    QString wavPath;
    bool replacesSamples = false;
    qint64 dataOffset = 0;
    qint64 dataLength = 0;
    // New field values; nothing where the field stays.
    std::optional<int32_t> sampleRate;
    std::optional<int32_t> variationRange;
    std::optional<int32_t> loopStart;
    std::optional<int32_t> loopEnd;
    // The WAV file's own loop where the manifest leaves the points as they are: offered, and
    // taken as the new points when the user agrees.
    std::optional<LoopChange> fileLoop;
    // A new description, stored among the user's names.
    std::optional<QString> description;

    bool changesBank() const {
        return replacesSamples || sampleRate || variationRange || loopStart || fileLoop;
    }
};

struct FolderPlan {
    std::vector<FolderChange> changes;
    int replaced = 0;          // sounds whose samples change
    int ratesChanged = 0;      // of the others, those whose sample rate changes
    int variationsChanged = 0; // then those whose variation range changes
    int loopsChanged = 0;      // then those whose loop points change
    int renamed = 0;           // then those only renamed
    int unchanged = 0;         // rows that change nothing
    // The sounds whose rows and files the bank holds already (renamed ones too), in file order.
    std::vector<int> asInBank;
};

// Reads the folder's manifest and checks every row and its WAV file against the bank with the
// import's rules, without changing anything. Every refusal is listed in the failure's message.
ResultOf<FolderPlan> planFolderImport(const SoundBank &bank, const QString &folder,
                                      Progress &progress);

// Checks the folder as planFolderImport does, and when anything is to change asks once, then
// about each file's own loop, and applies every change (the loops taken among them) in one
// rewrite. Refusals and failures are shown through the prompter; a cancel or a failure changes
// nothing.
// New descriptions are stored in the user's description file of names once the bank has changed.
// It reports through the session's progress.
ResultOf<FolderPlan> importFolder(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                  const QString &folder, const DescriptionFiles &names);

// Why a folder without a manifest cannot be imported.
QString manifestMissing(const QString &folder);
// The message of a refused folder: every problem found, a line each.
QString refusalsText(const std::vector<Refusal> &refusals);

// True when count bytes at the two positions are the same. Compared a piece at a time, so memory
// stays that of two pieces whatever the sounds' lengths.
bool sameBytes(QIODevice &a, qint64 aStart, QIODevice &b, qint64 bStart, qint64 count);

// "12 sounds replaced, 3 loop points changed, 305 unchanged"
QString folderImportSummary(const FolderPlan &plan);

} // namespace sondrel
