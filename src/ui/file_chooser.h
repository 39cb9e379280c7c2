#pragma once

#include <QString>

#include <optional>

class QWidget;

// The window's file choosers; tests replace them with a script.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing file, or nothing when the user cancelled.
    virtual std::optional<QString> chooseExistingFile(const QString &folder,
                                                      const QString &filter) = 0;
};

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget *parent = nullptr) : parent(parent) {}
    void setParent(QWidget *widget) { parent = widget; }

    std::optional<QString> chooseExistingFile(const QString &folder, const QString &filter) override;

private:
    QWidget *parent;
};
