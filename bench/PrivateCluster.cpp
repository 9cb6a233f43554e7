// A private PostgreSQL cluster of this machine for a benchmark, stopped even when killed.
#include "PrivateCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace bazarnova::bench {

namespace {

// What the signal handler needs to stop the cluster, set up before the cluster starts:
// a benchmark killed (Ctrl+C, CTest's timeout, an abort) leaves no server running.
char g_script[4096];
char g_state[4096];

// Runs as a signal handler, where allocating memory is not allowed, so it keeps to plain buffers
// and system calls and starts the script with fork and execv instead of QProcess.
void stopClusterAndDie(int signal)
{
    if (const pid_t child = fork(); child == 0) {
        char stop[] = "stop";
        char *const argv[] = {g_script, stop, g_state, nullptr};
        execv(g_script, argv);
        _exit(127);
    } else if (child > 0) {
        // The script needs the state folder until it is done, so wait before removing it.
        waitpid(child, nullptr, 0);
    }
    rmdir(g_state); // emptied by the script
    // Raised again with the default action, the signal ends the process, and the parent sees that
    // signal as the cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

PrivateCluster::PrivateCluster()
{
    if (!m_state.isValid())
        throw std::runtime_error("no temporary folder for the cluster's state");
    // Filled before the handlers are installed, since a signal may come right after.
    qstrncpy(g_script, CLUSTER_SCRIPT, sizeof g_script);
    qstrncpy(g_state, QFile::encodeName(m_state.path()).constData(), sizeof g_state);
    for (const int signal : {SIGINT, SIGTERM, SIGABRT, SIGSEGV})
        std::signal(signal, stopClusterAndDie);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BAZARNOVA_PG_FSYNC"), fsync());
    QProcess start;
    start.setProcessEnvironment(environment);
    start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start.start(QStringLiteral(CLUSTER_SCRIPT), {QStringLiteral("start"), m_state.path()});
    if (!start.waitForFinished(180000) || start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0) {
        // A constructor that throws gets no destructor call, so the cluster is stopped here.
        stop();
        throw std::runtime_error("the private PostgreSQL cluster did not start");
    }
    QFile socket(QDir(m_state.path()).filePath(QStringLiteral("socket")));
    if (!socket.open(QIODevice::ReadOnly)) {
        stop();
        throw std::runtime_error("the private PostgreSQL cluster left no socket folder");
    }
    m_server = {QString::fromUtf8(socket.readAll()).trimmed(), 5432, QStringLiteral("bazarnova"),
                QStringLiteral("bazarnova")};
}

PrivateCluster::~PrivateCluster()
{
    stop();
}

QString PrivateCluster::fsync()
{
    const QString asked = qEnvironmentVariable("BAZARNOVA_PG_FSYNC");
    return asked.isEmpty() ? QStringLiteral("on") : asked;
}

void PrivateCluster::stop()
{
    // The handlers stay until the script is done, so a signal during the stop still runs it;
    // afterwards the default actions return, because m_state's folder is about to go.
    QProcess::execute(QStringLiteral(CLUSTER_SCRIPT), {QStringLiteral("stop"), m_state.path()});
    for (const int signal : {SIGINT, SIGTERM, SIGABRT, SIGSEGV})
        std::signal(signal, SIG_DFL);
}

} // namespace bazarnova::bench
