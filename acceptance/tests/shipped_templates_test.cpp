// Every report template a program names is in the suite the layout script lays out, and
// loads: on a fresh install no print or designer command meets a missing file.
//
// The names come from the programs' own sources: every text naming a ".prt" or ".fr3"
// file, and every name handed to a graphic preview without its extension. The few names
// a program builds as it runs are listed here.
#include "common/path_lookup.h"
#include "platform/reports/report.h"
#include "platform/reports/report_error.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Program {
    const char* sources; // below the source tree
    const char* folder;  // below the suite root
    QStringList builtAtRunTime;
    int atLeast; // names the sources must give, so that a scan gone blind cannot pass
};

const Program kPrograms[] = {
    // The delivery-note print dialog builds "AVIZE/acustom" + model + ".prt".
    {"invoicing", "Belmisk", {"AVIZE/acustom1.prt", "AVIZE/acustom2.prt", "AVIZE/acustom3.prt"}, 50},
    {"stock", "Kestova", {}, 6},
    {"incoming", "Ostrela", {}, 6},
    {"cashbook", "Dum_Trel", {}, 2},
};

// A C++ string literal's text as the program sees it ("\\" is one backslash).
QString Unescaped(QString literal)
{
    return literal.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

// The template names written in a program's sources (tests left out).
QSet<QString> NamedIn(const QString& sourceDir)
{
    // "TVA\\A4pdf.fr3", "Rapoarte\\nir.prt"; not "(*.fr3)", "acustom%1.prt", "<name>.prt", ":/..."
    static const QRegularExpression file(QStringLiteral(R"re("([^"\n]*[^"\n\\/.]\.(?:prt|fr3))")re"),
                                         QRegularExpression::CaseInsensitiveOption);
    // PreviewReportTemplate(QStringLiteral("TVA\\f5chit")), PreviewReportTemplate(S("fismag")): the
    // literal is the whole name (not the start of one the call builds, S("Rapoarte\\") + name)
    static const QRegularExpression graphic(
        QStringLiteral(R"re(Preview(?:Report|Invoice)Template\(\s*(?:QStringLiteral|S)\("([^".]+)"\)\s*[,)])re"));
    QSet<QString> names;
    QDirIterator it(sourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/tests/")))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = file.globalMatch(text); m.hasNext();) {
            const QString name = Unescaped(m.next().captured(1));
            if (!name.contains(QRegularExpression(QStringLiteral("[<>%*:]"))))
                names.insert(name);
        }
        for (auto m = graphic.globalMatch(text); m.hasNext();)
            names.insert(Unescaped(m.next().captured(1)) + QStringLiteral(".prt"));
    }
    return names;
}

// Below the program folder: names that start with the template folder are written from
// the program folder ("Rapoarte\TVA\F5Chit.prt", "raport\fisa.prt"), the others from
// the program's "Rapoarte" folder ("TVA\f5chit.prt").
QString BelowProgramFolder(const QString& name)
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString first = relative.section(QLatin1Char('/'), 0, 0);
    if (first.compare(QStringLiteral("Rapoarte"), Qt::CaseInsensitive) == 0 ||
        first.compare(QStringLiteral("raport"), Qt::CaseInsensitive) == 0)
        return relative;
    return QStringLiteral("Rapoarte/") + relative;
}

TEST(ShippedTemplates, EveryTemplateTheProgramsNameIsLaidOutAndLoads)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString suite = tmp.filePath(QStringLiteral("suite"));
    QProcess layout;
    layout.setProcessChannelMode(QProcess::MergedChannels);
    layout.start(QStringLiteral("bash"), {QStringLiteral(SUITE_SOURCE_DIR "/scripts/layout-suite.sh"),
                                          QStringLiteral(SUITE_BINARY_DIR), suite});
    ASSERT_TRUE(layout.waitForFinished(120000));
    ASSERT_EQ(layout.exitCode(), 0) << layout.readAll().toStdString();

    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.sources);
        QSet<QString> names = NamedIn(QStringLiteral(SUITE_SOURCE_DIR "/") + QString::fromUtf8(p.sources));
        EXPECT_GE(names.size(), p.atLeast);
        for (const QString& n : p.builtAtRunTime)
            names.insert(n);
        const QString programFolder = suite + QLatin1Char('/') + QString::fromUtf8(p.folder);
        QStringList missing, broken;
        for (const QString& name : names) {
            const QString file = suite::FindPathIgnoringCase(programFolder, BelowProgramFolder(name));
            if (file.isEmpty()) {
                missing << name;
                continue;
            }
            try {
                reports::Report r;
                r.load(file);
            } catch (const reports::ReportError& e) {
                broken << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
        }
        missing.sort();
        EXPECT_TRUE(missing.isEmpty()) << "missing in " << p.folder << ": " << missing.join(", ").toStdString();
        EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
    }
}

} // namespace
