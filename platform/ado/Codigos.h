#pragma once

namespace ado {

// ADO's data type codes: the ones the layer reports and the others the
// suite's callers may be handed and test for.
namespace tipo {
inline constexpr int SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7, BSTR = 8, Boolean = 11,
                     Decimal = 14, TinyInt = 16, UnsignedTinyInt = 17, UnsignedSmallInt = 18, UnsignedInt = 19,
                     BigInt = 20, UnsignedBigInt = 21, FileTime = 64, Binary = 128, Char = 129, WChar = 130,
                     Numeric = 131, DBDate = 133, DBTime = 134, DBTimeStamp = 135, DBFileTime = 137, VarChar = 200,
                     LongVarChar = 201, VarWChar = 202, LongVarWChar = 203, VarBinary = 204, LongVarBinary = 205;
}

// The engines' native error numbers the program tells apart. They are SQL
// Server's: the providers give the other engines' failures the number SQL
// Server reports for the same one.
namespace nativo {
inline constexpr long ClaveDuplicada = 2627;  // a unique or primary key refused the row
inline constexpr long Restriccion = 547;      // a foreign key or a check refused the row
inline constexpr long NuloNoAdmitido = 515;
inline constexpr long TablaInexistente = 208;
inline constexpr long ColumnaInexistente = 207;
inline constexpr long Sintaxis = 102;
inline constexpr long FuncionInexistente = 195;
inline constexpr long TextoTruncado = 8152;
inline constexpr long Desbordamiento = 8115;
inline constexpr long DivisionPorCero = 8134;
inline constexpr long FechaInvalida = 241;
inline constexpr long FechaFueraDeRango = 242;
inline constexpr long Interbloqueo = 1205;
inline constexpr long Bloqueo = 1222;  // another workstation held the lock too long
inline constexpr long SoloLectura = 3906;
inline constexpr long DiscoLleno = 1105;
inline constexpr long SinBase = 4060;
inline constexpr long SinCarpeta = 4062;             // the embedded engine's folder is not there
inline constexpr long ArchivoCambiado = 5120;        // the database file was replaced under the program
inline constexpr long ArchivoCambiadoAlLeer = 5121;  // the same, found before a read
inline constexpr long ConfirmarSinTransaccion = 3902;
inline constexpr long DeshacerSinTransaccion = 3903;
}  // namespace nativo

}  // namespace ado
