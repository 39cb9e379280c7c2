#pragma once

#include "bank/bank_check.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace sondrel {

// The bank check's report, a line per finding; double-clicking a line about a sound chooses it.
class CheckDialog : public QDialog {
    Q_OBJECT

public:
    CheckDialog(const std::vector<Finding> &findings, const QString &sdtTitle,
                QWidget *parent = nullptr);

    QListWidget *lines() const { return list; }

signals:
    void soundChosen(int index);

private:
    QListWidget *list = nullptr;
};

} // namespace sondrel
