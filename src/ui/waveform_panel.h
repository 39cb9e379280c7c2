#pragma once

#include <QObject>

#include <functional>

class QSplitter;
class QStatusBar;

namespace sondrel {

class BankSession;
class Playback;
class SettingsStore;
class SoundListModel;
class SoundListView;
class SoundPlayer;
class WaveformView;
struct Commands;
struct LoopChange;

// The waveform panel under the list, in a splitter with it: follows the selection, the bank's
// changes and the player, and hands loop markers dragged on it to writeLoop.
class WaveformPanel : public QObject {
    Q_OBJECT

public:
    struct Parts {
        const Commands &actions;
        SoundListView &list;
        SoundListModel &model;
        BankSession &session;
        const SoundPlayer &player;
        Playback &playback;
        QStatusBar &status;
    };

    // The splitter takes the list; the window makes it its central widget.
    WaveformPanel(QWidget *window, Parts parts,
                  std::function<void(int index, const LoopChange &change)> writeLoop);

    QSplitter *splitter() const { return listAndWaveform; }
    WaveformView &view() const { return *waveform; }

    // The one selected sound's waveform, or the panel's text for none or several.
    void showSelected();
    void load(const SettingsStore &settings);
    void save(SettingsStore &settings) const;

private:
    void connectParts(std::function<void(int, const LoopChange &)> writeLoop);

    Parts parts;
    QSplitter *listAndWaveform = nullptr;
    WaveformView *waveform = nullptr;
};

} // namespace sondrel
