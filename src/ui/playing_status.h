#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QAction;
class QStatusBar;

namespace sondrel {

class SoundPlayer;

// Shows what plays: the status bar names the sound, and the Stop command shows pressed, until the
// player falls silent however it was stopped.
class PlayingStatus : public QObject {
    Q_OBJECT

public:
    PlayingStatus(const SoundPlayer &player, QStatusBar &bar, QAction &stop);

    void started(const QString &name, bool looping);
    // The backup's version of the sound plays.
    void startedOriginal(const QString &name);

private:
    void show(const QString &text);
    void watch();

    const SoundPlayer &player;
    QStatusBar &bar;
    QAction &stop;
    QString shown;
    QTimer poll;
};

} // namespace sondrel
