/*
 * Builds a Yes/No question that also carries a choice of rate. The caller sets the question and
 * the rates, runs the dialog, and reads rate() once it is accepted. The rate travels as item data
 * beside its label, so the wording of the labels can change freely.
 */
#include "ui/convert_dialog.h"

#include "audio/sound_file_info.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sondrel {

ConvertDialog::ConvertDialog(QWidget *parent)
    : QDialog(parent), question(new QLabel(this)), rates(new QComboBox(this)) {
    setObjectName(u"frmConvert"_s);
    setWindowTitle(u"Sondrel"_s);
    question->setObjectName(u"lblQuestion"_s);
    question->setWordWrap(true);
    rates->setObjectName(u"cboResampleTo"_s);

    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    auto *form = new QFormLayout;
    // Given as text, the label becomes the combo box's buddy, so its mnemonic moves the focus
    // there.
    form->addRow(u"&Resample to:"_s, rates);
    auto *text = new QVBoxLayout;
    text->addWidget(question);
    text->addLayout(form);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(text, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    // Enter answers Yes.
    buttons->button(QDialogButtonBox::Yes)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

void ConvertDialog::setQuestion(const QString &text) {
    question->setText(text);
}

// Replaces any earlier offer, so the dialog can be reused. The order of the offered rates matters,
// as the first becomes the preselected one.
void ConvertDialog::setRates(const std::vector<int> &offered, int soundRate, int fileRate) {
    rates->clear();
    for (const int rate : offered) {
        QString label = rateText(rate);
        // When both rates are equal, only the sound's mark is shown: with 22050 for each, the
        // entry 22050 reads as the sound's rate.
        if (rate == soundRate)
            label += u" (the sound's rate)"_s;
        else if (rate == fileRate)
            label += u" (the file's rate)"_s;
        rates->addItem(label, rate);
    }
    rates->setCurrentIndex(0);
}

// Gives 0 when no rates were offered, because there is no current item to read.
int ConvertDialog::rate() const {
    return rates->currentData().toInt();
}

} // namespace sondrel
