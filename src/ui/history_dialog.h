#pragma once

#include "store/history.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace sondrel {

// The bank's history, newest first, from which the user goes back to before any change not yet
// undone, or clears it. The caller does either and then shows the history again.
class HistoryDialog : public QDialog {
    Q_OBJECT

public:
    explicit HistoryDialog(QWidget *parent = nullptr);

    // entries oldest first, as the store gives them; dropped: the oldest changes the size limit
    // took; refusal: why no change can be undone now, or empty.
    void showHistory(const std::vector<HistoryEntry> &entries, int dropped, qint64 limit,
                     const QString &refusal);

    std::function<void(const QString &entryId)> goBack;
    std::function<void()> clear;

private:
    void updateButtons();

    QTreeWidget *lvwHistory = nullptr;
    QLabel *lblDropped = nullptr;
    QPushButton *cmdGoBack = nullptr;
    QPushButton *cmdClear = nullptr;
    QString refusal;
};

// "3 older changes were dropped to keep the history under 2 GB."; empty for none.
QString droppedText(int dropped, qint64 limit, const QLocale &locale);

} // namespace sondrel
