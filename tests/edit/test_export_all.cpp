#include "edit/export_all.h"

#include "bank/bank_reader.h"
#include "edit/sound_manifest.h"
#include "support/bank_fixture.h"
#include "support/scripted_prompter.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

SoundBank bankWith(const QStringList &descriptions) {
    SoundBank bank;
    bank.kind = GameKind::Gta2;
    bank.records.resize(descriptions.size(), SdtRecord(24, '\0'));
    bank.descriptions = descriptions;
    return bank;
}

TEST(ExportFileName, NumberAndCleanedDescription) {
    const SoundBank bank = bankWith({u"Door: open?"_s, u"Sound 2"_s, u""_s, u"  "_s, u"a/b"_s});
    EXPECT_EQ(ExportFileName(bank, 0), u"0001 Door- open..wav"_s);
    EXPECT_EQ(ExportFileName(bank, 1), u"0002.wav"_s); // the default description is none
    EXPECT_EQ(ExportFileName(bank, 2), u"0003.wav"_s);
    EXPECT_EQ(ExportFileName(bank, 3), u"0004.wav"_s);
    EXPECT_EQ(ExportFileName(bank, 4), u"0005 a-b.wav"_s);
}

TEST(ExportFileName, WideBanksPadToTheirLargestNumberAndLongNamesAreCut) {
    SoundBank bank = bankWith(QStringList(32767, QString()));
    bank.descriptions[41] = QString(300, u'x');
    EXPECT_EQ(ExportFileName(bank, 0), u"00001.wav"_s);
    EXPECT_EQ(ExportFileName(bank, 41), u"00042 "_s + QString(120, u'x') + u".wav"_s);
}

} // namespace
