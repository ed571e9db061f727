#include "session/core/CajaDeLaSesion.h"

#include "data/LiteralesSql.h"
#include "session/core/Global.h"

namespace sesion {

void CajaDeLaSesion::completarNumero() {
    if (global_.gCaja.isEmpty()) global_.gCaja = QStringLiteral("1");
}

void CajaDeLaSesion::buscarDescripcion() { descripcion_ = descripcionEn(QStringLiteral("@Admin_V_TA_Cajas")); }

void CajaDeLaSesion::registrarSiFalta() {
    if (!sinDescripcion()) return;
    const QString& caja = global_.gCaja;
    const QString codigo = global_.gUtilidades.codigo(caja.trimmed(), 4);
    global_.DB.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('") + datos::comillasSql(codigo) +
        QStringLiteral("','CAJA ") + datos::comillasSql(caja) + QStringLiteral("')"));
}

// The lookup's answer when it asked the same table and nothing was
// registered since: the server is not asked the same thing twice.
QString CajaDeLaSesion::textoDelPanel() {
    const QString deLaVista =
        !sinDescripcion() && mismaTablaQueLaVista() ? descripcion_ : descripcionEn(QStringLiteral("V_TA_Cajas"));
    return global_.gCaja + QStringLiteral(" ") + deLaVista;
}

// Whether the marked register table and the plain one are the same table for
// this session (the marker resolves to it, and no restricted counterpart
// stands in for the plain one).
bool CajaDeLaSesion::mismaTablaQueLaVista() const {
    datos::DB_Dll& db = global_.DB;
    return db.SS_TSinonimos(QStringLiteral("SELECT * FROM @Admin_V_TA_Cajas WHERE")) ==
           db.SS_TSinonimos(QStringLiteral("SELECT * FROM V_TA_Cajas WHERE"));
}

QString CajaDeLaSesion::descripcionEn(const QString& tabla) const {
    return global_.DB
        .DatosTabla(
            tabla, global_.gCaja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8, QString(), true, true)
        .texto();
}

}  // namespace sesion
