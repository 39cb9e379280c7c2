#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace sondrel {

// A read-only text in the system's fixed font, searched with Ctrl+F: Enter or F3 finds the next
// match, from the top again after the last one.
class TextViewer : public QDialog {
    Q_OBJECT

public:
    // A note (why only part of the text is there) shows above the text when it is not empty.
    TextViewer(const QString &title, const QString &text, const QString &note,
               QWidget *parent = nullptr);

    QPlainTextEdit *textView() const { return view; }
    QLineEdit *findField() const { return field; }

private:
    void showFindBar();
    void findNext();

    QPlainTextEdit *view = nullptr;
    QWidget *findBar = nullptr;
    QLineEdit *field = nullptr;
    QLabel *notFound = nullptr;
};

} // namespace sondrel
