/*
 * Turns two static tables into the window's menu bar and toolbar. buildMenus walks MenuTree, makes
 * an action for each entry and stores the commands through pointers to members in the Commands it
 * returns. buildToolbar needs that filled result, because it puts the same actions on buttons;
 * enabling or ticking a command therefore shows in both places. The picture's key stays on the
 * action as a property, so paintToolbarIcons can draw the icons again for another palette without
 * going back to the table.
 */
#include "ui/menu_tree.h"

#include "ui/toolbar_icons.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// buildToolbar writes this property and paintToolbarIcons reads it. A dynamic property read under
// another spelling gives an empty value and no error, and the button would simply have no picture.
constexpr const char *ImageKeyProperty = "toolbarImage";

// Bits to be combined: Checkable | Checked is 3, an item that starts ticked. Checked needs
// Checkable beside it, since an action that cannot be checked does not report a tick.
enum Flags { Plain = 0, Checkable = 1, Checked = 2 };

// One row of a menu. buildMenus looks at caption to choose between an item and a separator, and at
// action to decide whether there is a command to store, so a separator leaves both null. The name
// is used in either case.
struct MenuEntry {
    QAction *Commands::*action; // nullptr for a separator
    const char *name;
    const char *caption;
    // May hold several shortcuts separated by a semicolon, or be null for none. The first is the
    // primary one, which the toolbar's tooltip shows.
    const char *shortcut;
    int flags;
};

// The entries list does not own its rows. It stays valid here because MenuTree is a constant at
// namespace scope and the rows live as long as it does; a list copied out of a temporary Menu
// would point at rows already gone.
struct Menu {
    QMenu *Commands::*menu;
    const char *name;
    const char *caption;
    std::initializer_list<MenuEntry> entries;
};

// The member and its objectName are spelt once, so they cannot drift apart.
#define COMMAND(member) &Commands::member, #member
// Fills all five fields of a MenuEntry, while COMMAND fills the first two and leaves caption,
// shortcut and flags to the row.
#define SEPARATOR(name) nullptr, name, nullptr, nullptr, Plain

// Rows appear on screen in this order. Within a menu the letters after & all differ, as in E&xit
// beside &Export All, and a new item needs a free one. Shortcuts must differ across the whole
// table, because Qt treats two enabled actions with the same keys as ambiguous and triggers
// neither.
const Menu MenuTree[] = {
    {COMMAND(mnuFile),
     "&File",
     {{COMMAND(mnuFileOpen), "&Open...", "Ctrl+O", Plain},
      // Ctrl+C as ever, and Ctrl+W as in other programs.
      {COMMAND(mnuFileClose), "&Close", "Ctrl+C; Ctrl+W", Plain},
      {SEPARATOR("mnuFileSeparatorBatch")},
      {COMMAND(mnuFileExportAll), "&Export All...", nullptr, Plain},
      {COMMAND(mnuFileImportFolder), "Import &Folder...", nullptr, Plain},
      {COMMAND(mnuFileRemoveMod), "&Remove Mod...", nullptr, Plain},
      {COMMAND(mnuFileCheck), "Chec&k Bank...", nullptr, Plain},
      {COMMAND(mnuFileCompact), "Com&pact Pak...", nullptr, Plain},
      {SEPARATOR("mnuFileSeparator1")},
      {COMMAND(mnuFileBackup), "GTA &Backup Wizard...", nullptr, Plain},
      {COMMAND(mnuFileBackup2), "GTA2 B&ackup Wizard...", nullptr, Plain},
      {COMMAND(mnuFileBackup3), "GTA&3 Backup Wizard...", nullptr, Plain},
      {COMMAND(mnuFileBackupSA), "&San Andreas Backup Wizard...", nullptr, Plain},
      {SEPARATOR("mnuFileSeparator2")},
      {COMMAND(mnuFileExit), "E&xit", nullptr, Plain}}},
    {COMMAND(mnuEdit),
     "&Edit",
     {{COMMAND(mnuEditRunGTA), "&Run GTA", nullptr, Plain},
      {COMMAND(mnuEditRunGTA2), "R&un GTA2", nullptr, Plain},
      {SEPARATOR("mnuEditSeparator1")},
      {COMMAND(mnuEditUndo), "U&ndo", "Ctrl+Z", Plain},
      {COMMAND(mnuEditRedo), "Re&do", "Ctrl+Shift+Z; Ctrl+Y", Plain},
      {COMMAND(mnuEditHistory), "&History...", nullptr, Plain},
      {SEPARATOR("mnuEditSeparatorHistory")},
      {COMMAND(mnuEditSelectAll), "Select &All", "Ctrl+A", Plain},
      {COMMAND(mnuEditInvert), "&Invert Selection", nullptr, Plain},
      {COMMAND(mnuEditSelectChanged), "Select &Changed", nullptr, Plain},
      {SEPARATOR("mnuEditSeparator2")},
      {COMMAND(mnuEditToolbar), "&Toolbar", nullptr, Checkable | Checked},
      {COMMAND(mnuEditOptions), "&Options...", nullptr, Plain}}},
    {COMMAND(mnuSound),
     "&Sound",
     {{COMMAND(mnuSoundOpen), "&Open", nullptr, Plain},
      {COMMAND(mnuSoundPlay), "&Play", "Space", Plain},
      {COMMAND(mnuSoundPlayLoop), "Play &Loop", "Shift+Space", Plain},
      {COMMAND(mnuSoundPlayOriginal), "Play Ori&ginal", "Ctrl+Space", Plain},
      {COMMAND(mnuSoundDescribe), "&Describe...", "F2", Plain},
      {SEPARATOR("mnuSoundSeparator3")},
      {COMMAND(mnuSoundClear), "&Clear", nullptr, Plain},
      {COMMAND(mnuSoundPitch), "Pi&tch...", nullptr, Plain},
      {COMMAND(mnuSoundVariation), "Pitch &Variation Range...", nullptr, Plain},
      {COMMAND(mnuSoundLoopPos), "Loop Start/End Poi&nts...", nullptr, Plain},
      {COMMAND(mnuSoundHeadroom), "&Headroom...", nullptr, Plain},
      {SEPARATOR("mnuSoundSeparator2")},
      {COMMAND(mnuSoundImport), "&Import...", nullptr, Plain},
      {COMMAND(mnuSoundExport), "&Export...", nullptr, Plain},
      {SEPARATOR("mnuSoundSeparator1")},
      {COMMAND(mnuSoundRestore), "&Restore", nullptr, Plain},
      {COMMAND(mnuSoundRestoreAll), "Restore &All", nullptr, Plain}}},
    {COMMAND(mnuPlay),
     "&Play",
     {{COMMAND(mnuPlayAutoPlay), "&Auto Play", nullptr, Checkable | Checked},
      {COMMAND(mnuPlayRandom), "&Random Pitch Variation", nullptr, Checkable | Checked},
      {SEPARATOR("mnuPlaySeparator1")},
      {COMMAND(mnuPlaySynchronous), "&Synchronous", nullptr, Checkable},
      {COMMAND(mnuPlayCutOff), "&Cut Off", nullptr, Checkable | Checked},
      {SEPARATOR("mnuPlaySeparator3")},
      {COMMAND(mnuPlayWaveform), "Show &Waveform", nullptr, Checkable | Checked},
      {SEPARATOR("mnuPlaySeparator2")},
      {COMMAND(mnuPlayStop), "S&top Playing", "Esc", Plain}}},
    {COMMAND(mnuHelp),
     "&Help",
     {{COMMAND(mnuHelpReadme), "&View ReadMe.txt", nullptr, Plain},
      {SEPARATOR("mnuHelpSeparator1")},
      {COMMAND(mnuHelpAbout), "&About...", nullptr, Plain}}},
};

#undef COMMAND
#undef SEPARATOR

// One button of the toolbar. A null key marks a separator, and the other fields of that row are
// then not read. The key names the button and can differ from the picture's key, as playloop does
// with its picture loop.
struct ToolbarButton {
    const char *key; // nullptr for a separator
    QAction *Commands::*command;
    const char *description;
    const char *tooltip;
    const char *image; // the picture's key in the toolbar's icon set
};

// A command should have one row at most: buildToolbar stores the key, tooltip and picture on the
// shared action, so a second row would overwrite the first one's.
const ToolbarButton Toolbar[] = {
    {"open", &Commands::mnuFileOpen, "Open File", "Open GTA Sound File", "open"},
    {"rungta", &Commands::mnuEditRunGTA, "Run GTA", "Run GTA", "rungta"},
    {"rungta2", &Commands::mnuEditRunGTA2, "Run GTA2", "Run GTA2", "rungta2"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"edit", &Commands::mnuSoundOpen, "Open Sound", "Open Sound", "edit"},
    {"play", &Commands::mnuSoundPlay, "Play", "Play Sound", "play"},
    {"playloop", &Commands::mnuSoundPlayLoop, "Play Loop", "Play Loop", "loop"},
    {"playoriginal", &Commands::mnuSoundPlayOriginal, "Play Original",
     "Play Original - the sound as the backup has it", "playoriginal"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"clear", &Commands::mnuSoundClear, "Clear", "Clear Sound", "clear"},
    {"pitch", &Commands::mnuSoundPitch, "Pitch", "Change Pitch", "pitch"},
    {"variation", &Commands::mnuSoundVariation, "Pitch Variation",
     "Change Pitch Variation Range - GTA2 only", "variation"},
    {"looppos", &Commands::mnuSoundLoopPos, "Loop Start/End Points",
     "Change Loop Start/End Points - GTA2, GTA3 and San Andreas", "looppos"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"import", &Commands::mnuSoundImport, "Import", "Import Sound", "import"},
    {"export", &Commands::mnuSoundExport, "Export", "Export Sound", "export"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"restore", &Commands::mnuSoundRestore, "Restore", "Restore Sound", "restore"},
    {"restoreall", &Commands::mnuSoundRestoreAll, "Restore All", "Restore All Sounds",
     "restoreall"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"autoplay", &Commands::mnuPlayAutoPlay, "Auto Play", "Auto Play - Play sounds when selected",
     "autoplay"},
    {"random", &Commands::mnuPlayRandom, "Random Variation", "Random Pitch Variation - GTA2 only",
     "random"},
    {"synchronous", &Commands::mnuPlaySynchronous, "Synchronous",
     "Synchronous - Pause while playing sounds", "synchronous"},
    {"cutoff", &Commands::mnuPlayCutOff, "Cut Off",
     "Cut Off - Don't wait for current sound to finish", "cutoff"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"stop", &Commands::mnuPlayStop, "Stop Playing", "Stop Playing", "stop"},
};

} // namespace

// The actions and menus belong to the window's menu bar. The returned Commands holds plain
// pointers to them, valid only while that menu bar exists.
Commands buildMenus(QMainWindow &window) {
    Commands commands;
    for (const Menu &menuSpec : MenuTree) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(menuSpec.caption));
        menu->setObjectName(QString::fromLatin1(menuSpec.name));
        // The dot binds more tightly than the pointer to member operator, so menuSpec.menu is read
        // first and then selects the member of commands to fill.
        commands.*menuSpec.menu = menu;
        for (const MenuEntry &entry : menuSpec.entries) {
            QAction *action = entry.caption ? menu->addAction(QString::fromLatin1(entry.caption))
                                            : menu->addSeparator();
            // Set before the separators are skipped, so they get their object names too.
            action->setObjectName(QString::fromLatin1(entry.name));
            if (!entry.action)
                continue;
            // The list is split at the semicolons: "Ctrl+Shift+Z; Ctrl+Y" gives two key sequences,
            // and shortcut() later returns the first.
            if (entry.shortcut)
                action->setShortcuts(
                    QKeySequence::listFromString(QString::fromLatin1(entry.shortcut)));
            action->setCheckable(entry.flags & Checkable);
            // A menu item with a picture shows the picture in place of its tick in most styles.
            action->setIconVisibleInMenu(!(entry.flags & Checkable));
            // Comes after setCheckable, without which the tick would not count. The commands have
            // not been handed out yet, so no slot of the window hears of these first ticks; it has
            // to read isChecked for the starting state.
            action->setChecked(entry.flags & Checked);
            commands.*entry.action = action;
        }
    }
    return commands;
}

// Dresses the actions made by buildMenus for the toolbar and adds them in table order. The toolbar
// is a child of the window, which deletes it.
QToolBar *buildToolbar(QMainWindow &window, const Commands &commands) {
    auto *toolbar = new QToolBar(&window);
    toolbar->setObjectName(u"tlbToolbar"_s);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The main window's context menu offers this action for showing and hiding the toolbar; hiding
    // the action takes it out of there.
    toolbar->toggleViewAction()->setVisible(false);
    for (const ToolbarButton &button : Toolbar) {
        if (!button.key) {
            toolbar->addSeparator();
            continue;
        }
        QAction *action = commands.*button.command;
        const QString key = QString::fromLatin1(button.key);
        action->setProperty("toolbarKey", key);
        // Icon text is kept apart from the action's text, so the menu item keeps its own caption.
        action->setIconText(QString::fromLatin1(button.description));
        QString tooltip = QString::fromLatin1(button.tooltip);
        // A command with a shortcut gets it in brackets, such as "Play Sound (Space)"; one without
        // keeps the plain text. It is read once here, so shortcuts have to be set beforehand and a
        // later change would not reach the tooltip.
        if (!action->shortcut().isEmpty())
            tooltip += u" ("_s + action->shortcut().toString(QKeySequence::NativeText) + u')';
        action->setToolTip(tooltip);
        action->setProperty(ImageKeyProperty, QString::fromLatin1(button.image));
        toolbar->addAction(action);
        // The button is created by addAction, so it can be looked up and named only after that
        // call.
        toolbar->widgetForAction(action)->setObjectName(key);
    }
    // Has to follow the loop, since it goes through the actions already on the toolbar.
    paintToolbarIcons(*toolbar, window.palette());
    window.addToolBar(Qt::TopToolBarArea, toolbar);
    return toolbar;
}

// The icon is set on the shared action, so it also reaches menu items that show icons.
void paintToolbarIcons(QToolBar &toolbar, const QPalette &palette) {
    for (QAction *action : toolbar.actions()) {
        // Separators are among the toolbar's actions too. They lack the property, which reads as
        // an empty string, and are passed over.
        const QString image = action->property(ImageKeyProperty).toString();
        if (!image.isEmpty())
            action->setIcon(toolbarIcon(image, palette));
    }
}

} // namespace sondrel
