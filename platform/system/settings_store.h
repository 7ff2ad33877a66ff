#pragma once
// The current user's settings, kept the way the programs address them: keys named by a
// path ("\Software\Belmisk", "reg\belmisk") holding named string values. They live in one
// per-user file shared by every program of the suite
// ($XDG_CONFIG_HOME/BelmiskSuite/settings.ini); tests point the store at a folder of their own.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

namespace sys {

class SettingsStore {
public:
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString filePath() const;

    // A key exists once created or once a value was written under it.
    bool keyExists(const QString& key) const;
    void createKey(const QString& key);
    void deleteKey(const QString& key); // with its values and sub-keys

    // nullopt when the key or the value is missing.
    std::optional<QString> readString(const QString& key, const QString& name) const;
    // Creates the key when needed. Throws std::runtime_error when the file cannot be written.
    void writeString(const QString& key, const QString& name, const QString& value);
    void deleteValue(const QString& key, const QString& name);
    QStringList valueNames(const QString& key) const;

private:
    void save();
    void saveOrUndo(const QStringList& entries, const QList<QVariant>& before = {});
    std::unique_ptr<QSettings> settings_;
};

// The per-user store every program uses.
SettingsStore& Settings();
// Points Settings() at `folder`/settings.ini (tests); an empty folder restores the user's file.
void SetSettingsFolder(const QString& folder);
// The user's own settings file.
QString DefaultSettingsFile();

} // namespace sys
