/*
 * Starts a program that lives on independently of this one, and reports either its process id or a
 * message naming the executable.
 */
#include "platform/host/QtProcessLauncher.h"

#include <QProcess>
#include <QStringList>

namespace tamsel::host {

platform::LaunchResult QtProcessLauncher::launch(const std::string& executable,
                                                 const std::vector<std::string>& arguments) {
    // One list entry per argument, so spaces inside one split nothing.
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(executable), list, QString(), &pid))
        return {std::nullopt, "The application “" + executable + "” could not be launched."};
    return {static_cast<int>(pid), {}};
}

}  // namespace tamsel::host
