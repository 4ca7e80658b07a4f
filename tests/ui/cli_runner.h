#pragma once
// Runs the command-line companion for the tests that compare the window's memo
// with it. The including target defines CLUTCHCAST_CLI_PATH.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace clutchcast::test {

// The companion's stdout lines for these arguments, under the C locale or the
// one named; one line naming the failure when it does not run or exits with
// an error.
inline QStringList CliLines(const QStringList& args, const QString& locale = QStringLiteral("C"))
{
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(CLUTCHCAST_CLI_PATH), args);
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        return {QStringLiteral("<clutchcast-cli failed: %1>").arg(QString::fromUtf8(cli.readAllStandardError()))};
    }
    QString out = QString::fromUtf8(cli.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n'))) {
        out.chop(1);
    }
    return out.split(QLatin1Char('\n'));
}

}  // namespace clutchcast::test
