#pragma once

// The compiled listing of suppliers ("Trepprov"), registered for the range dialog of the listings.
void registraListadoProveedores();
