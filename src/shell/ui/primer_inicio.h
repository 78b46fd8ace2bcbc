#pragma once

class Twndprincipal;

// Completes the start when the main window first shows: the login, the working course (the
// stored one, else the course selector), the caption, the print settings and the ticket printer's
// port. False when the program must end (login refused or cancelled, or the selector left).
bool primeraVisualizacion(Twndprincipal& ventana);
// The caption of the active course, after any course change.
void actualizaCaption(Twndprincipal& ventana);
