/*
 * Both constructors take ownership first, then subscribe through the member, since the parameter
 * is empty once moved.
 */
#include "red/avisos_qt.h"

namespace quintaval {

FlujoQt::FlujoQt(std::unique_ptr<Flujo> f, QObject* padre) : QObject(padre), flujo(std::move(f)) {
    flujo->Avisar(this);
}

EscuchaQt::EscuchaQt(std::unique_ptr<Escucha> e, QObject* padre) : QObject(padre), escucha(std::move(e)) {
    escucha->Avisar([this] { emit NuevaConexion(); });
}

}  // namespace quintaval
