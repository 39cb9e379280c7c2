/*
 * Takes one sound list model through opening, sorting, a changed record, a second bank and no
 * bank, while Qt's model tester listens to its signals and reports breaches as log messages. The
 * fixture catches those with a message handler, and the test passes only if none came.
 */
#include "ui/sound_list_model.h"

#include "bank/row_order.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <QAbstractItemModelTester>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Global because a Qt message handler is a plain function and can hold no state of its own.
QStringList modelWarnings;

// Collects what the model tester reports; other messages go on as before.
void collectModelWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type != QtDebugMsg && qstrcmp(context.category, "qt.modeltest") == 0)
        modelWarnings.append(text);
}

class SoundListModelTest : public testing::Test {
protected:
    SoundListModelTest() {
        modelWarnings.clear();
        previousHandler = qInstallMessageHandler(collectModelWarnings);
    }
    // The handler counts for the whole process, so the old one is put back.
    ~SoundListModelTest() override { qInstallMessageHandler(previousHandler); }

    BankFolder folder;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(SoundListModelTest, StaysConsistentThroughOpenSortChangeAndClose) {
    SoundBank bank;
    SoundListModel model(bank, {});
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);

    model.replaceBank(
        openBankOrFail(folder.writeBank(u"ste.sdt"_s, backToBack({30, 10, 20})), folder.folder()));
    ASSERT_EQ(model.rowCount(), 3);
    // Ascending by length, 10, 20, 30, gives records 1, 2, 0. The Index column counts from 1, so
    // record 1 shows as 2.
    model.reorder(sortedRows(bank, model.rows(), Column::Size, true));
    EXPECT_EQ(model.rows(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(model.index(0, int(Column::Index)).data().toString(), u"2"_s);

    ASSERT_TRUE(writeField(bank.records[1], bank.kind, RecordField::Length, 5).ok());
    // Takes the record's number, not its row: record 1 stands in row 0 after the sort.
    model.soundChanged(1);
    EXPECT_EQ(model.index(0, int(Column::Size)).data().toString(), u"5 bytes"_s);

    // Another bank in place of the first, then none.
    model.replaceBank(
        openBankOrFail(folder.writeBank(u"level001.sdt"_s, backToBack({1})), folder.folder()));
    EXPECT_EQ(model.rowCount(), 1);
    model.replaceBank(SoundBank());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(modelWarnings.isEmpty()) << modelWarnings.join(u'\n').toStdString();
}

} // namespace

} // namespace sondrel
