#pragma once

#include <QDialog>

namespace sondrel {

// The About box: the program's icon, name, version, what it is for and where to write.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);
};

} // namespace sondrel
