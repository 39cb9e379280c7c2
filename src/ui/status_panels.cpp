/*
 * Fills three status bar labels from the open bank and the list's model, both held by reference,
 * so they must outlive the panels. A change of selection rewrites the first two labels together;
 * the third is refreshed separately, with the limit or the editor's notice. Nothing updates by
 * itself: the owner calls in after each change.
 */
#include "ui/status_panels.h"

#include "bank/game_limits.h"
#include "bank/record_fields.h"
#include "bank/status_texts.h"
#include "extedit/external_edit.h"
#include "ui/sound_list_model.h"
#include "ui/theme_colours.h"

#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace sondrel {

StatusPanels::StatusPanels(QStatusBar &bar, const SoundBank &bank, const SoundListModel &model)
    : bank(bank), model(model) {
    bar.setObjectName(u"staStatus"_s);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // The bar is the labels' parent and deletes them.
        panels[i] = new QLabel(&bar);
        panels[i]->setObjectName(u"staPanel"_s + QString::number(i + 1));
        panels[i]->setMinimumWidth(150);
    }
    // The stretch gives the first panel the spare width; permanent widgets sit at the right and
    // are not covered by temporary messages.
    bar.addWidget(panels[0], 1);
    bar.addPermanentWidget(panels[1]);
    bar.addPermanentWidget(panels[2]);
}

void StatusPanels::showSelection(const QModelIndexList &selected) {
    // The filter's text shows only while nothing is selected; any selection brings back the
    // selection text.
    if (selected.isEmpty() && model.isFiltered())
        panels[0]->setText(filteredPanelText(model.rowCount(), bank.count(), NumberFormat()));
    else
        panels[0]->setText(selectionPanelText(model.rowCount(), static_cast<int>(selected.size())));
    showTotalSize(selected);
}

void StatusPanels::showTotalSize(const QModelIndexList &selected) {
    qint64 total = 0;
    if (selected.isEmpty()) {
        total = QFileInfo(bank.rawPath).size();
    } else {
        // A view row is not a record number: sorting and filtering move rows, so the model
        // translates each one first.
        for (const QModelIndex &row : selected)
            total += readField(bank.records[model.soundIndexAt(row.row())], bank.kind,
                               RecordField::Length);
    }
    panels[1]->setText(totalSizeText(total, NumberFormat()));
}

void StatusPanels::showTexts(const std::array<QString, 3> &texts) {
    // showLimit may have left its warning colour and tooltip on this panel, and they would
    // otherwise stay with the new text.
    panels[2]->setPalette(QPalette());
    panels[2]->setToolTip({});
    for (std::size_t i = 0; i < panels.size(); ++i)
        panels[i]->setText(texts[i]);
}

void StatusPanels::showLimit(bool editorWatched) {
    // While an editor is watched the panel says how to stop it.
    QLabel &panel = *panels[2];
    // Each call starts from the theme's own look, so a warning from an earlier call goes when the
    // limits are kept again or an editor is watched.
    panel.setPalette(QPalette());
    panel.setToolTip({});
    if (editorWatched) {
        panel.setText(ExternalEdit::statusText());
        return;
    }
    // The size is read from disk on every call, so one reading serves both the text and the check.
    const qint64 rawSize = QFileInfo(bank.rawPath).size();
    panel.setText(limitStatusText(bank.kind, bank.sdtTitle, rawSize, NumberFormat()));
    const auto breaches = limitsBroken({bank.kind, bank.sdtTitle, bank.records, rawSize});
    if (breaches.empty())
        return;
    QStringList sentences;
    for (const LimitBreach &breach : breaches)
        sentences << breach.sentence();
    panel.setToolTip(sentences.join(u'\n'));
    // Taken after the reset above, so the warning colour is chosen against the theme's window
    // colour and not an earlier warning's palette.
    QPalette warning = panel.palette();
    warning.setColor(QPalette::WindowText, warningColour(warning));
    panel.setPalette(warning);
}

void StatusPanels::clear() {
    for (QLabel *panel : panels)
        panel->clear();
}

} // namespace sondrel
