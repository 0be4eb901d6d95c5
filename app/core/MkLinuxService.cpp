/*
 * Runs each system operation by checking its input, building MkCommandRunner commands and handing
 * them to the runner's singleton. failure turns each command's result into an operator message,
 * which succeeded and fail store in error and log. Each public operation clears error first, so
 * one that worked leaves it empty. Drive listings parse the JSON of lsblk: the blocking form adds
 * mount points to the object's mounts member, while the asynchronous one hands them to a callback
 * and touches no object state.
 */
#include "MkLinuxService.h"

#include "MkFactoryDefaults.h"
#include "MkLogging.h"
#include "MkSafeFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>

MK_LOGGING_CATEGORY(MkLinuxService)

namespace {
using Command = MkCommandRunner::Command;

// Used both to parse the operator's text and to format the parsed value back, so setDateTime can
// refuse text that does not match the format exactly.
const QString dateFormat = QStringLiteral("MM/dd/yyyy");
const QString timeFormat = QStringLiteral("hh:mm:ss");
const QString pointerCalibration = QStringLiteral("/etc/pointercal.xinput");
// Two minutes for the network restart before the runner gives up on it.
const int networkRestartMs = 120000;

Command command(const QString &program, const QStringList &arguments = {})
{
    Command command;
    command.program = program;
    command.arguments = arguments;
    return command;
}

Command detached(const QString &program, const QStringList &arguments = {})
{
    Command command = ::command(program, arguments);
    command.detached = true;
    return command;
}

// The four parts of a dotted IPv4 address, or nothing.
bool ipv4Parts(const QString &text, quint32 *address)
{
    // \A and \z anchor the whole string, so any extra text, even a final newline, fails; each part
    // may have one to three digits and is range-checked below.
    static const QRegularExpression pattern(
        QStringLiteral("\\A([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    quint32 value = 0;
    for (int part = 1; part <= 4; ++part) {
        const uint byte = match.captured(part).toUInt();
        if (byte > 255)
            return false;
        value = (value << 8) | byte;
    }
    if (address)
        *address = value;
    return true;
}

// Written without leading zeros, which some network tools read as octal.
QString canonicalIPv4(const QString &text)
{
    quint32 value = 0;
    if (!ipv4Parts(text, &value))
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg((value >> 16) & 0xff)
        .arg((value >> 8) & 0xff)
        .arg(value & 0xff);
}

QString mountPointOf(const QJsonObject &partition)
{
    // lsblk before 2.37 names one "mountpoint"; later ones list "mountpoints".
    if (partition.contains(QLatin1String("mountpoint")))
        return partition.value(QLatin1String("mountpoint")).toString();
    // An empty array, or neither key, gives an empty string, and with several mount points only
    // the first is returned.
    const QJsonArray all = partition.value(QLatin1String("mountpoints")).toArray();
    return all.isEmpty() ? QString() : all.first().toString();
}
} // namespace

MkLinuxService::MkLinuxService() = default;

QString MkLinuxService::getErrorString() const
{
    return error;
}

bool MkLinuxService::fail(const QString &text)
{
    error = text;
    qCWarning(lcMk) << text;
    return false;
}

QString MkLinuxService::failure(const Command &command, const MkCommandRunner::Result &result)
{
    // The checks run in a fixed order, so a timeout is reported as such even if an exit code
    // exists; only a result past all earlier checks reaches the exit-code messages.
    if (result.succeeded())
        return QString();
    const QString line = MkCommandRunner::commandLine(command);
    if (!result.started)
        return tr("\"%1\" could not be started: %2").arg(line, result.errorString);
    if (result.timedOut)
        return tr("\"%1\" did not finish within %2 seconds.").arg(line).arg(command.timeoutMs / 1000);
    if (result.outputOverflow)
        return tr("\"%1\" wrote more than %2 KB: its output is not read.").arg(line).arg(command.maxOutputBytes / 1024);
    if (result.crashed)
        return tr("\"%1\" stopped unexpectedly.").arg(line);
    // Standard error is decoded with the local 8-bit codec, trimmed and cut to 200 characters to
    // keep the message short.
    const QString said = QString::fromLocal8Bit(result.errorOutput).trimmed().left(200);
    if (said.isEmpty())
        return tr("\"%1\" failed with exit code %2.").arg(line).arg(result.exitCode);
    return tr("\"%1\" failed with exit code %2: %3").arg(line).arg(result.exitCode).arg(said);
}

bool MkLinuxService::succeeded(const Command &command, const MkCommandRunner::Result &result)
{
    const QString why = failure(command, result);
    // Short-circuit: an empty reason returns true without calling fail; any other reason is
    // recorded and false returned.
    return why.isEmpty() || fail(why);
}

bool MkLinuxService::runAll(const QList<Command> &commands)
{
    // The first failure stops the list, so later commands never run and error names the one that
    // failed.
    for (const Command &each : commands) {
        if (!succeeded(each, MkCommandRunner::instance()->run(each)))
            return false;
    }
    return true;
}

bool MkLinuxService::setDateTime(QString date, QString time)
{
    error.clear();
    const QDate day = QDate::fromString(date, dateFormat);
    // fromString gives an invalid date for text that misses the format or names no real day; the
    // comparison also refuses text whose own formatting differs from it.
    if (!day.isValid() || day.toString(dateFormat) != date)
        return fail(tr("\"%1\" is not a date in the form MM/dd/yyyy.").arg(date));
    const QTime clock = QTime::fromString(time, timeFormat);
    if (!clock.isValid() || clock.toString(timeFormat) != time)
        return fail(tr("\"%1\" is not a time in the form hh:mm:ss.").arg(time));
    // hwclock -w, which copies the system clock to the hardware clock, runs only after both date
    // commands succeeded.
    return runAll({command(QStringLiteral("date"), {QStringLiteral("-s"), date}),
                   command(QStringLiteral("date"), {QStringLiteral("-s"), time}),
                   command(QStringLiteral("hwclock"), {QStringLiteral("-w")})});
}

QStringList MkLinuxService::mountPoints(const QJsonDocument &lsblk)
{
    QStringList found;
    const QJsonValue devices = lsblk.object().value(QLatin1String("blockdevices"));
    if (!devices.isArray())
        return found;
    for (const QJsonValue device : devices.toArray()) {
        const QJsonValue children = device.toObject().value(QLatin1String("children"));
        if (!children.isArray()) {
            // A drive without partitions is mounted (or not) as a whole.
            if (device.isObject())
                found.append(mountPointOf(device.toObject()));
            continue;
        }
        // Only one level of children is read, giving one entry per partition, an empty one for a
        // partition not mounted.
        for (const QJsonValue child : children.toArray()) {
            if (child.isObject())
                found.append(mountPointOf(child.toObject()));
        }
    }
    return found;
}

Command MkLinuxService::listingCommand()
{
    // Shared by both listing forms and isListing, so all agree on program, timeout and output
    // limit.
    Command lsblk = command(QStringLiteral("lsblk"), {QStringLiteral("-J")});
    lsblk.timeoutMs = listingTimeoutMs;
    lsblk.maxOutputBytes = listingMaxBytes;
    return lsblk;
}

QString MkLinuxService::readListing(const Command &lsblk, const MkCommandRunner::Result &result, QStringList *mounts)
{
    const QString why = failure(lsblk, result);
    if (!why.isEmpty())
        return why;
    // No output: no block devices to list.
    if (result.output.trimmed().isEmpty())
        return QString();
    // The mount points are appended to *mounts, not assigned, which lets the member list grow
    // across calls.
    const QJsonDocument listing = QJsonDocument::fromJson(result.output);
    if (!listing.isObject())
        return tr("The list of drives could not be read.");
    *mounts += mountPoints(listing);
    return QString();
}

QStringList MkLinuxService::listBlockDevices()
{
    error.clear();
    const Command lsblk = listingCommand();
    // The member list is passed, so it keeps earlier calls' points and is returned whole even when
    // error holds a failure.
    const QString why = readListing(lsblk, MkCommandRunner::instance()->run(lsblk), &mounts);
    if (!why.isEmpty())
        fail(why);
    return mounts;
}

void MkLinuxService::listBlockDevices(QObject *context, const Listed &done)
{
    const Command lsblk = listingCommand();
    // The lambda captures the command and callback by value and fills its own list, so it needs
    // nothing from any service object; on failure done gets an empty list and the reason.
    MkCommandRunner::instance()->start(lsblk, context, [lsblk, done](const MkCommandRunner::Result &result) {
        QStringList mounts;
        const QString why = readListing(lsblk, result, &mounts);
        done(why.isEmpty() ? mounts : QStringList(), why);
    });
}

bool MkLinuxService::isListing()
{
    // Looked up by program name only, so an lsblk from either listing form makes this true.
    return MkCommandRunner::stillRunning(listingCommand().program) > 0;
}

bool MkLinuxService::startDesktop()
{
    error.clear();
    return runAll({detached(QStringLiteral("matchbox-desktop")),
                   detached(QStringLiteral("matchbox-panel"),
                            {QStringLiteral("--titlebar"), QStringLiteral("--start-applets"),
                             QStringLiteral("showdesktop,windowselector"), QStringLiteral("--end-applets"),
                             QStringLiteral("clock,battery,keyboard,systray,startup-notify,notify")})});
}

bool MkLinuxService::calibrateTouchScreen()
{
    error.clear();
    // A missing old calibration is no failure: there is nothing to remove.
    const Command remove = command(QStringLiteral("rm"), {pointerCalibration});
    const MkCommandRunner::Result removed = MkCommandRunner::instance()->run(remove);
    // A failed rm counts only when the file is still there afterwards; its message is then
    // reported and calibration does not start.
    if (!removed.succeeded() && QFileInfo::exists(pointerCalibration))
        return succeeded(remove, removed);

    Command calibrate = command(QStringLiteral("sh"), {QStringLiteral("/usr/bin/xinput_calibrator_once.sh")});
    calibrate.timeoutMs = MkCommandRunner::noTimeLimit;
    // DISPLAY=:0 is added only when the variable is unset or empty, so an existing display is
    // kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        calibrate.environment << QStringLiteral("DISPLAY=:0");
    return runAll({calibrate});
}

bool MkLinuxService::isIPv4(const QString &text)
{
    return ipv4Parts(text, nullptr);
}

bool MkLinuxService::isNetmask(const QString &text)
{
    quint32 mask = 0;
    if (!ipv4Parts(text, &mask))
        return false;
    const quint32 hostBits = ~mask;
    return (hostBits & (hostBits + 1)) == 0;
}

bool MkLinuxService::setNetwork(QString ip, QString mask, QString gateway)
{
    error.clear();
    if (!isIPv4(ip))
        return fail(tr("\"%1\" is not an IPv4 address such as 192.168.1.10.").arg(ip));
    if (!isNetmask(mask))
        return fail(tr("\"%1\" is not a netmask such as 255.255.255.0.").arg(mask));
    if (!isIPv4(gateway))
        return fail(tr("\"%1\" is not an IPv4 address such as 192.168.1.1.").arg(gateway));

    QFile templateFile(QStringLiteral(":/Resources/interfaces"));
    if (!templateFile.open(QIODevice::ReadOnly))
        return fail(tr("The network template is missing."));
    // arg fills the template's lowest-numbered place markers with the address, netmask and gateway
    // in turn, each in canonical form.
    const QString configuration = QString::fromUtf8(templateFile.readAll())
                                      .arg(canonicalIPv4(ip), canonicalIPv4(mask), canonicalIPv4(gateway));
    qCDebug(lcMk) << "buf...2" << configuration;

    const QString target = MkFactoryDefaults::networkInterfacesFile();
    // The file is only replaced, never created: a missing target fails before anything is written.
    if (!QFileInfo::exists(target))
        return fail(tr("The network configuration file %1 does not exist.").arg(target));
    QString reason;
    if (!MkSafeFile::write(target, configuration.toLatin1(), &reason))
        return fail(tr("The network configuration file %1 could not be written: %2").arg(target, reason));

    qCDebug(lcMk) << "startttttttttttt";
    Command restart = command(MkFactoryDefaults::networkRestartProgram(), {QStringLiteral("restart")});
    restart.mergeOutput = true;
    restart.timeoutMs = networkRestartMs;
    const MkCommandRunner::Result result = MkCommandRunner::instance()->run(restart);
    if (!result.output.isEmpty())
        qCDebug(lcMk) << "stdout" << result.output;
    qCDebug(lcMk) << "done................";
    // The configuration file has already been rewritten when the restart runs; its result decides
    // only the returned value and error.
    return succeeded(restart, result);
}

bool MkLinuxService::reboot()
{
    error.clear();
    return runAll({command(QStringLiteral("reboot"))});
}

int MkLinuxService::askShutdown()
{
    QMessageBox box(QMessageBox::Warning, QString(), tr("Are you sure you want to shut down the computer?"),
                    QMessageBox::NoButton, nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    // Shutdown and reboot share YesRole, so the choice is told apart by the clicked button, not by
    // exec's return value; any other outcome gives Cancel.
    QAbstractButton *shutdown = box.addButton(tr("shutdown"), QMessageBox::YesRole);
    QAbstractButton *reboot = box.addButton(tr("reboot"), QMessageBox::YesRole);
    box.addButton(tr("cancel"), QMessageBox::NoRole);
    box.exec();
    if (box.clickedButton() == shutdown)
        return Shutdown;
    if (box.clickedButton() == reboot)
        return Reboot;
    return Cancel;
}
