/*
 * Builds a one-field property dialog from a Shape and hands back what was typed as plain text,
 * unparsed, beside an optional box for none.
 */
#include "ui/sa_field_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace sondrel {

SaFieldDialog::SaFieldDialog(const Shape &shape, QWidget *parent)
    : PropertyDialog(shape.objectName, shape.title, parent), field(new QLineEdit(this)) {
    field->setObjectName(shape.fieldName);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(shape.label);
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field);
    row->addWidget(new QLabel(shape.unit));
    content()->addLayout(row);
    if (!shape.noneCaption.isEmpty()) {
        none = new QCheckBox(shape.noneCaption, this);
        none->setObjectName(shape.noneName);
        content()->addWidget(none);
        // A number typed means a value, not none.
        connect(field, &QLineEdit::textEdited, none, [this] { none->setChecked(false); });
        // Ticking disables the field but keeps its text, so unticking offers the same number
        // again.
        connect(none, &QCheckBox::toggled, field, [this](bool on) { field->setEnabled(!on); });
    }
    field->setFocus();
}

QString SaFieldDialog::text() const {
    return field->text();
}

// QLineEdit sends textEdited for typing and not for setText, so a tick in the box survives this
// call.
void SaFieldDialog::setText(const QString &text) {
    field->setText(text);
    field->selectAll();
}

// False too when the Shape had no caption, as none then stays null.
bool SaFieldDialog::noneTicked() const {
    return none && none->isChecked();
}

void SaFieldDialog::setNoneTicked(bool ticked) {
    if (none)
        none->setChecked(ticked);
}

} // namespace sondrel
