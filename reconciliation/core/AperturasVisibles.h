#pragma once

#include <QString>

namespace conciliacion {

// Which momentary openings the session's user may read: every view of the
// log (the whole log and its chart and exports, one reconciliation's
// history, the list's tooltips and count) reads through here, so none can
// show what the others hide.
//
// An ordinary user under confidentiality sees only what the restricted
// views let them see: each opening O is joined with its header C and the
// account M through MA_CUENTAS, which the session turns into its restricted
// counterpart for such a user. An opening whose account is kept from the
// user does not appear; one whose account is in no chart of accounts at all
// hides nothing.
class AperturasVisibles {
public:
    // "FROM" the log O, joined with its header C and its account M.
    static QString origen();
    // The condition on O, C and M that the user may see the row.
    static QString condicion();
    // origen() narrowed to the visible rows ("... WHERE condicion()"): a
    // view adds its own conditions with AND.
    static QString soloVisibles();
};

}  // namespace conciliacion
