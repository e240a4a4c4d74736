// The chess window's own controls, for tests and the pictures (see Controles).
#pragma once

#include "games/ajedrez/form_aje.h"
#include "marco/controles.h"

namespace quintaval {

// Wraps an existing FormAje and republishes a selection of its fields under the same names, on top
// of what the base class takes from the same window. The constructor does all the work by binding
// references and copying pointers. Nothing is created or owned here, so the window must outlive
// this object.
class ControlesAje : public Controles {
public:
    // Takes raw or smart pointers, even ones typed as a base window. The cast is unchecked at run
    // time: the pointer must be non-null and point to a real FormAje.
    template <typename Puntero>
    requires requires(const Puntero& p) { static_cast<FormAje&>(*p); }
    explicit ControlesAje(const Puntero& ventana) : ControlesAje(static_cast<FormAje&>(*ventana)) {}
    explicit ControlesAje(FormAje& v)
        : Controles(static_cast<VentanaJuego&>(v)),
          ColActual(v.ColActual),
          FilaActual(v.FilaActual),
          TableroGirado(v.TableroGirado),
          TBReloj(v.TBReloj),
          TBJugadas(v.TBJugadas),
          TBEntorno(v.TBEntorno),
          Timer1(v.Timer1),
          BarraMenus(v.BarraMenus),
          MnuArcAbr(v.MnuArcAbr),
          MnuArcGua(v.MnuArcGua),
          MnuArcGuc(v.MnuArcGuc),
          MnuArcPgn(v.MnuArcPgn),
          MnuArcCop(v.MnuArcCop),
          MnuArcPeg(v.MnuArcPeg),
          MnuArcSal(v.MnuArcSal),
          MnuOpcJaq(v.MnuOpcJaq),
          MnuOpcAba(v.MnuOpcAba),
          MnuOpcSol(v.MnuOpcSol),
          MnuOpcGir(v.MnuOpcGir),
          MnuOpcLib(v.MnuOpcLib),
          MnuOpcApr(v.MnuOpcApr),
          MnuOpcPar(v.MnuOpcPar),
          MnuOpcEti(v.MnuOpcEti),
          MnuOpcVac(v.MnuOpcVac),
          MnuOpcEst(v.MnuOpcEst) {}

    // Being references, these follow the form's current values.
    const int& ColActual;
    const int& FilaActual;
    const bool& TableroGirado;
    // Copied once at construction, so a pointer the form reassigns later would not show here.
    VisorReloj* const TBReloj;
    QPlainTextEdit* const TBJugadas;
    QPlainTextEdit* const TBEntorno;
    QTimer* const Timer1;
    QMenuBar* const BarraMenus;
    QAction* const MnuArcAbr;
    QAction* const MnuArcGua;
    QAction* const MnuArcGuc;
    QAction* const MnuArcPgn;
    QAction* const MnuArcCop;
    QAction* const MnuArcPeg;
    QAction* const MnuArcSal;
    QAction* const MnuOpcJaq;
    QAction* const MnuOpcAba;
    QAction* const MnuOpcSol;
    QAction* const MnuOpcGir;
    QAction* const MnuOpcLib;
    QAction* const MnuOpcApr;
    QAction* const MnuOpcPar;
    QAction* const MnuOpcEti;
    QAction* const MnuOpcVac;
    QAction* const MnuOpcEst;
};

}  // namespace quintaval
