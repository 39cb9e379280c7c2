#include "store/detail/sa_identity.h"

#include "bank/san_andreas/sa_layout.h"

#include <QCryptographicHash>
#include <QFile>

#include <memory>
#include <numeric>

namespace sondrel {

void SaFolderState::setBank(int number, const QByteArray &record, const QByteArray &header) {
    lookup.replace(qsizetype(number) * SaLookupRecordSize, SaLookupRecordSize, record);
    if (size_t(number) < headers.size())
        headers[size_t(number)] = header;
}

SaFolderState saFolderStateOf(const QString &lookupPath, const QStringList &pakPaths) {
    SaFolderState state;
    QFile lookup(lookupPath);
    if (lookup.open(QIODevice::ReadOnly) &&
        lookup.size() <= qint64(SaMostBanks) * SaLookupRecordSize)
        state.lookup = lookup.readAll();
    std::vector<std::unique_ptr<QFile>> paks;
    for (const QString &path : pakPaths) {
        auto &pak = paks.emplace_back(std::make_unique<QFile>(path));
        state.pakSizes.push_back(pak->open(QIODevice::ReadOnly) ? pak->size() : -1);
    }
    const auto places = decodeBankPlaces(state.lookup, int(paks.size()));
    if (!places)
        return state;
    for (const SaBankPlace &place : *places) {
        QFile &pak = *paks[size_t(place.pak)];
        state.headers.push_back(pak.isOpen() && pak.seek(place.offset) ? pak.read(SaBankHeaderSize)
                                                                       : QByteArray());
    }
    return state;
}

BankIdentity identityOf(const SaFolderState &state) {
    // As fast as the bank history's digest, and as safe against an outside change going unseen.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(state.lookup);
    for (const QByteArray &header : state.headers) {
        hash.addData(QByteArray::number(header.size()));
        hash.addData(header);
    }
    return {state.lookup.size(), hash.result(),
            std::accumulate(state.pakSizes.begin(), state.pakSizes.end(), qint64(0))};
}

} // namespace sondrel
