#pragma once
// A child process that runs a check, killed at a moment chosen by what it has written so far
// (POSIX: fork and SIGKILL).
#ifndef _WIN32
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>

namespace kv::prueba {

// Waits for `hijo` until `listo` holds (asked every fraction of a millisecond, for 30 s at most)
// and kills it then. True when the child had ended by itself before: it has been reaped, and its
// number may be another process's by now.
inline bool MataAlEstarListo(pid_t hijo, const std::function<bool()>& listo) {
    QElapsedTimer espera;
    espera.start();
    while (espera.elapsed() < 30000) {
        if (listo()) break;
        if (waitpid(hijo, nullptr, WNOHANG) == hijo) return true;
        QThread::usleep(100);
    }
    kill(hijo, SIGKILL);
    waitpid(hijo, nullptr, 0);
    return false;
}

}  // namespace kv::prueba
#endif
