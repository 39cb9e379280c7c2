#pragma once

#include "bank/game_rules.h"
#include "store/history.h"

#include <QString>

// Every key of the settings store with the default its readers pass.
namespace sondrel::settings {

struct Key {
    QString section;
    QString name;
    QString defaultValue;
};

inline const QString OptionsSection = QStringLiteral("Options");
inline const QString PlaySection = QStringLiteral("Play");
inline const QString DirectoriesSection = QStringLiteral("Directories");
inline const QString WindowSection = QStringLiteral("Window");
inline const QString HistorySection = QStringLiteral("History");

inline const Key RunWizard{OptionsSection, QStringLiteral("RunWizard"), QStringLiteral("1")};
inline const Key RunWizard2{OptionsSection, QStringLiteral("RunWizard2"), QStringLiteral("1")};
inline const Key RunWizard3{OptionsSection, QStringLiteral("RunWizard3"), QStringLiteral("1")};
inline const Key BackupDir{OptionsSection, QStringLiteral("BackupDir"), {}};
inline const Key BackupDir2{OptionsSection, QStringLiteral("BackupDir2"), {}};
inline const Key BackupDir3{OptionsSection, QStringLiteral("BackupDir3"), {}};
// San Andreas's backup folder, laid out as its audio folder.
inline const Key BackupDirSA{OptionsSection, QStringLiteral("BackupDirSA"), {}};
inline const Key GTAProgFile{OptionsSection, QStringLiteral("GTAProgFile"), {}};
inline const Key GTAProgFile2{OptionsSection, QStringLiteral("GTAProgFile2"), {}};
inline const Key Editor{OptionsSection, QStringLiteral("Editor"), QStringLiteral("0")};
inline const Key EditorProgram{OptionsSection, QStringLiteral("EditorProgram"), {}};
inline const Key DoubleClick{OptionsSection, QStringLiteral("DoubleClick"), QStringLiteral("1")};
inline const Key Toolbar{OptionsSection, QStringLiteral("Toolbar"), QStringLiteral("1")};
// Off by default, so an exported WAV stays exactly the bytes it always was.
inline const Key WriteLoopPoints{OptionsSection, QStringLiteral("WriteLoopPoints"),
                                 QStringLiteral("0")};

// In bytes; the store reads it through HistoryLimitKey whenever a change is recorded.
inline const Key HistorySizeLimit{HistorySection, QStringLiteral("SizeLimit"),
                                  QString::number(DefaultHistoryLimit)};

inline const Key AutoPlay{PlaySection, QStringLiteral("AutoPlay"), QStringLiteral("1")};
inline const Key Synchronous{PlaySection, QStringLiteral("Synchronous"), QStringLiteral("0")};
inline const Key Random{PlaySection, QStringLiteral("Random"), QStringLiteral("1")};
inline const Key CutOff{PlaySection, QStringLiteral("CutOff"), QStringLiteral("1")};
inline const Key Waveform{PlaySection, QStringLiteral("Waveform"), QStringLiteral("1")};

inline const Key OpenFolder{DirectoriesSection, QStringLiteral("Open"), {}};
inline const Key ImportFolder{DirectoriesSection, QStringLiteral("Import"), {}};
inline const Key ExportFolder{DirectoriesSection, QStringLiteral("Export"), {}};

// The main window's placement, in twips; empty: not applied.
inline const Key WindowLeft{WindowSection, QStringLiteral("Left"), {}};
inline const Key WindowTop{WindowSection, QStringLiteral("Top"), {}};
inline const Key WindowWidth{WindowSection, QStringLiteral("Width"), {}};
inline const Key WindowHeight{WindowSection, QStringLiteral("Height"), {}};
// The sound list's columns as the user left them (see column_layout.h); empty: fitted, in order.
inline const Key ColumnWidths{WindowSection, QStringLiteral("ColumnWidths"), {}};
inline const Key ColumnOrder{WindowSection, QStringLiteral("ColumnOrder"), {}};
// The waveform panel's height under the list, in twips; empty: the panel's own.
inline const Key WaveformHeight{WindowSection, QStringLiteral("WaveformHeight"), {}};

// The game's backup folder: BackupDir, BackupDir2 or BackupDir3 (also for no game).
const Key &backupDirOf(GameKind game);
// The game's first-start flag: RunWizard, RunWizard2 or RunWizard3.
const Key &runWizardOf(GameKind game);

} // namespace sondrel::settings
