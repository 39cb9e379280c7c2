// The window showing a bank of 32,767 sounds, from its start to the list painted, against a
// minimal Qt list of the same rows: the index read whole, a model that formats the cells it is
// asked for, and a tree view of them.
#include "support/bank_fixture.h"
#include "support/scripted_prompter.h"
#include "ui/main_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTreeView>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The largest GTA2 bank, within the game's limits, its sounds named by the default "Sound N".
QString writeLargestBank(const BankFolder &dir) {
    std::vector<TestRecord> records;
    int32_t offset = 0;
    for (int i = 0; i < MaxSounds; ++i) {
        const int32_t length = 2 * (500 + i % 2500);
        records.push_back({offset, length, i % 3 ? 22050 : 11025, 1000, 100, -1});
        offset += length;
    }
    return dir.writeBank(u"bil.sdt"_s, records);
}

const BankFolder &bankFolder() {
    static const BankFolder dir;
    return dir;
}

const QString &bankPath() {
    static const QString path = writeLargestBank(bankFolder());
    return path;
}

// The same columns as the window's, each cell formatted when the view asks for it.
class MinimalModel : public QAbstractTableModel {
public:
    explicit MinimalModel(QByteArray records) : records(std::move(records)) {}
    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(records.size() / RecordSize);
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : 9;
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        const char *record = records.constData() + qsizetype(index.row()) * RecordSize;
        const auto field = [&](int at) { return qFromLittleEndian<int32_t>(record + at); };
        switch (index.column()) {
        case 0:
            return u"Sound "_s + QString::number(index.row() + 1);
        case 1:
            return locale.toString(field(4)) + u" bytes"_s;
        case 2:
            return locale.toString(field(8)) + u" Hz"_s;
        case 3:
            return u"\u00B1 "_s + locale.toString(field(12)) + u" Hz"_s;
        case 4:
            return locale.toString(field(16)) + u" bytes"_s;
        case 5:
            return field(20) == -1 ? u"end of sound"_s : locale.toString(field(20)) + u" bytes"_s;
        case 6:
            return u"16"_s;
        case 7:
            return u"mono"_s;
        default:
            return QString::number(index.row() + 1);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QStringList{u"Description"_s, u"Size"_s,       u"Sample Rate"_s,
                           u"Variation"_s,   u"Loop Start"_s, u"Loop End"_s,
                           u"Bits"_s,        u"Channels"_s,   u"Index"_s}
            .value(section);
    }

private:
    static constexpr int RecordSize = 24;
    QByteArray records;
    QLocale locale;
};

void MinimalQtListShowsLargestBank(benchmark::State &state) {
    const QString &path = bankPath();
    for ([[maybe_unused]] auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the bank does not open");
            return;
        }
        MinimalModel model(file.readAll());
        QTreeView view;
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.resize(1200, 800);
        view.show();
        QApplication::processEvents();
        view.viewport()->repaint();
    }
}
BENCHMARK(MinimalQtListShowsLargestBank)->Unit(benchmark::kMillisecond);

void showWindowWithBank(benchmark::State &state, const QString &path) {
    for ([[maybe_unused]] auto _ : state) {
        RecordingPrompter prompter;
        ScriptedChooser chooser;
        MainWindow window{prompter, chooser, bankFolder().folder()};
        window.resize(1200, 800);
        window.show();
        window.openBankFile(path);
        QApplication::processEvents();
        window.findChild<QTreeView *>(u"lvwSounds"_s)->viewport()->repaint();
    }
}

void WindowShowsLargestBank(benchmark::State &state) {
    showWindowWithBank(state, bankPath());
}
BENCHMARK(WindowShowsLargestBank)->Unit(benchmark::kMillisecond);

// The window's own start, menus, toolbar and all, apart from the rows it shows.
void WindowShowsOneSound(benchmark::State &state) {
    static const QString path = bankFolder().writeBank(u"wil.sdt"_s, {{0, 1000, 22050}});
    showWindowWithBank(state, path);
}
BENCHMARK(WindowShowsOneSound)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace sondrel
