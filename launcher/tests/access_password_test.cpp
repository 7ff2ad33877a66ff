#include "launcher/access_password.h"
#include "platform/system/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using launcher::AccessPassword;
using launcher::PasswordKey;
using launcher::PasswordValue;

namespace {

class AccessPasswordTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    sys::SettingsStore store{dir.filePath("settings.ini")};
    QString fileText() const
    {
        QFile f(dir.filePath("settings.ini"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

// First start: the default is stored, as a salted hash, and it opens the selector.
TEST_F(AccessPasswordTest, FirstStartStoresTheDefaultAsAHash)
{
    ASSERT_FALSE(store.keyExists(PasswordKey));
    const AccessPassword first = AccessPassword::ReadOrCreate(store);
    const std::optional<QString> stored = store.readString(PasswordKey, PasswordValue);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(launcher::IsPasswordHash(*stored)) << stored->toStdString();
    EXPECT_EQ(*stored, first.storedHash());
    EXPECT_FALSE(fileText().contains("5086"));
    EXPECT_TRUE(first.matches("5086"));
    EXPECT_FALSE(first.saveError().has_value());

    // Salted: hashing the same password again gives another text that verifies too.
    const QString again = launcher::HashPassword("5086");
    EXPECT_NE(again, *stored);
    EXPECT_TRUE(launcher::VerifyPassword(again, "5086"));

    // Later starts read the stored hash and leave it alone.
    EXPECT_EQ(AccessPassword::ReadOrCreate(store).storedHash(), *stored);
}

// What each stored state accepts: the comparison is exact (case, blanks), and a missing or
// empty password means the default, never an empty password.
TEST_F(AccessPasswordTest, StoredStatesAcceptExactlyTheirPassword)
{
    struct Case {
        const char* name;
        std::function<void(sys::SettingsStore&)> prepare;
        QStringList accepted;
        QStringList refused;
    };
    const Case cases[] = {
        {"no key", [](sys::SettingsStore&) {}, {"5086"}, {"", "5086 ", " 5086", "508"}},
        {"key without password", [](sys::SettingsStore& s) { s.createKey(PasswordKey); }, {"5086"}, {""}},
        {"empty password", [](sys::SettingsStore& s) { s.writeString(PasswordKey, PasswordValue, ""); }, {"5086"},
         {""}},
        {"another password",
         [](sys::SettingsStore& s) { s.writeString(PasswordKey, PasswordValue, launcher::HashPassword("Parola1")); },
         {"Parola1"}, {"5086", "parola1", "PAROLA1", "Parola1 ", ""}},
        {"trailing blank",
         [](sys::SettingsStore& s) { s.writeString(PasswordKey, PasswordValue, launcher::HashPassword("abc ")); },
         {"abc "}, {"abc", "abc  "}},
        {"diacritics",
         [](sys::SettingsStore& s) { s.writeString(PasswordKey, PasswordValue, launcher::HashPassword("țară")); },
         {"țară"}, {"tara"}},
        // Someone wrote a password into the settings by hand: it is the password, and from
        // now on it is kept hashed.
        {"written in the clear", [](sys::SettingsStore& s) { s.writeString(PasswordKey, PasswordValue, "secret 1"); },
         {"secret 1"}, {"5086", "secret1"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir own;
        sys::SettingsStore s(own.filePath("settings.ini"));
        c.prepare(s);
        const AccessPassword password = AccessPassword::ReadOrCreate(s);
        for (const QString& typed : c.accepted)
            EXPECT_TRUE(password.matches(typed)) << c.name << ": \"" << typed.toStdString() << "\"";
        for (const QString& typed : c.refused)
            EXPECT_FALSE(password.matches(typed)) << c.name << ": \"" << typed.toStdString() << "\"";
        const std::optional<QString> stored = s.readString(PasswordKey, PasswordValue);
        ASSERT_TRUE(stored.has_value()) << c.name;
        EXPECT_TRUE(launcher::IsPasswordHash(*stored)) << c.name;
    }
}

// Settings that cannot be written: the default still opens the selector for this run,
// and the reason is there to show.
TEST_F(AccessPasswordTest, UnwritableSettingsStillLetTheDefaultIn)
{
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sys::SettingsStore unwritable(dir.filePath("blocked/settings.ini"));
    const AccessPassword password = AccessPassword::ReadOrCreate(unwritable);
    ASSERT_TRUE(password.saveError().has_value());
    EXPECT_TRUE(password.saveError()->contains("blocked/settings.ini"));
    EXPECT_TRUE(password.matches("5086"));
    EXPECT_FALSE(password.matches(""));
}

} // namespace
