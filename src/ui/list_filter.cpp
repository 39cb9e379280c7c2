/*
 * Turns the text of the field above the list into the rows the list shows. Each edit makes a new
 * filter and runs apply(), which picks from all the model's rows rather than those now shown, so
 * shortening the text brings rows back. Every apply() ends by sending applied(), even when the
 * rows stay as they were. An event filter on the field takes the keys that clear it or lead back
 * to the list.
 */
#include "ui/list_filter.h"

#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace sondrel {

ListFilter::ListFilter(QWidget &window, SoundListView &list, SoundListModel &model,
                       const SoundBank &bank, std::function<bool(int)> isChanged)
    : QObject(&window), edit(new QLineEdit(&window)), list(list), model(model), bank(bank),
      isChanged(std::move(isChanged)) {
    edit->setObjectName(u"txtFilter"_s);
    edit->setPlaceholderText(u"Filter: words of the description, a number, rate or size, "
                             "\"changed\" (Ctrl+F)"_s);
    edit->setClearButtonEnabled(true);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        filter = SoundFilter(text, displayLocale());
        apply();
    });
    auto *find = new QShortcut(QKeySequence::Find, &window);
    connect(find, &QShortcut::activated, this, [this] {
        // Not while the window shows a San Andreas folder in place of the list.
        if (!edit->isVisible())
            return;
        edit->setFocus(Qt::ShortcutFocusReason);
        edit->selectAll();
    });
}

void ListFilter::apply() {
    if (filter.isEmpty() && !model.isFiltered()) {
        emit applied();
        return;
    }
    list.showRows(filteredRows(bank, model.allRows(), filter, folded, isChanged),
                  !filter.isEmpty());
    emit applied();
}

void ListFilter::reveal(int sound) {
    const std::vector<int> &rows = model.rows();
    if (std::find(rows.begin(), rows.end(), sound) == rows.end())
        edit->clear();
}

bool ListFilter::eventFilter(QObject *watched, QEvent *event) {
    if (watched != edit ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keypad Enter carries KeypadModifier, so that one is let through.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Esc clears the text first; with nothing to clear it stops playing as anywhere else.
    if (key->key() == Qt::Key_Escape && !edit->text().isEmpty()) {
        // Accepting the ShortcutOverride makes Qt deliver Esc as a key press instead of a
        // shortcut; the text is cleared on that press.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            edit->clear();
        return true;
    }
    if (event->type() == QEvent::KeyPress &&
        (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return ||
         key->key() == Qt::Key_Enter)) {
        list.setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

} // namespace sondrel
