#pragma once

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;

namespace sondrel {

// Asks whether a sound file is to be converted, with the rate to resample it to. Yes accepts.
class ConvertDialog : public QDialog {
    Q_OBJECT

public:
    explicit ConvertDialog(QWidget *parent = nullptr);

    void setQuestion(const QString &text);
    // The first rate is selected; fileRate is marked as the one that leaves the rate alone.
    void setRates(const std::vector<int> &rates, int soundRate, int fileRate);
    int rate() const;

private:
    QLabel *question;
    QComboBox *rates;
};

} // namespace sondrel
