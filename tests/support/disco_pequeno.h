#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

namespace quintaval::pruebas {

// A 64 KiB memory file system of the test's own, mounted in a temporary folder
// and unmounted at the end. Needs root; when it cannot be mounted, Motivo() says
// why, for the test to skip with.
class DiscoPequeno {
public:
    DiscoPequeno() {
        if (::geteuid() != 0) {
            motivo_ = QStringLiteral("hace falta ser root para montar un disco pequeño");
            return;
        }
        if (!carpeta_.isValid()) {
            motivo_ = QStringLiteral("no se pudo crear la carpeta del disco pequeño");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(carpeta_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0700") != 0) {
            motivo_ = QStringLiteral("no se pudo montar un tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        montado_ = true;
    }
    ~DiscoPequeno() {
        if (montado_ && ::umount(QFile::encodeName(carpeta_.path()).constData()) != 0)
            (void)::umount2(QFile::encodeName(carpeta_.path()).constData(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool Montado() const { return montado_; }
    QString Motivo() const { return motivo_; }
    QString Ruta(const QString& nombre) const { return QDir(carpeta_.path()).filePath(nombre); }

    // Fills what is left with one file, to the last byte; true when the disk is then full.
    bool Llenar() {
        const int descriptor = ::open(QFile::encodeName(Ruta(QStringLiteral("relleno"))).constData(),
                                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0) return false;
        const QByteArray bloque(4096, 'x');
        while (::write(descriptor, bloque.constData(), size_t(bloque.size())) > 0) {
        }
        while (::write(descriptor, "x", 1) > 0) {
        }
        const bool lleno = errno == ENOSPC;
        ::close(descriptor);
        return lleno;
    }

private:
    QTemporaryDir carpeta_;
    bool montado_ = false;
    QString motivo_;
};

}  // namespace quintaval::pruebas
