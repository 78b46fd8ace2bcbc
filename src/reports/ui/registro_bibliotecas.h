#pragma once

// Registers the template libraries and the template catalogue with the window registry:
// "Tbrwreporflat", "Tbrwrepor" and "Tbrwreport", the last two also to pick a template.
void registraBibliotecasInformes();
