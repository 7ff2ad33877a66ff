#pragma once
// For the several-desks tests only (header-only, needs gtest and Qt): a workstation test
// program run as a separate process. It prints "ready" once its program is open, starts its
// actions on "go", prints a line per action and ends with its rounds.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace sys {

inline std::unique_ptr<QProcess> StartWorkstation(const QString& program, const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(program);
    p->setArguments(args);
    p->start();
    EXPECT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
    return p;
}

// What the workstation printed up to its "ready".
inline QByteArray WaitUntilReady(QProcess& p)
{
    QByteArray output;
    while (!output.contains("ready\n") && p.waitForReadyRead(30000))
        output += p.readAllStandardOutput();
    EXPECT_TRUE(output.contains("ready\n")) << output.toStdString() << p.readAllStandardError().toStdString();
    return output;
}

inline void Go(QProcess& p)
{
    p.write("go\n");
    EXPECT_TRUE(p.waitForBytesWritten(10000));
}

// Waits for the end of a workstation and hands back what it printed after "ready".
inline QString FinishWorkstation(QProcess& p)
{
    EXPECT_TRUE(p.waitForFinished(120000)) << "a workstation hangs";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(errors);
    EXPECT_FALSE(errors.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)) << qPrintable(errors);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace sys
