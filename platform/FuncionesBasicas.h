#pragma once

#include <QString>

namespace plataforma {

// The run-time's small services that every part of the suite's code leans on,
// kept once here so that they read alike everywhere.

// Whether `buscado` occurs in `texto`, without regard to letter case.
bool contiene(const QString& texto, const QString& buscado);

// Whether two texts are equal without regard to letter case.
bool esIgual(const QString& a, const QString& b);

// The leading number of a text, as the suite reads numbers written in its
// settings and files ("250", " 250 filas", "99.6", ".5"): blanks before it
// skipped, "." as the decimal point whatever the workstation; 0 when the text
// does not start with a number.
double numeroInicial(const QString& texto);

// The line end the suite's files and statements use: carriage return and
// line feed.
inline QString crlf() { return QStringLiteral("\r\n"); }
// A carriage return alone, as the suite's messages and batches break lines.
inline QString cr() { return QStringLiteral("\r"); }

// The text without blanks (spaces only) at both ends; tabs and line breaks
// stay, as the engines' LTRIM and RTRIM leave them.
QString sinBlancosExtremos(const QString& texto);

// The text without one pair of `comilla` around it ("\"C:\\x\"" → "C:\\x");
// any other text as it is.
QString sinComillas(const QString& texto, QChar comilla);

// A control character that no statement may carry: NUL cuts a statement
// short on one engine and is refused by another, and none of the rest below
// a blank means anything in a text. Tabs and line breaks are ordinary blanks
// to every engine and stay.
bool esControlProhibido(QChar c);

// The text as a box takes it from the keyboard, a paste, a drop or an input
// method: every control character out, a tab as a blank; line breaks stay
// in a box of several lines (`variasLineas`) and are blanks in one of one line.
QString textoSinControles(const QString& texto, bool variasLineas);

// The text on one line: each line break (CR LF, CR, LF, vertical tab,
// form feed, or a Unicode next-line, line or paragraph separator) becomes
// a blank, for a file or an output read line by line.
QString saltosEnBlancos(QString texto);

// Why a file could not be written, from the system's error number: the
// causes a user can act on in the program's language (a full disk, no
// permission, a missing folder ...), any other in the system's words.
QString causaDelSistema(int numero);

// Why the file cannot be written, asked of the system by opening it for
// appending (its content stays; a file the probe made is removed again): for
// a writer that only answers that it failed. Empty when it can be written.
QString causaSiNoSeEscribe(const QString& ruta);

// Whether the file can be opened for reading: every double quote is taken
// out of the path first, as paths copied from the suite's lists carry them.
bool ExisteArchivo(const QString& ruta);

}  // namespace plataforma
