// Operator passwords and the access code: stored as hashes, checked as the login and
// the protected actions check them.
#include "invoicing/shell/operator_passwords.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace invoicing;

TEST(OperatorPasswords, StoredHashIsSaltedNeverThePasswordAndFitsParola)
{
    const QString a = OperatorPasswordHash("  Parola7 ");
    const QString b = OperatorPasswordHash("Parola7");
    EXPECT_FALSE(a.contains("Parola7"));
    EXPECT_NE(a, b); // a fresh salt each time
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_LE(a.size(), 128); // Angajati.Parola is VARCHAR(128)
    // The change stores the trimmed text, so both check the same way.
    EXPECT_TRUE(SecretMatches(a, "Parola7"));
    EXPECT_TRUE(SecretMatches(b, "Parola7"));
    // A long password is no longer cut to fit the column.
    const QString longPassword(40, QChar('x'));
    EXPECT_TRUE(SecretMatches(OperatorPasswordHash(longPassword), longPassword));
}

TEST(OperatorPasswords, LoginTrimsBothSidesAndKeepsLetterCase)
{
    const QString hash = OperatorPasswordHash("Secret 1");
    struct Case {
        std::optional<QString> stored;
        const char* typed;
        bool admitted;
    };
    const Case cases[] = {
        {hash, "Secret 1", true},
        {hash, "  Secret 1\t", true},       // blanks around the typed text are ignored
        {"  " + hash + " ", "Secret 1", true}, // and around the stored value
        {hash, "secret 1", false},           // letter case counts
        {hash, "Secret1", false},            // inner blanks count
        {hash, "", false},
        {QString(), "", true},               // an operator without a password
        {QString(" "), "   ", true},
        {QString(), "x", false},
        {std::nullopt, "", true},            // no operator at all
        {std::nullopt, "x", false},
        {QString("Secret 1"), "Secret 1", false}, // a stored value that is not a hash matches nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(OperatorPasswordAccepted(c.stored, c.typed), c.admitted)
            << "stored " << c.stored.value_or("<none>").left(12).toStdString() << " typed '" << c.typed << "'";
}

TEST(OperatorPasswords, AccessCodeRightWrongAndChanged)
{
    const QString wexo = HashSecret("wexo");
    const QString changed = HashSecret("Nou 2");
    // What the argon2 tool prints for "alt cod", the way the README changes the code.
    const QString fromTool =
        "$argon2id$v=19$m=65536,t=2,p=1$aEhOMW5kSUxGN2h1SXlacA$tuG64ifKDmWwhM/MLr6Gzrw49i+HmkrUh1l6G9sFaJI";
    struct Case {
        QString stored;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {wexo, "wexo", true},
        {wexo, "WEXO", false},
        {wexo, " wexo", false}, // not trimmed
        {wexo, "", false},
        {QString(), "wexo", true}, // an empty setting stands for the default code
        {QString(), "", false},
        {changed, "Nou 2", true},
        {changed, "wexo", false},  // the old code no longer opens anything
        {HashSecret(""), "", false}, // an empty code never passes
        {fromTool, "alt cod", true},
        {fromTool, "wexo", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccessCodeAccepted(c.stored, c.typed), c.accepted) << "typed '" << c.typed << "'";
}

TEST(OperatorPasswords, NewDatabaseHasOneOperatorAndTheDefaultAccessCode)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/produse.db";
    ASSERT_TRUE(db::CreateDatabaseIfMissing(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/schema/produse.sql"), path));
    db::Connection cnc("cnc");
    cnc.open(path);

    db::Command op(cnc, "SELECT count(*), min(Nume), min(Parola) FROM Angajati");
    ASSERT_TRUE(op.step());
    EXPECT_EQ(op.column(0).toInt(), 1);
    EXPECT_EQ(op.column(1).toString(), DefaultOperatorName);
    EXPECT_TRUE(OperatorPasswordAccepted(op.column(2).toString(), DefaultOperatorPassword));
    EXPECT_FALSE(OperatorPasswordAccepted(op.column(2).toString(), ""));

    db::Command code(cnc, "SELECT CodAcces FROM Setari");
    const QString stored = code.scalar().toString();
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_TRUE(AccessCodeAccepted(stored, DefaultAccessCode));
}
