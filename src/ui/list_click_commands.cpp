/*
 * Turns the double-click setting into a menu action, which a double click triggers and the pop-up
 * menu shows as its default. The setting is read at each use and not kept in the class, so both
 * follow a change without being told. With no sound selected the pop-up is mnuPlay, which gets no
 * default here.
 */
#include "ui/list_click_commands.h"

#include "settings/options_values.h"
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "ui/sound_list_view.h"

#include <QAction>
#include <QMenu>

namespace sondrel {

namespace {

// What a double click does, and which pop-up item is the default.
DoubleClickChoice doubleClickSetting() {
    // Text that is not a number reads as the default; numbers out of range do nothing.
    const int value = SettingsStore().getNumber(settings::DoubleClick);
    // The cast relies on the choices being numbered 0 to 3, so a new choice needs a higher bound;
    // -1 or 4 becomes Nothing.
    return value >= 0 && value <= 3 ? static_cast<DoubleClickChoice>(value)
                                    : DoubleClickChoice::Nothing;
}

QAction *doubleClickCommand(const Commands &commands, DoubleClickChoice action) {
    switch (action) {
    case DoubleClickChoice::OpenSound:
        return commands.mnuSoundOpen;
    case DoubleClickChoice::PlaySound:
        return commands.mnuSoundPlay;
    case DoubleClickChoice::PlayLoop:
        return commands.mnuSoundPlayLoop;
    case DoubleClickChoice::Nothing:
        break;
    }
    return nullptr;
}

} // namespace

ListClickCommands::ListClickCommands(const Commands &actions, const SoundListView &list)
    : actions(actions), list(list) {}

void ListClickCommands::doubleClick() const {
    QAction *command = doubleClickCommand(actions, doubleClickSetting());
    // The command is null for Nothing.
    if (command && command->isEnabled())
        command->trigger();
}

void ListClickCommands::popup(const QPoint &globalPosition) const {
    if (list.selectedCount() == 0) {
        actions.mnuPlay->exec(globalPosition);
        return;
    }
    QMenu *sound = actions.mnuSound;
    sound->setDefaultAction(doubleClickCommand(actions, doubleClickSetting()));
    sound->exec(globalPosition);
    // exec returns once the menu has closed. The menu is shared through actions, so the default is
    // removed to keep it out of other uses.
    sound->setDefaultAction(nullptr);
}

} // namespace sondrel
