/*
 * Checks banks that are already loaded and words each problem for the user, reading no file
 * itself. Limits tests one bank against what the game can hold or play, first its slot and then
 * its sounds, and saLimitsBroken() offers that for a single bank. checkSaFolder() runs it over all
 * banks, adds loop starts outside their sounds and banks that overlap in a pak, and sorts the
 * result by bank. An index of -1 stands for the bank as a whole, otherwise it is the sound's index
 * from 0, while the texts count sounds from 1.
 */
#include "bank/san_andreas/sa_limits.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString NoSlotEffect = u"no slot holds it, and the game overwrites the slots after the one "
                             u"it loads it into"_s;

// A 16-bit count of milliseconds.
constexpr int64_t LongestMilliseconds = 32'767;

QString bankName(const SaFolder &folder, const SaBank &bank) {
    return u"bank "_s + QString::number(bank.number) + u" ('"_s + pakNameOf(folder, bank) + u"')"_s;
}

QString soundName(const SaBank &bank, int index) {
    return u"sound "_s + QString::number(index + 1) + u" of bank "_s + QString::number(bank.number);
}

// The sample rate must not be 0, which sound() tests before calling. The division drops the
// fraction, so 21 samples at 22,050 Hz give 0 ms. The 64-bit product cannot overflow, as a sound's
// size has 32 bits.
int64_t millisecondsOf(const SaSound &sound) {
    return sound.samples() * 1000 / sound.sampleRate;
}

// Gathers the breaches of one bank. It keeps references to the folder, bank and format, so they
// must outlive it, and run() is meant for one call, since it moves the list out.
class Limits {
public:
    Limits(const SaFolder &folder, const SaBank &bank, const NumberFormat &format)
        : folder(folder), bank(bank), format(format) {}

    std::vector<LimitBreach> run() {
        slot();
        for (int i = 0; i < int(bank.sounds.size()); ++i)
            sound(i);
        return std::move(breaches);
    }

private:
    QString bytes(int64_t value) const { return format.grouped(value, u" bytes"); }

    void slot() {
        const int64_t size = bank.place.dataSize;
        const int chosen = folder.slotFor(bank.number);
        // A bank without samples passes even when there are no slots, and one that fills its slot
        // exactly fits. Past this point the bank is known to be too large or to have no slot, so
        // size - room below is positive.
        if (size == 0 || (chosen >= 0 && size <= int64_t(folder.bankSlots[chosen].size)))
            return;
        const QString subject = bankName(folder, bank);
        if (chosen < 0) {
            breaches.push_back({GameLimit::SaBankSlot, -1, subject,
                                bytes(size) + u", and 'BankSlot.dat' has no slot"_s, NoSlotEffect});
            return;
        }
        const int64_t room = folder.bankSlots[chosen].size;
        const QString slotText = u"slot "_s + QString::number(chosen) + u" of "_s + bytes(room);
        const QString larger = bytes(size) + u", "_s + bytes(size - room) + u" larger than "_s;
        // slotFor() answers with the bank's own slot or the largest one, and the two cases need
        // different words: here the game's choice is known, otherwise even the best slot is too
        // small.
        if (folder.slotAssigned(bank.number))
            breaches.push_back({GameLimit::SaOwnSlot, -1, subject,
                                larger + u"its own slot in 'BankSlot.dat', "_s + slotText,
                                u"the game loads it there and overwrites the slots after it"_s});
        else
            breaches.push_back({GameLimit::SaBankSlot, -1, subject,
                                larger + u"the largest slot of 'BankSlot.dat', "_s + slotText,
                                NoSlotEffect});
    }

    void sound(int i) {
        const SaSound &sound = bank.sounds[i];
        const QString name = soundName(bank, i);
        // This does not end the checks, so an odd-sized sound can be reported again for its rate
        // or length.
        if (sound.size % SaSampleBytes != 0)
            breaches.push_back(
                {GameLimit::WholeSamples, i, name,
                 bytes(sound.size) + u" long, an odd number for a sound of 2-byte samples"_s,
                 u"the game plays noise"_s});
        // Must come before the length checks and return, because millisecondsOf() divides by the
        // rate.
        if (sound.sampleRate == 0) {
            breaches.push_back({GameLimit::SaSampleRate, i, name + u"'s sample rate"_s, u"0 Hz"_s,
                                u"the game divides by it"_s});
            return;
        }
        const int64_t ms = millisecondsOf(sound);
        // Sounds without a loop may be this short. A looped sound with no samples at all is caught
        // here too, with a length of 0 ms.
        if (sound.loopStart != -1 && ms < 1)
            breaches.push_back({GameLimit::SaLoopLength, i, name,
                                u"looped and "_s + format.grouped(sound.samples()) +
                                    u" samples long, shorter than 1 ms at "_s +
                                    format.grouped(sound.sampleRate, u" Hz"),
                                u"the game divides by its length of 0 ms"_s});
        // The limit itself is already too long: at 44,100 Hz, 1,445,024 samples come to 32,766 ms
        // and pass, while one more sample makes 32,767 ms and is reported.
        if (ms >= LongestMilliseconds)
            breaches.push_back({GameLimit::SaSoundLength, i, name,
                                format.grouped(ms, u" ms") + u" long, not under the "_s +
                                    format.grouped(LongestMilliseconds, u" ms") +
                                    u" the game keeps in 16 bits"_s,
                                u"the game takes it for a sound of another length"_s});
    }

    const SaFolder &folder;
    const SaBank &bank;
    const NumberFormat &format;
    std::vector<LimitBreach> breaches;
};

QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Banks whose samples run into the next bank of their pak: BankLkup.dat's size is not exact.
void overlaps(const SaFolder &folder, const NumberFormat &format, std::vector<Finding> &findings) {
    // Taken pak by pak, as offsets in different paks have nothing to do with each other.
    for (int pak = 0; pak < int(folder.paks.size()); ++pak) {
        std::vector<int> numbers = folder.banksOf(pak);
        // Stable, so banks at the same offset stay in the order of their numbers and the findings
        // come out the same on each run.
        std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) {
            return folder.banks[a].place.offset < folder.banks[b].place.offset;
        });
        for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
            const SaBank &bank = folder.banks[numbers[i]];
            const SaBank &next = folder.banks[numbers[i + 1]];
            // Ending exactly where the next bank starts is fine. Two banks at one offset are
            // reported even with no samples, since end() includes the header of 4,804 bytes. A
            // bank is compared only with its successor, so it is named as the overrunning one at
            // most once.
            if (bank.place.end() <= next.place.offset)
                continue;
            findings.push_back(
                {-1,
                 capitalised(bankName(folder, bank)) + u" runs to byte "_s +
                     format.grouped(bank.place.end()) + u", into bank "_s +
                     QString::number(next.number) + u" at byte "_s +
                     format.grouped(next.place.offset) +
                     u": its size in 'BankLkup.dat' is not exact, and the game plays the other "
                     u"bank's bytes."_s,
                 true, bank.number});
        }
    }
}

void loopStarts(const SaBank &bank, const NumberFormat &format, std::vector<Finding> &findings) {
    for (int i = 0; i < int(bank.sounds.size()); ++i) {
        const SaSound &sound = bank.sounds[i];
        // Samples count from 0, so in a sound of 1,000 samples 999 is the last start accepted and
        // 1,000 is reported. In an empty sound, any start but -1 is.
        if (sound.loopStart == -1 || sound.loopStart < sound.samples())
            continue;
        findings.push_back({i,
                            capitalised(soundName(bank, i)) + u"'s loop start is sample "_s +
                                format.grouped(sound.loopStart) + u", past the sound's "_s +
                                format.grouped(sound.samples()) +
                                u" samples: the game loops over other sounds' bytes."_s,
                            true, bank.number});
    }
}

} // namespace

std::vector<LimitBreach> saLimitsBroken(const SaFolder &folder, const SaBank &bank,
                                        const NumberFormat &format) {
    return Limits(folder, bank, format).run();
}

std::vector<Finding> checkSaFolder(const SaFolder &folder, const NumberFormat &format) {
    std::vector<Finding> findings;
    for (const SaBank &bank : folder.banks) {
        for (const LimitBreach &breach : saLimitsBroken(folder, bank, format))
            findings.push_back({breach.index, breach.sentence(), true, bank.number});
        loopStarts(bank, format, findings);
    }
    // Runs once after the loop, as it needs all banks of a pak together; its findings land at the
    // end and rely on the sort below to join their banks.
    overlaps(folder, format, findings);
    // Bank by bank, each bank's own findings before its sounds'.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding &a, const Finding &b) {
        // Index -1 sorts ahead of sound 0, which puts a bank's own findings first. With equal keys
        // the stable sort keeps the order of adding: a slot breach before an overlap, and a
        // sound's limit breaches before its loop start.
        return a.bank != b.bank ? a.bank < b.bank : a.index < b.index;
    });
    return findings;
}

} // namespace sondrel
