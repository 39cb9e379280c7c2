// A key press in the list's filter field on a bank of 32,767 sounds: the rows filtered again, the
// selection kept on the sounds still shown, and the list laid out and painted.
#include "support/bank_fixture.h"
#include "support/scripted_prompter.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeView>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The largest GTA2 bank, a third of its sounds named with words and accents as users name them.
QString writeLargestBank(const BankFolder &dir) {
    std::vector<TestRecord> records;
    QByteArray names;
    int32_t offset = 0;
    for (int i = 0; i < MaxSounds; ++i) {
        const int32_t length = 1000 + i % 5000;
        records.push_back({offset, length, i % 3 ? 22050 : 11025, 1000, 100, -1});
        offset += length;
        names += i % 3 ? "Sound " + QByteArray::number(i + 1) + "\r\n"
                       : "Café door slam " + QByteArray::number(i) + "\r\n";
    }
    dir.write(u"bil.sdf"_s, names);
    return dir.writeBank(u"bil.sdt"_s, records);
}

// The main window with the bank open, shown, with every row selected or none.
struct FilteredWindow {
    explicit FilteredWindow(bool allSelected) {
        window.openBankFile(path);
        window.resize(1200, 800);
        window.show();
        field = window.findChild<QLineEdit *>(u"txtFilter"_s);
        list = window.findChild<QTreeView *>(u"lvwSounds"_s);
        if (allSelected)
            list->selectAll();
        QApplication::processEvents();
    }
    // One key press: the text as it stands after it, then the list painted.
    void press(const QString &text) {
        field->setText(text);
        list->viewport()->repaint();
    }

    BankFolder dir;
    QString path = writeLargestBank(dir);
    RecordingPrompter prompter;
    ScriptedChooser chooser;
    MainWindow window{prompter, chooser, dir.folder()};
    QLineEdit *field = nullptr;
    QTreeView *list = nullptr;
};

// Typing a word and deleting it again, a key at a time; each iteration is one key press.
void KeyPressInFilter(benchmark::State &state, bool allSelected, const QString &word) {
    FilteredWindow shown(allSelected);
    int typed = 0;
    int direction = 1;
    for ([[maybe_unused]] auto _ : state) {
        typed += direction;
        if (typed == word.size() || typed == 0)
            direction = -direction;
        shown.press(word.left(typed));
    }
}

BENCHMARK_CAPTURE(KeyPressInFilter, word_none_selected, false, u"cafe door"_s)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeyPressInFilter, word_all_selected, true, u"cafe door"_s)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeyPressInFilter, number_all_selected, true, u"22050"_s)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace sondrel
