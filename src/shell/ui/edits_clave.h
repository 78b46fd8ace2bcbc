#pragma once

class QLineEdit;

// Typed or pasted text turns upper case as it is typed.
void enMayusculas(QLineEdit* edit);

// A password edit: upper case, at most 8 characters, each shown as "*".
void comoClave(QLineEdit* edit);
