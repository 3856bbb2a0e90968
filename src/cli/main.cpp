#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/error.h"
#include "files/file_system.h"
#include "files/tape_file.h"

namespace {

// Qt's and its image libraries' own messages ("libpng error: Read Error", "QThread::start: Thread creation
// error") would break the promise of one line on standard error; every failure they stand for reaches the user
// as the command's own error.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// An interrupted save removes its temporary file, then the signal ends the process as it would have.
void onTermination(int signal) {
    mikropic::RemovePendingTemporaryFile();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void prepareProcess() {
    qInstallMessageHandler(dropMessage);
#ifndef _WIN32
    // A closed pipe or an exceeded file size limit become write errors that the command reports.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        std::signal(signal, onTermination);
    }
#endif
}

// Whatever could not be written to standard output is a failure like any other write's.
int finishStandardOutput(int exitCode) {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno != 0 ? errno : EIO;
    if (flushed && !std::ferror(stdout) && std::cout.good()) {
        return exitCode;
    }
    std::cerr << mikropic::WithFullStop(mikropic::IoErrorText(error)) << '\n';
    return mikropic::kExitFailure;
}

}  // namespace

int main(int argc, char* argv[]) {
    prepareProcess();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return finishStandardOutput(mikropic::RunCommandLine(arguments, std::cout, std::cerr));
}
