#include "bank/row_texts.h"
#include "bank/status_texts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);

TEST(StatusTexts, LimitPanelByGameAndSize)
{
    const struct {
        GameKind kind;
        const char *title;
        qint64 size;
        QString expected;
    } cases[] = {
        {GameKind::Gta2, "bil.sdt", 6100000, u"0 bytes under limit"_s},
        {GameKind::Gta2, "bil.sdt", 6100001, u"1 bytes over limit"_s},
        {GameKind::Gta2, "bil.sdt", 0, u"6,100,000 bytes under limit"_s},
        {GameKind::Gta, "level000.sdt", 1048577, u"1 bytes over limit"_s},
        {GameKind::Gta, "LEVEL003.SDT", 48576, u"1,000,000 bytes under limit"_s},
        {GameKind::Gta, "misbrief.sdt", 99999999, u"no limit"_s},
        {GameKind::Gta3, "sfx.sdt", 5, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LimitStatusText(c.kind, QString::fromLatin1(c.title), c.size, English), c.expected)
            << c.title << " " << c.size;
}

TEST(StatusTexts, SelectionAndSizePanels)
{
    EXPECT_EQ(SelectionPanelText(32767, 0), u"32767 sound(s)"_s);
    EXPECT_EQ(SelectionPanelText(320, 2), u"2 sound(s) selected"_s);
    EXPECT_EQ(TotalSizeText(3500, English), u"3,500 bytes"_s);
    EXPECT_EQ(TotalSizeText(0, English), u"0 bytes"_s);
}

TEST(StatusTexts, GroupsDigitsEvenInTheCLocale)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(TotalSizeText(1048576, DisplayLocale()), u"1,048,576 bytes"_s);
    QLocale::setDefault(QLocale::system());
}

} // namespace
