#pragma once

#include "store/bank_change.h"
#include "ui/file_chooser.h"

#include <QString>

#include <functional>

class QWidget;

namespace sondrel {

class BankWorkRunner;
class ListFilter;
class Playback;
class SoundListView;
class WindowPrompter;
struct AppState;

// The commands over the whole bank: Export All, Import Folder, Remove Mod and Check.
class BatchCommands {
public:
    struct Parts {
        AppState &state;
        WindowPrompter &prompter;
        FileChooser &chooser;
        BankWorkRunner &work;
        Playback &playback;
        SoundListView &list;
        ListFilter &filter;
        QWidget *window;
        // Where the descriptions of Import Folder's manifests are looked for.
        const QString &programFolder;
        const QString &descriptionFolder;
    };

    // soundsChanged refreshes the rows and panels a change touched.
    BatchCommands(Parts parts, std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged);

    void exportAllSounds();
    void importFolderSounds();
    void removeModSounds();
    void checkBank();

    // Also the San Andreas folder's Export All and Import Folder.
    ChooserMemory exportAllChooser;
    ChooserMemory importFolderChooser;

private:
    Parts parts;
    std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged;
    // Export All's tick for the sounds that differ from the backup, kept while the window is open.
    bool exportChangedOnly = false;
};

} // namespace sondrel
