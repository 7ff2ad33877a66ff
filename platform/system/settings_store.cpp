/*
 * Keeps path-named keys and their string values in an INI file through QSettings: a key path
 * becomes an INI group, each value becomes an entry in it, and a marker entry lets an empty key
 * persist. Reads sync first to pick up what other programs wrote. Writes go through save, which
 * creates the folder, syncs and throws std::runtime_error on a write error; writeString and
 * createKey take their change back before rethrowing. Settings() lazily creates one process-wide
 * store on the user's file, and SetSettingsFolder replaces it.
 */
#include "platform/system/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

namespace sys {

namespace {

// A key's values sit in the INI group of its path; this entry marks a key that exists
// even while it holds no value (a QSettings group without entries is not written).
const QString KeyMarker = QStringLiteral(".key");

// "\Software\Belmisk" and "Software/Belmisk/" name the same key.
QString GroupOf(const QString& key)
{
    // Example: "\Software\Belmisk" becomes "Software/Belmisk". Empty parts from leading, trailing
    // or doubled separators are dropped, so "\" or "" gives the empty group, the root.
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

QString EntryOf(const QString& key, const QString& name)
{
    const QString group = GroupOf(key);
    // With an empty group the value sits at the file's top level.
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

std::unique_ptr<SettingsStore>& Current()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

SettingsStore::SettingsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath() const
{
    return settings_->fileName();
}

bool SettingsStore::keyExists(const QString& key) const
{
    const QString group = GroupOf(key);
    // The root key always exists.
    if (group.isEmpty())
        return true;
    settings_->sync(); // see what another program wrote meanwhile
    settings_->beginGroup(group);
    // allKeys also lists the entries of sub-groups, so a key that holds only sub-keys counts as
    // existing.
    const bool exists = !settings_->allKeys().isEmpty();
    settings_->endGroup();
    return exists;
}

void SettingsStore::createKey(const QString& key)
{
    if (keyExists(key))
        return;
    const QString marker = EntryOf(key, KeyMarker);
    // The marker is written with an empty value; saveOrUndo, given no earlier values, removes it
    // again if saving fails.
    settings_->setValue(marker, QString());
    saveOrUndo({marker});
}

void SettingsStore::deleteKey(const QString& key)
{
    // For the root path the group is empty, and QSettings::remove with an empty key removes every
    // entry of the file.
    settings_->remove(GroupOf(key));
    save();
}

std::optional<QString> SettingsStore::readString(const QString& key, const QString& name) const
{
    settings_->sync();
    const QVariant value = settings_->value(EntryOf(key, name));
    // An absent entry gives an invalid QVariant. An entry stored as an empty string still reads as
    // an empty string, not as nullopt.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsStore::writeString(const QString& key, const QString& name, const QString& value)
{
    const QStringList entries = {EntryOf(key, KeyMarker), EntryOf(key, name)};
    settings_->sync();
    QList<QVariant> before;
    for (const QString& entry : entries)
        before << settings_->value(entry);
    // The marker is written too, so the key keeps existing after this value is deleted.
    settings_->setValue(entries[0], QString());
    settings_->setValue(entries[1], value);
    saveOrUndo(entries, before);
}

// A change that could not be written is taken back, so that nobody reads it as stored
// (every store of the process shares what QSettings holds of a file).
void SettingsStore::saveOrUndo(const QStringList& entries, const QList<QVariant>& before)
{
    try {
        save();
    } catch (...) {
        for (int i = 0; i < entries.size(); ++i) {
            // Entries without a valid earlier value did not exist before, so they are removed.
            if (i < before.size() && before[i].isValid())
                settings_->setValue(entries[i], before[i]);
            else
                settings_->remove(entries[i]);
        }
        throw;
    }
}

void SettingsStore::deleteValue(const QString& key, const QString& name)
{
    settings_->remove(EntryOf(key, name));
    save();
}

QStringList SettingsStore::valueNames(const QString& key) const
{
    settings_->sync();
    settings_->beginGroup(GroupOf(key));
    // childKeys gives only this group's own entries, not those of its sub-keys.
    QStringList names = settings_->childKeys();
    settings_->endGroup();
    names.removeAll(KeyMarker);
    return names;
}

void SettingsStore::save()
{
    const QString folder = QFileInfo(settings_->fileName()).absolutePath();
    // The folder may not exist yet on first use. sync reports a failure only through status().
    QDir().mkpath(folder);
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw std::runtime_error(
            QStringLiteral("Nu pot scrie setarile in %1").arg(settings_->fileName()).toStdString());
}

QString DefaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/BelmiskSuite/settings.ini");
}

SettingsStore& Settings()
{
    auto& store = Current();
    if (!store)
        store = std::make_unique<SettingsStore>(DefaultSettingsFile());
    return *store;
}

void SetSettingsFolder(const QString& folder)
{
    // Replacing the store destroys the previous one, so a reference taken from Settings() before
    // this call no longer refers to a live store. An empty folder resets the pointer to null, so
    // the next Settings() reopens the user's file.
    Current() = folder.isEmpty() ? nullptr
                                 : std::make_unique<SettingsStore>(QDir(folder).filePath(QStringLiteral("settings.ini")));
}

} // namespace sys
