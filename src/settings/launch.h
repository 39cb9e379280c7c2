#pragma once

#include <QString>

namespace sondrel {

class Prompter;
class SettingsStore;

// Starts GTA (1) or GTA2 (2) from its program file in Options, in the game's own folder, which
// stays this program's current folder. A Windows program that cannot run here runs through wine
// when wine is installed. Failures are told through the prompter.
void runGame(int game, const SettingsStore &settings, Prompter &prompter);

// Shows ReadMe.txt from the program's folder in the desktop's text viewer.
void showReadMe(const QString &programFolder, Prompter &prompter);

} // namespace sondrel
