#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The windows each part of the program offers, by class name ("Tbrwprof"), so that the main
// window's commands open them without including them. A command whose window is not registered
// shows disabled.
namespace ventanas {

using Abridor = std::function<void()>;

void registra(const QString& clase, Abridor abre);
bool registrada(const QString& clase);
// Opens the window; false when none is registered under that name.
bool abre(const QString& clase);
QStringList registradas();

// The same for opening a window to pick a row (the caller clears the selection variable first and
// reads it afterwards), so that a dialog picks from a browser it does not include.
void registraSeleccion(const QString& clase, Abridor abre);
bool seleccionRegistrada(const QString& clase);
bool abreSeleccion(const QString& clase);
// Forgets every registration (tests).
void olvidaTodas();

} // namespace ventanas
