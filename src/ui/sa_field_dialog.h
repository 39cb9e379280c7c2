#pragma once

#include "ui/property_dialog.h"

class QCheckBox;
class QLineEdit;

namespace sondrel {

// One field of the selected San Andreas sounds as typed text, such as the loop start or the
// headroom, with a box for "none" where the field can have no value.
class SaFieldDialog : public PropertyDialog {
    Q_OBJECT

public:
    struct Shape {
        QString objectName;
        QString title;
        QString label;
        QString unit;
        QString fieldName;
        // No box when empty.
        QString noneCaption;
        QString noneName;
    };
    SaFieldDialog(const Shape &shape, QWidget *parent);

    QString text() const;
    void setText(const QString &text);
    bool noneTicked() const;
    void setNoneTicked(bool ticked);

private:
    QLineEdit *field;
    QCheckBox *none = nullptr;
};

} // namespace sondrel
