/*
 * Reads and writes settings as text through QSettings. The calls taking a Key unpack it and pass
 * on to those taking section and key, and numbers are parsed from the text get returns. Every read
 * and write syncs, so changes by other processes are seen and own changes are written at once.
 */
#include "settings/settings_store.h"

namespace sondrel {

namespace {

QString path(const QString &section, const QString &key) {
    return section + u'/' + key;
}

} // namespace

SettingsStore::SettingsStore() : settings(QStringLiteral("Sondrel"), QStringLiteral("Sondrel")) {}

QString SettingsStore::get(const QString &section, const QString &key,
                           const QString &defaultValue) const {
    // Syncing is not const in QSettings, which is why the member is mutable.
    settings.sync();
    const QVariant value = settings.value(path(section, key));
    // Only a missing key gives the default; a stored empty text is returned as empty.
    return value.isValid() ? value.toString() : defaultValue;
}

QString SettingsStore::get(const QString &section, const QString &key, int defaultValue) const {
    return get(section, key, QString::number(defaultValue));
}

int SettingsStore::getNumber(const QString &section, const QString &key, int defaultValue) const {
    bool ok = false;
    // Spaces around the number are allowed: " 12 " reads as 12, while "1.5" or an empty text gives
    // the default.
    const int value = get(section, key, defaultValue).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void SettingsStore::save(const QString &section, const QString &key, const QString &value) {
    settings.setValue(path(section, key), value);
    settings.sync();
}

void SettingsStore::remove(const QString &section, const QString &key) {
    settings.remove(path(section, key));
    settings.sync();
}

QString SettingsStore::get(const settings::Key &key) const {
    return get(key.section, key.name, key.defaultValue);
}

int SettingsStore::getNumber(const settings::Key &key) const {
    // A key whose default text is empty has the numeric default 0.
    return getNumber(key.section, key.name, key.defaultValue.toInt());
}

void SettingsStore::save(const settings::Key &key, const QString &value) {
    save(key.section, key.name, value);
}

void SettingsStore::remove(const settings::Key &key) {
    remove(key.section, key.name);
}

} // namespace sondrel
