// The naval window's own controls, for tests (see Controles).
#pragma once

#include "games/batalla_naval/form_bar.h"
#include "marco/controles.h"

namespace quintaval {

// Copies a FormBAR's control pointers once, at construction, after the base has taken the same
// window; it owns none of them, so it must not be used once that window is destroyed.
class ControlesBAR : public Controles {
public:
    // The cast is unchecked: a pointer to the base VentanaJuego compiles too, so the object must
    // really be a FormBAR.
    template <typename Puntero>
    requires requires(const Puntero& p) { static_cast<FormBAR&>(*p); }
    explicit ControlesBAR(const Puntero& ventana) : ControlesBAR(static_cast<FormBAR&>(*ventana)) {}
    explicit ControlesBAR(FormBAR& v)
        : Controles(static_cast<VentanaJuego&>(v)),
          FRJuego(v.FRJuego),
          FG2(v.FG2),
          TBBarcos(v.TBBarcos),
          MnuOpcSon(v.MnuOpcSon) {}

    QWidget* const FRJuego;
    Rejilla* const FG2;
    QPlainTextEdit* const TBBarcos;
    QAction* const MnuOpcSon;
};

}  // namespace quintaval
