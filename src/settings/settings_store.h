#pragma once

#include "settings/setting_keys.h"

#include <QSettings>
#include <QString>

namespace sondrel {

// The per-user store of text values by section and key, application "Sondrel".
class SettingsStore {
public:
    SettingsStore();

    // The stored text, or the default when the key is missing.
    QString get(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    QString get(const QString &section, const QString &key, int defaultValue) const;
    // A value read as a whole number; text that is not one reads as the default.
    int getNumber(const QString &section, const QString &key, int defaultValue) const;
    void save(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);

    // The same through the table of keys, with each key's own default.
    QString get(const settings::Key &key) const;
    int getNumber(const settings::Key &key) const;
    void save(const settings::Key &key, const QString &value);
    void remove(const settings::Key &key);

private:
    mutable QSettings settings;
};

} // namespace sondrel
