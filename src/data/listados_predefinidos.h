#pragma once

namespace engine {
class Database;
}

// The tree of predefined listings (infor.DB: groups; infor1.DB: the listings of each group, with
// their codes) is data of the shared folder. A folder whose two tables are both empty gets the
// groups and titles of every listing code the program knows; rows already there are left alone,
// so an office's own titles survive. Runs inside the caller's transaction.
void anadeListadosPredefinidos(engine::Database& comun);
