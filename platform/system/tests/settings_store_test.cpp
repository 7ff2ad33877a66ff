#include "platform/system/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using sys::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath("user/settings.ini"); }
};

// Values written by one program are read back by the next one (a new store on the file),
// text kept exactly: blanks, diacritics, "=" and ";" included.
TEST_F(SettingsStoreTest, ValuesSurviveIntoANewStoreExactly)
{
    const QStringList values = {"5086", " 5086 ", "", "a=b;c", "ăîșțâ", "line\nbreak", "#hash"};
    {
        SettingsStore store(file());
        for (int i = 0; i < values.size(); ++i)
            store.writeString("\\Software\\Belmisk", QString("V%1").arg(i), values[i]);
        store.writeString("reg\\belmisk", "wwDBGrid2", "Serie\t10\tCod");
    }
    SettingsStore again(file());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.readString("\\Software\\Belmisk", QString("V%1").arg(i)), values[i]) << i;
    EXPECT_EQ(again.readString("reg\\belmisk", "wwDBGrid2"), QString("Serie\t10\tCod"));
    EXPECT_EQ(again.valueNames("reg\\belmisk"), QStringList{"wwDBGrid2"});
}

// A key exists from its creation, with no value in it, until it is deleted; a missing
// value is told apart from an empty one.
TEST_F(SettingsStoreTest, KeysExistWithoutValuesAndMissingValuesAreNotEmpty)
{
    SettingsStore store(file());
    EXPECT_FALSE(store.keyExists("\\Software\\Belmisk"));
    store.createKey("\\Software\\Belmisk");
    EXPECT_TRUE(store.keyExists("\\Software\\Belmisk"));
    EXPECT_TRUE(store.valueNames("\\Software\\Belmisk").isEmpty());
    EXPECT_EQ(store.readString("\\Software\\Belmisk", "PWD"), std::nullopt);
    EXPECT_TRUE(SettingsStore(file()).keyExists("\\Software\\Belmisk"));

    store.writeString("\\Software\\Belmisk", "PWD", "");
    EXPECT_EQ(store.readString("\\Software\\Belmisk", "PWD"), QString(""));
    store.deleteValue("\\Software\\Belmisk", "PWD");
    EXPECT_EQ(store.readString("\\Software\\Belmisk", "PWD"), std::nullopt);
    EXPECT_TRUE(store.keyExists("\\Software\\Belmisk")); // deleting a value keeps the key

    store.deleteKey("\\Software");
    EXPECT_FALSE(store.keyExists("\\Software\\Belmisk"));
    EXPECT_FALSE(store.keyExists("\\Software"));
}

TEST_F(SettingsStoreTest, KeyPathSpellingsNameTheSameKey)
{
    SettingsStore store(file());
    store.writeString("\\Software\\Belmisk", "PWD", "1");
    for (const char* spelling : {"Software\\Belmisk", "\\Software\\Belmisk\\", "/Software/Belmisk", "Software/Belmisk"})
        EXPECT_EQ(store.readString(spelling, "PWD"), QString("1")) << spelling;
    EXPECT_EQ(store.readString("\\Software\\Other", "PWD"), std::nullopt);
    EXPECT_EQ(store.readString("\\Software", "PWD"), std::nullopt);
}

TEST_F(SettingsStoreTest, UnwritableFileIsAnError)
{
    // The settings folder's place is taken by a plain file: nothing can be written there.
    QFile blocker(dir.filePath("user"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(file());
    EXPECT_THROW(store.writeString("\\Software\\Belmisk", "PWD", "5086"), std::runtime_error);
    // What could not be written is not read back as stored.
    EXPECT_EQ(store.readString("\\Software\\Belmisk", "PWD"), std::nullopt);
    EXPECT_FALSE(store.keyExists("\\Software\\Belmisk"));
    EXPECT_THROW(SettingsStore(file()).createKey("\\Software\\Belmisk"), std::runtime_error);
}

TEST_F(SettingsStoreTest, TestsPointTheUserStoreAtTheirOwnFolder)
{
    sys::SetSettingsFolder(dir.path());
    sys::Settings().writeString("\\Software\\Belmisk", "PWD", "x");
    EXPECT_EQ(sys::Settings().filePath(), dir.filePath("settings.ini"));
    EXPECT_TRUE(QFile::exists(dir.filePath("settings.ini")));
    sys::SetSettingsFolder({});
    EXPECT_EQ(sys::Settings().filePath(), sys::DefaultSettingsFile());
    EXPECT_TRUE(sys::DefaultSettingsFile().endsWith("/BelmiskSuite/settings.ini"));
}

} // namespace
