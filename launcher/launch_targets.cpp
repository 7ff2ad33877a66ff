/*
 * Maps each launcher button name to its hint, status captions and executable path relative to the
 * launcher folder, and extracts a hint's status-bar part. The table is built on first use and
 * shared by every lookup.
 */
#include "launcher/launch_targets.h"
#include "common/suite_paths.h"

#include <stdexcept>

namespace launcher {

namespace {

QString PathOf(suite::Program p)
{
    // Gives "<folder>/<executable>" from the suite's names for the program, without the launcher
    // folder.
    return suite::ProgramFolderName(p) + QLatin1Char('/') + suite::ProgramExecutableName(p);
}

} // namespace

const std::vector<LaunchTarget>& LaunchTargets()
{
    // A function-local static is initialised once and returned by reference, so references handed
    // out by LaunchTargetOf stay valid for the whole run.
    static const std::vector<LaunchTarget> targets = {
        {QStringLiteral("BitBtn5"), QStringLiteral("Lanseaza programul pentru emitere facturi"),
         {QStringLiteral("Emitere facturi")}, PathOf(suite::Program::Invoicing)},
        {QStringLiteral("BitBtn3"), QStringLiteral("Lanseaza programul de gestiune pentru stocuri"),
         {QStringLiteral("Gestiune stocuri")}, PathOf(suite::Program::Stock)},
        {QStringLiteral("BitBtn2"), QStringLiteral("Lanseaza programul pentru evidenta facturilor intrate"),
         {QStringLiteral("Facturi intrate")}, PathOf(suite::Program::Incoming)},
        {QStringLiteral("BitBtn1"), QStringLiteral("Lanseaza programul Registru de casa"),
         {QStringLiteral("Registru de Casa")}, PathOf(suite::Program::CashBook)},
        // The payment-order program is not part of the suite; it is started the same way.
        {QStringLiteral("BitBtn6"), QStringLiteral("Lanseaza programul Dispozitii de plata si incasare"),
         {QStringLiteral("Dispozitii de plata"), QStringLiteral("incasare")}, QStringLiteral("Parvolin/pvx")},
    };
    return targets;
}

const LaunchTarget& LaunchTargetOf(const QString& button)
{
    for (const LaunchTarget& t : LaunchTargets())
        if (t.button == button)
            return t;
    // An unknown button name throws std::out_of_range carrying that name; there is no fallback
    // target.
    throw std::out_of_range(button.toStdString());
}

QString LaunchPath(const QString& launcherFolder, const LaunchTarget& target)
{
    return suite::WithTrailingSlash(launcherFolder) + target.relativePath;
}

QString HintStatusText(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // Keeps the text after the first '|' only: "a|b|c" gives "b|c", and a hint without a bar is
    // returned whole.
    return bar < 0 ? hint : hint.mid(bar + 1);
}

} // namespace launcher
