/*
 * Compares a bank's records and data size with fixed limits for each game and puts every breach it
 * finds into words. limitsBroken picks the checks by game and runs them on one Context, whose list
 * of breaches they all append to; none of them changes the bank. To judge a change, take the list
 * before and after it, pass both to newBreaches, and give what is left to limitQuestion.
 */
#include "bank/game_limits.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The games' loaders, as open re-implementations of them read the banks.
constexpr qint64 GtaLevelDataBytes = 1'048'576;
constexpr int GtaLevelRecordCount = 131;
constexpr qint64 Gta2DataBytes = 6'100'000;
constexpr int Gta2RecordCount = 320;
// These two counts are also the ends isViceCityBank measures from, so changing either moves the
// point where the games are told apart.
constexpr int Gta3Records = 3'032;
constexpr int ViceCityRecords = 9'941;
// Sounds counted from the start of the bank: indexes below this belong to the resident block, and
// from this index on they are checked as pedestrian comments.
constexpr int Gta3ResidentSounds = 459;
constexpr int ViceCityResidentSounds = 524;
constexpr qint64 CommentSlotBytes = 79'000;

bool isGtaLevel(GameKind kind, const QString &sdtTitle) {
    return kind == GameKind::Gta && sdtTitle.toLower().startsWith(u"level"_s);
}

QString quoted(const QString &name) {
    return u"'"_s + name + u"'"_s;
}

QString soundName(int index) {
    return u"sound "_s + QString::number(index + 1);
}

// Holds references to the bank and the number format, so both must outlive it; it lives only for
// one call of limitsBroken.
struct Context {
    const BankShape &bank;
    const NumberFormat &format;
    std::vector<LimitBreach> breaches;

    QString bytes(qint64 value) const { return format.grouped(value, u" bytes"); }
    QString number(qint64 value) const { return format.grouped(value); }

    // The limit itself is allowed. With 1,048,600 bytes against 1,048,576 the state reads
    // "1,048,600 bytes, 24 bytes over GTA's limit of 1,048,576 bytes", grouped as the locale does.
    void dataSize(GameLimit limit, qint64 most, const QString &game, const QString &effect) {
        if (bank.rawSize <= most)
            return;
        // The data file is named after the index file: "level001.sdt" gives "level001.raw".
        const QString raw = withoutExtension(bank.sdtTitle) + u".raw"_s;
        breaches.push_back({limit, -1, quoted(raw),
                            bytes(bank.rawSize) + u", "_s + bytes(bank.rawSize - most) +
                                u" over "_s + game + u"'s limit of "_s + bytes(most),
                            effect});
    }

    // One breach stands for all the surplus sounds: 325 sounds against 320 gives "5 more than the
    // 320", and sound 320, counted from one, is the last one played.
    void mostRecords(GameLimit limit, int most, const QString &game) {
        const int count = int(bank.records.size());
        if (count <= most)
            return;
        breaches.push_back({limit, -1, quoted(bank.sdtTitle),
                            number(count) + u" sounds, "_s + number(count - most) +
                                u" more than the "_s + number(most) + u" "_s + game + u" reads"_s,
                            u"the game never plays the sounds after sound "_s + number(most)});
    }

    void gta3() {
        const int count = int(bank.records.size());
        const bool viceCity = isViceCityBank(bank.kind, count);
        const QString game = viceCity ? u"Vice City"_s : u"GTA3"_s;
        const int expected = viceCity ? ViceCityRecords : Gta3Records;
        // Only a shortage is a breach here; a bank with more records than expected adds nothing.
        // The checks below still run on the records there are.
        if (count < expected)
            breaches.push_back({GameLimit::Gta3RecordCount, -1, quoted(bank.sdtTitle),
                                number(count) + u" sounds, "_s + number(expected - count) +
                                    u" fewer than the "_s + number(expected) + u" "_s + game +
                                    u" reads"_s,
                                u"the game reads past the end of the file"_s});

        // Adjacent offsets are compared up to and including index resident, the first sound after
        // the block, because its offset marks the block's end. For GTA3 the last pair is indexes
        // 458 and 459. The test on count keeps a short bank from being read past its end.
        const int resident = viceCity ? ViceCityResidentSounds : Gta3ResidentSounds;
        // The block runs from the first sound's offset to that of the sound after it.
        for (int i = 1; i <= resident && i < count; ++i) {
            const int32_t previous = readField(bank.records[i - 1], bank.kind, RecordField::Offset);
            const int32_t offset = readField(bank.records[i], bank.kind, RecordField::Offset);
            // Equal offsets pass; only a step backwards is a breach, and it is reported on the
            // later sound of the pair.
            if (offset < previous)
                breaches.push_back({GameLimit::Gta3BlockOrder, i, soundName(i) + u"'s offset"_s,
                                    bytes(offset) + u", below "_s + soundName(i - 1) +
                                        u"'s offset of "_s + bytes(previous),
                                    u"the game's block of sounds 1 to "_s + number(resident) +
                                        u" in memory breaks"_s});
        }
        // Starts at the first index after the resident block, 459 for GTA3, which the texts call
        // sound 460. A bank with no more records than that skips the loop.
        for (int i = resident; i < count; ++i) {
            const int32_t length = readField(bank.records[i], bank.kind, RecordField::Length);
            if (length > CommentSlotBytes)
                breaches.push_back({GameLimit::Gta3CommentLength, i, soundName(i),
                                    bytes(length) + u" long, "_s +
                                        bytes(length - CommentSlotBytes) + u" over the "_s +
                                        bytes(CommentSlotBytes) + u" "_s + game +
                                        u" keeps for a pedestrian comment"_s,
                                    u"it overwrites the next comment in memory"_s});
        }
    }

    // Every sound is looked at, the texts made only for a breach: a change asks this of the whole
    // bank before and after it.
    void wholeSamples() {
        // The name is added to the subject, so a loop start and a loop end of one sound stay two
        // separate breaches for sameRule. It is empty when the length is at fault.
        const auto odd = [&](int i, const QString &name, const QString &state) {
            breaches.push_back({GameLimit::WholeSamples, i, soundName(i) + name, state,
                                u"the game plays noise"_s});
        };
        for (int i = 0; i < int(bank.records.size()); ++i) {
            // An 8-bit sample is one byte, so any position or length is whole.
            if (SampleFormatOf(bank.kind, bank.sdtTitle, i).bits != 16)
                continue;
            const SdtRecord &record = bank.records[i];
            const int32_t length = readField(record, bank.kind, RecordField::Length);
            if (length % 2 != 0)
                odd(i, {}, bytes(length) + u" long, an odd number for a sound of 2-byte samples"_s);
            // GTA sounds are judged by length alone; the loop fields are read only for the other
            // games.
            if (bank.kind == GameKind::Gta)
                continue;
            const int32_t start = readField(record, bank.kind, RecordField::LoopStart);
            const int32_t end = readField(record, bank.kind, RecordField::LoopEnd);
            // -1 has to be let through first: -1 % 2 is -1 in C++, not 0, so an unset point would
            // otherwise be reported as odd.
            if (start != -1 && start % 2 != 0)
                odd(i, u"'s loop start"_s, bytes(start) + u", between two 2-byte samples"_s);
            if (end != -1 && end % 2 != 0)
                odd(i, u"'s loop end"_s, bytes(end) + u", between two 2-byte samples"_s);
        }
    }
};

} // namespace

QString LimitBreach::sentence() const {
    QString text = subject + u" is "_s + state + u": "_s + effect + u"."_s;
    // "sound 5" becomes "Sound 5"; a quoted file name starts with an apostrophe, which has no
    // upper case and stays.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The turning point is 6,487 records: 3,455 above GTA3's count and 3,454 below Vice City's. One
// record fewer reverses the two distances and counts as GTA3.
bool isViceCityBank(GameKind kind, int recordCount) {
    // Nearer Vice City's count than GTA3's.
    return kind == GameKind::Gta3 && recordCount - Gta3Records > ViceCityRecords - recordCount;
}

std::vector<LimitBreach> limitsBroken(const BankShape &bank, const NumberFormat &format) {
    Context context{bank, format, {}};
    switch (bank.kind) {
    case GameKind::Gta:
        // The size and record limits hold only for level banks; GTA's other banks go straight to
        // the sample check.
        if (isGtaLevel(bank.kind, bank.sdtTitle)) {
            context.dataSize(GameLimit::GtaLevelDataSize, GtaLevelDataBytes, u"GTA"_s,
                             u"the game stops with a fatal error"_s);
            context.mostRecords(GameLimit::GtaLevelRecords, GtaLevelRecordCount, u"GTA"_s);
        }
        break;
    case GameKind::Gta2:
        context.dataSize(GameLimit::Gta2DataSize, Gta2DataBytes, u"GTA2"_s,
                         u"the game will load no sounds from it"_s);
        context.mostRecords(GameLimit::Gta2Records, Gta2RecordCount, u"GTA2"_s);
        break;
    case GameKind::Gta3:
        context.gta3();
        break;
    case GameKind::None:
        // Without a game there are no rules to apply, so this leaves before the sample check too.
        return {};
    }
    context.wholeSamples();
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // list would be copied.
    return std::move(context.breaches);
}

std::vector<LimitBreach> newBreaches(const std::vector<LimitBreach> &before,
                                     const std::vector<LimitBreach> &after) {
    std::vector<LimitBreach> added;
    for (const LimitBreach &breach : after) {
        // sameRule leaves out state and effect, so a breach that only gets worse is not new: a
        // level going from 140 to 141 sounds adds nothing. The search runs through before for each
        // breach in after, so the cost grows with the product of the two sizes.
        if (std::none_of(before.begin(), before.end(),
                         [&](const LimitBreach &old) { return old.sameRule(breach); }))
            added.push_back(breach);
    }
    return added;
}

// Needs at least one breach, since an empty list would leave a sentence with nothing between
// "makes" and the full stop.
QString limitQuestion(const std::vector<LimitBreach> &breaches) {
    QStringList parts;
    for (const LimitBreach &breach : breaches)
        parts << breach.subject + u" "_s + breach.state + u": "_s + breach.effect;
    return u"This change makes "_s + parts.join(u"; "_s) + u". Change it anyway?"_s;
}

} // namespace sondrel
