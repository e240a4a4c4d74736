#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

namespace quintaval::pruebas {

// A named pipe at `ruta` with a writer that keeps opening and closing it without
// writing. A reader that opens the pipe and waits for a writer is thus let go,
// reading nothing, instead of freezing the test; one that never waits sees no
// difference.
class Tuberia {
public:
    explicit Tuberia(const QString& ruta) : ruta_(QFile::encodeName(ruta)) {
        creada_ = ::mkfifo(ruta_.constData(), 0600) == 0;
        if (creada_) escritor_ = std::thread([this] { Soltar(); });
    }
    ~Tuberia() {
        parar_ = true;
        if (escritor_.joinable()) escritor_.join();
    }
    Tuberia(const Tuberia&) = delete;
    Tuberia& operator=(const Tuberia&) = delete;

    bool Creada() const { return creada_; }

private:
    void Soltar() {
        while (!parar_) {
            // Without O_NONBLOCK this would wait for a reader itself; with it, it opens only when one is there.
            const int descriptor = ::open(ruta_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor >= 0) ::close(descriptor);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    QByteArray ruta_;
    bool creada_ = false;
    std::atomic<bool> parar_{false};
    std::thread escritor_;
};

}  // namespace quintaval::pruebas
