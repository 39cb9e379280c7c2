#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace sondrel {

struct TickedFolder {
    QString folder;
    bool ticked = false;
};

// The window's file choosers; tests replace them with a script. Each reports a cancel as nothing.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> chooseExistingFile(const QString &title, const QString &folder,
                                                      const QString &filter) = 0;
    // Asks before an existing file is replaced; adds no extension to the name given.
    virtual std::optional<QString> chooseSaveFile(const QString &title, const QString &folder,
                                                  const QString &proposedName,
                                                  const QString &filter) = 0;
    // An existing folder only.
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &folder) = 0;
    // An existing folder, with a tick box of the given text under the folders, ticked as given.
    virtual std::optional<TickedFolder> chooseFolderWithTick(const QString &title,
                                                             const QString &folder,
                                                             const QString &tick, bool ticked) = 0;
};

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget *parent = nullptr) : parent(parent) {}
    void setParent(QWidget *widget) { parent = widget; }

    std::optional<QString> chooseExistingFile(const QString &title, const QString &folder,
                                              const QString &filter) override;
    std::optional<QString> chooseSaveFile(const QString &title, const QString &folder,
                                          const QString &proposedName,
                                          const QString &filter) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &folder) override;
    std::optional<TickedFolder> chooseFolderWithTick(const QString &title, const QString &folder,
                                                     const QString &tick, bool ticked) override;

private:
    QWidget *parent;
};

// Shown when a file is to be saved into a folder that does not exist.
QString noSuchFolderMessage(const QString &chosenFile);

// What a chooser starts at: the stored folder the first time, then where the last file lies.
struct ChooserMemory {
    QString startFolder;
    QString lastFile;

    QString folder() const;
    void chosen(const QString &file);
    // The folder to store at exit.
    QString folderToSave() const;
};

} // namespace sondrel
