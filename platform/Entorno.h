#pragma once

#include <QString>

namespace plataforma {

// The environment variables the program obeys, read once when it starts
// rather than where each is used: a statement sent, a folder asked for, a
// provider chosen. Each field keeps its variable's meaning as the README
// describes it; an unset variable leaves the field empty (or false, or 0).
//
// QUINTARO_PASSWORD is not here: the session reads it when it resolves the
// password and removes it from the environment there, and the password must
// not outlive that moment in a value every part of the program can see.
struct Entorno {
    QString carpeta;                    // QUINTARO_CARPETA, trimmed
    QString datosUsuario;               // XDG_DATA_HOME
    QString estadoUsuario;              // XDG_STATE_HOME
    QString casa;                       // the user's home folder (HOME)
    QString usuario;                    // USER, or LOGNAME when USER is empty
    QString trazaSql;                   // QUINTARO_TRAZA_SQL
    long esperaEscrituraMs = 0;         // QUINTARO_ESPERA_ESCRITURA_MS; 0 unless a positive number
    bool verificarCertificado = false;  // QUINTARO_VERIFICAR_CERTIFICADO is "1"
    QString controladorSqlServer;       // QUINTARO_DRIVER_SQLSERVER, trimmed
    QString controladorOracle;          // QUINTARO_DRIVER_ORACLE, trimmed
    QString controladorAccess;          // QUINTARO_DRIVER_ACCESS, trimmed
    QString scriptsDemo;                // QUINTARO_DEMO_SQL

    // Reads the variables from this process's environment now.
    static Entorno delProceso();

    // The settings the program runs with: the ones fijar() set, or else this
    // process's environment as read the first time they are asked for. The
    // one process-wide value of the program besides the session's own; it
    // is set before any other thread starts (at start-up, or by a test
    // between its cases) and only read afterwards, from any thread.
    static const Entorno& delPrograma();
    static void fijar(const Entorno& entorno);
};

}  // namespace plataforma
