#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace consultas {

// One lookup: what Lib_ClsCons3 hands a lookup window and what it reads back
// once the window is hidden. The names are the windows' own properties: both
// windows are built on a request, so the service hands one over whole and
// takes the results back whole. The tree window uses only SQL,
// CampoDevuelto, CheckBoxes and the results.
struct SolicitudConsulta {
    // One row of an option list (MenuOpciones, CheckOpciones,
    // ConsultaDesdeArchivo).
    struct Opcion {
        QString texto;
        bool marcada = false;
    };

    // An option list titled `titulo`, with check boxes or without: it shows
    // no statement, sorts its rows and returns the picked option's text.
    static SolicitudConsulta deOpciones(const QString& titulo, bool conMarcas);

    // The cancel command's results: nothing picked, and the returned
    // columns' names and the values released.
    void soltarResultados();

    // ---- A lookup on a statement (ConsultaSearch) ----
    // Text colours (red + 256 × green + 65536 × blue); none: the level is not
    // coloured.
    std::optional<long> StkNivel1;
    std::optional<long> StkNivel2;
    std::optional<long> StkNivel3;
    std::optional<long> StkNivel4;
    QString MuestraStock;                      // "SI": stock colouring of article lists
    bool CfgUsaConsultaLIKE = false;           // F5 searches for the words anywhere
    bool OrdenarPorLwv = false;                // sort the loaded rows by the first column
    QString FiltroInicial;                     // initial text of the first search box
    QString SQL;                               // the statement; changed by searches
    QString CampoDevuelto;                     // column whose value is returned
    bool CheckBoxes = false;                   // rows (or nodes) carry check marks
    bool UsaCantidades = false;                // quantity keys active
    QString ValoresDefault;                    // rows that start checked; "@10" widens columns
    std::optional<QStringList> CmpsDevueltos;  // further columns returned in Valores
    // Every loaded row starts unchecked, whatever ValoresDefault says.
    bool desmarcarFilas = false;

    // ---- An option list instead of a statement ----
    // When set, the window shows no statement: its new-search command is
    // hidden, it has one column titled `Titulo` as wide as the list, one row
    // per option, and is `AnchoTwips` wide (capped at the screen's width).
    bool listaDeOpciones = false;
    QString Titulo;
    QList<Opcion> opciones;
    long AnchoTwips = 0;

    // ---- Read back after the window ----
    QString ValorDevuelto;                  // result of a single pick
    std::optional<QStringList> Valores;     // returned values; nullopt once released
    std::optional<QStringList> Cantidades;  // handed back empty
};

}  // namespace consultas
