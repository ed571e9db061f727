#pragma once

#include <QString>

namespace plataforma {

// Facts about the running program and its workstation, from the process and
// the settings read at start (Entorno). Which folder holds what is decided by
// CarpetasPrograma; these are its answers for this process.

// The program's folder, ending in "/": where the program keeps the files it
// writes and reads back (BASES.TXT, QZERR.LOG, the lookup files, cn000pr.ini,
// the demo databases). The executable's folder, or the one QUINTARO_CARPETA
// names; on an installed copy the user's data folder, created when missing.
QString carpetaAplicacion();

// The folder of the general error log, ending in "/": on an installed copy
// the user's state folder, created for its owner when missing; otherwise the
// same as carpetaAplicacion().
QString carpetaRegistros();

// The folder of the files shipped with the program and only read (Styles/,
// demo-sql/, htmlhelp/), ending in "/". The same as carpetaAplicacion()
// except on an installed copy.
QString carpetaArchivosInstalados();

// The folder of the executable and of the programs it starts, ending in "/"
// (the one QUINTARO_CARPETA names, when set).
QString carpetaEjecutable();

// The running executable's full path, also before (or without) a
// QCoreApplication.
QString rutaEjecutable();

// The executable's file name without extension ("quintaro").
QString nombreEjecutable();

// The system's temporary folder, ending in "/".
QString carpetaTemporal();

// Keeps the process's memory out of core dumps and away from other
// processes of the same user (ptrace, /proc/<pid>/mem): it holds the database
// password from the command line on. Called first thing in main(); false
// when the system refused.
bool impedirVolcadosDeMemoria();

// `carpeta` with "/" separators and one "/" at its end.
QString comoCarpeta(QString carpeta);

}  // namespace plataforma
