#include "ui/playing_status.h"

#include "audio/sound_player.h"

#include <QAction>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace sondrel {

PlayingStatus::PlayingStatus(const SoundPlayer &player, QStatusBar &bar, QAction &stop)
    : QObject(&bar), player(player), bar(bar), stop(stop) {
    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, this, &PlayingStatus::watch);
}

void PlayingStatus::started(const QString &name, bool looping) {
    show(looping ? u"Looping '"_s + name + u"' \u2014 Esc stops"_s
                 : u"Playing '"_s + name + u"'"_s);
}

void PlayingStatus::startedOriginal(const QString &name) {
    show(u"Playing the original of '"_s + name + u"'"_s);
}

void PlayingStatus::show(const QString &text) {
    shown = text;
    bar.showMessage(shown);
    // Pressed only while something plays; the rest of the time Stop is a plain command.
    stop.setCheckable(true);
    stop.setChecked(true);
    poll.start();
}

void PlayingStatus::watch() {
    if (player.isPlaying())
        return;
    poll.stop();
    // Another note may have taken the bar's place meanwhile.
    if (bar.currentMessage() == shown)
        bar.clearMessage();
    stop.setChecked(false);
    stop.setCheckable(false);
}

} // namespace sondrel
